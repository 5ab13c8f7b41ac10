// Combo boxes: registration, the list and the items, properties, opening and closing the list,
// choosing items, painting and the messages. The text field is in ComboBoxEdit.cpp, the list's
// mouse and the keys that choose items in ComboBoxList.cpp.
//
// [SECTION] Registration
// [SECTION] TComboListBox
// [SECTION] TComboBoxStrings
// [SECTION] TCustomCombo: life and properties
// [SECTION] TCustomCombo: items and the item index
// [SECTION] TCustomCombo: opening and closing the list
// [SECTION] TCustomCombo: painting
// [SECTION] TCustomCombo: messages
// [SECTION] TCustomComboBox
#include "stdctrls/ComboBox_p.h"

#include <algorithm>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed,
                     csOwnerDrawVariable)

DEFINE_CLASS(TComboListBox, "StdCtrls") {}
DEFINE_CLASS(TComboBoxStrings, "StdCtrls") {}
// Nothing is published at this level or the next; TComboBox below picks the properties from both.
REGISTER_CLASS(TCustomCombo, "StdCtrls") {}
REGISTER_CLASS(TCustomComboBox, "StdCtrls") {}

// The framework's published order of TComboBox: Style before Items, Items after the events.
REGISTER_CLASS(TComboBox, "StdCtrls") {
  PublishControlProperties(B, {"Align"});
  B.Property("AutoComplete", TypeInfo(Boolean), &TCustomComboBox::GetAutoComplete,
             &TCustomComboBox::SetAutoComplete)
      .Default(1);
  B.Property("AutoCompleteDelay", TypeInfo(Cardinal), &TCustomComboBox::GetAutoCompleteDelay,
             &TCustomComboBox::SetAutoCompleteDelay)
      .Default(500);
  B.Property("AutoDropDown", TypeInfo(Boolean), &TCustomComboBox::GetAutoDropDown,
             &TCustomComboBox::SetAutoDropDown)
      .Default(0);
  B.Property("AutoCloseUp", TypeInfo(Boolean), &TCustomComboBox::GetAutoCloseUp,
             &TCustomComboBox::SetAutoCloseUp)
      .Default(0);
  B.Property("Style", TypeInfo(TComboBoxStyle), &TCustomComboBox::GetStyle,
             &TCustomComboBox::SetStyle)
      .Default(csDropDown);
  PublishControlProperties(B, {"Anchors", "BiDiMode"});
  B.Property("CharCase", TypeInfo(TEditCharCase), &TCustomComboBox::GetCharCase,
             &TCustomComboBox::SetCharCase)
      .Default(ecNormal);
  PublishControlProperties(
      B, {"Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind", "DragMode"});
  B.Property("DropDownCount", TypeInfo(Integer), &TCustomCombo::GetDropDownCount,
             &TCustomCombo::SetDropDownCount)
      .Default(8);
  PublishControlProperties(B, {"Enabled", "Font", "ImeMode", "ImeName"});
  // The getter returns the row height in use, which follows the font unless the style is
  // owner-drawn, so a Stored test accompanies the default.
  B.Property("ItemHeight", TypeInfo(Integer), &TCustomComboBox::GetItemHeight,
             &TCustomComboBox::SetItemHeight)
      .Default(16)
      .Stored(&TCustomComboBox::IsItemHeightStored);
  // Comes before Items, so while loading the index arrives ahead of the items it refers to;
  // SetItemIndex holds it back until Loaded.
  B.Property("ItemIndex", TypeInfo(Integer), &TCustomCombo::GetItemIndex,
             &TCustomCombo::SetItemIndex)
      .Default(-1);
  B.Property("MaxLength", TypeInfo(Integer), &TCustomCombo::GetMaxLength,
             &TCustomCombo::SetMaxLength)
      .Default(0);
  PublishControlProperties(B, {"ParentBiDiMode", "ParentColor"});
  // Applies to ParentColor, the property published last; the constructor turns it off because the
  // field has the window colour.
  B.Default(0);
  PublishControlProperties(B, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishControlProperties(B, {"ShowHint"});
  B.Property("Sorted", TypeInfo(Boolean), &TCustomComboBox::GetSorted, &TCustomComboBox::SetSorted)
      .Default(0);
  PublishControlProperties(B, {"StyleElements", "TabOrder", "TabStop"});
  // Applies to TabStop, which the constructor turns on.
  B.Default(1);
  PublishControlProperties(B, {"Text"});
  B.Property("TextHint", TypeInfo(String), &TCustomComboBox::GetTextHint,
             &TCustomComboBox::SetTextHint);
  PublishControlProperties(B, {"Visible"});
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TCustomCombo::GetOnChange,
             &TCustomCombo::SetOnChange);
  PublishControlProperties(B, {"OnClick"});
  B.Property("OnCloseUp", TypeInfo(TNotifyEvent), &TCustomCombo::GetOnCloseUp,
             &TCustomCombo::SetOnCloseUp);
  PublishControlProperties(B, {"OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver"});
  B.Property("OnDrawItem", TypeInfo(TDrawItemEvent), &TCustomComboBox::GetOnDrawItem,
             &TCustomComboBox::SetOnDrawItem);
  B.Property("OnDropDown", TypeInfo(TNotifyEvent), &TCustomCombo::GetOnDropDown,
             &TCustomCombo::SetOnDropDown);
  PublishControlProperties(
      B, {"OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
  B.Property("OnMeasureItem", TypeInfo(TMeasureItemEvent), &TCustomComboBox::GetOnMeasureItem,
             &TCustomComboBox::SetOnMeasureItem);
  PublishControlProperties(B, {"OnMouseEnter", "OnMouseLeave"});
  B.Property("OnSelect", TypeInfo(TNotifyEvent), &TCustomCombo::GetOnSelect,
             &TCustomCombo::SetOnSelect);
  PublishControlProperties(B, {"OnStartDrag"});
  B.Property("Items", &TCustomCombo::GetItems, &TCustomCombo::SetItems);
}

// [SECTION] TComboListBox -------------------------------------------------------------------------

TComboListBox::TComboListBox(TComponent* AOwner, TCustomCombo* ACombo)
    : TCustomListBox(AOwner), FCombo(ACombo) {
  FControlStyle.Include(csNoDesignVisible);
  // OpenList and CloseList manage the capture for the whole time the list is open. A capture taken
  // and released with each press would end it early, and ListCaptureLost would close the list.
  FControlStyle.Exclude(csCaptureMouse);
  FVisible = false;
  FTabStop = false;
  FBorderStyle = bsNone;
}

// Switches between the drop-down window and the child list of csSimple. The window styles are
// fixed when the window is created, so an existing handle is destroyed and CreateParams applies
// the new ones next time. The drop-down stays invisible as a control, because OpenList and
// CloseList show and hide its window directly.
void TComboListBox::SetPopup(bool AValue) {
  if (FPopup == AValue) return;
  FPopup = AValue;
  // The drop-down gets its border from WS_BORDER in CreateParams instead.
  FBorderStyle = AValue ? bsNone : bsSingle;
  if (HandleAllocated()) DestroyHandle();
  SetVisible(!AValue);
}

void TComboListBox::CreateParams(TCreateParams& Params) {
  TCustomListBox::CreateParams(Params);
  // The keyboard focus belongs to the combo box, so Tab must not stop at the list inside it.
  Params.Style &= ~WS_TABSTOP;
  if (FPopup) {
    // A popup (owned by the combo box's window), so that every back end shows it frameless, in
    // front and without the focus.
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WindowClass.style |= CS_SAVEBITS;
  }
}

// The drop-down is a top-level window as soon as it exists (no parent window, only an owner).
void TComboListBox::CreateWnd() {
  TCustomListBox::CreateWnd();
  if (FPopup) ::SetParent(FHandle, nullptr);
}

// As a drop-down the list passes its mouse messages to the combo box first; with csSimple it
// behaves as an ordinary list box.
void TComboListBox::WndProc(TMessage& Message) {
  if (FPopup) {
    switch (Message.Msg) {
      case WM_MOUSEACTIVATE:
        // A click on the list must not activate its window: the combo box would lose the focus,
        // and its WMKillFocus closes the list before the click could choose an item.
        Message.Result = MA_NOACTIVATE;
        return;
      case WM_CAPTURECHANGED:
        // The message still goes on to the list box afterwards.
        FCombo->ListCaptureLost();
        break;
      default:
        // The wheel goes directly to the list box, so that it scrolls. Other mouse messages stop
        // here when ListMouse reports them as handled.
        if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST &&
            Message.Msg != WM_MOUSEWHEEL && FCombo->ListMouse(Message))
          return;
        break;
    }
  }
  TCustomListBox::WndProc(Message);
}

// A click in the csSimple list chooses at once; the drop-down chooses when it closes.
void TComboListBox::SelectionChanged() {
  if (!FPopup) FCombo->ListChose(GetItemIndex());
}

void TComboListBox::TakeFocusOnPress() {
  // A press on the list gives the focus to the combo box, which handles the keys for both.
  if (!FCombo->Focused() && FCombo->CanFocus()) FCombo->SetFocus();
}

// Owner-drawn items are drawn by the combo box, on its canvas over the list's context.
void TComboListBox::DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
  if (!FCombo->IsOwnerDrawn()) return TCustomListBox::DrawItem(AIndex, ARect, AState);
  TCanvas* Mine = GetCanvas();
  // The other canvas selects its own objects into the context: the list's canvas takes its own
  // back once the combo box's has let go of the context.
  struct TRestore {
    TCanvas* Canvas;
    ~TRestore() { Canvas->Refresh(); }
  } Restore{Mine};
  TCanvas* C = FCombo->GetCanvas();
  // Declared after Restore, so it is destroyed first: the combo box's canvas lets go of the
  // context, and then the destructor of Restore refreshes the list's canvas. Swapping the two
  // declarations would reverse that order.
  TCanvasPaintScope Painting(C, Mine->GetHandle());
  // Font and brush carry over what the list has set up for this row, so a handler starts with the
  // row's colours.
  C->GetFont()->Assign(Mine->GetFont());
  C->GetBrush()->Assign(Mine->GetBrush());
  FCombo->DrawItem(AIndex, ARect, AState);
}

void TComboListBox::MeasureItem(Integer AIndex, Integer& AHeight) {
  FCombo->MeasureItem(AIndex, AHeight);
}

// [SECTION] TComboBoxStrings ----------------------------------------------------------------------

void TComboBoxStrings::Put(Integer AIndex, const String& AValue) {
  // The items live in the list box; this class forwards to them and keeps the combo box's index
  // and text in step.
  List()->Put(AIndex, AValue);
  // Only the chosen item is shown in the field, so the text follows only when that item changes.
  if (AIndex == FCombo->FItemIndex) FCombo->SetEditText(UTF8ToWide(AValue), false, false);
  FCombo->Invalidate();
}

Integer TComboBoxStrings::AddObject(const String& S, TObject* AObject) {
  Integer I = List()->AddObject(S, AObject);
  // A sorted list may place the new item anywhere, so the index that the list returns is used, not
  // the end of the list.
  FCombo->ItemInserted(I);
  return I;
}

void TComboBoxStrings::InsertObject(Integer AIndex, const String& S, TObject* AObject) {
  // The list changes first; if it raises an error, the item index has not been shifted yet.
  List()->InsertObject(AIndex, S, AObject);
  FCombo->ItemInserted(AIndex);
}

void TComboBoxStrings::Delete(Integer AIndex) {
  List()->Delete(AIndex);
  FCombo->ItemDeleted(AIndex);
}

void TComboBoxStrings::Clear() {
  List()->Clear();
  FCombo->ItemsCleared();
}

void TComboBoxStrings::SetUpdateState(bool AUpdating) {
  if (AUpdating)
    List()->BeginUpdate();
  else
    List()->EndUpdate();
}

// [SECTION] TCustomCombo: life and properties -----------------------------------------------------

TCustomCombo::TCustomCombo(TComponent* AOwner) : TCustomListControl(AOwner) {
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight};
  FWidth = 145;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  // The list has no owner but has this control as its parent, which is what frees it. It has to
  // exist before EditHeight below, because the row height is asked from it.
  FList = TComboListBox::Create(nullptr, this);
  FList->SetParent(this);
  FItems = TComboBoxStrings::Create(this);
  FHeight = EditHeight();
}

TCustomCombo::~TCustomCombo() = default;

void TCustomCombo::Destroy() {
  // Cleared first, so that a CloseList during the teardown returns at once and fires no OnCloseUp.
  FDroppedDown = false;
  if (HandleAllocated()) DestroyHandle();
  // The strings forward to the list box, so they go while it still exists.
  FreeAndNil(FItems);
  // The list is a child control: it goes with the others.
  inherited::Destroy();
  FList = nullptr;
}

void TCustomCombo::Loaded() {
  // Has to come first: while IsLoading is true, SetItemIndex would just store the index again.
  inherited::Loaded();
  if (FLoadedItemIndex >= 0) {
    Integer I = FLoadedItemIndex;
    // Reset before the call, so the stored index is used up once.
    FLoadedItemIndex = -1;
    SetItemIndex(I);
  } else if (!HasEdit()) {
    // A list-style field shows an item or nothing.
    SetItemIndex(FItems->IndexOf(GetText()));
  }
  // Repeats the layout now that all properties are known; during loading the SetBounds inside it
  // was skipped.
  StyleChanged();
}

// A combo box dropped on a form at design time shows its name, as the framework's does; a list
// without a text field has no text to follow it.
void TCustomCombo::ChangeName(const String& ANewName) {
  if (HasEdit()) {
    inherited::ChangeName(ANewName);
    return;
  }
  // Without csSetCaption the inherited method leaves the text alone. The style is put back on both
  // ways out, so an exception, such as for an invalid name, cannot leave the flag off.
  const TControlStyle Style = FControlStyle;
  FControlStyle.Exclude(csSetCaption);
  try {
    inherited::ChangeName(ANewName);
  } catch (...) {
    FControlStyle = Style;
    throw;
  }
  FControlStyle = Style;
}

void TCustomCombo::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  // The list is part of the control, never a child of its own in a stream.
  for (Integer I = 0; I < GetControlCount(); ++I) {
    TControl* C = GetControls(I);
    if (C != FList && C->GetOwner() == ARoot) AProc(C);
  }
}

Integer TCustomCombo::RowHeight() const {
  // The font's rows, as list boxes measure them.
  return static_cast<const TCustomListBox*>(FList)->GetItemHeight();
}

// The framework's field: the row and 8 pixels (21 for its default font); owner-drawn fields are
// the item height and 6.
Integer TCustomCombo::EditHeight() const {
  // With an owner-drawn item height of 16 the field is 22 pixels high.
  return IsOwnerDrawn() ? RowHeight() + 6 : RowHeight() + 8;
}

void TCustomCombo::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Except with csSimple the height follows from the rows, and the requested one is ignored.
  if (!IsSimple()) AHeight = EditHeight();
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Brings the list, the bounds and the caret in line with the current style. It runs after a change
// of style, font or item height, after loading and whenever the window is created, so it has to be
// harmless when repeated.
void TCustomCombo::StyleChanged() {
  // Closed before SetPopup, which may destroy the list's window.
  CloseList(false);
  bool Simple = IsSimple();
  FList->SetPopup(!Simple);
  if (IsOwnerDrawn()) {
    FList->SetStyle(IsVariable() ? lbOwnerDrawVariable : lbOwnerDrawFixed);
    // RowHeight is virtual and returns the ItemHeight property for owner-drawn styles, so the
    // list's rows and the field use one value.
    FList->SetItemHeight(RowHeight());
  } else {
    FList->SetStyle(lbStandard);
    // Drops the fixed height an owner-drawn style may have left behind; the rows follow the font
    // again.
    FList->UseFontHeight();
  }
  FList->SetSorted(IsSorted());
  FList->Remeasure();
  if (Simple) {
    // The list fills what the field leaves: a height of 150 with a field of 21 gives 129. A
    // control lower than its field gets a list of height 0, not a negative one.
    FList->SetBounds(0, EditHeight(), FWidth, std::max<Integer>(0, FHeight - EditHeight()));
    FControlStyle.Exclude(csFixedHeight);
  } else {
    FControlStyle.Include(csFixedHeight);
  }
  // Applies the height rule of SetBounds for the new style. While loading, the bounds are left
  // alone and Loaded comes here again.
  if (!IsLoading()) SetBounds(FLeft, FTop, FWidth, FHeight);
  if (HandleAllocated()) {
    if (HasEdit()) {
      UpdateCaret();
    } else if (FCaretMade) {
      DestroyCaret();
      FCaretMade = false;
    }
  }
  Invalidate();
}

TStrings* TCustomCombo::GetItems() const { return FItems; }

void TCustomCombo::SetItems(TStrings* AValue) { FItems->Assign(AValue); }

TCustomListBox* TCustomCombo::GetListBox() const { return FList; }

void TCustomCombo::SetDropDownCount(Integer AValue) {
  // At least one row, which DropDownRect also needs as a valid upper bound for its clamp.
  FDropDownCount = std::max<Integer>(1, AValue);
}

// Closing from code discards the row marked in the list; it does not choose it.
void TCustomCombo::SetDroppedDown(bool AValue) {
  if (AValue)
    OpenList();
  else
    CloseList(false);
}

void TCustomCombo::SetMaxLength(Integer AValue) { FMaxLength = std::max<Integer>(0, AValue); }

void TCustomCombo::Change() { FOnChange(this); }
void TCustomCombo::Select() { FOnSelect(this); }
void TCustomCombo::DropDown() { FOnDropDown(this); }
void TCustomCombo::CloseUp() { FOnCloseUp(this); }

void TCustomCombo::DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState) {
  // The caller has set the brush. An index of -1, as for a selection field without an item, leaves
  // just the background.
  FCanvas->FillRect(ARect);
  if (AIndex >= 0 && AIndex < GetCount())
    FCanvas->TextOut(ARect.left + 2, ARect.top, FItems->Get(AIndex));
}

void TCustomCombo::MeasureItem(Integer, Integer&) {}

// [SECTION] TCustomCombo: items and the item index ------------------------------------------------

Integer TCustomCombo::GetCount() const { return FItems->Count(); }

Integer TCustomCombo::GetItemIndex() const {
  // While loading, the index that is waiting is returned, so a read after a write gives the same
  // value.
  if (IsLoading() && FLoadedItemIndex >= 0) return FLoadedItemIndex;
  return FItemIndex;
}

// From code: the text follows, no event fires.
void TCustomCombo::SetItemIndex(Integer AValue) {
  if (IsLoading()) {
    FLoadedItemIndex = AValue;
    return;
  }
  // An index out of range means no selection; it is not an error.
  if (AValue < -1 || AValue >= GetCount()) AValue = -1;
  // The text is compared too: if the user has typed over the item, setting the same index again
  // restores the item's text. With -1 on -1 the typed text stays.
  if (AValue == FItemIndex && (AValue < 0 || GetText() == FItems->Get(AValue))) return;
  FItemIndex = AValue;
  SetEditText(AValue >= 0 ? UTF8ToWide(FItems->Get(AValue)) : WideString(), true, false);
  // The drop-down list needs no update here, as OpenList selects the item each time it opens.
  if (IsSimple()) {
    FList->SetItemIndex(AValue);
  }
  Invalidate();
}

// The user's choice, in contrast to SetItemIndex. Index, text and list are all set before the
// events, so handlers see the finished state; they fire in the order OnClick, OnSelect, OnChange.
void TCustomCombo::ChooseItem(Integer AIndex) {
  if (AIndex < 0 || AIndex >= GetCount()) return;
  FItemIndex = AIndex;
  SetEditText(UTF8ToWide(FItems->Get(AIndex)), true, false);
  if (IsSimple()) FList->SetItemIndex(AIndex);
  Invalidate();
  Click();
  Select();
  Change();
}

void TCustomCombo::ItemInserted(Integer AIndex) {
  // The chosen item keeps its identity. With index 2, an insertion at 2 or before moves it to 3,
  // and one at 3 changes nothing; -1 stays -1.
  if (FItemIndex >= AIndex) ++FItemIndex;
  Invalidate();
}

void TCustomCombo::ItemDeleted(Integer AIndex) {
  // If the chosen item goes, a text field keeps what it shows, while a selection field is emptied.
  // An earlier deletion shifts the index: 4 becomes 3 when item 1 is deleted.
  if (FItemIndex == AIndex) {
    FItemIndex = -1;
    if (!HasEdit()) SetEditText(WideString(), false, false);
  } else if (FItemIndex > AIndex) {
    --FItemIndex;
  }
  Invalidate();
}

// The text field keeps its text; a selection field has nothing left to show.
void TCustomCombo::ItemsCleared() {
  FItemIndex = -1;
  // While loading the text is kept, because Loaded may need it to find the item.
  if (!HasEdit() && !IsLoading()) SetEditText(WideString(), false, false);
  Invalidate();
}

void TCustomCombo::AddItem(const String& AItem, TObject* AObject) {
  FItems->AddObject(AItem, AObject);
}

// Items and text go.
void TCustomCombo::Clear() {
  FItems->Clear();
  // Needed besides clearing the items, since ItemsCleared leaves the text of a text field alone.
  SetEditText(WideString(), false, false);
}

void TCustomCombo::ClearSelection() { SetItemIndex(-1); }

void TCustomCombo::CopySelection(TCustomListControl* ADestination) {
  if (ADestination && FItemIndex >= 0)
    ADestination->AddItem(FItems->Get(FItemIndex), FItems->GetObject(FItemIndex));
}

void TCustomCombo::DeleteSelected() {
  // Goes through the combo box's own strings, so that ItemDeleted resets the index.
  if (FItemIndex >= 0) FItems->Delete(FItemIndex);
}

// Selects the whole text of the field.
void TCustomCombo::SelectAll() {
  // The selection runs from the anchor to the caret, so the caret ends up behind the last
  // character.
  FAnchor = 0;
  FCaret = static_cast<Integer>(FEditText.size());
  UpdateCaret();
  Invalidate();
}

// [SECTION] TCustomCombo: opening and closing the list --------------------------------------------

TRect TCustomCombo::DropDownRect() {
  // An empty list still shows one blank row. With DropDownCount 8, 3 items give 3 rows and 20
  // items give 8.
  Integer Rows = std::clamp<Integer>(GetCount(), 1, FDropDownCount);
  Integer H = 0;
  if (IsVariable()) {
    // Rows of different heights are added up from the first item on, whichever items are scrolled
    // into view later.
    for (Integer I = 0; I < Rows && I < GetCount(); ++I) H += FList->ItemRect(I).Height();
    if (GetCount() == 0) H = RowHeight();
  } else {
    H = Rows * RowHeight();
  }
  H += 2;  // the border
  RECT W;
  GetWindowRect(GetHandle(), &W);
  Integer ScreenH = GetSystemMetrics(SM_CYSCREEN);
  // Opens upward when the list would pass the bottom of the screen. With a field from 1039 to
  // 1060, a height of 106 and a screen of 1080, 1166 is too far, so the list starts at 1039 - 106
  // = 933.
  Integer Y = W.bottom + H > ScreenH ? W.top - H : W.bottom;
  return Bounds(W.left, Y, W.right - W.left, H);
}

void TCustomCombo::OpenList() {
  if (FDroppedDown || IsSimple() || !CanFocus()) return;
  // The focus comes first, because the keys go to the combo box and losing the focus closes the
  // list.
  if (!Focused()) SetFocus();
  // The handler may fill the items first.
  DropDown();
  // The OnDropDown handler can have opened the list itself or destroyed the window, so both are
  // tested again.
  if (FDroppedDown || !HandleAllocated()) return;
  FList->GetFont()->Assign(GetFont());
  FList->SetColor(GetColor());
  HWND L = FList->GetHandle();
  // Variable rows are measured again: the handler may have come after the items.
  if (IsVariable()) FList->Remeasure();
  // Calculated after the handler and the measuring, because both can change the number and the
  // height of the rows.
  TRect R = DropDownRect();
  FList->SetBounds(R.left, R.top, R.Width(), R.Height());
  FList->SetItemIndex(FItemIndex);
  // Start at the top and scroll just as far as the chosen item needs.
  FList->SetTopIndex(0);
  if (FItemIndex >= 0) FList->ScrollIntoView(FItemIndex);
  // Shown without activation, so the focus and the caret stay with the combo box.
  SetWindowPos(L, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  FDroppedDown = true;
  FListPressed = false;
  // With the capture, presses outside the list also arrive at its WndProc and reach ListMouse.
  // Losing it to another window closes the list.
  SetCapture(L);
  Invalidate();
}

void TCustomCombo::CloseList(bool AAccept) {
  // FClosing keeps this from running twice: ReleaseCapture below sends WM_CAPTURECHANGED, which
  // comes back through ListCaptureLost.
  if (!FDroppedDown || FClosing) return;
  FClosing = true;
  FDroppedDown = false;
  FTracking = false;
  FListPressed = false;
  // Read before the window is hidden and before any event handler can change the list.
  Integer Pick = FList->GetItemIndex();
  if (FList->HandleAllocated()) {
    if (GetCapture() == FList->GetHandle()) ReleaseCapture();
    SetWindowPos(FList->GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  }
  FClosing = false;
  Invalidate();
  // Accepting the row that is already shown fires no choice events. If the text was edited, the
  // same row counts as a choice again and restores it.
  if (AAccept && Pick >= 0 && (Pick != FItemIndex || GetText() != FItems->Get(Pick)))
    ChooseItem(Pick);
  // OnCloseUp follows the choice events, so its handler finds the new item, and it also fires when
  // the list closes without a choice.
  if (!IsDestroying()) CloseUp();
}

void TCustomCombo::ListCaptureLost() {
  // Another window took the mouse (the list's own scroll bar gives it back).
  if (FDroppedDown && !FScrollTracking && !FClosing) CloseList(false);
}

// [SECTION] TCustomCombo: painting ----------------------------------------------------------------

TRect TCustomCombo::ButtonRect() const {
  if (IsSimple()) return TRect();
  Integer H = EditHeight(), W = GetClientWidth();
  Integer BW = GetSystemMetrics(SM_CXVSCROLL);
  // With a width of 145, a height of 21 and a 17 pixel scroll bar the button spans 127 to 144
  // across and 1 to 20 down.
  return Rect(std::max<Integer>(1, W - 1 - BW), 1, W - 1, H - 1);
}

TRect TCustomCombo::TextRect() const {
  Integer H = EditHeight(), W = GetClientWidth();
  Integer Right = IsSimple() ? W - 2 : ButtonRect().left;
  // A text field keeps one more pixel free before the button. The lower limit of 2 stops a very
  // narrow control from giving a negative width.
  return Rect(2, 2, std::max<Integer>(2, Right - (HasEdit() ? 1 : 0)), H - 2);
}

// Selection fields are painted completely in the first branch, which returns; text fields get
// their background, frame and button below and leave the text to PaintEdit. At design time the
// control looks enabled, without focus or hot state.
void TCustomCombo::Paint() {
  TCustomStyleServices* S = StyleServices();
  const bool Themed = S->Enabled();
  const bool Enabled = GetEnabled() || IsDesigning();
  const bool HasFocus = Focused() && !IsDesigning();
  const Integer H = EditHeight();
  TRect Field = Rect(0, 0, GetClientWidth(), H);
  TRect Button = ButtonRect();
  HDC DC = FCanvas->GetHandle();
  const bool Hot = FMouseInControl && !IsDesigning();
  if (!HasEdit()) {
    // A selection field looks like a button, as the desktop draws drop-down lists.
    if (Themed) {
      // Disabled wins over open, and open over hot.
      TThemedButton B = !Enabled       ? tbPushButtonDisabled
                        : FDroppedDown ? tbPushButtonPressed
                        : Hot          ? tbPushButtonHot
                                       : tbPushButtonNormal;
      // The parent's colour goes under the button, for whatever its themed shape does not cover.
      FCanvas->GetBrush()->SetColor(GetParent() ? GetParent()->GetColor() : clBtnFace);
      FCanvas->FillRect(Field);
      S->DrawElement(DC, S->GetElementDetails(B), Field);
      S->DrawElement(
          DC, S->GetElementDetails(Enabled ? tcDropDownButtonNormal : tcDropDownButtonDisabled),
          Button);
    } else {
      TRect R = Field;
      FCanvas->GetBrush()->SetColor(GetColor());
      FCanvas->FillRect(R);
      DrawEdge(DC, &R, EDGE_SUNKEN, BF_RECT);
      TRect B = Button;
      DrawFrameControl(DC, &B, DFC_SCROLL,
                       DFCS_SCROLLCOMBOBOX | (FDroppedDown ? DFCS_PUSHED | DFCS_FLAT : 0) |
                           (Enabled ? 0 : DFCS_INACTIVE));
    }
    TRect T = TextRect();
    // odComboBoxEdit lets an owner-draw handler tell the field from a row of the list.
    TOwnerDrawState State{odComboBoxEdit};
    FCanvas->GetFont()->Assign(GetFont());
    if (!Themed) FCanvas->GetBrush()->SetColor(GetColor());
    // While the list is open the highlight belongs to the row there, so the field is drawn plain.
    if (HasFocus && !FDroppedDown) {
      State.Include(odSelected);
      State.Include(odFocused);
      FCanvas->GetBrush()->SetColor(clHighlight);
      FCanvas->GetFont()->SetColor(clHighlightText);
    } else if (!Enabled) {
      State.Include(odDisabled);
      FCanvas->GetFont()->SetColor(clGrayText);
    }
    FCanvas->GetBrush()->SetStyle(bsSolid);
    if (IsOwnerDrawn()) {
      // With themes the brush still holds the parent's colour from above, so an unselected
      // owner-drawn item is given the control's own.
      if (!State.Contains(odSelected)) FCanvas->GetBrush()->SetColor(GetColor());
      DrawItem(FItemIndex, T, State);
    } else {
      // An unselected text is drawn directly on the button face; filling here would cover it with
      // a box.
      if (State.Contains(odSelected)) FCanvas->FillRect(T);
      FCanvas->GetBrush()->SetStyle(bsClear);
      // The raw DrawText call bypasses the canvas, so font and brush must be selected in the
      // context beforehand. The clear brush keeps the text from painting its own background.
      FCanvas->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
      String Text = GetText();
      TRect TR = T;
      // The same indent as the default DrawItem uses for the rows.
      TR.left += 2;
      ::DrawText(FCanvas->GetHandle(), Text.c_str(), static_cast<int>(Text.size()), &TR,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      FCanvas->GetBrush()->SetStyle(bsSolid);
    }
    if (State.Contains(odFocused)) {
      // Takes back the highlight colours set above before the focus frame is drawn.
      FCanvas->GetFont()->SetColor(clWindowText);
      FCanvas->GetBrush()->SetColor(clWindow);
      FCanvas->DrawFocusRect(T);
    }
    return;
  }
  // A text field with its frame and, except with csSimple, the drop-down button.
  FCanvas->GetBrush()->SetColor(Enabled ? GetColor() : clBtnFace);
  FCanvas->FillRect(Field);
  if (Themed) {
    // An open list counts as focus for the frame, and disabled wins over both.
    TThemedComboBox Frame = !Enabled                     ? tcBorderDisabled
                            : (HasFocus || FDroppedDown) ? tcBorderFocused
                            : Hot                        ? tcBorderHot
                                                         : tcBorderNormal;
    S->DrawElement(DC, S->GetElementDetails(Frame), Field);
    if (!IsSimple()) {
      TThemedComboBox B = !Enabled       ? tcDropDownButtonDisabled
                          : FDroppedDown ? tcDropDownButtonPressed
                          : Hot          ? tcDropDownButtonHot
                                         : tcDropDownButtonNormal;
      S->DrawElement(DC, S->GetElementDetails(B), Button);
    }
  } else {
    TRect R = Field;
    DrawEdge(DC, &R, EDGE_SUNKEN, BF_RECT);
    if (!IsSimple()) {
      TRect B = Button;
      DrawFrameControl(DC, &B, DFC_SCROLL,
                       DFCS_SCROLLCOMBOBOX | (FDroppedDown ? DFCS_PUSHED | DFCS_FLAT : 0) |
                           (Enabled ? 0 : DFCS_INACTIVE));
    }
  }
  PaintEdit(TextRect(), HasFocus);
}

// [SECTION] TCustomCombo: messages ----------------------------------------------------------------

void TCustomCombo::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // The csSimple list lives inside.
  Params.Style |= WS_CLIPCHILDREN;
}

void TCustomCombo::CreateWnd() {
  inherited::CreateWnd();
  // A new window needs its caret, bounds and list to match the style again, also after the handle
  // has been recreated.
  StyleChanged();
}

void TCustomCombo::DestroyWnd() {
  // The window is going away, so the open state is dropped without CloseList and without
  // OnCloseUp. The flag is cleared before the capture is released, so that ListCaptureLost does
  // nothing.
  if (FDroppedDown) {
    FDroppedDown = false;
    if (FList->HandleAllocated() && GetCapture() == FList->GetHandle()) ReleaseCapture();
  }
  if (FCaretMade) {
    // The caret belongs to this window. Clearing the flag along with it records that there is none
    // any more.
    DestroyCaret();
    FCaretMade = false;
  }
  inherited::DestroyWnd();
}

void TCustomCombo::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // While the list shows, Enter and Escape are the list's.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FDroppedDown ? DLGC_WANTALLKEYS : 0);
      return;
    case WM_SETTEXT: {
      // Text set by the control itself goes straight to the inherited storage, which avoids a loop
      // through SetEditText. While loading, the edit text and the caret are copied from the stored
      // text afterwards.
      if (FSettingText || IsLoading()) {
        inherited::Dispatch(Message);
        if (!FSettingText) {
          FEditText = UTF8ToWide(FText);
          FCaret = FAnchor = static_cast<Integer>(FEditText.size());
        }
        return;
      }
      // From code: a selection field shows the item of that text or nothing.
      const char* P = reinterpret_cast<const char*>(Message.LParam);
      // A null pointer counts as an empty text.
      String Value = P ? P : "";
      if (!HasEdit()) {
        Integer I = FItems->IndexOf(Value);
        FItemIndex = I;
        // Without a matching item the index is already -1 and the text becomes empty, so the two
        // agree.
        Value = I >= 0 ? FItems->Get(I) : String();
      }
      SetEditText(UTF8ToWide(Value), false, false);
      Message.Result = TRUE;
      return;
    }
    default:
      inherited::Dispatch(Message);
  }
}

void TCustomCombo::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  Invalidate();
}

void TCustomCombo::WMSize(TWMSize& Message) {
  inherited::WMSize(Message);
  if (IsSimple())
    FList->SetBounds(0, EditHeight(), FWidth, std::max<Integer>(0, FHeight - EditHeight()));
  ScrollToCaret();
  Invalidate();
}

void TCustomCombo::WMSetFocus(TWMSetFocus& Message) {
  inherited::WMSetFocus(Message);
  // Windows has one caret per message queue, so it is set up when the focus comes and destroyed in
  // WMKillFocus.
  if (HasEdit()) UpdateCaret();
  Invalidate();
}

void TCustomCombo::WMKillFocus(TWMKillFocus& Message) {
  inherited::WMKillFocus(Message);
  // Leaving the control discards the marked row, as it does when the mode is cancelled.
  CloseList(false);
  if (FCaretMade) {
    DestroyCaret();
    FCaretMade = false;
  }
  // A text selection being dragged with the mouse ends with the focus.
  FEditSelecting = false;
  Invalidate();
}

void TCustomCombo::WMCancelMode(TWMCancelMode& Message) {
  CloseList(false);
  FEditSelecting = false;
  inherited::WMCancelMode(Message);
}

// A hidden control takes its list along.
void TCustomCombo::CMShowingChanged(TMessage& Message) {
  // The drop-down is a top-level window, so hiding this control would not hide it.
  if (!FShowing) CloseList(false);
  inherited::CMShowingChanged(Message);
}

void TCustomCombo::CMMouseEnter(TMessage& Message) {
  inherited::CMMouseEnter(Message);
  FMouseInControl = true;
  Invalidate();
}

void TCustomCombo::CMMouseLeave(TMessage& Message) {
  inherited::CMMouseLeave(Message);
  FMouseInControl = false;
  Invalidate();
}

void TCustomCombo::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  // The list's font has to change first: the row height that StyleChanged uses is taken from the
  // list.
  FList->GetFont()->Assign(GetFont());
  StyleChanged();
}

void TCustomCombo::CMEnabledChanged(TMessage& Message) {
  inherited::CMEnabledChanged(Message);
  if (!GetEnabled()) CloseList(false);
  Invalidate();
}

void TCustomCombo::CMColorChanged(TMessage& Message) {
  inherited::CMColorChanged(Message);
  FList->SetColor(GetColor());
  Invalidate();
}

// [SECTION] TCustomComboBox -----------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomCombo(AOwner) {}

void TCustomComboBox::SetStyle(TComboBoxStyle AValue) {
  if (FStyle == AValue) return;
  // Stored first, because HasEdit and StyleChanged work with the new style.
  FStyle = AValue;
  if (!HasEdit() && !IsLoading()) {
    // Coming from a text field, typed text that matches no item cannot stay: index and text become
    // empty. While loading this is left to Loaded, as the items may not be there yet.
    FItemIndex = FItems->IndexOf(GetText());
    SetEditText(FItemIndex >= 0 ? UTF8ToWide(FItems->Get(FItemIndex)) : WideString(), false, false);
  }
  StyleChanged();
}

void TCustomComboBox::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  // The item index follows its item.
  FList->SetItemIndex(FItemIndex);
  // The list carries its selection through the sorting, and the index is read back afterwards:
  // with c, a, b and c chosen, the index goes from 0 to 2.
  FList->SetSorted(AValue);
  FItemIndex = FList->GetItemIndex();
  Invalidate();
}

void TCustomComboBox::SetCharCase(TEditCharCase AValue) {
  if (FCharCase == AValue) return;
  FCharCase = AValue;
  // Sends the existing text through SetEditText again, so that the new case can take effect on it.
  if (HasEdit()) SetEditText(FEditText, false, false);
}

Integer TCustomComboBox::RowHeight() const {
  // The fixed item height counts for owner-drawn styles; the others measure the font.
  if (IsOwnerDrawn()) return FItemHeight;
  return TCustomCombo::RowHeight();
}

Integer TCustomComboBox::GetItemHeight() const { return RowHeight(); }

void TCustomComboBox::SetItemHeight(Integer AValue) {
  // Zero and negative heights are ignored. With other styles the value is just remembered and
  // takes effect on a change to an owner-drawn style.
  if (AValue <= 0 || FItemHeight == AValue) return;
  FItemHeight = AValue;
  if (IsOwnerDrawn()) StyleChanged();
}

void TCustomComboBox::SetTextHint(const String& AValue) {
  if (FTextHint == AValue) return;
  FTextHint = AValue;
  Invalidate();
}

void TCustomComboBox::DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
  // A handler replaces the default drawing entirely, background included.
  if (FOnDrawItem.Assigned())
    FOnDrawItem(this, AIndex, ARect, AState);
  else
    TCustomCombo::DrawItem(AIndex, ARect, AState);
}

void TCustomComboBox::MeasureItem(Integer AIndex, Integer& AHeight) {
  // The handler changes AHeight in place, and the list asks for it through
  // TComboListBox::MeasureItem.
  FOnMeasureItem(this, AIndex, AHeight);
}
