// The engine's selection set, the design controls and the two lists the designer keeps.
//
// [SECTION] Design controls
// [SECTION] TSelCtrls
// [SECTION] Mirroring the selection
// [SECTION] The all-components list
// [SECTION] The free-notification receiver

#include "designer/KVXDsgDesigner_p.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Frees a TList when the scope ends.
struct TListHolder {
  // The holder owns the list, not the components in it. It also cleans up when an exception passes
  // through its scope.
  TList* List = TList::Create();
  ~TListHolder() { List->Free(); }
};

}  // namespace

// [SECTION] Design controls -----------------------------------------------------------------------

bool TEngine::IsDesignControl(TControl* AControl, bool ASelectable) {
  // A control counts when it is the root, a marker, or a control in design state whose owners lead
  // to the root through inline frames alone. A button owned by an inline frame that the root owns
  // passes: the first step of the walk meets the frame, the second the root. Any other owner in
  // between stops the walk with false.
  if (!AControl) return false;
  // The root returns before the transparence question, so it stays selectable whatever the
  // designer would answer.
  if (AControl == FRoot) return true;
  bool Result = IsMarker(AControl);
  if (!Result && !AControl->IsDesigning()) return false;
  for (TComponent* O = Result ? nullptr : AControl->GetOwner(); O; O = O->GetOwner()) {
    if (O == FRoot) {
      Result = true;
      break;
    }
    if (!IsInlineFrame(O)) break;
  }
  if (Result && ASelectable) Result = !FDesigner->DoGetTransparence(AControl);
  return Result;
}

TControl* TEngine::ControlOf(TComponent* AComponent) const {
  if (auto* C = dynamic_cast<TControl*>(AComponent)) return C;
  return AComponent ? FindMarker(AComponent) : nullptr;
}

TControl* TEngine::RequireControlOf(TComponent* AComponent) const {
  TControl* C = ControlOf(AComponent);
  if (!C)
    throw EKVXDesigner(Format("Component '%s' has no visual representation",
                              {AComponent ? AComponent->GetName() : String()}));
  return C;
}

TWinControl* TEngine::DesignParent(TControl* AControl) const {
  // A label leads to its marker, and a marker to the parent worked out for its component, so a
  // climb follows the design and not the marker's own GetParent. A marker without a component
  // falls back to the root.
  if (auto* L = dynamic_cast<TNonvisualControlLabel*>(AControl)) AControl = L->GetMarker();
  if (auto* M = dynamic_cast<TNonvisualControl*>(AControl))
    return M->GetComponent() ? MarkerParent(M->GetComponent()) : FRoot;
  return AControl ? AControl->GetParent() : nullptr;
}

// Climbs until something selectable turns up, so a hit on an inner part of a compound control
// lands on the nearest selectable ancestor. The result is null when the climb runs out of parents.
TControl* TEngine::FindDesignControl(TControl* AControl) {
  while (AControl && !IsSelectable(AControl)) AControl = DesignParent(AControl);
  return AControl;
}

TComponent* TEngine::ComponentAtPos(TPoint APos) {
  // FindDragTarget works in screen coordinates, while APos is relative to the module's client
  // area. Passing true lets disabled controls be hit as well, since a design control must stay
  // reachable with Enabled off.
  TPoint Screen = FDesigner->GetModule()->ClientToScreen(APos);
  TControl* C = FindDragTarget(Screen, true);
  C = FindDesignControl(C);
  return C ? ComponentOf(C) : nullptr;
}

TComponent* TEngine::DefComp() const {
  TControl* C = FSelCtrls ? FSelCtrls->DefControl() : nullptr;
  return C ? ComponentOf(C) : nullptr;
}

void TEngine::SelectAll() {
  // The open update turns one change per added control into a single one at the end. Components
  // without a selectable control are passed over, as Add would throw for them. Components owned by
  // inline frames are not visited, and what was selected before stays.
  FSelCtrls->BeginUpdate();
  try {
    for (Integer I = 0; I < FRoot->GetComponentCount(); ++I) {
      TControl* C = ControlOf(FRoot->GetComponents(I));
      if (C && IsSelectable(C)) FSelCtrls->Add(C);
    }
  } catch (...) {
    FSelCtrls->EndUpdate();
    throw;
  }
  FSelCtrls->EndUpdate();
}

// [SECTION] TSelCtrls -----------------------------------------------------------------------------

void TSelCtrls::Destroy() {
  // Set before the items go, so that a call to Changed on the way neither refreshes handles nor
  // pushes a half-empty selection to the designer.
  FDestroying = true;
  while (!FItems.empty()) FItems.back()->Free();
  EmptyPool();
  inherited::Destroy();
}

TComponent* TSelCtrls::GetComp(Integer AIndex) const { return FDEng->ComponentOf(Items(AIndex)); }

Integer TSelCtrls::IndexOf(TControl* AControl) const {
  // FMembers must hold the same controls as FItems, but sorted, or the binary search fails. It
  // answers for an unselected control without a scan; FItems has its own order, so a hit still
  // needs the loop to find its index.
  if (!std::binary_search(FMembers.begin(), FMembers.end(), AControl)) return -1;
  for (size_t I = 0; I < FItems.size(); ++I)
    if (FItems[I]->GetControl() == AControl) return static_cast<Integer>(I);
  return -1;
}

Integer TSelCtrls::Add(TControl* AControl) {
  Integer I = IndexOf(AControl);
  if (I >= 0) return I;
  if (!FDEng->IsSelectable(AControl))
    throw EKVXDesigner(
        Format("Component '%s' can not be selected", {AControl ? AControl->GetName() : String()}));
  TSelCtrlItem::Create(this, AControl);
  return Count() - 1;
}

void TSelCtrls::Delete(Integer AIndex) {
  if (AIndex < 0 || AIndex >= Count())
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  FItems[AIndex]->Free();
}

void TSelCtrls::Remove(TControl* AControl) {
  Integer I = IndexOf(AControl);
  if (I >= 0) Delete(I);
}

void TSelCtrls::ClearExcept(TControl* AControl) {
  BeginUpdate();
  try {
    // The leaving items are gathered first, because freeing one takes it out of FItems in the
    // middle of the loop. With A, B and C selected and B to keep, Gone holds A and C.
    std::vector<TSelCtrlItem*> Gone;
    for (TSelCtrlItem* It : FItems)
      if (It->GetControl() != AControl) Gone.push_back(It);
    FreeItems(Gone);
    if (!FItems.empty()) {
      // The control was selected already, so nothing is added; its parent is asked to bring it
      // into view instead.
      if (FVisible && !FDEng->IsMarker(AControl) && AControl->GetParent())
        AControl->GetParent()->ShowControl(AControl);
    } else if (AControl) {
      Add(AControl);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TSelCtrls::FreeItems(const std::vector<TSelCtrlItem*>& AGone) {
  if (AGone.empty()) return;
  BeginUpdate();
  try {
    // One batch hides every leaving handle: hidden one by one, each would have its parent
    // repaint what it uncovers on its own.
    BeginDefer();
    try {
      for (TSelCtrlItem* It : AGone) It->Free();
    } catch (...) {
      // After a failure the unfinished batch is dropped and marked closed, so that later hiding
      // does not add to it.
      FDefers.clear();
      FDeferOpen = false;
      throw;
    }
    EndDefer();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TSelCtrls::ClearNotChildrensOf(TWinControl* AParent) {
  BeginUpdate();
  try {
    // Runs from the end because Delete shifts the items behind the one it takes out. DesignParent
    // lets markers be judged by the container of their component.
    for (Integer I = Count() - 1; I >= 0; --I)
      if (FDEng->DesignParent(Items(I)) != AParent) Delete(I);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TSelCtrls::GetControls(std::vector<TControl*>& AResult) const {
  for (TSelCtrlItem* It : FItems) AResult.push_back(It->GetControl());
}

void TSelCtrls::GetComps(TList* AResult) const {
  for (TSelCtrlItem* It : FItems) AResult->Add(FDEng->ComponentOf(It->GetControl()));
}

void TSelCtrls::EndUpdate() {
  // Calls nest: ClearExcept opens one level and FreeItems a second, and the change is reported
  // once, when the count returns to 0. The test keeps an unmatched call from taking the count
  // below zero.
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0 && FChanged) Changed();
}

TMouseHandlesMode TSelCtrls::ItemMode() const {
  if (!FVisible) return imNone;
  // An empty set yields imMultiSelect too, but UpdateModes then has no item to give it to.
  return FItems.size() == 1 ? imSizeable : imMultiSelect;
}

void TSelCtrls::UpdateModes(bool AUpdateHandles) {
  const TMouseHandlesMode Mode = ItemMode();
  for (TSelCtrlItem* It : FItems) It->SetMode(Mode, AUpdateHandles);
}

void TSelCtrls::Changed() {
  if (FUpdateCount > 0) {
    FChanged = true;
    return;
  }
  FChanged = false;
  FreeRetiredHandles(false);
  if (!FDestroying) {
    // Modes are set without touching the handles, since UpdateAllHandles refreshes them right
    // after.
    UpdateModes(false);
    UpdateAllHandles();
    if (!FDEng->GetState().Contains(desDestroying)) FDEng->PushSelection();
  }
  if (FRootWinControl) FRootWinControl->Invalidate();
}

void TSelCtrls::SetActive(bool AValue) {
  if (FActive == AValue) return;
  FActive = AValue;
  UpdateAllHandles();
}

void TSelCtrls::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  UpdateModes(false);
  UpdateAllHandles();
}

void TSelCtrls::SetRootControl(TWinControl* AValue) {
  if (FRootWinControl == AValue) return;
  FRootWinControl = AValue;
  // The set leaves no hidden windows in a root that is no longer designed.
  if (!AValue) EmptyPool();
  UpdateModes(false);
  UpdateAllHandles();
}

// [SECTION] Mirroring the selection ---------------------------------------------------------------

void TEngine::PushSelection() {
  TKVXDesignObjects* Selection = FDesigner->GetSelection();
  // A list that is being freed deactivates the designer on its way out: it takes nothing more.
  if (!Selection || Selection->IsDestroying() || FState.Contains(desUpdatingEngSeln)) return;
  // Handing over the list can lead back into PullSelection. This flag makes that return at once,
  // before it could change the set being read here; PullSelection sets the opposite flag for the
  // same reason.
  TStateScope Flag(FState, desUpdatingDesSeln);
  TListHolder L;
  for (Integer I = 0; I < FSelCtrls->Count(); ++I) {
    TComponent* C = ComponentOf(FSelCtrls->Items(I));
    if (C == FRoot && FDesigner->GetExcludeRoot()) continue;
    L.List->Add(C);
  }
  Selection->SetItems(L.List);
}

void TEngine::PullSelection() {
  TKVXDesignObjects* Selection = FDesigner->GetSelection();
  if (!Selection || FState.Contains(desUpdatingDesSeln)) return;
  TStateScope Flag(FState, desUpdatingEngSeln);
  TListHolder L;
  Selection->GetComps(L.List);
  std::vector<TControl*> Wanted;
  for (Integer I = 0; I < L.List->GetCount(); ++I) {
    auto* C = static_cast<TComponent*>(static_cast<TObject*>(L.List->Get(I)));
    auto* Ctrl = dynamic_cast<TControl*>(C);
    // Controls are tested for being selectable, other components for having a marker. Entries that
    // fail are skipped, so they cannot make RequireControlOf or Add throw.
    if (Ctrl ? !IsSelectable(Ctrl) : !ControlOf(C)) continue;
    Wanted.push_back(RequireControlOf(C));
  }
  FSelCtrls->BeginUpdate();
  try {
    // Just the difference is applied. With A and B selected and B and C wanted, A is freed, C is
    // added and B keeps its item. Kept items also keep their order, which can therefore differ
    // from the designer's list.
    std::unordered_set<TControl*> Keep(Wanted.begin(), Wanted.end());
    std::vector<TSelCtrlItem*> Gone;
    for (Integer I = 0; I < FSelCtrls->Count(); ++I)
      if (!Keep.count(FSelCtrls->Items(I))) Gone.push_back(FSelCtrls->Item(I));
    FSelCtrls->FreeItems(Gone);
    for (TControl* C : Wanted)
      if (FSelCtrls->IndexOf(C) < 0) FSelCtrls->Add(C);
  } catch (...) {
    FSelCtrls->EndUpdate();
    throw;
  }
  FSelCtrls->EndUpdate();
}

// [SECTION] The all-components list ---------------------------------------------------------------

void TEngine::CollectOwned(TComponent* AOwner, TList* AResult) {
  for (Integer I = 0; I < AOwner->GetComponentCount(); ++I) {
    TComponent* C = AOwner->GetComponents(I);
    if (C->IsDestroying()) continue;
    // A transparent control is passed over before the recursion below, so a transparent inline
    // frame hides what it owns too.
    if (auto* Ctrl = dynamic_cast<TControl*>(C))
      if (FDesigner->DoGetTransparence(Ctrl)) continue;
    AResult->Add(C);
    // The list holds bare pointers, so the engine asks to be told when a component is freed.
    WatchComponent(C);
    if (IsInlineFrame(C)) CollectOwned(C, AResult);
  }
}

void TEngine::CollectDesignComponents(TList* AResult, bool AIncludeRoot) {
  if (AIncludeRoot) AResult->Add(static_cast<TComponent*>(FRoot));
  CollectOwned(FRoot, AResult);
}

void TEngine::UpdateAllComponents() {
  TKVXDesignObjects* All = FDesigner->GetAllComponents();
  // Cleared first, so it stays off when there is no list or when filling it throws. It goes on
  // after SetItems, and a single inline frame among the entries turns it off again.
  FAllComponentsCurrent = false;
  if (!All) return;
  TListHolder L;
  CollectDesignComponents(L.List, !FDesigner->GetExcludeRoot());
  All->SetItems(L.List);
  FAllComponentsCurrent = true;
  for (Pointer P : *L.List)
    if (IsInlineFrame(static_cast<TComponent*>(P))) FAllComponentsCurrent = false;
}

void TEngine::WatchComponent(TComponent* AComponent) {
  AComponent->FreeNotification(FCompNotifier);
}

// [SECTION] The free-notification receiver --------------------------------------------------------

TEngCompNotifier::TEngCompNotifier(TComponent* AOwner, TEngine* AEngine)
    : TComponent(AOwner), FEngine(AEngine) {}

void TEngCompNotifier::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  // The design form tells the engine about the components it owns itself; the receiver speaks
  // for the rest (those of a frame root, those inside inline frames).
  if (AOperation == opRemove && AComponent->GetOwner() != FEngine->GetForm())
    FEngine->Notification(AComponent, AOperation);
}

DEFINE_CLASS(TSelCtrls, "KVXDsgDesigner") {}
DEFINE_CLASS(TEngCompNotifier, "KVXDsgDesigner") {}
