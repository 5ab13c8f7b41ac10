// Speed buttons (TSpeedButton): graphic controls with a glyph and a caption that never take the
// focus, used in tool bars and palettes; they may stay down in exclusive groups.
//
// Groups: speed buttons of one parent with the same nonzero GroupIndex form a group. Clicking a
// button of a group puts it down and raises the group's other button; clicking the down button
// raises it only when AllowAllUp (which the whole group shares). Down has no effect while
// GroupIndex is 0, and the down button of a group without AllowAllUp cannot be raised by setting
// Down to false: only another button of the group going down raises it.
//
// The press: a left press shows the button down while the mouse stays over it; the release over
// it clicks (OnMouseUp first, then the group's change, then OnClick). A double click on a down
// button of a group fires OnDblClick. Flat buttons show their frame only while the mouse is over
// them or they are down; Transparent flat buttons let the parent show through.
#pragma once

#include "stdctrls/Button.h"
#include "stdctrls/ButtonGlyph.h"

class TSpeedButton;

// The link of a speed button to its action: besides the control link's properties, the action's
// Checked is the button's Down and its GroupIndex the button's.
class TSpeedButtonActionLink : public TButtonActionLink {
  DECLARE_CLASS(TSpeedButtonActionLink, TButtonActionLink)
 public:
  explicit TSpeedButtonActionLink(TObject* AClient) : TButtonActionLink(AClient) {}

 protected:
  // TControlActionLink overrides
  std::optional<bool> CheckedOf() const override;
  void SetCheckedOf(bool AValue) override;
  std::optional<Integer> GroupIndexOf() const override;
  void SetGroupIndexOf(Integer AValue) override;
};

class TSpeedButton : public TGraphicControl {
  DECLARE_CLASS(TSpeedButton, TGraphicControl)
 public:
  explicit TSpeedButton(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Loaded() override;

  // TControl overrides
  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  // [Properties]
  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool AValue);
  Integer GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer AValue);
  bool GetDown() const { return FDown; }
  void SetDown(bool AValue);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool AValue);
  TBitmap* GetGlyph() const { return FGlyph->GetGlyph(); }
  void SetGlyph(TBitmap* AValue) { FGlyph->SetGlyph(AValue); }
  TNumGlyphs GetNumGlyphs() const { return FGlyph->GetNumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs AValue) { FGlyph->SetNumGlyphs(AValue); }
  TButtonLayout GetLayout() const { return FGlyph->GetLayout(); }
  void SetLayout(TButtonLayout AValue);
  // Pixels from the edge to the image; -1 centres image and caption.
  Integer GetMargin() const { return FGlyph->GetMargin(); }
  void SetMargin(Integer AValue);
  // Pixels between image and caption; -1 centres the caption in the room beside the image.
  Integer GetSpacing() const { return FGlyph->GetSpacing(); }
  void SetSpacing(Integer AValue);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool AValue);
  // The state the image shows now: disabled, down (pressed over it), exclusive (Down), up.
  TButtonState GetState() const;

  // [Stored tests]: Down and GroupIndex are not stored while they follow the action (TControl
  // has the others).
  bool IsCheckedStored() const;
  bool IsGroupIndexStored() const;

 protected:
  ~TSpeedButton() override = default;
  void Paint() override;
  // TControl overrides
  // The control's values, then the action's GroupIndex and Checked (Down).
  void ActionChange(TObject* Sender, bool ACheckDefaults) override;
  TControlActionLinkClass GetActionLinkClass() const override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  friend class TSpeedButtonActionLink;
  void GlyphChanged(TObject* Sender);
  // Tells the group's other buttons that this one went down or that AllowAllUp changed.
  void UpdateExclusive();
  // Another button of the group (ASender) went down or changed the group's AllowAllUp.
  void GroupChanged(TSpeedButton* ASender);
  // What a release over the button does: the group's change, then OnClick.
  void ButtonClicked();
  void SetDownQuiet(bool AValue);

  TButtonGlyph* FGlyph = nullptr;
  Integer FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  bool FFlat = false;
  bool FTransparent = true;
  // A left press began over the button and has not been released.
  bool FDragging = false;
  // ... and the mouse is over the button now.
  bool FPressedOver = false;
};
