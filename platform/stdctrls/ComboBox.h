// Combo boxes: a text field (csDropDown, csSimple) or a selection field (csDropDownList and the
// owner-drawn styles) with a list of items, dropped down as a top-most popup list that never takes
// the activation, or always shown below the field (csSimple).
//
// [SECTION] Types
// [SECTION] TCustomCombo
// [SECTION] TCustomComboBox
// [SECTION] TComboBox
#pragma once

#include "controls/Controls.h"
#include "stdctrls/EditTypes.h"
#include "stdctrls/ListBox.h"

class TComboListBox;
class TComboBoxStrings;

// [SECTION] Types ---------------------------------------------------------------------------------

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
DECLARE_TYPEINFO(TComboBoxStyle);

// [SECTION] TCustomCombo --------------------------------------------------------------------------

// The combo box's behaviour, whatever draws its items: the items, the item index, the text field
// with its caret and selection, the drop-down list, the keyboard and the mouse.
//
// Events: OnChange follows every change of the text the user makes (typing, or choosing an item);
// choosing an item (a click in the list, Enter in it, the arrows and typing while the list is
// closed) fires OnClick, OnSelect and OnChange, in that order. Changes made from code (Text,
// ItemIndex, Items) fire nothing. OnDropDown comes before the list opens (the items may still
// change), OnCloseUp after it closed, after the events of a choice.
//
// The list: DropDownCount rows (fewer when there are fewer items), as wide as the control, below
// it or above it when it would pass the bottom of the screen. It tracks the mouse; a click on an
// item chooses it and closes, a click anywhere else or Escape closes without a change, Enter
// chooses the highlighted item; Alt+Down, Alt+Up and F4 open and close it.
class TCustomCombo : public TCustomListControl {
  DECLARE_CLASS(TCustomCombo, TCustomListControl)
 public:
  explicit TCustomCombo(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Loaded() override;
  // TControl overrides
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;

  // TCustomListControl overrides
  Integer GetCount() const override;
  Integer GetItemIndex() const override;
  void SetItemIndex(Integer AValue) override;
  void AddItem(const String& AItem, TObject* AObject) override;
  void Clear() override;
  void ClearSelection() override;
  void CopySelection(TCustomListControl* ADestination) override;
  void DeleteSelected() override;
  void SelectAll() override;

  TStrings* GetItems() const;
  void SetItems(TStrings* AValue);
  Integer GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer AValue);
  bool GetDroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool AValue);
  // UTF-16 units the user may type (0: no limit).
  Integer GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer AValue);
  // The text field's selection, in UTF-16 units.
  Integer GetSelStart() const;
  void SetSelStart(Integer AValue);
  Integer GetSelLength() const;
  void SetSelLength(Integer AValue);
  String GetSelText() const;
  void SetSelText(const String& AValue);
  // Owner drawing draws on GetCanvas (over the list's context for the list's items).
  // The drop-down list (a list box of this control, shown as a top-level popup).
  TCustomListBox* GetListBox() const;
  // The screen rectangle the list takes when it drops down now.
  TRect DropDownRect();

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  TNotifyEvent GetOnSelect() const { return FOnSelect; }
  void SetOnSelect(TNotifyEvent AValue) { FOnSelect = AValue; }
  TNotifyEvent GetOnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(TNotifyEvent AValue) { FOnDropDown = AValue; }
  TNotifyEvent GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(TNotifyEvent AValue) { FOnCloseUp = AValue; }

 protected:
  ~TCustomCombo() override;
  friend class TComboListBox;
  friend class TComboBoxStrings;

  // TComponent overrides: the text follows the name (TControl's rule) only where the style has a
  // text field of its own.
  void ChangeName(const String& ANewName) override;

  // What the styles decide (TCustomComboBox answers from Style).
  virtual bool HasEdit() const { return true; }
  virtual bool IsSimple() const { return false; }
  virtual bool IsOwnerDrawn() const { return false; }
  virtual bool IsVariable() const { return false; }
  virtual bool IsSorted() const { return false; }
  virtual TEditCharCase CharCase() const { return ecNormal; }
  virtual bool AutoCompletes() const { return true; }
  virtual bool AutoDropsDown() const { return false; }
  virtual bool AutoClosesUp() const { return false; }
  virtual Cardinal AutoCompleteDelayMs() const { return 500; }
  virtual String TextHintText() const { return String(); }
  // The rows' height: the font's (as list boxes measure it) or the owner-drawn item height.
  virtual Integer RowHeight() const;
  // The field's height, which is the control's except with csSimple.
  Integer EditHeight() const;

  // The events.
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  // Draws item AIndex (-1: none) of the list, or the selection field with odComboBoxEdit.
  virtual void DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState);
  virtual void MeasureItem(Integer AIndex, Integer& AHeight);
  void Paint() override;

  // Opens the list (OnDropDown first); closes it, choosing the highlighted item when AAccept.
  void OpenList();
  void CloseList(bool AAccept);
  // The user chose item AIndex: the text, then OnClick, OnSelect and OnChange.
  void ChooseItem(Integer AIndex);
  // The styles changed: the list's look and the control's height follow.
  void StyleChanged();

  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;
  void WMSize(TWMSize& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMSysKeyDown(TWMKey& Message) override;
  void WMChar(TWMKey& Message) override;
  void CNSysKeyDown(TWMKey& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;
  // TControl overrides
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void WMCancelMode(TWMCancelMode& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

  // -- The parts -----------------------------------------------------------------------------
  TRect ButtonRect() const;
  TRect TextRect() const;
  // -- The text field (ComboBoxEdit.cpp) -----------------------------------------------------
  // Replaces the field's text (CharCase applied) and puts the caret at its end (or selects it
  // all); AUser: the user's change, which keeps the caret the caller placed and, with AFire,
  // fires OnChange.
  void SetEditText(const WideString& AText, bool ASelectAll, bool AUser, bool AFire = true);
  // Replaces the selection by AText as typing does (MaxLength, CharCase); false when nothing
  // could be inserted.
  bool InsertText(const WideString& AText, bool AFire = true);
  void MoveCaret(Integer APos, bool AExtend);
  Integer CharFromX(Integer AX);
  Integer XFromChar(Integer APos);
  void UpdateCaret();
  void ScrollToCaret();
  bool EditKeyDown(Word AKey, TShiftState AShift);
  void EditChar(Char AKey);
  void AutoComplete();
  void CopyToClipboard();
  void PasteFromClipboard();
  void DeleteSelection(bool AUser);
  void PaintEdit(const TRect& ARect, bool AFocused);
  // -- The list (ComboBoxList.cpp) -----------------------------------------------------------
  bool ListMouse(TMessage& Message);
  void ListCaptureLost();
  void ListChose(Integer AIndex);
  void MoveChoice(Word AKey);
  void TypeToSelect(Char AKey);
  Integer FindPrefix(const String& APrefix, Integer AStart) const;
  // The items changed: the item index follows (AIndex inserted or deleted; -1: all cleared).
  void ItemInserted(Integer AIndex);
  void ItemDeleted(Integer AIndex);
  void ItemsCleared();

  TComboListBox* FList = nullptr;
  TComboBoxStrings* FItems = nullptr;
  Integer FItemIndex = -1;
  // The item index read from a stream, applied once the items are there.
  Integer FLoadedItemIndex = -1;
  Integer FDropDownCount = 8;
  Integer FMaxLength = 0;
  // The text field: its text in UTF-16 units, the caret, the anchor of the selection, the first
  // pixel shown.
  WideString FEditText;
  Integer FCaret = 0;
  Integer FAnchor = 0;
  Integer FScroll = 0;
  DWORD FLastKeyTime = 0;
  String FFilter;
  bool FDroppedDown : 1 = false;
  // The press that opened the list holds the mouse until its release.
  bool FTracking : 1 = false;
  bool FListPressed : 1 = false;
  bool FScrollTracking : 1 = false;
  bool FEditSelecting : 1 = false;
  bool FMouseInControl : 1 = false;
  bool FCaretMade : 1 = false;
  bool FSettingText : 1 = false;
  bool FClosing : 1 = false;

  TNotifyEvent FOnChange;
  TNotifyEvent FOnSelect;
  TNotifyEvent FOnDropDown;
  TNotifyEvent FOnCloseUp;
};

// [SECTION] TCustomComboBox -----------------------------------------------------------------------

// The combo box with its styles, sorting, character case, owner drawing and automatic completion.
class TCustomComboBox : public TCustomCombo {
  DECLARE_CLASS(TCustomComboBox, TCustomCombo)
 public:
  explicit TCustomComboBox(TComponent* AOwner);

  TComboBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TComboBoxStyle AValue);
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);
  TEditCharCase GetCharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase AValue);
  // The owner-drawn styles' row height (16 by default); the other styles answer the font's.
  Integer GetItemHeight() const;
  void SetItemHeight(Integer AValue);
  bool IsItemHeightStored() const { return IsOwnerDrawn(); }
  bool GetAutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool AValue) { FAutoComplete = AValue; }
  Cardinal GetAutoCompleteDelay() const { return FAutoCompleteDelay; }
  void SetAutoCompleteDelay(Cardinal AValue) { FAutoCompleteDelay = AValue; }
  // Typing opens the list.
  bool GetAutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool AValue) { FAutoDropDown = AValue; }
  // Choosing an item by typing while the list shows closes it.
  bool GetAutoCloseUp() const { return FAutoCloseUp; }
  void SetAutoCloseUp(bool AValue) { FAutoCloseUp = AValue; }
  // Shown in grey while the text field is empty and has no focus.
  String GetTextHint() const { return FTextHint; }
  void SetTextHint(const String& AValue);

  TDrawItemEvent GetOnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent AValue) { FOnDrawItem = AValue; }
  TMeasureItemEvent GetOnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(TMeasureItemEvent AValue) { FOnMeasureItem = AValue; }

 protected:
  ~TCustomComboBox() override = default;

  // TCustomCombo overrides
  bool HasEdit() const override { return FStyle == csDropDown || FStyle == csSimple; }
  bool IsSimple() const override { return FStyle == csSimple; }
  bool IsOwnerDrawn() const override {
    return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable;
  }
  bool IsVariable() const override { return FStyle == csOwnerDrawVariable; }
  bool IsSorted() const override { return FSorted; }
  TEditCharCase CharCase() const override { return FCharCase; }
  bool AutoCompletes() const override { return FAutoComplete; }
  bool AutoDropsDown() const override { return FAutoDropDown; }
  bool AutoClosesUp() const override { return FAutoCloseUp; }
  Cardinal AutoCompleteDelayMs() const override { return FAutoCompleteDelay; }
  String TextHintText() const override { return FTextHint; }
  Integer RowHeight() const override;
  void DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) override;
  void MeasureItem(Integer AIndex, Integer& AHeight) override;

  TComboBoxStyle FStyle = csDropDown;
  TEditCharCase FCharCase = ecNormal;
  Integer FItemHeight = 16;
  Cardinal FAutoCompleteDelay = 500;
  String FTextHint;
  bool FSorted : 1 = false;
  bool FAutoComplete : 1 = true;
  bool FAutoDropDown : 1 = false;
  bool FAutoCloseUp : 1 = false;
  TDrawItemEvent FOnDrawItem;
  TMeasureItemEvent FOnMeasureItem;
};

// [SECTION] TComboBox -----------------------------------------------------------------------------

// 145 wide and as high as its font needs (21 for the default font) when made; TabStop, the window
// colour, ParentColor off.
class TComboBox : public TCustomComboBox {
  DECLARE_CLASS(TComboBox, TCustomComboBox)
 public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}

 protected:
  ~TComboBox() override = default;
};
