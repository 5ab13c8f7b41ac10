// List boxes: the items store, selection by mouse and keyboard, layout in rows or columns,
// scrolling through the window system's scroll bars, and drawing (standard and owner-drawn).
//
// [SECTION] Registration
// [SECTION] TCustomListControl
// [SECTION] TListBoxStrings
// [SECTION] TCustomListBox: life and properties
// [SECTION] TCustomListBox: items
// [SECTION] TCustomListBox: selection
// [SECTION] TCustomListBox: layout and scrolling
// [SECTION] TCustomListBox: painting
// [SECTION] TCustomListBox: mouse
// [SECTION] TCustomListBox: keyboard
// [SECTION] TCustomListBox: messages
#include "stdctrls/ListBox.h"

#include <algorithm>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual,
                     lbVirtualOwnerDraw)
DEFINE_METHOD_TYPEINFO(TDrawItemEvent,
                       "Control: TWinControl; Index: Integer; Rect: TRect; State: TOwnerDrawState")
DEFINE_METHOD_TYPEINFO(TMeasureItemEvent,
                       "Control: TWinControl; Index: Integer; var Height: Integer")
DEFINE_METHOD_TYPEINFO(TLBGetDataEvent, "Control: TWinControl; Index: Integer; var Data: string")
DEFINE_METHOD_TYPEINFO(TLBGetDataObjectEvent,
                       "Control: TWinControl; Index: Integer; var DataObject: TObject")
DEFINE_FUNCTION_TYPEINFO(TLBFindDataEvent, "Control: TWinControl; FindString: string", "Integer")

DEFINE_CLASS(TCustomListControl, "StdCtrls") {}
DEFINE_CLASS(TCustomMultiSelectListControl, "StdCtrls") {}
REGISTER_CLASS(TCustomListBox, "StdCtrls") {}

// The framework's published order of TListBox.
REGISTER_CLASS(TListBox, "StdCtrls") {
  B.Property("Style", TypeInfo(TListBoxStyle), &TCustomListBox::GetStyle, &TCustomListBox::SetStyle)
      .Default(lbStandard);
  B.Property("AutoComplete", TypeInfo(Boolean), &TCustomListBox::GetAutoComplete,
             &TCustomListBox::SetAutoComplete)
      .Default(1);
  B.Property("AutoCompleteDelay", TypeInfo(Cardinal), &TCustomListBox::GetAutoCompleteDelay,
             &TCustomListBox::SetAutoCompleteDelay)
      .Default(500);
  PublishControlProperties(B, {"Align", "Anchors", "BiDiMode"});
  B.Property("BorderStyle", TypeInfo(TBorderStyle), &TCustomListBox::GetBorderStyle,
             &TCustomListBox::SetBorderStyle)
      .Default(bsSingle);
  PublishControlProperties(B, {"Color"});
  B.Property("Columns", TypeInfo(Integer), &TCustomListBox::GetColumns, &TCustomListBox::SetColumns)
      .Default(0);
  PublishControlProperties(B, {"Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind",
                               "DragMode", "Enabled"});
  B.Property("ExtendedSelect", TypeInfo(Boolean), &TCustomListBox::GetExtendedSelect,
             &TCustomListBox::SetExtendedSelect)
      .Default(1);
  PublishControlProperties(B, {"Font", "ImeMode", "ImeName"});
  B.Property("IntegralHeight", TypeInfo(Boolean), &TCustomListBox::GetIntegralHeight,
             &TCustomListBox::SetIntegralHeight)
      .Default(0);
  B.Property("ItemHeight", TypeInfo(Integer), &TCustomListBox::GetItemHeight,
             &TCustomListBox::SetItemHeight);
  B.Property("Items", &TCustomListBox::GetItems, &TCustomListBox::SetItems);
  B.Property("MultiSelect", TypeInfo(Boolean), &TCustomListBox::GetMultiSelect,
             &TCustomListBox::SetMultiSelect)
      .Default(0);
  PublishControlProperties(B, {"ParentBiDiMode", "ParentColor"});
  // Sets the default of the property published last, ParentColor; it matches the false that the
  // constructor stores in FParentColor.
  B.Default(0);
  PublishControlProperties(B, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("ScrollWidth", TypeInfo(Integer), &TCustomListBox::GetScrollWidth,
             &TCustomListBox::SetScrollWidth)
      .Default(0);
  PublishControlProperties(B, {"ShowHint"});
  B.Property("Sorted", TypeInfo(Boolean), &TCustomListBox::GetSorted, &TCustomListBox::SetSorted)
      .Default(0);
  PublishControlProperties(B, {"StyleElements", "TabOrder", "TabStop"});
  // Belongs to TabStop, the last name of the call above, and matches the true set in the
  // constructor.
  B.Default(1);
  B.Property("TabWidth", TypeInfo(Integer), &TCustomListBox::GetTabWidth,
             &TCustomListBox::SetTabWidth)
      .Default(0);
  PublishControlProperties(B, {"Visible", "OnClick", "OnContextPopup"});
  B.Property("OnData", TypeInfo(TLBGetDataEvent), &TCustomListBox::GetOnData,
             &TCustomListBox::SetOnData);
  B.Property("OnDataFind", TypeInfo(TLBFindDataEvent), &TCustomListBox::GetOnDataFind,
             &TCustomListBox::SetOnDataFind);
  B.Property("OnDataObject", TypeInfo(TLBGetDataObjectEvent), &TCustomListBox::GetOnDataObject,
             &TCustomListBox::SetOnDataObject);
  PublishControlProperties(B, {"OnDblClick", "OnDragDrop", "OnDragOver"});
  B.Property("OnDrawItem", TypeInfo(TDrawItemEvent), &TCustomListBox::GetOnDrawItem,
             &TCustomListBox::SetOnDrawItem);
  PublishControlProperties(
      B, {"OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
  B.Property("OnMeasureItem", TypeInfo(TMeasureItemEvent), &TCustomListBox::GetOnMeasureItem,
             &TCustomListBox::SetOnMeasureItem);
  PublishControlProperties(B, {"OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
                               "OnMouseUp", "OnStartDrag"});
}

// [SECTION] TCustomListControl --------------------------------------------------------------------

TCustomListControl::TCustomListControl(TComponent* AOwner) : TWinControl(AOwner) {
  // The canvas is stored through FCanvas but must stay a TControlCanvas: DestroyWnd casts it back
  // to that type without a check.
  auto* C = TControlCanvas::Create();
  C->SetControl(this);
  FCanvas = C;
}

void TCustomListControl::Destroy() {
  // The window goes first, while the canvas can still give back what it borrowed.
  if (HandleAllocated()) DestroyHandle();
  // Freed after the window, because DestroyWnd still calls FreeHandle on this canvas.
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

// The canvas lets go of its device context while the window still exists; afterwards the window
// behind that context would be gone.
void TCustomListControl::DestroyWnd() {
  static_cast<TControlCanvas*>(FCanvas)->FreeHandle();
  inherited::DestroyWnd();
}

// The scope object lives until the method returns, so the whole of Paint draws through FCanvas on
// the DC passed in.
void TCustomListControl::PaintWindow(HDC DC) {
  TCanvasPaintScope Painting(FCanvas, DC);
  Paint();
}

// The csCustomPaint state is held by the scope object while the inherited handler runs, and ends
// with it even when painting throws.
void TCustomListControl::WMPaint(TWMPaint& Message) {
  TControlStateScope Custom(this, csCustomPaint);
  inherited::WMPaint(Message);
}

// Compares without regard to case, cutting the item in wide characters and not in UTF-8 bytes. The
// upper and lower forms of a letter may differ in byte length, and a byte cut could split a
// character. An empty prefix matches every item; a prefix longer than the item matches none.
bool TCustomListControl::ItemStartsWith(const String& AItem, const String& APrefix) {
  WideString T = UTF8ToWide(AItem), P = UTF8ToWide(APrefix);
  if (P.size() > T.size()) return false;
  return AnsiCompareText(WideToUTF8(T.substr(0, P.size())), APrefix) == 0;
}

// The copy must come first, since the deletion removes the very items and flags that CopySelection
// reads.
void TCustomListControl::MoveSelection(TCustomListControl* ADestination) {
  CopySelection(ADestination);
  DeleteSelected();
}

// [SECTION] TListBoxStrings -----------------------------------------------------------------------

// The items of a list box as a TStrings: every change goes to the list box at once. A virtual
// list box (lbVirtual, lbVirtualOwnerDraw) answers its items from OnData and takes none.
class TListBoxStrings : public TStrings {
  DECLARE_CLASS(TListBoxStrings, TStrings)
 public:
  // Keeps a plain back pointer. The list box creates this object in its constructor and frees it
  // in Destroy, so the list box outlives it.
  explicit TListBoxStrings(TCustomListBox* AListBox) : FListBox(AListBox) {}

  // The index is checked here because ItemText goes straight into the item vector, or to the
  // OnData event, without a test of its own.
  String Get(Integer AIndex) const override {
    Check(AIndex);
    return FListBox->ItemText(AIndex);
  }
  // The index is tested before the style, so a bad index is reported as such even for a virtual
  // list box.
  void Put(Integer AIndex, const String& AValue) override {
    Check(AIndex);
    CheckNotVirtual();
    FListBox->PutItem(AIndex, AValue);
  }
  TObject* GetObject(Integer AIndex) const override {
    Check(AIndex);
    return FListBox->ItemObject(AIndex);
  }
  void PutObject(Integer AIndex, TObject* AObject) override {
    Check(AIndex);
    CheckNotVirtual();
    FListBox->PutObject(AIndex, AObject);
  }
  Integer GetCount() const override { return FListBox->GetCount(); }
  Integer Add(const String& S) override { return AddObject(S, nullptr); }
  // AddIndex chooses the place: the end, or the sorted position when Sorted is on. The returned
  // index is therefore not necessarily the last one.
  Integer AddObject(const String& S, TObject* AObject) override {
    CheckNotVirtual();
    Integer I = FListBox->AddIndex(S);
    FListBox->InsertItem(I, S, AObject);
    return I;
  }
  // An insertion keeps its place even in a sorted list box, as the window system's list does.
  void Insert(Integer AIndex, const String& S) override { InsertObject(AIndex, S, nullptr); }
  // An index equal to the count is allowed and appends; with 3 items 0 to 3 are valid, while 4 and
  // -1 raise the index error.
  void InsertObject(Integer AIndex, const String& S, TObject* AObject) override {
    CheckNotVirtual();
    if (AIndex < 0 || AIndex > GetCount()) IndexError(AIndex);
    FListBox->InsertItem(AIndex, S, AObject);
  }
  void Delete(Integer AIndex) override {
    Check(AIndex);
    CheckNotVirtual();
    FListBox->DeleteItem(AIndex);
  }
  // Quietly does nothing for a virtual list box, where the other changes throw.
  // TCustomListBox::Clear takes the SetCount(0) way for that case.
  void Clear() override {
    if (!FListBox->IsVirtual()) FListBox->ClearItems();
  }

 protected:
  ~TListBoxStrings() override = default;
  // Holds back layout and repainting during a batch of changes; the end of the batch makes the
  // list box catch up once.
  void SetUpdateState(bool AUpdating) override { FListBox->SetUpdating(AUpdating); }
  // For a virtual list box, replacing the items with an empty list passes, as Clear does. Adding
  // to them, or replacing them with a list that has entries, throws.
  void CheckBulkAdd(const std::vector<String>& AItems, bool AReplacing) const override {
    if (!AItems.empty() || !AReplacing) CheckNotVirtual();
  }

 private:
  void Check(Integer AIndex) const {
    if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
  }
  void CheckNotVirtual() const {
    if (FListBox->IsVirtual())
      throw EStringListError("A virtual list box has no items of its own: set Count instead");
  }
  TCustomListBox* FListBox;
};

DEFINE_CLASS(TListBoxStrings, "StdCtrls") {}

// [SECTION] TCustomListBox: life and properties ---------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomMultiSelectListControl(AOwner) {
  // csCaptureMouse keeps the moves coming when a drag leaves the window, which MouseSelect needs
  // for its edge cases. csOpaque fits Paint, which fills the whole client area itself.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque};
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  // Without this the list box would take its parent's colour in place of clWindow.
  FParentColor = false;
  FColor = clWindow;
  FItems = TListBoxStrings::Create(this);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::Destroy() {
  // The window goes first, while the canvas can still give back what it borrowed.
  if (HandleAllocated()) DestroyHandle();
  // Freed after the window is gone, so the items object is there for as long as window messages
  // can arrive.
  FreeAndNil(FItems);
  inherited::Destroy();
}

void TCustomListBox::Loaded() {
  inherited::Loaded();
  // The events came after the items in the stream: measure again with them.
  MeasureAll();
  // SetBounds leaves the height alone while loading, so the rounding to whole rows is made up for
  // here, once the item height and the font are known.
  if (FIntegralHeight) SetBounds(FLeft, FTop, FWidth, FHeight);
  ItemsChanged();
}

// Copies the strings into the list box's own FItems; the caller keeps its object.
void TCustomListBox::SetItems(TStrings* AValue) { FItems->Assign(AValue); }

// Crossing between a virtual and a non-virtual style drops the stored items, the selection and the
// scroll position, since FData means something else on each side. A change within one side keeps
// them and only measures again.
void TCustomListBox::SetStyle(TListBoxStyle AValue) {
  if (FStyle == AValue) return;
  bool WasVirtual = IsVirtual();
  FStyle = AValue;
  if (WasVirtual != IsVirtual()) {
    FData.clear();
    FItemIndex = -1;
    FCaret = FAnchor = FTopIndex = 0;
    // A virtual list box still has one FData entry per item, to hold its selection flag; texts and
    // objects come from the events. The count is the one last given to SetCount, even if that was
    // before the style changed.
    if (IsVirtual()) FData.resize(static_cast<size_t>(FVirtualCount));
  }
  MeasureAll();
  ItemsChanged();
}

// Measured once and kept in FFontRowHeight, where 0 stands for "not measured yet". CMFontChanged
// puts the 0 back.
Integer TCustomListBox::FontItemHeight() const {
  if (FFontRowHeight == 0) {
    // A memory context is enough to measure with, so the height is available before the window
    // exists.
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, FFont->GetHandle());
    TEXTMETRIC TM;
    GetTextMetrics(DC, &TM);
    // The old font goes back in before the context is deleted, so that our font is no longer
    // selected anywhere.
    SelectObject(DC, Old);
    DeleteDC(DC);
    // The mapped families are a pixel shorter than the named ones; one pixel more gives the
    // framework's rows (13 for its default font, 15 for Segoe UI 9 pt).
    FFontRowHeight = std::max<Integer>(1, TM.tmHeight + 1);
  }
  return FFontRowHeight;
}

// In the standard styles a height that was set can only enlarge the row: with a font row of 13, a
// set height of 10 gives 13 and one of 20 gives 20. Owner-drawn styles take FItemHeight as it
// stands, even if the font is taller.
Integer TCustomListBox::GetItemHeight() const {
  if (!IsOwnerDraw()) return std::max(FItemHeightSet ? FItemHeight : 0, FontItemHeight());
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(Integer AValue) {
  // Zero and negative heights are ignored, because layout code divides by the item height.
  if (AValue <= 0) return;
  FItemHeightSet = true;
  if (FItemHeight == AValue) return;
  FItemHeight = AValue;
  MeasureAll();
  // Passing the present bounds again makes SetBounds round the height to the new row size. While
  // loading this is left to Loaded.
  if (FIntegralHeight && !IsLoading()) SetBounds(FLeft, FTop, FWidth, FHeight);
  ItemsChanged();
}

// 0 means a single column that scrolls vertically, and negative values count as 0. With columns
// the list scrolls sideways by whole columns.
void TCustomListBox::SetColumns(Integer AValue) {
  AValue = std::max<Integer>(0, AValue);
  if (FColumns == AValue) return;
  FColumns = AValue;
  // The old top index need not be the first item of a column in the new layout, and the pixel
  // offset has no use with columns, so both start over.
  FTopIndex = 0;
  FHorzOffset = 0;
  ItemsChanged();
}

void TCustomListBox::SetIntegralHeight(bool AValue) {
  if (FIntegralHeight == AValue) return;
  FIntegralHeight = AValue;
  // Turning the property on rounds the height at once; turning it off keeps the height as it is.
  if (AValue && !IsLoading()) SetBounds(FLeft, FTop, FWidth, FHeight);
}

// The two modes store the selection differently: single selection in FItemIndex, multiple
// selection in each item's Selected flag. The switch carries the selection from one form to the
// other, and no click is reported.
void TCustomListBox::SetMultiSelect(bool AValue) {
  if (FMultiSelect == AValue) return;
  if (AValue) {
    // The selected item stays selected and keeps the caret.
    for (TItem& It : FData) It.Selected = false;
    if (FItemIndex >= 0) {
      FData[static_cast<size_t>(FItemIndex)].Selected = true;
      FCaret = FAnchor = FItemIndex;
    }
    // FItemIndex stays -1 while MultiSelect is on; GetItemIndex then answers with the caret.
    FItemIndex = -1;
    FMultiSelect = true;
  } else {
    // The caret when it is selected, else the first selected item.
    Integer Keep = -1;
    // The comparison with the count matters for an empty list, where the caret is 0 but there is
    // no item 0.
    if (FCaret < GetCount() && FData[static_cast<size_t>(FCaret)].Selected) Keep = FCaret;
    // The test of Keep in the loop condition skips the search when the caret was selected, and
    // otherwise ends it at the first selected item.
    for (Integer I = 0; Keep < 0 && I < GetCount(); ++I)
      if (FData[static_cast<size_t>(I)].Selected) Keep = I;
    for (TItem& It : FData) It.Selected = false;
    FMultiSelect = false;
    FItemIndex = Keep;
    if (Keep >= 0) FCaret = FAnchor = Keep;
  }
  Invalidate();
}

void TCustomListBox::SetExtendedSelect(bool AValue) { FExtendedSelect = AValue; }

void TCustomListBox::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  // Turning sorting off leaves the items in their present order.
  if (!AValue || IsVirtual() || FData.size() < 2) return;
  // The selected item and the caret follow their items.
  Integer Selected = FItemIndex, Caret = FCaret;
  // Sorts a list of old positions and not the items themselves, so that each old index can be
  // matched with its new one. Items "b", "a", "c" give the order 1, 0, 2: a selection at 0 is
  // found at position 1 and FItemIndex becomes 1.
  std::vector<size_t> Order(FData.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
  // A stable sort keeps items with equal texts in their former order. The comparison must stay the
  // same as in AddIndex, whose binary search relies on it.
  std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) {
    return AnsiCompareText(FData[A].Text, FData[B].Text) < 0;
  });
  std::vector<TItem> Sorted;
  Sorted.reserve(FData.size());
  for (size_t I = 0; I < Order.size(); ++I) {
    Sorted.push_back(FData[Order[I]]);
    // Compares with the saved values, since FItemIndex and FCaret are overwritten during this loop
    // and could match a second time.
    if (static_cast<Integer>(Order[I]) == Selected) FItemIndex = static_cast<Integer>(I);
    if (static_cast<Integer>(Order[I]) == Caret) FCaret = FAnchor = static_cast<Integer>(I);
  }
  FData = std::move(Sorted);
  ItemsChanged();
}

void TCustomListBox::SetBorderStyle(TBorderStyle AValue) {
  if (AValue > bsSingle) AValue = bsSingle;
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  // The border is part of the window styles chosen in CreateParams, so the window is made anew to
  // show the change.
  RecreateWnd();
}

// The width in pixels that can be scrolled through; a horizontal bar is needed once it exceeds the
// client width. The list box does not measure its texts for this.
void TCustomListBox::SetScrollWidth(Integer AValue) {
  AValue = std::max<Integer>(0, AValue);
  if (FScrollWidth == AValue) return;
  FScrollWidth = AValue;
  FHorzOffset = 0;
  ItemsChanged();
}

void TCustomListBox::SetTabWidth(Integer AValue) {
  AValue = std::max<Integer>(0, AValue);
  if (FTabWidth == AValue) return;
  FTabWidth = AValue;
  // Tab stops affect drawing alone, so a repaint is enough and the layout stays.
  Invalidate();
}

void TCustomListBox::SetCount(Integer AValue) {
  AValue = std::max<Integer>(0, AValue);
  // Remembered even when the style is not virtual, because SetStyle uses it on a later switch.
  FVirtualCount = AValue;
  if (!IsVirtual()) return;
  FData.resize(static_cast<size_t>(AValue));
  // A selection beyond the new end is dropped, while caret and anchor move to the last item. Going
  // from 10 items to 4 with both at 7 gives an item index of -1 and a caret of 3; with no items
  // the caret rests at 0.
  if (FItemIndex >= AValue) FItemIndex = -1;
  FCaret = std::min(FCaret, std::max<Integer>(0, AValue - 1));
  FAnchor = std::min(FAnchor, std::max<Integer>(0, AValue - 1));
  ItemsChanged();
}

void TCustomListBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // All size changes that come through here are rounded when IntegralHeight is on, which is why
  // other methods call SetBounds with unchanged values after the row height changes.
  if (FIntegralHeight && !IsLoading()) AHeight = IntegralHeightFor(AHeight);
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The height that shows whole rows only: the frame and a multiple of the item height.
Integer TCustomListBox::IntegralHeightFor(Integer AHeight) const {
  // Rows of different heights have no common multiple to round to.
  if (FStyle == lbOwnerDrawVariable) return AHeight;
  Integer Frame;
  if (HandleAllocated()) {
    // With a window the frame is measured, so a horizontal scroll bar counts as part of it.
    // Without one it is worked out from the border: two pixels a side for the sunken edge, one for
    // the plain border.
    Frame = FHeight - GetClientHeight();
  } else {
    Frame = FBorderStyle == bsSingle ? (FCtl3D ? 4 : 2) : 0;
  }
  Integer H = GetItemHeight();
  // A height of 97 with a frame of 4 and rows of 13 leaves 93, which holds 7 rows, so the result
  // is 4 + 91 = 95. One row is kept even when the height asked for is smaller than that.
  Integer Rows = std::max<Integer>(1, (AHeight - Frame) / H);
  return Frame + Rows * H;
}

// [SECTION] TCustomListBox: items -----------------------------------------------------------------

Integer TCustomListBox::GetCount() const { return static_cast<Integer>(FData.size()); }

// Expects a valid index. For a virtual list box each call fires OnData, so the text is fetched
// anew each time and not stored.
String TCustomListBox::ItemText(Integer AIndex) const {
  if (IsVirtual()) return const_cast<TCustomListBox*>(this)->DoGetData(AIndex);
  return FData[static_cast<size_t>(AIndex)].Text;
}

TObject* TCustomListBox::ItemObject(Integer AIndex) const {
  if (IsVirtual()) return const_cast<TCustomListBox*>(this)->DoGetDataObject(AIndex);
  return FData[static_cast<size_t>(AIndex)].Object;
}

String TCustomListBox::DoGetData(Integer AIndex) {
  String Data;
  FOnData(this, AIndex, Data);
  return Data;
}

TObject* TCustomListBox::DoGetDataObject(Integer AIndex) {
  TObject* Data = nullptr;
  FOnDataObject(this, AIndex, Data);
  return Data;
}

// Without an OnDataFind handler the answer is -1, not found; ListKeyPress then leaves the
// selection alone.
Integer TCustomListBox::DoFindData(const String& AData) {
  if (!FOnDataFind.Assigned()) return -1;
  return FOnDataFind(this, AData);
}

// The sorted case is a binary search: adding "b" to "a", "b", "b", "c" gives 3, the place after
// the last equal item. It depends on the items being in AnsiCompareText order.
Integer TCustomListBox::AddIndex(const String& AText) const {
  if (!FSorted) return GetCount();
  // After the equal ones, as a sorted list adds.
  auto It = std::upper_bound(
      FData.begin(), FData.end(), AText,
      [](const String& S, const TItem& I) { return AnsiCompareText(S, I.Text) < 0; });
  return static_cast<Integer>(It - FData.begin());
}

void TCustomListBox::InsertItem(Integer AIndex, const String& AText, TObject* AObject) {
  TItem It;
  It.Text = AText;
  It.Object = AObject;
  It.Height = GetItemHeight();
  FData.insert(FData.begin() + AIndex, It);
  // Item index, caret and anchor follow their items when something is put at or before them: with
  // item 2 selected, an insertion at 2 makes it 3. An index of -1 is below any position and stays.
  if (FItemIndex >= AIndex) ++FItemIndex;
  // The first item of an empty list is left out, since the caret's 0 belonged to no item; raising
  // it to 1 would put it past the end.
  if (FData.size() > 1) {
    if (FCaret >= AIndex) ++FCaret;
    if (FAnchor >= AIndex) ++FAnchor;
  }
  // Measured after the insertion, so that an OnMeasureItem handler finds the new item under the
  // index it is given.
  if (FStyle == lbOwnerDrawVariable) {
    Integer H = GetItemHeight();
    MeasureItem(AIndex, H);
    FData[static_cast<size_t>(AIndex)].Height = std::max<Integer>(1, H);
  }
  ItemsChanged();
}

// Expects a valid index. Indexes after the deleted item move down by one, and a deleted single
// selection becomes -1 and does not pass to a neighbour.
void TCustomListBox::DeleteItem(Integer AIndex) {
  FData.erase(FData.begin() + AIndex);
  if (FItemIndex == AIndex)
    FItemIndex = -1;
  else if (FItemIndex > AIndex)
    --FItemIndex;
  Integer Last = std::max<Integer>(0, GetCount() - 1);
  // When the caret's own item goes, the caret keeps its number and so lands on the following item.
  // Deleting item 4 of 5 with the caret on it leaves a last index of 3, and the clamp below brings
  // the caret there.
  if (FCaret > AIndex) --FCaret;
  if (FAnchor > AIndex) --FAnchor;
  FCaret = std::min(FCaret, Last);
  FAnchor = std::min(FAnchor, Last);
  ItemsChanged();
}

void TCustomListBox::ClearItems() {
  FData.clear();
  FItemIndex = -1;
  FCaret = FAnchor = FTopIndex = 0;
  FHorzOffset = 0;
  ItemsChanged();
}

// A new text can change the height of a variable row and shift all rows below it, hence the full
// update in that style. In the others repainting the one row is enough.
void TCustomListBox::PutItem(Integer AIndex, const String& AText) {
  FData[static_cast<size_t>(AIndex)].Text = AText;
  if (FStyle == lbOwnerDrawVariable) {
    Integer H = GetItemHeight();
    MeasureItem(AIndex, H);
    FData[static_cast<size_t>(AIndex)].Height = std::max<Integer>(1, H);
    ItemsChanged();
  } else {
    InvalidateItem(AIndex);
  }
}

void TCustomListBox::PutObject(Integer AIndex, TObject* AObject) {
  FData[static_cast<size_t>(AIndex)].Object = AObject;
}

void TCustomListBox::SetUpdating(bool AValue) {
  // Cleared before the call below, because ItemsChanged returns at once while the count is above
  // 0. That call makes up for the updates skipped during the batch.
  FUpdateCount = AValue ? 1 : 0;
  if (!AValue) ItemsChanged();
}

void TCustomListBox::MeasureItem(Integer AIndex, Integer& AHeight) {
  FOnMeasureItem(this, AIndex, AHeight);
}

void TCustomListBox::MeasureAll() {
  for (size_t I = 0; I < FData.size(); ++I) {
    // The usual item height is the starting value, so a handler that leaves the parameter alone
    // gets a normal row. The minimum of 1 below keeps every row from collapsing.
    Integer H = GetItemHeight();
    if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<Integer>(I), H);
    FData[I].Height = std::max<Integer>(1, H);
  }
}

void TCustomListBox::AddItem(const String& AItem, TObject* AObject) {
  // Goes through FItems, which rejects the call for a virtual list box and finds the sorted place.
  FItems->AddObject(AItem, AObject);
}

void TCustomListBox::Clear() {
  if (IsVirtual())
    SetCount(0);
  else
    FItems->Clear();
}

void TCustomListBox::DeleteSelected() {
  if (IsVirtual()) return;
  if (!FMultiSelect) {
    if (FItemIndex >= 0) FItems->Delete(FItemIndex);
    return;
  }
  // One update bracket around all the deletions, so layout and scroll bars are worked out once at
  // the end.
  FItems->BeginUpdate();
  try {
    // Runs from the end because a deletion shifts the later items down. With items 1 and 3
    // selected, deleting 3 first leaves 1 where it was.
    for (Integer I = GetCount() - 1; I >= 0; --I)
      if (FData[static_cast<size_t>(I)].Selected) FItems->Delete(I);
  } catch (...) {
    // Ends the update on failure too; otherwise the list box would go on ignoring changes.
    FItems->EndUpdate();
    throw;
  }
  FItems->EndUpdate();
}

// Items are handed over in list order, with the same object pointer that this list box holds. A
// null destination is ignored.
void TCustomListBox::CopySelection(TCustomListControl* ADestination) {
  if (!ADestination) return;
  for (Integer I = 0; I < GetCount(); ++I)
    if (GetSelected(I)) ADestination->AddItem(ItemText(I), ItemObject(I));
}

// [SECTION] TCustomListBox: selection -------------------------------------------------------------

Integer TCustomListBox::GetItemIndex() const { return FMultiSelect ? FCaret : FItemIndex; }

// With MultiSelect the caret moves and the selection stays as it is.
void TCustomListBox::SetItemIndex(Integer AValue) {
  // An index out of range counts as -1 and raises no error, unlike GetSelected and SetSelected. In
  // single selection -1 clears the selection; with MultiSelect it is ignored.
  if (AValue < -1 || AValue >= GetCount()) AValue = -1;
  if (FMultiSelect) {
    if (AValue >= 0) {
      ChangeCaret(AValue);
      FAnchor = AValue;
      ScrollIntoView(AValue);
    }
    return;
  }
  // Selecting from code scrolls to the item but reports no click; SelectionChanged is called from
  // the mouse and keyboard methods.
  if (SelectOnly(AValue) && AValue >= 0) ScrollIntoView(AValue);
}

bool TCustomListBox::GetSelected(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount())
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FMultiSelect ? FData[static_cast<size_t>(AIndex)].Selected : AIndex == FItemIndex;
}

void TCustomListBox::SetSelected(Integer AIndex, bool AValue) {
  if (AIndex < 0 || AIndex >= GetCount())
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  // In single selection, setting true moves the selection here, and setting false clears it if
  // this item is the selected one. Unselecting another item changes nothing.
  if (!FMultiSelect) {
    if (AValue)
      SetItemIndex(AIndex);
    else if (FItemIndex == AIndex)
      SetItemIndex(-1);
    return;
  }
  TItem& It = FData[static_cast<size_t>(AIndex)];
  if (It.Selected == AValue) return;
  It.Selected = AValue;
  InvalidateItem(AIndex);
}

Integer TCustomListBox::GetSelCount() const {
  // -1 tells "not a multiple selection list box" apart from 0, "nothing selected".
  if (!FMultiSelect) return -1;
  return static_cast<Integer>(
      std::count_if(FData.begin(), FData.end(), [](const TItem& I) { return I.Selected; }));
}

void TCustomListBox::ClearSelection() {
  if (!FMultiSelect) {
    SetItemIndex(-1);
    return;
  }
  for (Integer I = 0; I < GetCount(); ++I) SetSelected(I, false);
}

void TCustomListBox::SelectAll() {
  if (!FMultiSelect) return;
  for (Integer I = 0; I < GetCount(); ++I) SetSelected(I, true);
}

// Both the row that loses the focus frame and the one that gains it have to be repainted.
void TCustomListBox::ChangeCaret(Integer AIndex) {
  if (FCaret == AIndex) return;
  InvalidateItem(FCaret);
  FCaret = AIndex;
  InvalidateItem(FCaret);
}

// Makes AIndex the whole selection, or clears it for -1. The result tells whether the selection
// changed; a move of the caret alone does not count, so callers can use it to decide on a click.
bool TCustomListBox::SelectOnly(Integer AIndex) {
  bool Changed = false;
  if (!FMultiSelect) {
    if (FItemIndex != AIndex) {
      InvalidateItem(FItemIndex);
      FItemIndex = AIndex;
      InvalidateItem(FItemIndex);
      Changed = true;
    }
  } else {
    for (Integer I = 0; I < GetCount(); ++I) {
      bool Want = I == AIndex;
      TItem& It = FData[static_cast<size_t>(I)];
      if (It.Selected != Want) {
        It.Selected = Want;
        InvalidateItem(I);
        Changed = true;
      }
    }
  }
  // Clearing the selection leaves caret and anchor where they are, since both must remain usable
  // as item indexes.
  if (AIndex >= 0) {
    ChangeCaret(AIndex);
    FAnchor = AIndex;
  }
  return Changed;
}

// Selects everything between the anchor and AIndex, plus what ABase marks; without ABase the rest
// is unselected. The anchor stays, so a drag can shrink again: from anchor 2 to 5 selects 2 to 5,
// and going back to 3 returns 4 and 5 to their state in ABase.
bool TCustomListBox::SelectRange(Integer AIndex, const std::vector<bool>* ABase) {
  Integer Lo = std::min(FAnchor, AIndex), Hi = std::max(FAnchor, AIndex);
  bool Changed = false;
  for (Integer I = 0; I < GetCount(); ++I) {
    // The size is checked because ABase may have been saved before the number of items changed.
    bool Want = (I >= Lo && I <= Hi) || (ABase && static_cast<size_t>(I) < ABase->size() &&
                                         (*ABase)[static_cast<size_t>(I)]);
    TItem& It = FData[static_cast<size_t>(I)];
    if (It.Selected != Want) {
      It.Selected = Want;
      InvalidateItem(I);
      Changed = true;
    }
  }
  ChangeCaret(AIndex);
  return Changed;
}

// Flips one item and makes it the anchor for later ranges. The selection changes in every case,
// hence the constant result.
bool TCustomListBox::ToggleItem(Integer AIndex) {
  TItem& It = FData[static_cast<size_t>(AIndex)];
  It.Selected = !It.Selected;
  InvalidateItem(AIndex);
  ChangeCaret(AIndex);
  FAnchor = AIndex;
  return true;
}

void TCustomListBox::SelectionChanged() { Click(); }

// [SECTION] TCustomListBox: layout and scrolling --------------------------------------------------

namespace {
// Rounds towards minus infinity, where C++ division rounds towards zero. FloorDiv(-1, 5) is -((1 +
// 4) / 5) = -1 and not 0, so the item just before the top one falls in the column to its left. B
// must be positive.
Integer FloorDiv(Integer A, Integer B) { return A >= 0 ? A / B : -((-A + B - 1) / B); }
}  // namespace

// Counts rows that fit completely and returns at least 1, since callers divide by the result.
Integer TCustomListBox::RowsPerPage() const {
  return std::max<Integer>(1, GetClientHeight() / std::max<Integer>(1, GetItemHeight()));
}

Integer TCustomListBox::ColumnWidth() const {
  Integer W = GetClientWidth();
  return FColumns > 0 ? std::max<Integer>(1, W / FColumns) : W;
}

// The rectangle is in client coordinates and may lie outside the view: items before the top one
// get negative positions.
TRect TCustomListBox::ItemRect(Integer AIndex) const {
  Integer H = GetItemHeight();
  if (FColumns > 0) {
    Integer Rows = RowsPerPage(), W = ColumnWidth();
    // With 5 rows a column and top index 5, item 13 is 8 further on: column 1, row 3. Item 4 gives
    // -1, thus column -1, row 4, left of the view.
    Integer Rel = AIndex - FTopIndex;
    Integer Col = FloorDiv(Rel, Rows), Row = Rel - Col * Rows;
    return Bounds(Col * W, Row * H, W, H);
  }
  // The wider of the two, so that the fill and the highlight reach the right edge at every scroll
  // offset.
  Integer Width = std::max(GetClientWidth(), FScrollWidth);
  Integer Top = 0;
  if (FStyle == lbOwnerDrawVariable && AIndex >= 0 && AIndex < GetCount()) {
    // At most one of the two loops runs: the first adds the heights from the top item down to this
    // one, the second subtracts them for an item above the top.
    for (Integer I = FTopIndex; I < AIndex; ++I) Top += FData[static_cast<size_t>(I)].Height;
    for (Integer I = AIndex; I < FTopIndex; ++I) Top -= FData[static_cast<size_t>(I)].Height;
    H = FData[static_cast<size_t>(AIndex)].Height;
  } else {
    Top = (AIndex - FTopIndex) * H;
  }
  return Bounds(-FHorzOffset, Top, Width, H);
}

// A point outside the client area gives -1 whatever AExisting says. Inside it but on no item, the
// result is -1 or the count, which callers can take as an insertion place at the end.
Integer TCustomListBox::ItemAtPos(TPoint APos, bool AExisting) const {
  TRect Client = GetClientRect();
  if (!PtInRect(&Client, APos)) return -1;
  for (Integer I = FTopIndex; I < GetCount(); ++I) {
    TRect R = ItemRect(I);
    if (PtInRect(&R, APos)) return I;
    // Items follow one another downwards, or column by column to the right, so nothing after the
    // first one beyond the edge can be hit.
    if (FColumns > 0 ? R.left >= Client.right : R.top >= Client.bottom) break;
  }
  return AExisting ? -1 : GetCount();
}

// The last item that fits completely, or the top item when not even that one fits; -1 for an empty
// list. A client height of 100 with rows of 13 holds 7 rows, so from top index 10 the answer is
// 16.
Integer TCustomListBox::LastVisibleIndex() const {
  Integer Count = GetCount();
  if (Count == 0) return -1;
  if (FColumns > 0) {
    Integer Rows = RowsPerPage();
    Integer Cols = std::max<Integer>(1, GetClientWidth() / ColumnWidth());
    return std::min(Count - 1, FTopIndex + Rows * Cols - 1);
  }
  Integer ClientH = GetClientHeight();
  if (FStyle != lbOwnerDrawVariable) {
    Integer Rows = std::max<Integer>(1, ClientH / GetItemHeight());
    return std::min(Count - 1, FTopIndex + Rows - 1);
  }
  // Adds up heights until one no longer fits. Rows of 20, 30 and 40 in a height of 60 sum to 20,
  // 50 and 90, so the second is the last visible. The maximum covers a top row taller than the
  // view.
  Integer Y = 0, I = FTopIndex;
  for (; I < Count; ++I) {
    Y += FData[static_cast<size_t>(I)].Height;
    if (Y > ClientH) break;
  }
  return std::max(FTopIndex, I - 1);
}

// The furthest the list may scroll while still filling its page.
Integer TCustomListBox::MaxTopIndex() const {
  Integer Count = GetCount();
  if (Count == 0) return 0;
  if (FColumns > 0) {
    Integer Rows = RowsPerPage();
    Integer Cols = std::max<Integer>(1, GetClientWidth() / ColumnWidth());
    // Rounded up, as the last column may be partly filled. 23 items in columns of 5 make 5
    // columns; with 3 in view the top may go to column 2, which is item 10.
    Integer AllCols = (Count + Rows - 1) / Rows;
    return std::max<Integer>(0, AllCols - Cols) * Rows;
  }
  Integer ClientH = GetClientHeight();
  if (FStyle != lbOwnerDrawVariable)
    return std::max<Integer>(0, Count - std::max<Integer>(1, ClientH / GetItemHeight()));
  // Counts back from the end until a row no longer fits; the one after it is the answer. If the
  // last row alone is too tall, that would be the count itself, hence the limit of Count - 1.
  Integer Y = 0, I = Count - 1;
  for (; I >= 0; --I) {
    Y += FData[static_cast<size_t>(I)].Height;
    if (Y > ClientH) break;
  }
  return std::min(Count - 1, std::max<Integer>(0, I + 1));
}

void TCustomListBox::SetTopIndex(Integer AValue) {
  AValue = std::clamp(AValue, 0, MaxTopIndex());
  // With columns the top index has to be the first item of a column, as the scroll position is
  // reckoned in whole columns.
  if (FColumns > 0) AValue -= AValue % RowsPerPage();
  if (AValue == FTopIndex) return;
  FTopIndex = AValue;
  UpdateScrollBars();
  Invalidate();
}

// Scrolls no further than needed, and not at all for an item that is fully in view or an index out
// of range.
void TCustomListBox::ScrollIntoView(Integer AIndex) {
  if (AIndex < 0 || AIndex >= GetCount()) return;
  if (FColumns > 0) {
    Integer Rows = RowsPerPage();
    Integer Cols = std::max<Integer>(1, GetClientWidth() / ColumnWidth());
    // With 3 columns in view from column 0, an item in column 4 makes column 2 the first, so that
    // the item's column becomes the last one shown.
    Integer Col = AIndex / Rows, TopCol = FTopIndex / Rows;
    if (Col < TopCol)
      SetTopIndex(Col * Rows);
    else if (Col >= TopCol + Cols)
      SetTopIndex((Col - Cols + 1) * Rows);
    return;
  }
  if (AIndex < FTopIndex) {
    SetTopIndex(AIndex);
    return;
  }
  if (AIndex <= LastVisibleIndex()) return;
  if (FStyle != lbOwnerDrawVariable) {
    // Puts the item on the last full row: with 7 rows, item 20 gives a top index of 14.
    SetTopIndex(AIndex - std::max<Integer>(1, GetClientHeight() / GetItemHeight()) + 1);
    return;
  }
  // Collects rows upwards from the item until the page is full, so the item ends up at the bottom.
  // An item taller than the page becomes the top one itself.
  Integer Y = 0, I = AIndex;
  for (; I >= 0; --I) {
    Y += FData[static_cast<size_t>(I)].Height;
    if (Y > GetClientHeight()) break;
  }
  SetTopIndex(std::min(AIndex, I + 1));
}

// The common last step after a change to items, heights or size. It brings both scroll positions
// back into range, as a deletion or a larger window may have left them too far, and then updates
// the bars and repaints.
void TCustomListBox::ItemsChanged() {
  if (FUpdateCount > 0) return;
  Integer Top = std::clamp(FTopIndex, 0, MaxTopIndex());
  if (FColumns > 0) Top -= Top % RowsPerPage();
  FTopIndex = Top;
  FHorzOffset = std::clamp(FHorzOffset, 0, std::max<Integer>(0, FScrollWidth - GetClientWidth()));
  UpdateScrollBars();
  Invalidate();
}

// Showing one bar changes the client area the other one measures, so the pass runs twice.
void TCustomListBox::UpdateScrollBars() {
  // Showing or hiding a bar resizes the client area, and the size message leads through WMSize and
  // ItemsChanged back to here. The flag stops that recursion.
  if (!HandleAllocated() || FUpdatingScrollBars || FUpdateCount > 0) return;
  FUpdatingScrollBars = true;
  try {
    for (int Pass = 0; Pass < 2; ++Pass) {
      SCROLLINFO V;
      V.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      SCROLLINFO H = V;
      Integer Count = GetCount();
      if (FColumns > 0) {
        Integer Rows = RowsPerPage();
        Integer Cols = std::max<Integer>(1, GetClientWidth() / ColumnWidth());
        Integer AllCols = (Count + Rows - 1) / Rows;
        // With columns the horizontal bar counts columns, so its position is the top index divided
        // by the rows, and DoScroll multiplies it back.
        H.nMin = 0;
        H.nMax = AllCols - 1;
        H.nPage = static_cast<UINT>(Cols);
        H.nPos = FTopIndex / Rows;
        // An empty range with no page keeps the vertical bar hidden.
        V.nMax = 0;
        V.nPage = 0;
      } else {
        V.nMin = 0;
        // The range includes its end, so Count items run from 0 to Count - 1. The system hides the
        // bar when the page covers the whole range.
        V.nMax = Count - 1;
        V.nPage = static_cast<UINT>(std::max<Integer>(1, LastVisibleIndex() - FTopIndex + 1));
        V.nPos = FTopIndex;
        H.nMin = 0;
        bool Wide = FScrollWidth > GetClientWidth();
        // In pixels here. When ScrollWidth fits in the client area the range is empty and the bar
        // goes away.
        H.nMax = Wide ? FScrollWidth - 1 : 0;
        H.nPage = Wide ? static_cast<UINT>(GetClientWidth()) : 0;
        H.nPos = FHorzOffset;
      }
      SetScrollInfo(FHandle, SB_VERT, &V, TRUE);
      SetScrollInfo(FHandle, SB_HORZ, &H, TRUE);
    }
  } catch (...) {
    FUpdatingScrollBars = false;
    throw;
  }
  FUpdatingScrollBars = false;
}

void TCustomListBox::DoScroll(bool AVertical, WORD ACode) {
  SCROLLINFO I;
  // SIF_ALL brings the full track position as well; the scroll message itself has room for 16 bits
  // only.
  I.fMask = SIF_ALL;
  GetScrollInfo(FHandle, AVertical ? SB_VERT : SB_HORZ, &I);
  std::optional<Integer> To =
      ScrollRequestPosition(ACode, {.Pos = I.nPos,
                                    .Line = 1,
                                    .Page = std::max<Integer>(1, static_cast<Integer>(I.nPage)),
                                    .Track = I.nTrackPos,
                                    .Top = I.nMin,
                                    .Bottom = I.nMax});
  if (!To) return;
  // The position is in the units of the bar that UpdateScrollBars set up: an item index, a column
  // number or a pixel offset, told apart below.
  Integer Pos = *To;
  if (AVertical && FColumns == 0) {
    SetTopIndex(Pos);
  } else if (FColumns > 0) {
    SetTopIndex(Pos * RowsPerPage());
  } else {
    // A ScrollWidth wider than the client area: pixels, eight a line.
    if (ACode == SB_LINEUP || ACode == SB_LINEDOWN) Pos = I.nPos + (Pos - I.nPos) * 8;
    // A ScrollWidth of 300 in a client width of 200 allows offsets from 0 to 100.
    Pos = std::clamp(Pos, 0, std::max<Integer>(0, FScrollWidth - GetClientWidth()));
    if (Pos == FHorzOffset) return;
    FHorzOffset = Pos;
    UpdateScrollBars();
    Invalidate();
  }
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  // An inherited handler that deals with the wheel has precedence; the list then stays where it
  // is.
  if (inherited::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // The value used if the system setting can't be read.
  UINT Lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  Integer Notches = WheelDelta / WHEEL_DELTA;
  if (Notches == 0) return true;
  // Turning the wheel away from the user gives positive notches and lowers the top index: one
  // notch of three lines goes from 10 to 7. With columns a notch moves one column. SetTopIndex
  // keeps the result in range.
  if (FColumns > 0)
    SetTopIndex(FTopIndex - Notches * RowsPerPage());
  else
    SetTopIndex(FTopIndex - Notches * static_cast<Integer>(Lines));
  return true;
}

// [SECTION] TCustomListBox: painting --------------------------------------------------------------

void TCustomListBox::InvalidateItem(Integer AIndex) {
  // Does nothing for an index that is no item. SelectOnly counts on this when the old or the new
  // selection is -1.
  if (!HandleAllocated() || AIndex < 0 || AIndex >= GetCount()) return;
  TRect R = ItemRect(AIndex);
  // No background erase is asked for, since Paint fills the area itself and an erase before it
  // would flicker.
  InvalidateRect(FHandle, &R, FALSE);
}

void TCustomListBox::Paint() {
  TRect Client = GetClientRect();
  FCanvas->GetBrush()->SetColor(GetColor());
  FCanvas->FillRect(Client);
  const bool HasFocus = Focused();
  // A disabled list box is still drawn in its normal colours in the designer.
  const bool Enabled = GetEnabled() || IsDesigning();
  for (Integer I = FTopIndex; I < GetCount(); ++I) {
    TRect R = ItemRect(I);
    if (FColumns > 0 ? R.left >= Client.right : R.top >= Client.bottom) break;
    // Rows outside the area being repainted are skipped, which for a virtual or owner-drawn list
    // also spares their events.
    if (!RectVisible(FCanvas->GetHandle(), &R)) continue;
    TOwnerDrawState State;
    bool Selected = FMultiSelect ? FData[static_cast<size_t>(I)].Selected : I == FItemIndex;
    if (Selected) State.Include(odSelected);
    if (!Enabled) State.Include(odDisabled);
    if (HasFocus && I == FCaret) State.Include(odFocused);
    // Font and brush are set afresh for each row, because the row before, or its OnDrawItem
    // handler, may have left other values in the canvas.
    FCanvas->GetFont()->Assign(GetFont());
    FCanvas->GetBrush()->SetColor(GetColor());
    if (Selected) {
      FCanvas->GetBrush()->SetColor(Enabled ? clHighlight : clBtnFace);
      FCanvas->GetFont()->SetColor(Enabled ? clHighlightText : clGrayText);
    } else if (!Enabled) {
      FCanvas->GetFont()->SetColor(clGrayText);
    }
    DrawItem(I, R, State);
    if (State.Contains(odFocused)) {
      // The focus frame is drawn in the text colours, whatever the item drew.
      FCanvas->GetFont()->SetColor(clWindowText);
      FCanvas->GetBrush()->SetColor(clWindow);
      FCanvas->DrawFocusRect(R);
    }
  }
  // An empty list shows the focus on its first row.
  if (HasFocus && GetCount() == 0)
    FCanvas->DrawFocusRect(Bounds(0, 0, Client.right, GetItemHeight()));
}

// A handler takes over the row completely. An owner-drawn style without a handler falls back to
// plain text at the top of the row. The colours are those Paint has put into the canvas.
void TCustomListBox::DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
  if (IsOwnerDraw() && FOnDrawItem.Assigned()) {
    FOnDrawItem(this, AIndex, ARect, AState);
    return;
  }
  FCanvas->FillRect(ARect);
  if (AIndex < 0 || AIndex >= GetCount()) return;
  String Text = ItemText(AIndex);
  if (IsOwnerDraw()) {
    FCanvas->TextOut(ARect.left + 2, ARect.top, Text);
    return;
  }
  // The standard look: the text centred in its row, tabs expanded.
  HDC DC = FCanvas->GetHandle();
  // The calls below go to the system directly and past the canvas, so the canvas first has to
  // select its font and brush into the DC.
  FCanvas->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
  // The row is already filled, so the text is drawn without a background of its own; the former
  // mode is restored at the end.
  int OldMode = SetBkMode(DC, TRANSPARENT);
  TRect R = ARect;
  R.left += 2;
  UINT Flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS;
  if (FTabWidth > 0) {
    // Dialog units: four make an average character, the unit of DrawText's tab stops.
    Integer Chars = std::clamp<Integer>(FTabWidth / 4, 1, 255);
    // DrawText takes the tab length from bits 8 to 15 of the flags, hence the limit of 255. A
    // TabWidth of 32 gives 8 characters.
    Flags |= DT_TABSTOP | (static_cast<UINT>(Chars) << 8);
  }
  DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Flags);
  SetBkMode(DC, OldMode);
}

// [SECTION] TCustomListBox: mouse -----------------------------------------------------------------

// A press or a drag at APos: the item there (the nearest one at the edges, the last one below the
// items) selected the way the styles and the modifiers ask.
void TCustomListBox::MouseSelect(TPoint APos, TShiftState AShift, bool APress) {
  Integer Count = GetCount();
  if (Count == 0) return;
  TRect Client = GetClientRect();
  // -1 covers both a point outside the client area and the blank space after the last item; the
  // branches below tell them apart.
  Integer I = ItemAtPos(APos, true);
  if (I < 0) {
    if (FColumns > 0) {
      if (APos.x < 0)
        I = std::max<Integer>(0, FTopIndex - 1);
      else if (APos.x >= Client.right)
        I = std::min(Count - 1, LastVisibleIndex() + 1);
      else
        I = Count - 1;
    } else if (APos.y < 0) {
      // One item beyond the visible ones, so that the ScrollIntoView further down moves the list
      // on: with top index 5 a drag above the list picks item 4.
      I = std::max<Integer>(0, FTopIndex - 1);
    } else if (APos.y >= Client.bottom) {
      I = std::min(Count - 1, LastVisibleIndex() + 1);
    } else {
      I = Count - 1;
    }
  }
  bool Changed = false;
  const bool Ctrl = AShift.Contains(ssCtrl), Shift = AShift.Contains(ssShift);
  if (!FMultiSelect) {
    Changed = SelectOnly(I);
  } else if (FExtendedSelect) {
    if (APress) {
      // Remembered for the whole drag, so releasing Ctrl midway does not change how the range is
      // combined.
      FPressWithCtrl = Ctrl;
      // The selection at the time of a Ctrl press is what the drag adds its range to. After a
      // press without Ctrl it stays empty and is not used.
      FPressSelection.clear();
      if (Ctrl)
        for (const TItem& It : FData) FPressSelection.push_back(It.Selected);
      if (Shift) {
        Changed = SelectRange(I, Ctrl ? &FPressSelection : nullptr);
      } else if (Ctrl) {
        Changed = ToggleItem(I);
        // The saved copy was taken before the toggle and is brought into line with it. The index
        // is valid, since Ctrl filled the copy with one entry per item.
        FPressSelection[static_cast<size_t>(I)] = FData[static_cast<size_t>(I)].Selected;
      } else {
        Changed = SelectOnly(I);
      }
    } else {
      // The range runs from the anchor left by the press to the item now under the mouse.
      Changed = SelectRange(I, FPressWithCtrl ? &FPressSelection : nullptr);
    }
  } else if (APress) {
    // Without ExtendedSelect a press flips the one item, and a drag moves only the caret.
    Changed = ToggleItem(I);
  } else {
    ChangeCaret(I);
  }
  ScrollIntoView(I);
  // A press on an item always counts, as the window system's list reports it.
  if (Changed || APress) SelectionChanged();
}

void TCustomListBox::TakeFocusOnPress() {
  if (!Focused() && CanFocus()) SetFocus();
}

void TCustomListBox::WMLButtonDown(TWMMouse& Message) {
  TakeFocusOnPress();
  // Selects before the inherited handler runs, so that mouse events raised there see the new
  // selection.
  MouseSelect(Message.Point(), KeysToShiftState(static_cast<Word>(Message.Keys())), true);
  FMouseSelecting = true;
  inherited::WMLButtonDown(Message);
}

void TCustomListBox::WMLButtonDblClk(TWMMouse& Message) {
  // The second press selects as a drag would, then the double click is told.
  MouseSelect(Message.Point(), KeysToShiftState(static_cast<Word>(Message.Keys())), false);
  // A drag may go on from the second press just as from the first.
  FMouseSelecting = true;
  DblClick();
  inherited::WMLButtonDblClk(Message);
}

void TCustomListBox::WMMouseMove(TWMMouse& Message) {
  // Needs both conditions: the flag says that the press began in this list box, the key state that
  // the button is still down.
  if (FMouseSelecting && (Message.Keys() & MK_LBUTTON))
    MouseSelect(Message.Point(), KeysToShiftState(static_cast<Word>(Message.Keys())), false);
  inherited::WMMouseMove(Message);
}

void TCustomListBox::WMLButtonUp(TWMMouse& Message) {
  FMouseSelecting = false;
  inherited::WMLButtonUp(Message);
}

void TCustomListBox::WMCancelMode(TWMCancelMode& Message) {
  // The system can break off a drag without a button release; later moves must not go on
  // selecting.
  FMouseSelecting = false;
  inherited::WMCancelMode(Message);
}

// [SECTION] TCustomListBox: keyboard --------------------------------------------------------------

void TCustomListBox::WMKeyDown(TWMKey& Message) {
  // The key event comes first, and the list acts on the key only if DoKeyDown has not dealt with
  // it.
  if (!DoKeyDown(Message)) ListKeyDown(Message.CharCode(), KeyDataToShiftState(Message.KeyData()));
}

void TCustomListBox::WMChar(TWMKey& Message) {
  if (!DoKeyPress(Message)) ListKeyPress(static_cast<Char>(Message.CharCode()));
}

void TCustomListBox::ListKeyDown(Word AKey, TShiftState AShift) {
  Integer Count = GetCount();
  if (Count == 0) return;
  const bool Ctrl = AShift.Contains(ssCtrl), Shift = AShift.Contains(ssShift);
  if (AKey == VK_SPACE) {
    // In single selection the space is left to ListKeyPress, which treats it as a typed character.
    if (!FMultiSelect) return;
    // With ExtendedSelect a plain space selects the caret item alone; with Ctrl, or without
    // ExtendedSelect, it toggles the item.
    bool Changed = (FExtendedSelect && !Ctrl) ? SelectOnly(FCaret) : ToggleItem(FCaret);
    if (Changed) SelectionChanged();
    return;
  }
  Integer Cur = FMultiSelect ? FCaret : FItemIndex;
  // Left and right move by a whole column; without columns they act like up and down.
  Integer Rows = FColumns > 0 ? RowsPerPage() : 1;
  Integer Page = std::max<Integer>(1, LastVisibleIndex() - FTopIndex + 1);
  Integer New;
  switch (AKey) {
    case VK_UP:
      New = Cur - 1;
      break;
    case VK_DOWN:
      New = Cur + 1;
      break;
    case VK_LEFT:
      New = Cur - Rows;
      break;
    case VK_RIGHT:
      New = Cur + Rows;
      break;
    case VK_HOME:
      New = 0;
      break;
    case VK_END:
      New = Count - 1;
      break;
    // With top index 10 and a page of 7, Page Up from item 13 goes to 10, and the next one to 4.
    // One row of the old page stays in view.
    case VK_PRIOR:
      // To the top of the page, then a page further.
      New = (Cur == FTopIndex) ? Cur - (Page - 1) : FTopIndex;
      break;
    // The mirror of Page Up: first to the last visible item, say 16, then by 6 to 22.
    case VK_NEXT: {
      Integer Last = LastVisibleIndex();
      New = (Cur == Last) ? Cur + (Page - 1) : Last;
      break;
    }
    default:
      return;
  }
  // Without a selection every move starts at the first item.
  if (Cur < 0 && AKey != VK_END) New = 0;
  // Moves past either end stop at the first or last item.
  New = std::clamp(New, 0, Count - 1);
  bool Changed = false;
  if (!FMultiSelect) {
    Changed = SelectOnly(New);
  } else if (FExtendedSelect) {
    if (Shift) {
      // Shift extends from the anchor. With Ctrl as well, the present selection is the base, so
      // the range is added and nothing is unselected.
      std::vector<bool> Base;
      if (Ctrl)
        for (const TItem& It : FData) Base.push_back(It.Selected);
      Changed = SelectRange(New, Ctrl ? &Base : nullptr);
    } else if (Ctrl) {
      // Ctrl moves the caret and leaves selection and anchor alone, so a space can then toggle
      // items that lie apart.
      ChangeCaret(New);
    } else {
      Changed = SelectOnly(New);
    }
  } else {
    ChangeCaret(New);
  }
  ScrollIntoView(New);
  if (Changed) SelectionChanged();
}

void TCustomListBox::ListKeyPress(Char AKey) {
  // Control characters such as Backspace and Enter are no search text. With MultiSelect the space
  // has already been used by ListKeyDown.
  if (AKey < u' ' || (FMultiSelect && AKey == u' ')) return;
  Integer Count = GetCount();
  if (Count == 0) return;
  String Typed = WideToUTF8(WideString(1, AKey));
  DWORD Now = GetTickCount();
  // Keys that follow each other within the delay build up one prefix; a later key starts afresh.
  // The unsigned difference stays right when the tick counter wraps round to 0.
  if (FAutoComplete && Now - FLastKeyTime <= FAutoCompleteDelay)
    FFilter += Typed;
  else
    FFilter = Typed;
  FLastKeyTime = Now;
  Integer Cur = FMultiSelect ? FCaret : FItemIndex;
  // Goes once round the list, so the search finds items before the start as well: with 5 items and
  // start 3 the order is 3, 4, 0, 1, 2. A start equal to the count wraps to 0. A virtual list box
  // leaves the search to OnDataFind.
  auto Search = [&](const String& APrefix, Integer AStart) -> Integer {
    if (IsVirtual()) return DoFindData(APrefix);
    for (Integer N = 0; N < Count; ++N) {
      Integer I = (std::max<Integer>(AStart, 0) + N) % Count;
      if (ItemStartsWith(ItemText(I), APrefix)) return I;
    }
    return -1;
  };
  // One letter moves on to the next item with it; more letters refine the current one.
  WideString W = UTF8ToWide(FFilter);
  // The length is taken in wide characters, since one accented letter can be several bytes in
  // FFilter.
  Integer Found = Search(FFilter, W.size() == 1 ? Cur + 1 : Cur);
  // Typing "bb" quickly where no item begins with that is taken as "b" pressed twice, and moves on
  // to the next item with "b".
  if (Found < 0 && W.size() > 1 &&
      std::all_of(W.begin(), W.end(), [&](Char C) { return C == W[0]; }))
    Found = Search(Typed, Cur + 1);
  // The upper limit guards against an index from OnDataFind that lies beyond the items.
  if (Found < 0 || Found >= Count) return;
  bool Changed = false;
  if (!FMultiSelect || FExtendedSelect)
    Changed = SelectOnly(Found);
  else
    ChangeCaret(Found);
  ScrollIntoView(Found);
  if (Changed) SelectionChanged();
}

// [SECTION] TCustomListBox: messages --------------------------------------------------------------

void TCustomListBox::CreateParams(TCreateParams& Params) {
  // Called first, so that the border style is added to the styles the base class has chosen.
  inherited::CreateParams(Params);
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TCustomListBox::CreateWnd() {
  inherited::CreateWnd();
  MeasureAll();
  // Earlier calls had no effect without a window, so the new one gets its scroll ranges here.
  UpdateScrollBars();
}

void TCustomListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Claims the arrow keys, which a dialog would otherwise use to move the focus, and the
      // characters needed for the search by typing.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      TWMScroll V(Message);
      if (HandleAllocated()) DoScroll(Message.Msg == WM_VSCROLL, V.ScrollCode());
      return;
    }
    default:
      inherited::Dispatch(Message);
  }
}

void TCustomListBox::WMSize(TWMSize& Message) {
  inherited::WMSize(Message);
  // The inherited call has taken in the new size by now. More rows may fit, so the top index may
  // have to come back.
  ItemsChanged();
}

void TCustomListBox::WMSetFocus(TWMSetFocus& Message) {
  inherited::WMSetFocus(Message);
  // The focus frame on the caret row is drawn only while the list box has the focus.
  Invalidate();
}

void TCustomListBox::WMKillFocus(TWMKillFocus& Message) {
  inherited::WMKillFocus(Message);
  // Losing the focus in the middle of a drag ends it.
  FMouseSelecting = false;
  Invalidate();
}

void TCustomListBox::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  // Has to come before MeasureAll, which would otherwise use the height of the old font.
  FFontRowHeight = 0;
  // Owner-drawn heights do not depend on the font, so their layout stays.
  if (!IsOwnerDraw()) {
    MeasureAll();
    if (FIntegralHeight && !IsLoading()) SetBounds(FLeft, FTop, FWidth, FHeight);
    ItemsChanged();
  }
}

void TCustomListBox::CMEnabledChanged(TMessage& Message) {
  inherited::CMEnabledChanged(Message);
  // Enabled decides the text and highlight colours in Paint.
  Invalidate();
}

void TCustomListBox::CMColorChanged(TMessage& Message) {
  inherited::CMColorChanged(Message);
  Invalidate();
}
