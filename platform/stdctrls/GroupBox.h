// Group boxes and radio groups: TCustomGroupBox / TGroupBox (a themed frame with a caption that
// holds other controls) and TCustomRadioGroup / TRadioGroup (a group box whose radio buttons are
// made from Items, in Columns, with ItemIndex the checked one).
//
// A radio group's buttons are its own (owned by the group, children of the group, never written
// to a stream: the group's GetChildren lists none), rebuilt whenever Items change. At design time
// they let the mouse through to the group (HTTRANSPARENT), so a designer sees the group. OnClick
// of the group fires whenever ItemIndex changes to a button: by a click, a key or code.
#pragma once

#include "stdctrls/CheckBox.h"

#include <vector>

// [SECTION] TCustomGroupBox and TGroupBox ---------------------------------------------------------

class TCustomGroupBox : public TCustomControl {
  DECLARE_CLASS(TCustomGroupBox, TCustomControl)
 public:
  explicit TCustomGroupBox(TComponent* AOwner);

  // TWinControl overrides
  // Children aligned in the group stay inside the frame, below the caption.
  void AdjustClientRect(TRect& ARect) override;

 protected:
  void Paint() override;
  // The frame's top edge runs through the middle of the caption's line.
  Integer CaptionHeight() const;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override { Message.SetResult(1); }
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  // The accelerator focuses the first control inside that takes the focus.
  void CMDialogChar(TCMDialogChar& Message) override;
};

class TGroupBox : public TCustomGroupBox {
  DECLARE_CLASS(TGroupBox, TCustomGroupBox)
 public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

// [SECTION] TGroupButton --------------------------------------------------------------------------

class TCustomRadioGroup;

// One radio button of a radio group; made and freed by the group only.
class TGroupButton : public TRadioButton {
  DECLARE_CLASS(TGroupButton, TRadioButton)
 public:
  explicit TGroupButton(TComponent* AOwner) : TRadioButton(AOwner) {}
  void Dispatch(TMessage& Message) override;

 protected:
  // Only while the group lets the user change its choice (CanModify).
  void ButtonClicked() override;
};

// [SECTION] TCustomRadioGroup and TRadioGroup -----------------------------------------------------

class TCustomRadioGroup : public TCustomGroupBox {
  DECLARE_CLASS(TCustomRadioGroup, TCustomGroupBox)
 public:
  explicit TCustomRadioGroup(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  // The buttons belong to the group and are made from Items: nothing to write.
  void GetChildren(TGetChildProc, TComponent*) override {}
  void Loaded() override;

  // The captions of the buttons, one per line. A change rebuilds the buttons; ItemIndex stays
  // within the new count.
  TStrings* GetItems() const { return FItems; }
  void SetItems(TStrings* AValue);
  // The checked button, -1 for none. Values beyond the items are clamped (-1 .. Count - 1). While
  // loading the value waits for the items.
  Integer GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer AValue);
  // 1 .. 16 columns, filled top to bottom then left to right; other values are clamped.
  Integer GetColumns() const { return FColumns; }
  void SetColumns(Integer AValue);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  // The radio button of item AIndex; EListError ("List index out of bounds (%d)") outside.
  TRadioButton* GetButtons(Integer AIndex) const;

 protected:
  // Whether the user may change the checked button; the base always allows it.
  virtual bool CanModify() { return true; }
  void CreateParams(TCreateParams& Params) override;
  void Resize() override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;

 private:
  friend class TGroupButton;
  void ItemsChange(TObject* Sender);
  // One button per item, their captions and checks, then their places.
  void UpdateButtons();
  void ArrangeButtons();
  void ButtonClick(TObject* Sender);
  void SetButtonCount(Integer ACount);

  std::vector<TGroupButton*> FButtons;
  TStringList* FItems = nullptr;
  Integer FItemIndex = -1;
  Integer FColumns = 1;
  bool FUpdating = false;
  bool FWordWrap = false;
};

class TRadioGroup : public TCustomRadioGroup {
  DECLARE_CLASS(TRadioGroup, TCustomRadioGroup)
 public:
  explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
};
