// Tab controls: the tab list, the layout of the tabs, the user's changes by mouse and keyboard,
// and the published tab control. Painting is in TabControlPaint.cpp.
//
// [SECTION] Registration
// [SECTION] TTabStrings
// [SECTION] TCustomTabControl: life and properties
// [SECTION] TCustomTabControl: layout
// [SECTION] TCustomTabControl: user changes
// [SECTION] TCustomTabControl: messages

#include "stdctrls/TabControl.h"

#include "controls/Forms.h"
#include "controls/Menus.h"

#include <algorithm>
#include <cctype>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TTabPosition, tpTop, tpBottom, tpLeft, tpRight)
DEFINE_ENUM_TYPEINFO(TTabStyle, tsTabs, tsButtons, tsFlatButtons)
DEFINE_METHOD_TYPEINFO(TTabChangingEvent, "Sender: TObject; var AllowChange: Boolean")
DEFINE_METHOD_TYPEINFO(TTabGetImageEvent,
                       "Sender: TObject; TabIndex: Integer; var ImageIndex: Integer")
DEFINE_METHOD_TYPEINFO(TDrawTabEvent,
                       "Control: TCustomTabControl; TabIndex: Integer; const Rect: TRect; "
                       "Active: Boolean")

DEFINE_CLASS(TTabStrings, "ComCtrls") {}
DEFINE_CLASS(TCustomTabControl, "ComCtrls") {}

// The framework's published order for the tab control; docking, touch and gesture properties
// and ParentDoubleBuffered are not part of this framework.
REGISTER_CLASS(TTabControl, "ComCtrls") {
  PublishControlProperties(B, {"Align"});
  PublishControlProperties(B, {"Anchors"});
  PublishControlProperties(B, {"BiDiMode", "Constraints", "DoubleBuffered", "DragCursor",
                               "DragKind", "DragMode", "Enabled", "Font"});
  // The defaults declared here equal the values a new control starts with (the field initializers,
  // and the constructor for TabStop). Change one and the other must follow, or a fresh control
  // would no longer count as being at its defaults.
  B.Property("HotTrack", TypeInfo(Boolean), &TTabControl::GetHotTrack, &TTabControl::SetHotTrack)
      .Default(0);
  B.Property("Images", &TTabControl::GetImages, &TTabControl::SetImages);
  B.Property("MultiLine", TypeInfo(Boolean), &TTabControl::GetMultiLine, &TTabControl::SetMultiLine)
      .Default(0);
  B.Property("MultiSelect", TypeInfo(Boolean), &TTabControl::GetMultiSelect,
             &TTabControl::SetMultiSelect)
      .Default(0);
  B.Property("OwnerDraw", TypeInfo(Boolean), &TTabControl::GetOwnerDraw, &TTabControl::SetOwnerDraw)
      .Default(0);
  // The inherited names are published in several calls because the order of the calls is the
  // published order; merging this one with the call above would put these names before HotTrack.
  PublishControlProperties(B, {"ParentBiDiMode", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("RaggedRight", TypeInfo(Boolean), &TTabControl::GetRaggedRight,
             &TTabControl::SetRaggedRight)
      .Default(0);
  B.Property("ScrollOpposite", TypeInfo(Boolean), &TTabControl::GetScrollOpposite,
             &TTabControl::SetScrollOpposite)
      .Default(0);
  PublishControlProperties(B, {"ShowHint"});
  B.Property("Style", TypeInfo(TTabStyle), &TTabControl::GetStyle, &TTabControl::SetStyle)
      .Default(tsTabs);
  B.Property("TabHeight", TypeInfo(SmallInt), &TTabControl::GetTabHeight,
             &TTabControl::SetTabHeight)
      .Default(0);
  PublishControlProperties(B, {"TabOrder"});
  B.Property("TabPosition", TypeInfo(TTabPosition), &TTabControl::GetTabPosition,
             &TTabControl::SetTabPosition)
      .Default(tpTop);
  // Tabs before TabIndex: a stream gives the tabs first, then selects one of them.
  B.Property("Tabs", &TTabControl::GetTabs, &TTabControl::SetTabs);
  B.Property("TabIndex", TypeInfo(Integer), &TTabControl::GetTabIndex, &TTabControl::SetTabIndex)
      .Default(-1);
  B.Property("TabStop", TypeInfo(Boolean), &TTabControl::GetTabStop, &TTabControl::SetTabStop)
      .Default(1);
  B.Property("TabWidth", TypeInfo(SmallInt), &TTabControl::GetTabWidth, &TTabControl::SetTabWidth)
      .Default(0);
  PublishControlProperties(B, {"Visible", "StyleElements"});
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TTabControl::GetOnChange,
             &TTabControl::SetOnChange);
  B.Property("OnChanging", TypeInfo(TTabChangingEvent), &TTabControl::GetOnChanging,
             &TTabControl::SetOnChanging);
  PublishControlProperties(B, {"OnContextPopup", "OnDragDrop", "OnDragOver"});
  B.Property("OnDrawTab", TypeInfo(TDrawTabEvent), &TTabControl::GetOnDrawTab,
             &TTabControl::SetOnDrawTab);
  PublishControlProperties(B, {"OnEndDrag", "OnEnter", "OnExit"});
  B.Property("OnGetImageIndex", TypeInfo(TTabGetImageEvent), &TTabControl::GetOnGetImageIndex,
             &TTabControl::SetOnGetImageIndex);
  PublishControlProperties(B, {"OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
                               "OnMouseUp", "OnResize", "OnStartDrag"});
}

// [SECTION] TTabStrings ---------------------------------------------------------------------------

void TTabStrings::CheckIndex(Integer AIndex) const {
  // Callers go straight on to index FItems after this check, so they count on IndexError not
  // returning.
  if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
}

String TTabStrings::Get(Integer AIndex) const {
  CheckIndex(AIndex);
  return FItems[static_cast<size_t>(AIndex)].Caption;
}

// The new caption can change the tab's width, and with it the rows, hence the fresh layout. The
// item's object stays as it is.
void TTabStrings::Put(Integer AIndex, const String& AValue) {
  CheckIndex(AIndex);
  FItems[static_cast<size_t>(AIndex)].Caption = AValue;
  FControl->TabsChanged();
}

TObject* TTabStrings::GetObject(Integer AIndex) const {
  CheckIndex(AIndex);
  return FItems[static_cast<size_t>(AIndex)].Object;
}

// No layout or repaint here: the object takes no part in measuring a tab. The list stores just the
// pointer, and Delete and Clear drop it without freeing the object, which stays with whoever
// supplied it.
void TTabStrings::PutObject(Integer AIndex, TObject* AObject) {
  CheckIndex(AIndex);
  FItems[static_cast<size_t>(AIndex)].Object = AObject;
}

void TTabStrings::Insert(Integer AIndex, const String& S) {
  // An index equal to the count is allowed and appends, unlike in the other methods, where
  // CheckIndex refuses it.
  if (AIndex < 0 || AIndex > GetCount()) IndexError(AIndex);
  FItems.insert(FItems.begin() + AIndex, TItem{S, nullptr});
  // The selected tab stays selected when a tab comes in before it.
  if (FControl->FTabIndex >= AIndex) ++FControl->FTabIndex;
  // Comes after the index is corrected, because TabsChanged may lay the tabs out at once and the
  // layout uses FTabIndex to choose the row next to the pane.
  FControl->TabsChanged();
}

void TTabStrings::Delete(Integer AIndex) {
  CheckIndex(AIndex);
  FItems.erase(FItems.begin() + AIndex);
  // A reference to the control's own field: the selection is corrected in place, without
  // SetTabIndex, so neither a descendant's override nor an event runs.
  Integer& Sel = FControl->FTabIndex;
  // With tab 3 selected, deleting tab 1 makes it 2, deleting tab 3 leaves -1, and deleting tab 5
  // changes nothing.
  if (Sel == AIndex)
    Sel = -1;
  else if (Sel > AIndex)
    --Sel;
  if (FControl->FHotTab >= GetCount()) FControl->FHotTab = -1;
  FControl->TabsChanged();
}

void TTabStrings::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  FControl->FTabIndex = -1;
  FControl->FHotTab = -1;
  FControl->FFirstVisible = 0;
  FControl->TabsChanged();
}

void TTabStrings::Move(Integer ACurIndex, Integer ANewIndex) {
  // Equal indexes return before the range checks, so such a call does nothing even when the index
  // is out of range.
  if (ACurIndex == ANewIndex) return;
  CheckIndex(ACurIndex);
  CheckIndex(ANewIndex);
  TItem Item = FItems[static_cast<size_t>(ACurIndex)];
  FItems.erase(FItems.begin() + ACurIndex);
  // ANewIndex is the position in the finished list, as the item is already out when it goes back
  // in: moving 0 to 2 in A B C D gives B C A D.
  FItems.insert(FItems.begin() + ANewIndex, Item);
  // The selection follows its tab.
  Integer& Sel = FControl->FTabIndex;
  // Three cases. The moved tab is the selected one; or it jumps from before the selection to its
  // place or beyond (Move(0, 2) with 1 selected gives 0); or it comes from after it to its place
  // or before (Move(3, 1) with 1 selected gives 2). Other moves leave the selection where it is.
  if (Sel == ACurIndex)
    Sel = ANewIndex;
  else if (ACurIndex < Sel && ANewIndex >= Sel)
    --Sel;
  else if (ACurIndex > Sel && ANewIndex <= Sel && Sel >= 0)
    ++Sel;
  FControl->TabsChanged();
}

void TTabStrings::SetUpdateState(bool AUpdating) {
  FControl->FUpdatingTabs = AUpdating;
  // TabsChanged returns at once while the flag is set, so the changes made inside the bracket are
  // laid out here together. The flag has to be cleared first.
  if (!AUpdating) FControl->TabsChanged();
}

// [SECTION] TCustomTabControl: life and properties ------------------------------------------------

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
  // The desktop's tab control acts on the press and does not hold the mouse.
  FControlStyle = TControlStyle{csAcceptsControls, csDoubleClicks};
  FTabStop = true;
  FTabs = TTabStrings::Create(this);
  FImageChangeLink = TChangeLink::Create();
  FImageChangeLink->SetOnChange(TNotifyEvent::Bind<&TCustomTabControl::ImageListChange>(this));
  SetBounds(0, 0, 289, 193);
}

void TCustomTabControl::Destroy() {
  // The list is let go while the change link still exists, since SwitchImageList works with that
  // link; freeing the link first would hand it a null one.
  SetImages(nullptr);
  FreeAndNil(FImageChangeLink);
  inherited::Destroy();
  // The tab list goes last: freeing the children above may still ask about tabs.
  FreeAndNil(FTabs);
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  // The image list belongs to someone else and may be freed first; forgetting it here keeps the
  // layout from reading its size through a dangling pointer.
  if (AOperation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TCustomTabControl::Loaded() {
  inherited::Loaded();
  // While loading, TabsChanged just drops the layout; the realigning and repainting held back
  // until then happen here.
  TabsChanged();
}

// The control's own list takes over the contents of AValue; FTabs itself is not replaced, so
// AValue stays the caller's to free.
void TCustomTabControl::SetTabs(TStrings* AValue) { FTabs->Assign(AValue); }

void TCustomTabControl::SetTabIndex(Integer AValue) { SetCurrentTab(AValue); }

// An index out of range becomes -1 before the comparison, so a wrong index with nothing selected
// counts as no change. TabsChanged is needed even when the captions are the same: with several
// rows the choice decides which row touches the pane.
void TCustomTabControl::SetCurrentTab(Integer AValue) {
  if (AValue < -1 || AValue >= FTabs->GetCount()) AValue = -1;
  if (AValue == FTabIndex) return;
  FTabIndex = AValue;
  // In one row the rows never move; with several the selected tab's row comes next to the pane.
  if (FTabIndex >= 0) ScrollTabIntoView(FTabIndex);
  TabsChanged();
}

void TCustomTabControl::SetTabHeight(SmallInt AValue) {
  // Zero means automatic height, and a negative value is taken as zero.
  if (AValue < 0) AValue = 0;
  if (FTabHeight == AValue) return;
  FTabHeight = AValue;
  TabsChanged();
}

void TCustomTabControl::SetTabWidth(SmallInt AValue) {
  if (AValue < 0) AValue = 0;
  if (FTabWidth == AValue) return;
  FTabWidth = AValue;
  TabsChanged();
}

void TCustomTabControl::SetTabPosition(TTabPosition AValue) {
  if (FTabPosition == AValue) return;
  FTabPosition = AValue;
  TabsChanged();
}

void TCustomTabControl::SetStyle(TTabStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  TabsChanged();
}

void TCustomTabControl::SetMultiLine(bool AValue) {
  if (FMultiLine == AValue) return;
  FMultiLine = AValue;
  FFirstVisible = 0;
  // The selected tab stays in view when the rows become one.
  InvalidateLayout();
  // Works on a layout made under the new mode, since the old one was dropped just above. A layout
  // made for several rows has Scrolling off, and with it this call would return without scrolling.
  ScrollTabIntoView(FTabIndex);
  TabsChanged();
}

void TCustomTabControl::SetHotTrack(bool AValue) {
  if (FHotTrack == AValue) return;
  FHotTrack = AValue;
  Invalidate();
}

void TCustomTabControl::SetOwnerDraw(bool AValue) {
  if (FOwnerDraw == AValue) return;
  FOwnerDraw = AValue;
  Invalidate();
}

void TCustomTabControl::SetRaggedRight(bool AValue) {
  if (FRaggedRight == AValue) return;
  FRaggedRight = AValue;
  TabsChanged();
}

void TCustomTabControl::SetScrollOpposite(bool AValue) {
  if (FScrollOpposite == AValue) return;
  FScrollOpposite = AValue;
  TabsChanged();
}

void TCustomTabControl::SetImages(TCustomImageList* AValue) {
  if (!SwitchImageList(this, FImageChangeLink, FImages, AValue)) return;
  // TabsChanged has the same check, but it is virtual: testing here keeps a descendant's version
  // from running while the control is being torn down.
  if (!IsDestroying()) TabsChanged();
}

void TCustomTabControl::ImageListChange(TObject*) { TabsChanged(); }

void TCustomTabControl::TabsChanged() {
  // The order of the checks matters. Inside an update bracket nothing happens, not even dropping
  // the layout, so the cached one can still describe the old tabs. While loading, the layout is
  // dropped but aligning and painting wait for Loaded.
  if (FUpdatingTabs || IsDestroying()) return;
  InvalidateLayout();
  if (IsLoading()) return;
  // More or fewer rows move the display area, and what is aligned in it.
  Realign();
  Invalidate();
}

void TCustomTabControl::InvalidateLayout() { FLayoutValid = false; }

// [SECTION] TCustomTabControl: layout -------------------------------------------------------------

namespace {

// A measuring context with the control's font.
class TMeasureDC {
 public:
  // A memory context made from a null one is compatible with the screen, so tabs can be measured
  // before the control has a window.
  explicit TMeasureDC(TFont* AFont) {
    FDC = CreateCompatibleDC(nullptr);
    FOld = SelectObject(FDC, AFont->GetHandle());
  }
  // The old font goes back before the context is deleted, so the control's font is not left
  // selected in it. Copying is disabled because two copies would delete the same context.
  ~TMeasureDC() {
    SelectObject(FDC, FOld);
    DeleteDC(FDC);
  }
  TMeasureDC(const TMeasureDC&) = delete;
  TMeasureDC& operator=(const TMeasureDC&) = delete;
  HDC Get() const { return FDC; }

 private:
  HDC FDC = nullptr;
  HGDIOBJ FOld = nullptr;
};

}  // namespace

Integer TCustomTabControl::DefaultTabHeight(HDC ADC) {
  RECT R{0, 0, 0, 0};
  DrawText(ADC, "Wg", -1, &R, DT_CALCRECT | DT_SINGLELINE);
  // The framework's tab height for its default font: 20 pixels, so that a 289 x 193 page
  // control has a 281 x 165 display area.
  Integer H = R.bottom - R.top + 8;
  // Images can raise the tab but not lower it: a 16 pixel image asks for 21 pixels, which wins
  // over a text height of 20.
  if (FImages) H = std::max<Integer>(H, FImages->GetHeight() + 5);
  return H;
}

// A fixed TabWidth wins over everything, and then neither the caption nor OnGetImageIndex is
// consulted. Otherwise the width is the caption plus padding on both sides, plus the image and its
// gap when the tab's image index exists: a 40 pixel caption gives 52, and 71 with a 16 pixel
// image. DrawText leaves the & of an accelerator out of the width.
Integer TCustomTabControl::MeasureTab(HDC ADC, Integer AIndex) {
  if (FTabWidth > 0) return FTabWidth;
  String Caption = FTabs->Get(AIndex);
  RECT R{0, 0, 0, 0};
  if (!Caption.empty()) DrawText(ADC, Caption.c_str(), -1, &R, DT_CALCRECT | DT_SINGLELINE);
  Integer W = R.right - R.left + 2 * TabPadding;
  if (FImages) {
    Integer I = GetImageIndex(AIndex);
    if (I >= 0 && I < FImages->GetCount()) W += FImages->GetWidth() + ImageGap;
  }
  return W;
}

// Works in stages: measure each tab, split the tabs into runs, give each run a row, place the
// tabs, then the arrows, and last the band, pane and display area. It may correct FFirstVisible on
// the way. With images and no fixed width it runs OnGetImageIndex handlers, before the new layout
// is marked valid.
void TCustomTabControl::LayoutRows(HDC ADC, TLayout& L) {
  const TRect Client = GetClientRect();
  const Integer W = Client.Width(), H = Client.Height();
  const Integer N = FTabs->GetCount();
  const bool Buttons = FStyle != tsTabs;
  const bool Bottom = FTabPosition == tpBottom;
  const Integer Gap = Buttons ? ButtonGap : 0;
  const Integer TH = FTabHeight > 0 ? FTabHeight : DefaultTabHeight(ADC);
  L.TabHeight = TH;
  L.Rects.assign(static_cast<size_t>(N), TRect());
  L.Rows.assign(static_cast<size_t>(N), 0);
  L.Scrolling = false;
  L.ScrollLeft = L.ScrollRight = TRect();

  std::vector<Integer> Widths(static_cast<size_t>(N));
  for (Integer I = 0; I < N; ++I) Widths[static_cast<size_t>(I)] = MeasureTab(ADC, I);
  // Tabs stand 2 pixels in from the sides, so that the selected one can grow into that room.
  const Integer Avail = std::max<Integer>(0, W - 4);

  // The rows: runs of tabs that fit the width (one run when MultiLine is off).
  std::vector<std::vector<Integer>> Runs;
  if (FMultiLine) {
    Integer X = 0;
    for (Integer I = 0; I < N; ++I) {
      Integer TW = Widths[static_cast<size_t>(I)];
      // The test for X > 0 lets a tab wider than the control have a row to itself instead of
      // starting empty ones. With 285 pixels of room and tabs of 100, the third would end at 300,
      // so it opens the second row.
      if (Runs.empty() || (X > 0 && X + TW > Avail)) {
        Runs.emplace_back();
        X = 0;
      }
      Runs.back().push_back(I);
      X += TW + Gap;
    }
  } else if (N > 0) {
    Integer Total = 0;
    for (Integer TW : Widths) Total += TW + Gap;
    // The gap after the last button separates nothing, so it must not make a row that just fits
    // scroll.
    Total -= Gap;
    if (Total > Avail) L.Scrolling = true;
    // Deleting tabs can leave FFirstVisible beyond the end: 6 with four tabs left becomes 3. Once
    // the tabs fit, it goes back to 0.
    FFirstVisible = L.Scrolling ? std::clamp<Integer>(FFirstVisible, 0, N - 1) : 0;
    Runs.emplace_back();
    // Tabs scrolled off to the left join no run, so they keep the empty rectangle assigned above,
    // which marks them as not shown.
    for (Integer I = FFirstVisible; I < N; ++I) Runs.back().push_back(I);
  }
  if (!L.Scrolling) FFirstVisible = 0;
  // At least one row is reserved, so a control without tabs has the same display area as one with
  // a single row.
  const Integer R = std::max<Integer>(1, static_cast<Integer>(Runs.size()));
  L.RowCount = R;

  // The run holding the selected tab touches the pane (tabs only: buttons keep their rows).
  Integer SelRun = 0;
  // With no tab selected, or with the selected one scrolled away, SelRun stays 0 and the first run
  // touches the pane.
  for (size_t K = 0; K < Runs.size(); ++K)
    if (std::find(Runs[K].begin(), Runs[K].end(), FTabIndex) != Runs[K].end())
      SelRun = static_cast<Integer>(K);
  const Integer RowStep = TH + (Buttons ? ButtonGap : 0);
  const Integer BandHeight = R * RowStep;
  for (size_t K = 0; K < Runs.size(); ++K) {
    // The runs rotate rather than trade places, so their cyclic order is kept. With three runs and
    // the selection in run 1, runs 0, 1 and 2 get rows 2, 0 and 1; with tabs 20 high on top, their
    // tops are 2, 42 and 22.
    Integer Row = Buttons ? static_cast<Integer>(K) : (static_cast<Integer>(K) - SelRun + R) % R;
    // Row 0 touches the pane: for tabs on top it is the lowest row, for tabs below the highest.
    Integer Top;
    if (Buttons)
      Top = Bottom ? H - BandHeight + Row * RowStep : Row * RowStep;
    else
      Top = Bottom ? H - 2 - BandHeight + Row * TH : 2 + (R - 1 - Row) * TH;
    Integer Extra = 0, Share = 0, Left = 0;
    const auto& Run = Runs[K];
    // With several rows each is stretched to the full width unless RaggedRight is on. The
    // division's remainder goes to the first tabs, one pixel each: 47 spare pixels over three tabs
    // add 16, 16 and 15.
    if (R > 1 && !FRaggedRight && FStyle == tsTabs && !Run.empty()) {
      Integer Used = 0;
      for (Integer I : Run) Used += Widths[static_cast<size_t>(I)];
      Extra = std::max<Integer>(0, Avail - Used);
      Share = Extra / static_cast<Integer>(Run.size());
      Left = Extra % static_cast<Integer>(Run.size());
    }
    Integer X = 2;
    for (size_t J = 0; J < Run.size(); ++J) {
      Integer I = Run[J];
      Integer TW = Widths[static_cast<size_t>(I)] + Share + (static_cast<Integer>(J) < Left);
      L.Rects[static_cast<size_t>(I)] = Rect(X, Top, X + TW, Top + TH);
      L.Rows[static_cast<size_t>(I)] = Row;
      X += TW + Gap;
    }
  }
  if (L.Scrolling) {
    Integer Y = Bottom ? H - 2 - TH + (TH - ArrowSize) / 2 : 2 + (TH - ArrowSize) / 2;
    // In a control 289 wide the right arrow spans 270 to 287 and the left one 253 to 270. The left
    // edge of the left arrow is the limit that hit testing and scrolling use for the tabs.
    L.ScrollRight = Rect(W - 2 - ArrowSize, Y, W - 2, Y + ArrowSize);
    L.ScrollLeft = Rect(W - 2 - 2 * ArrowSize, Y, W - 2 - ArrowSize, Y + ArrowSize);
    // Tabs that start behind the arrows do not show.
    for (TRect& T : L.Rects)
      if (!IsRectEmpty(&T) && T.left >= L.ScrollLeft.left) T = TRect();
  }

  if (Buttons) {
    L.Band = Bottom ? Rect(0, H - BandHeight, W, H) : Rect(0, 0, W, BandHeight);
    L.Pane = TRect();
    L.Display =
        Bottom ? Rect(0, 0, W, H - BandHeight - ButtonGap) : Rect(0, BandHeight + ButtonGap, W, H);
  } else {
    L.Band = Bottom ? Rect(0, H - 2 - BandHeight, W, H) : Rect(0, 0, W, 2 + BandHeight);
    // For a 289 x 193 control with one row 20 high on top, the pane starts at 22 and the display
    // area is (4, 24) to (285, 189), that is 281 x 165.
    L.Pane = Bottom ? Rect(0, 0, W, H - 2 - BandHeight) : Rect(0, 2 + BandHeight, W, H);
    L.Display =
        Bottom ? Rect(4, 4, W - 4, L.Pane.bottom - 2) : Rect(4, L.Pane.top + 2, W - 4, H - 4);
  }
  // A control smaller than its tabs and borders would give a negative size; the far edges are
  // pulled back so that the area is empty instead.
  if (L.Display.right < L.Display.left) L.Display.right = L.Display.left;
  if (L.Display.bottom < L.Display.top) L.Display.bottom = L.Display.top;
}

// Everything that needs geometry comes through here, and the work is done once until
// InvalidateLayout is called. The result refers to FLayout itself, so a later rebuild changes it
// under a caller that still holds it.
const TCustomTabControl::TLayout& TCustomTabControl::Layout() {
  if (!FLayoutValid) {
    TMeasureDC DC(GetFont());
    LayoutRows(DC.Get(), FLayout);
    FLayoutValid = true;
  }
  return FLayout;
}

TRect TCustomTabControl::CalcDisplayRect() { return Layout().Display; }

TRect TCustomTabControl::GetDisplayRect() {
  HandleNeeded();
  return CalcDisplayRect();
}

void TCustomTabControl::AdjustClientRect(TRect& ARect) {
  // The rectangle passed in is replaced, not narrowed: the display area is already computed from
  // the whole client area.
  ARect = CalcDisplayRect();
  inherited::AdjustClientRect(ARect);
}

TRect TCustomTabControl::TabRect(Integer AIndex) {
  const TLayout& L = Layout();
  // The bound is the laid out tabs, not the list's count, since the two can differ inside an
  // update bracket.
  if (AIndex < 0 || AIndex >= static_cast<Integer>(L.Rects.size())) return TRect();
  return L.Rects[static_cast<size_t>(AIndex)];
}

Integer TCustomTabControl::RowCount() { return Layout().RowCount; }

TRect TCustomTabControl::SelectedTabRect(const TRect& ARect) const {
  if (FStyle != tsTabs) return ARect;
  TRect R = ARect;
  // A tab at (2, 2) to (62, 22) becomes (0, 0) to (64, 23): it uses the 2 pixels kept free at the
  // sides and the top and reaches one pixel into the pane. Buttons keep their rectangle.
  InflateRect(&R, 2, 0);
  if (FTabPosition == tpBottom) {
    R.top -= 1;
    R.bottom += 2;
  } else {
    R.top -= 2;
    R.bottom += 1;
  }
  return R;
}

Integer TCustomTabControl::IndexOfTabAt(Integer X, Integer Y) {
  const TLayout& L = Layout();
  POINT P{X, Y};
  if (L.Scrolling && (PtInRect(&L.ScrollLeft, P) || PtInRect(&L.ScrollRight, P))) return -1;
  // A tab that starts before the arrows can run on beneath them; that covered part must not count
  // as a hit.
  if (L.Scrolling && X >= L.ScrollLeft.left) return -1;
  // The selected tab stands out over its neighbours: it is asked first.
  if (FTabIndex >= 0 && FTabIndex < static_cast<Integer>(L.Rects.size())) {
    TRect S = L.Rects[static_cast<size_t>(FTabIndex)];
    if (!IsRectEmpty(&S)) {
      S = SelectedTabRect(S);
      if (PtInRect(&S, P)) return FTabIndex;
    }
  }
  // Tabs that do not show have empty rectangles, which PtInRect does not match. It also leaves out
  // the right edge, so a point on the border of two tabs belongs to the right one.
  for (size_t I = 0; I < L.Rects.size(); ++I)
    if (PtInRect(&L.Rects[I], P)) return static_cast<Integer>(I);
  return -1;
}

// Needs a single scrolling row and otherwise does nothing. It moves FFirstVisible and drops the
// layout but does not repaint; SetCurrentTab and SetMultiLine call TabsChanged afterwards for
// that.
void TCustomTabControl::ScrollTabIntoView(Integer AIndex) {
  if (FMultiLine || AIndex < 0 || AIndex >= FTabs->GetCount()) return;
  const TLayout& L = Layout();
  if (!L.Scrolling) return;
  if (AIndex < FFirstVisible) {
    FFirstVisible = AIndex;
  } else {
    // Scroll on until the tab ends before the arrows.
    TMeasureDC DC(GetFont());
    const Integer Limit = L.ScrollLeft.left;
    for (;;) {
      Integer X = 2;
      for (Integer I = FFirstVisible; I < AIndex; ++I) X += MeasureTab(DC.Get(), I);
      // With 80 pixel tabs and a limit of 253, showing tab 4 from 0 tries ends at 402, 322 and
      // 242, and stops with FFirstVisible at 2. The second condition ends the loop for a tab too
      // wide to fit, which is then shown from its left edge.
      if (X + MeasureTab(DC.Get(), AIndex) <= Limit || FFirstVisible >= AIndex) break;
      ++FFirstVisible;
    }
  }
  InvalidateLayout();
}

// [SECTION] TCustomTabControl: user changes -------------------------------------------------------

bool TCustomTabControl::CanChange() {
  // Starts as true, so a handler that does not touch AllowChange lets the change go on.
  bool Allow = true;
  FOnChanging(this, Allow);
  return Allow;
}

void TCustomTabControl::Change() { FOnChange(this); }

Integer TCustomTabControl::GetImageIndex(Integer ATabIndex) {
  Integer Result = ATabIndex;
  FOnGetImageIndex(this, ATabIndex, Result);
  return Result;
}

void TCustomTabControl::DrawTab(Integer ATabIndex, const TRect& ARect, bool AActive) {
  FOnDrawTab(this, ATabIndex, ARect, AActive);
}

bool TCustomTabControl::IsTabHighlighted(Integer) { return false; }

bool TCustomTabControl::SelectTabByUser(Integer AIndex) {
  if (AIndex < 0 || AIndex >= FTabs->GetCount() || AIndex == FTabIndex) return false;
  if (!CanChange()) return false;
  SetTabIndex(AIndex);
  // SetTabIndex is virtual and an OnChanging handler may have altered the tabs, so the result is
  // checked: OnChange must not announce a tab that was not selected.
  if (FTabIndex != AIndex) return false;
  Change();
  return true;
}

// With three tabs, going forward from 2 gives 0 when wrapping and stays at 2 otherwise. With
// nothing selected, forward starts at the first tab and backward at the last.
Integer TCustomTabControl::NextTabIndex(Integer AFrom, bool AGoForward, bool AWrap) {
  const Integer N = FTabs->GetCount();
  if (N == 0) return -1;
  Integer I = AFrom;
  if (I < 0) return AGoForward ? 0 : N - 1;
  I += AGoForward ? 1 : -1;
  if (I >= N) I = AWrap ? 0 : N - 1;
  if (I < 0) I = AWrap ? N - 1 : 0;
  return I;
}

void TCustomTabControl::SelectNextTab(bool AGoForward) {
  Integer I = NextTabIndex(FTabIndex, AGoForward, true);
  if (I >= 0 && I != FTabIndex) SelectTabByUser(I);
}

void TCustomTabControl::SetHotTab(Integer AIndex) {
  if (FHotTab == AIndex) return;
  FHotTab = AIndex;
  // The hot tab is recorded even with HotTrack off, but just the drawing of it depends on the
  // option, so a repaint is needed only when it is on.
  if (FHotTrack) Invalidate();
}

// [SECTION] TCustomTabControl: messages -----------------------------------------------------------

void TCustomTabControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // The arrows move between tabs.
      Message.Result = DLGC_WANTARROWS;
      // The base class is not asked, so this is the whole answer: it claims the arrows but not the
      // Tab key, which still moves the focus between controls.
      return;
    default:
      inherited::Dispatch(Message);
  }
}

void TCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) {
    const TLayout& L = Layout();
    POINT P{X, Y};
    if (L.Scrolling && PtInRect(&L.ScrollLeft, P)) {
      if (FFirstVisible > 0) --FFirstVisible;
      InvalidateLayout();
      Invalidate();
    } else if (L.Scrolling && PtInRect(&L.ScrollRight, P)) {
      // The last tab showing whole stops the scrolling.
      TRect Last = L.Rects.empty() ? TRect() : L.Rects.back();
      // The last tab is not yet whole when it starts behind the arrows (empty rectangle) or ends
      // beyond them. The test reads the current layout, so it comes before InvalidateLayout and a
      // new layout. Scrolling leaves the selection alone.
      if (IsRectEmpty(&Last) || Last.right > L.ScrollLeft.left) ++FFirstVisible;
      InvalidateLayout();
      Invalidate();
    } else {
      Integer I = IndexOfTabAt(X, Y);
      if (I >= 0) {
        // The tab control takes the focus with the click, as the desktop's does.
        if (!IsDesigning() && FTabStop && CanFocus() && !Focused()) SetFocus();
        if (I != FTabIndex) SelectTabByUser(I);
      }
    }
  }
  // The inherited handling follows the change of tab, so whatever it runs already sees the new
  // selection.
  inherited::MouseDown(Button, Shift, X, Y);
}

void TCustomTabControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  SetHotTab(IndexOfTabAt(X, Y));
  inherited::MouseMove(Shift, X, Y);
}

void TCustomTabControl::CMMouseLeave(TMessage& Message) {
  SetHotTab(-1);
  inherited::CMMouseLeave(Message);
}

void TCustomTabControl::KeyDown(Word& Key, TShiftState Shift) {
  // Inherited handling goes first, so that it can take the key by setting it to 0, which the next
  // line respects. Alt and Ctrl combinations are left alone here; Ctrl+Tab is handled in
  // CMDialogKey.
  inherited::KeyDown(Key, Shift);
  if (Key == 0 || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl)) return;
  Integer Target = -2;
  switch (Key) {
    case VK_LEFT:
    case VK_UP:
      // The arrows do not wrap, unlike Ctrl+Tab: at the first tab the target is the current one
      // and nothing changes.
      Target = NextTabIndex(FTabIndex, false, false);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      Target = NextTabIndex(FTabIndex, true, false);
      break;
    case VK_HOME:
      Target = FTabs->GetCount() > 0 ? 0 : -1;
      break;
    case VK_END:
      Target = FTabs->GetCount() - 1;
      break;
    default:
      return;
  }
  if (Target >= 0 && Target != FTabIndex) SelectTabByUser(Target);
  // The key counts as used even when no tab changed, at either end of the row or after a veto.
  Key = 0;
}

// Ctrl+Tab and Ctrl+Shift+Tab come as dialog keys (the form does not move the focus for them);
// they switch tabs while the focus is on the control or inside it.
void TCustomTabControl::CMDialogKey(TCMDialogKey& Message) {
  // HandleAllocated comes first because the test below compares against FHandle, which needs an
  // existing window.
  if (Message.CharCode() == VK_TAB && HandleAllocated() && !IsDesigning() && GetEnabled()) {
    TShiftState Shift = KeyDataToShiftState(Message.KeyData());
    HWND Focus = GetFocus();
    if (Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && Focus &&
        (Focus == FHandle || IsChild(FHandle, Focus))) {
      SelectNextTab(!Shift.Contains(ssShift));
      // The key is taken even if OnChanging vetoed or there is no other tab, so it does not go on
      // to the inherited handling.
      Message.SetResult(1);
      return;
    }
  }
  inherited::CMDialogKey(Message);
}

namespace {

// The accelerator of a caption ("&x"; "&&" is a plain &), lower case; 0 for none.
Char AccelOf(const String& ACaption) {
  // Stopping one short of the end means a lone & at the end of the caption names no accelerator.
  // In "A&&B &Close" the pair is skipped and the result is c.
  for (size_t I = 0; I + 1 < ACaption.size(); ++I)
    if (ACaption[I] == '&') {
      if (ACaption[I + 1] == '&') {
        ++I;
        continue;
      }
      unsigned char C = static_cast<unsigned char>(ACaption[I + 1]);
      // Accelerators are limited to ASCII; a byte of 0x80 or above after the & ends the search
      // with none.
      if (C < 0x80) return static_cast<Char>(std::tolower(C));
      return 0;
    }
  return 0;
}

}  // namespace

// Alt plus a tab's accelerator chooses that tab, as the user would.
void TCustomTabControl::CMDialogChar(TCMDialogChar& Message) {
  if (Message.AltDown() && !IsDesigning() && GetEnabled() && CanFocus()) {
    Char Key = static_cast<Char>(std::tolower(static_cast<int>(Message.CharCode())));
    // When two tabs share an accelerator the first one wins. The key is taken even if that tab is
    // already selected or the change is vetoed.
    for (Integer I = 0; I < FTabs->GetCount(); ++I)
      if (Key != 0 && AccelOf(FTabs->Get(I)) == Key) {
        if (I != FTabIndex) SelectTabByUser(I);
        Message.SetResult(1);
        return;
      }
  }
  inherited::CMDialogChar(Message);
}

void TCustomTabControl::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  // Caption widths and the automatic tab height both come from the font, so the tabs must be
  // measured again.
  TabsChanged();
}

void TCustomTabControl::CMEnabledChanged(TMessage& Message) {
  inherited::CMEnabledChanged(Message);
  Invalidate();
}

void TCustomTabControl::CreateWnd() {
  inherited::CreateWnd();
  // A layout may have been made before the window existed; it is dropped so that the next one uses
  // the real client area.
  InvalidateLayout();
}

void TCustomTabControl::WMSize(TWMSize& Message) {
  // Dropped before the inherited handling, so that anything there asking for the display area gets
  // it for the new size.
  InvalidateLayout();
  inherited::WMSize(Message);
  Invalidate();
}

void TCustomTabControl::WMSetFocus(TWMSetFocus& Message) {
  inherited::WMSetFocus(Message);
  Invalidate();
}

void TCustomTabControl::WMKillFocus(TWMKillFocus& Message) {
  inherited::WMKillFocus(Message);
  Invalidate();
}

// Paint covers everything; erasing first would only flicker.
void TCustomTabControl::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.SetResult(1); }
