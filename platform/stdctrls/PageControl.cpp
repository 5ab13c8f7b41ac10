// Page controls and their tab sheets.
//
// [SECTION] Registration
// [SECTION] TTabSheet
// [SECTION] TPageControl: pages
// [SECTION] TPageControl: the active page
// [SECTION] TPageControl: messages

#include "stdctrls/PageControl.h"

#include "controls/Forms.h"
#include "controls/Menus.h"

#include <algorithm>

// [SECTION] Registration --------------------------------------------------------------------------

// The framework's published order. A sheet's bounds, PageIndex and Visible are published but
// never stored: the page control decides them.
REGISTER_CLASS(TTabSheet, "ComCtrls") {
  // The calls run in published order, so inherited properties are interleaved with the sheet's
  // own; grouping them by kind would change that order.
  PublishControlProperties(
      B, {"BorderWidth", "Caption", "DoubleBuffered", "DragMode", "Enabled", "Font"});
  B.Republish("Height").Stored(false);
  B.Property("Highlighted", TypeInfo(Boolean), &TTabSheet::GetHighlighted,
             &TTabSheet::SetHighlighted)
      .Default(0);
  B.Property("ImageIndex", TypeInfo(TImageIndex), &TTabSheet::GetImageIndex,
             &TTabSheet::SetImageIndex)
      .Default(0);
  B.Republish("Left").Stored(false);
  PublishControlProperties(B, {"Constraints"});
  B.Property("PageIndex", TypeInfo(Integer), &TTabSheet::GetPageIndex, &TTabSheet::SetPageIndex)
      .Stored(false);
  PublishControlProperties(B, {"ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishControlProperties(B, {"ShowHint"});
  // The default has to agree with the initial value of FTabVisible (true): a value equal to the
  // default is left out of the stream, so a mismatch would come back wrong on loading.
  B.Property("TabVisible", TypeInfo(Boolean), &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible)
      .Default(1);
  B.Republish("Top").Stored(false);
  B.Property("Visible", TypeInfo(Boolean), &TTabSheet::GetVisible, &TTabSheet::SetVisible)
      .Stored(false);
  B.Republish("Width").Stored(false);
  PublishControlProperties(
      B, {"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit"});
  B.Property("OnHide", TypeInfo(TNotifyEvent), &TTabSheet::GetOnHide, &TTabSheet::SetOnHide);
  PublishControlProperties(B, {"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"});
  B.Property("OnShow", TypeInfo(TNotifyEvent), &TTabSheet::GetOnShow, &TTabSheet::SetOnShow);
  PublishControlProperties(B, {"OnStartDrag"});
}

REGISTER_CLASS(TPageControl, "ComCtrls") {
  B.Property("ActivePage", &TPageControl::GetActivePage, &TPageControl::SetActivePage);
  PublishControlProperties(B, {"Align"});
  PublishControlProperties(B, {"Anchors"});
  PublishControlProperties(B, {"BiDiMode", "Constraints", "DoubleBuffered", "DragCursor",
                               "DragKind", "DragMode", "Enabled", "Font"});
  B.Property("HotTrack", TypeInfo(Boolean), &TPageControl::GetHotTrack, &TPageControl::SetHotTrack)
      .Default(0);
  B.Property("Images", &TPageControl::GetImages, &TPageControl::SetImages);
  B.Property("MultiLine", TypeInfo(Boolean), &TPageControl::GetMultiLine,
             &TPageControl::SetMultiLine)
      .Default(0);
  B.Property("OwnerDraw", TypeInfo(Boolean), &TPageControl::GetOwnerDraw,
             &TPageControl::SetOwnerDraw)
      .Default(0);
  PublishControlProperties(B, {"ParentBiDiMode", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("RaggedRight", TypeInfo(Boolean), &TPageControl::GetRaggedRight,
             &TPageControl::SetRaggedRight)
      .Default(0);
  B.Property("ScrollOpposite", TypeInfo(Boolean), &TPageControl::GetScrollOpposite,
             &TPageControl::SetScrollOpposite)
      .Default(0);
  PublishControlProperties(B, {"ShowHint"});
  B.Property("Style", TypeInfo(TTabStyle), &TPageControl::GetStyle, &TPageControl::SetStyle)
      .Default(tsTabs);
  B.Property("TabHeight", TypeInfo(SmallInt), &TPageControl::GetTabHeight,
             &TPageControl::SetTabHeight)
      .Default(0);
  // The active page is stored instead.
  B.Property("TabIndex", TypeInfo(Integer), &TPageControl::GetTabIndex, &TPageControl::SetTabIndex)
      .Stored(false);
  PublishControlProperties(B, {"TabOrder"});
  B.Property("TabPosition", TypeInfo(TTabPosition), &TPageControl::GetTabPosition,
             &TPageControl::SetTabPosition)
      .Default(tpTop);
  B.Property("TabStop", TypeInfo(Boolean), &TPageControl::GetTabStop, &TPageControl::SetTabStop)
      .Default(1);
  B.Property("TabWidth", TypeInfo(SmallInt), &TPageControl::GetTabWidth, &TPageControl::SetTabWidth)
      .Default(0);
  PublishControlProperties(B, {"Visible", "StyleElements"});
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TPageControl::GetOnChange,
             &TPageControl::SetOnChange);
  B.Property("OnChanging", TypeInfo(TTabChangingEvent), &TPageControl::GetOnChanging,
             &TPageControl::SetOnChanging);
  PublishControlProperties(B, {"OnContextPopup", "OnDragDrop", "OnDragOver"});
  B.Property("OnDrawTab", TypeInfo(TDrawTabEvent), &TPageControl::GetOnDrawTab,
             &TPageControl::SetOnDrawTab);
  PublishControlProperties(B, {"OnEndDrag", "OnEnter", "OnExit"});
  B.Property("OnGetImageIndex", TypeInfo(TTabGetImageEvent), &TPageControl::GetOnGetImageIndex,
             &TPageControl::SetOnGetImageIndex);
  PublishControlProperties(B, {"OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
                               "OnMouseUp", "OnResize", "OnStartDrag"});
}

// [SECTION] TTabSheet -----------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle.Include(csAcceptsControls);
  // Only the active sheet shows, at design time too.
  FControlStyle.Include(csNoDesignVisible);
  FControlStyle.Include(csParentBackground);
  // The sheet is the pane's white body, whatever its parent's colour; its controls take that
  // colour from it.
  FParentColor = false;
  FColor = clWindow;
  // FColor was written directly, not through a setter, so the brush has to be brought into line by
  // hand.
  FBrush->SetColor(FColor);
  // A sheet starts hidden and ChangeActivePage shows it; merely adding a sheet to a page control
  // does not make it appear.
  FVisible = false;
  SetAlign(alClient);
}

void TTabSheet::Destroy() {
  // Leaving the page control first, while the sheet is still whole, lets RemovePage choose a
  // successor and rebuild the tabs. When the page control itself is being destroyed it has already
  // cleared FPageControl, and this call returns at once.
  SetPageControl(nullptr);
  inherited::Destroy();
}

// Joining and leaving a page control both go through here; SetPageControl and Destroy end up in
// this method too. A parent that is no page control leaves New null, so the sheet is then in no
// page list.
void TTabSheet::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  TPageControl* Old = FPageControl;
  auto* New = dynamic_cast<TPageControl*>(AParent);
  inherited::SetParent(AParent);
  // Removal has to come before insertion: RemovePage clears FPageControl and InsertPage sets it,
  // so the other order would leave the sheet in the new list without its back pointer.
  if (Old) Old->RemovePage(this);
  if (New) New->InsertPage(this);
}

void TTabSheet::SetPageControl(TPageControl* AValue) {
  if (AValue == FPageControl) return;
  // A sheet without a page control stays with no parent.
  SetParent(AValue);
}

Integer TTabSheet::GetPageIndex() const {
  if (!FPageControl) return -1;
  const auto& P = FPageControl->FPages;
  // This relies on the rule that a sheet with FPageControl set is in that control's FPages;
  // InsertPage and RemovePage change the two together. For a sheet not in the list the result
  // would be the page count, not -1.
  return static_cast<Integer>(std::find(P.begin(), P.end(), this) - P.begin());
}

void TTabSheet::SetPageIndex(Integer AValue) {
  if (!FPageControl) return;
  auto& P = FPageControl->FPages;
  const Integer Old = GetPageIndex();
  // The index is the position after the move, so it needs no correction for the erased entry. With
  // pages A, B, C, giving A the index 9 clamps it to 2; erasing A leaves B, C, and inserting at 2
  // gives B, C, A.
  AValue = std::clamp<Integer>(AValue, 0, static_cast<Integer>(P.size()) - 1);
  if (AValue == Old) return;
  P.erase(P.begin() + Old);
  P.insert(P.begin() + AValue, this);
  // The active page stays the same, but its tab may now stand elsewhere; UpdateTabs rebuilds the
  // tabs in page order and selects it again.
  FPageControl->UpdateTabs();
}

Integer TTabSheet::GetTabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  // Counts the sheets before this one whose tabs show. With pages A (tab hidden), B and C, sheet C
  // has TabIndex 1 although its PageIndex is 2.
  Integer Result = 0;
  for (TTabSheet* S : FPageControl->FPages) {
    if (S == this) return Result;
    if (S->FTabVisible) ++Result;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool AValue) {
  if (FTabVisible == AValue) return;
  FTabVisible = AValue;
  if (!FPageControl) return;
  // The active sheet whose tab goes hands over to the next one with a tab (at run time).
  if (!AValue && FPageControl->FActivePage == this && !IsDesigning()) {
    // The tabs are rebuilt before the switch so that the tab index ChangeActivePage selects refers
    // to the new list. In between, this sheet is still active but has no tab, so UpdateTabs
    // selects -1.
    TTabSheet* Next = FPageControl->SuccessorOf(this);
    FPageControl->UpdateTabs();
    FPageControl->ChangeActivePage(Next);
    return;
  }
  // In the remaining cases, including hiding the active sheet's tab at design time, the active
  // page stays; if its tab is hidden, no tab is selected.
  FPageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(TImageIndex AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  // The captions and the set of tabs are unchanged, so the tab list need not be rebuilt;
  // GetImageIndex reads the new value from the sheet.
  if (FPageControl) FPageControl->TabsChanged();
}

void TTabSheet::SetHighlighted(bool AValue) {
  if (FHighlighted == AValue) return;
  FHighlighted = AValue;
  if (FPageControl) FPageControl->Invalidate();
}

void TTabSheet::DoShow() { FOnShow(this); }
void TTabSheet::DoHide() { FOnHide(this); }

// The message comes when the showing state has changed (it holds the new state already).
void TTabSheet::CMShowingChanged(TMessage& Message) {
  inherited::CMShowingChanged(Message);
  // A sheet on its way out runs neither OnShow nor OnHide, so handlers do not get a half-destroyed
  // sheet.
  if (IsDestroying()) return;
  if (GetShowing())
    DoShow();
  else
    DoHide();
}

void TTabSheet::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  // The tab strings are filled from the captions by UpdateTabs, so a new caption reaches its tab
  // through a rebuild.
  if (FPageControl) FPageControl->UpdateTabs();
}

// [SECTION] TPageControl: pages -------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {
  // Controls go onto the sheets, never onto the page control itself.
  FControlStyle = TControlStyle{csDoubleClicks, csOpaque};
}

void TPageControl::Destroy() {
  // The sheets go with the page control (as its children) without handing the pages around.
  for (TTabSheet* S : FPages) S->FPageControl = nullptr;
  // The list and the active page are emptied before the inherited Destroy, which frees the
  // children. With their FPageControl cleared, the sheets do not call RemovePage on a control that
  // is being torn down.
  FPages.clear();
  FActivePage = nullptr;
  inherited::Destroy();
}

void TPageControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // The tabs are painted around the sheets, never over them.
  Params.Style |= WS_CLIPCHILDREN;
}

TTabSheet* TPageControl::GetPages(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetPageCount())
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FPages[static_cast<size_t>(AIndex)];
}

void TPageControl::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  // Works on a copy, so that a callback that adds, moves or removes pages does not invalidate the
  // loop.
  std::vector<TTabSheet*> Pages = FPages;
  for (TTabSheet* S : Pages)
    if (S->GetOwner() == ARoot) AProc(S);
  for (Integer I = 0; I < GetControlCount(); ++I) {
    TControl* C = GetControls(I);
    auto* S = dynamic_cast<TTabSheet*>(C);
    // Pages were handed out above in page order and are skipped here, or they would be reported
    // twice. The order of the child controls could not serve for them, since ChangeActivePage
    // brings sheets to the front.
    if ((!S || S->FPageControl != this) && C->GetOwner() == ARoot) AProc(C);
  }
}

void TPageControl::SetChildOrder(TComponent* AChild, Integer AOrder) {
  auto* S = dynamic_cast<TTabSheet*>(AChild);
  if (S && S->FPageControl == this)
    S->SetPageIndex(AOrder);
  else
    inherited::SetChildOrder(AChild, AOrder);
}

// Appends the sheet without activating it: FActivePage stays as it is, null even after the first
// page, until a page is made active. SetParent calls this after the sheet has left its former page
// control, so the sheet is not in the list yet.
void TPageControl::InsertPage(TTabSheet* APage) {
  FPages.push_back(APage);
  APage->FPageControl = this;
  UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* APage) {
  auto It = std::find(FPages.begin(), FPages.end(), APage);
  if (It == FPages.end()) return;
  // The successor is looked up before the erase, because the search starts from the position of
  // the leaving page.
  TTabSheet* Next = APage == FActivePage && !IsDestroying() ? SuccessorOf(APage) : nullptr;
  FPages.erase(It);
  APage->FPageControl = nullptr;
  if (APage == FActivePage) {
    // Cleared first, so that ChangeActivePage sees no old sheet and leaves the departing one
    // alone. If Next is null too, it just deselects the tab.
    FActivePage = nullptr;
    if (!IsDestroying()) ChangeActivePage(Next);
  }
  // Until here the tab list still contains the departed sheet; the rebuild drops it and selects
  // the active sheet's tab by its new index.
  UpdateTabs();
}

TTabSheet* TPageControl::SuccessorOf(TTabSheet* APage) const {
  const bool CheckTab = !IsDesigning();
  // With pages A, B (tab hidden) and C, the successor of C is A at run time, but B at design time,
  // where hidden tabs count.
  auto Qualifies = [&](TTabSheet* S) { return S != APage && (!CheckTab || S->FTabVisible); };
  auto It = std::find(FPages.begin(), FPages.end(), APage);
  if (It == FPages.end()) return nullptr;
  for (auto J = It + 1; J != FPages.end(); ++J)
    if (Qualifies(*J)) return *J;
  // Nothing qualified to the right, so the search goes left from APage, nearest first. J is
  // decremented before it is read, which skips APage itself and still reaches the first page.
  for (auto J = It; J != FPages.begin();)
    if (Qualifies(*--J)) return *J;
  return nullptr;
}

TTabSheet* TPageControl::SheetOfTab(Integer ATabIndex) const {
  TStrings* T = GetTabs();
  if (ATabIndex < 0 || ATabIndex >= T->GetCount()) return nullptr;
  // The cast relies on UpdateTabs, which stores the sheet as the object of its tab. Because hidden
  // tabs are not in the list, a tab index must be translated here and not used as an index into
  // FPages.
  return static_cast<TTabSheet*>(T->GetObject(ATabIndex));
}

void TPageControl::UpdateTabs() {
  if (IsDestroying()) return;
  TStrings* T = GetTabs();
  // The rebuild is bracketed so that the tab list treats it as one change; both the normal and the
  // exception path must reach EndUpdate, or the list would stay in its updating state.
  T->BeginUpdate();
  try {
    T->Clear();
    for (TTabSheet* S : FPages)
      if (S->FTabVisible) T->AddObject(S->GetCaption(), S);
    // Clearing the list discards the old selection, so it is set again from the active sheet, or
    // to -1 when there is none or its tab is hidden.
    SetCurrentTab(FActivePage ? FActivePage->GetTabIndex() : -1);
  } catch (...) {
    T->EndUpdate();
    throw;
  }
  T->EndUpdate();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward,
                                      bool CheckTabVisible) const {
  const Integer N = GetPageCount();
  if (N == 0) return nullptr;
  auto It = std::find(FPages.begin(), FPages.end(), CurPage);
  // An unknown CurPage starts one step outside the range. With three pages, forward starts at 2
  // and first tries (2 + 1) % 3 = 0; backward starts at 0 and first tries (0 + 2) % 3 = 2.
  Integer I =
      It == FPages.end() ? (GoForward ? N - 1 : 0) : static_cast<Integer>(It - FPages.begin());
  const Integer Start = I;
  do {
    // Adding N - 1 instead of subtracting 1 keeps the remainder from going negative at page 0. The
    // start page is tested last, so CurPage is returned when no other page qualifies, and the loop
    // ends after one round.
    I = GoForward ? (I + 1) % N : (I + N - 1) % N;
    TTabSheet* S = FPages[static_cast<size_t>(I)];
    if (!CheckTabVisible || S->FTabVisible) return S;
  } while (I != Start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
  TTabSheet* Page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
  // SetActivePage raises no events, so the veto is asked for before it and Change is called after
  // it. When the search comes back to the active page, neither event runs.
  if (!Page || Page == FActivePage || !CanChange()) return;
  SetActivePage(Page);
  Change();
}

// [SECTION] TPageControl: the active page ---------------------------------------------------------

void TPageControl::SetActivePage(TTabSheet* AValue) {
  if (AValue && AValue->FPageControl != this)
    throw EInvalidOperation(
        Format("Tab sheet '%s' is not a page of '%s'", {AValue->GetName(), GetName()}));
  ChangeActivePage(AValue);
}

Integer TPageControl::GetActivePageIndex() const {
  return FActivePage ? FActivePage->GetPageIndex() : -1;
}

void TPageControl::SetActivePageIndex(Integer AValue) {
  // An index out of range deactivates the current page instead of throwing, unlike GetPages.
  SetActivePage(AValue >= 0 && AValue < GetPageCount() ? FPages[static_cast<size_t>(AValue)]
                                                       : nullptr);
}

// The index counts shown tabs, not pages: with pages A (tab hidden), B and C, index 0 activates B.
void TPageControl::SetTabIndex(Integer AValue) { SetActivePage(SheetOfTab(AValue)); }

namespace {

bool HoldsFocus(TWinControl* AControl) {
  // The handle is asked for after it is known to exist, so this test does not itself call for a
  // window. IsChild also finds the focus on controls nested deeper in the sheet.
  if (!AControl || !AControl->HandleAllocated()) return false;
  HWND F = GetFocus();
  return F && (F == AControl->GetHandle() || IsChild(AControl->GetHandle(), F));
}

}  // namespace

void TPageControl::ChangeActivePage(TTabSheet* APage) {
  if (APage == FActivePage) {
    // Even without a change of page the tab is selected again, since the sheet's tab index or the
    // tab list may have changed.
    SetCurrentTab(APage ? APage->GetTabIndex() : -1);
    return;
  }
  TTabSheet* Old = FActivePage;
  // Read before anything is hidden, because hiding a sheet can move the focus away from it.
  const bool FocusWasInside = HoldsFocus(Old);
  // Set before the visibility changes, so that OnShow and OnHide handlers already find the new
  // active page.
  FActivePage = APage;
  if (APage) {
    // The new sheet is raised and shown before the old one is hidden, so the pane is not left
    // empty in between.
    APage->BringToFront();
    APage->SetVisible(true);
  }
  // Showing the new sheet can run handlers; an old sheet that has meanwhile moved to another page
  // control is left as it is.
  if (Old && Old->FPageControl == this) Old->SetVisible(false);
  SetCurrentTab(APage ? APage->GetTabIndex() : -1);
  // The focus does not stay on a hidden sheet: the page control takes it.
  if (FocusWasInside && CanFocus()) SetFocus();
}

// [SECTION] TPageControl: messages ----------------------------------------------------------------

void TPageControl::Change() {
  inherited::Change();
  // The designer is told of changes that arrive here, such as from SelectNextPage; setting
  // ActivePage in code does not come this way.
  if (!IsDesigning() || IsDestroying()) return;
  if (TCustomForm* Form = GetParentForm(this))
    if (IDesignerHook* D = Form->GetDesigner()) D->Modified();
}

Integer TPageControl::GetImageIndex(Integer ATabIndex) {
  TTabSheet* S = SheetOfTab(ATabIndex);
  Integer Result = S ? S->FImageIndex : -1;
  // The handler receives the sheet's own index, or -1 for a tab without a sheet, and may replace
  // it.
  GetOnGetImageIndex()(this, ATabIndex, Result);
  return Result;
}

bool TPageControl::IsTabHighlighted(Integer ATabIndex) {
  TTabSheet* S = SheetOfTab(ATabIndex);
  return S && S->FHighlighted;
}

// A control on a hidden sheet is revealed by activating its sheet; then the request goes on up.
void TPageControl::CMShowControl(TMessage& Message) {
  auto* C = reinterpret_cast<TControl*>(Message.LParam);
  if (auto* S = dynamic_cast<TTabSheet*>(C); S && S->FPageControl == this) SetActivePage(S);
  inherited::CMShowControl(Message);
}

// At design time a click on another sheet's tab switches pages; the active tab and the rest of
// the control stay the designer's.
void TPageControl::CMDesignHitTest(TCMDesignHitTest& Message) {
  Integer I = IndexOfTabAt(Message.XPos(), Message.YPos());
  // A result of 1 gives the click to the control, 0 leaves it to the designer. With tab 0 active,
  // a point on tab 2 yields 1; a point on tab 0 or beside the tabs yields 0.
  Message.SetResult(I >= 0 && I != GetTabIndex() ? 1 : 0);
}
