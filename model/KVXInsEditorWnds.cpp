// Editor-window manager and callbacks: command delivery with its guards, and the lifetime rules
// that let windows, their owner and the owner's service go in any order.

#include "model/KVXInsEditorWnds.h"

#include <algorithm>

DEFINE_ENUM_TYPEINFO(TKVXEditorWndCommand, ewcUpdateView, ewcHideWindow, ewcShowWindow,
                     ewcDestroyWindow, ewcUpdateStayOnTop);
DEFINE_ENUM_TYPEINFO(TKVXEditorWndStateItem, ewsMarkingModified, ewsUpdatingView, ewsDestroying);
DEFINE_SET_TYPEINFO(TKVXEditorWndState, TKVXEditorWndStateItem);

DEFINE_CLASS(TKVXEditorWindowManager, "KVXInsEditorWnds") {}
DEFINE_CLASS(TKVXEditorWindowCallbacks, "KVXInsEditorWnds") {}

// TKVXEditorWindowManager ------------------------------------------------------------------------

TKVXEditorWindowManager::TKVXEditorWindowManager(TComponent* AParentComp,
                                                 TKVXEditorUtils* AEditorUtils)
    : FParentComp(AParentComp), FEditorUtils(AEditorUtils ? AEditorUtils->AddRef() : nullptr) {}

TKVXEditorWindowCallbacks* TKVXEditorWindowManager::CreateCallbacks() {
  return TKVXEditorWindowCallbacks::Create(this);
}

void TKVXEditorWindowManager::SetStayOnTop(bool AValue) {
  if (AValue == FStayOnTop) return;
  FStayOnTop = AValue;
  DeliverAll(ewcUpdateStayOnTop);
}

bool TKVXEditorWindowManager::IsListed(const TKVXEditorWindowCallbacks* ACallbacks,
                                       UInt64 ASerial) const {
  // Only a listed object is alive, so its serial is read after it was found.
  auto It = std::find(FEditorWndCbs.begin(), FEditorWndCbs.end(), ACallbacks);
  return It != FEditorWndCbs.end() && (*It)->FSerial == ASerial;
}

void TKVXEditorWindowManager::DeliverAll(TKVXEditorWndCommand ACommand) {
  // Most recent first, over a snapshot: a window that closes during the pass is skipped once it
  // freed its callbacks object, and a window opened during the pass first hears the next command.
  struct TItem {
    TKVXEditorWindowCallbacks* Callbacks;
    UInt64 Serial;
  };
  std::vector<TItem> Snapshot;
  Snapshot.reserve(FEditorWndCbs.size());
  for (auto It = FEditorWndCbs.rbegin(); It != FEditorWndCbs.rend(); ++It)
    Snapshot.push_back(TItem{*It, (*It)->FSerial});
  // A handler may free the owner, and the owner this manager: the pass then stops.
  TPass Pass{true, FPass};
  FPass = &Pass;
  auto Leave = [&] {
    if (Pass.Alive) FPass = Pass.Outer;
  };
  try {
    for (const TItem& Item : Snapshot) {
      if (!Pass.Alive) break;
      if (IsListed(Item.Callbacks, Item.Serial)) Item.Callbacks->DoCommand(ACommand);
    }
  } catch (...) {
    Leave();
    throw;
  }
  Leave();
}

void TKVXEditorWindowManager::Destroy() {
  // Every window must hear the destroy command even when a handler raises: a raising window is
  // already marked, so the next pass goes on with the others. The owner has told its windows to
  // close before (and heard their errors then); this pass only catches windows opened since, and
  // an error here cannot go on without leaving the manager half freed, so it is dropped.
  // Each raising pass marks one more window, so the passes are bounded by the windows.
  for (size_t Passes = FEditorWndCbs.size() + 1; Passes > 0; --Passes) {
    try {
      DestroyAll();
      break;
    } catch (...) {
    }
  }
  for (TPass* P = FPass; P; P = P->Outer) P->Alive = false;
  FPass = nullptr;
  for (TKVXEditorWindowCallbacks* Cbs : FEditorWndCbs) {
    Cbs->FManager = nullptr;
    Cbs->FLastStayOnTop = FStayOnTop;
  }
  FEditorWndCbs.clear();
  if (TKVXEditorUtils* Utils = FEditorUtils) {
    FEditorUtils = nullptr;
    Utils->Release(false);
  }
  inherited::Destroy();
}

// TKVXEditorWindowCallbacks ----------------------------------------------------------------------

TKVXEditorWindowCallbacks::TKVXEditorWindowCallbacks(TKVXEditorWindowManager* AManager)
    : FManager(AManager) {
  Assert(AManager != nullptr, "Manager is not assigned.");
  FSerial = ++AManager->FNextSerial;
  if (TKVXEditorUtils* Utils = AManager->GetEditorUtils()) FEditorUtils = Utils->AddRef();
  AManager->FEditorWndCbs.push_back(this);
}

template <class F>
void TKVXEditorWindowCallbacks::RunWithState(TKVXEditorWndStateItem AItem, F ACall) {
  TDelivery Delivery{true, FDelivery};
  FDelivery = &Delivery;
  // A nested run (the handler caused another one) keeps the item until the outer one ends.
  const bool WasSet = FState.Contains(AItem);
  FState.Include(AItem);
  auto Restore = [&] {
    if (!Delivery.Alive) return;  // the call freed this object
    FDelivery = Delivery.Outer;
    if (!WasSet) FState.Exclude(AItem);
  };
  try {
    ACall();
  } catch (...) {
    Restore();
    throw;
  }
  Restore();
}

void TKVXEditorWindowCallbacks::MarkModified() {
  if (FEditorUtils) RunWithState(ewsMarkingModified, [this] { FEditorUtils->MarkModified(); });
}

void TKVXEditorWindowCallbacks::DoCommand(TKVXEditorWndCommand ACommand) {
  switch (ACommand) {
    case ewcDestroyWindow:
      if (FState.Contains(ewsDestroying)) return;
      // Set before the handler runs: a handler that closes other windows, or the manager's own
      // teardown, must not deliver it to this window again.
      FState.Include(ewsDestroying);
      FOnCommand(this, ACommand);
      return;
    case ewcUpdateView:
      // The view reloads from the edited object, except while this window's own modification
      // is being handled: it already shows the change.
      if (FState.Contains(ewsMarkingModified)) return;
      RunWithState(ewsUpdatingView, [this, ACommand] { FOnCommand(this, ACommand); });
      return;
    default:
      FOnCommand(this, ACommand);
      return;
  }
}

void TKVXEditorWindowCallbacks::Destroy() {
  for (TDelivery* D = FDelivery; D; D = D->Outer) D->Alive = false;
  FDelivery = nullptr;
  if (FManager) {
    auto& List = FManager->FEditorWndCbs;
    auto It = std::find(List.begin(), List.end(), this);
    if (It != List.end()) List.erase(It);
    FManager = nullptr;
  }
  if (TKVXEditorUtils* Utils = FEditorUtils) {
    FEditorUtils = nullptr;
    Utils->Release(false);
  }
  inherited::Destroy();
}
