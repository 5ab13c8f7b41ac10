// Design object lists: the one place where a change of the selection becomes visible to everybody.

#include "model/KVXDsgObjects.h"

REGISTER_CLASS(TKVXDesignObjects, "KVXDsgObjects") {
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TKVXDesignObjects::GetOnChange,
             &TKVXDesignObjects::SetOnChange);
}

TKVXDesignObjects::TKVXDesignObjects(TComponent* AOwner)
    : TComponent(AOwner),
      FItems(TList::Create()),
      FNotifiers(std::make_unique<TKVXNotifierList<IKVXDsgObjsNotifier>>()) {}

void TKVXDesignObjects::Destroy() {
  // Listeners hear nothing from a list that goes: they learn of it through the removal notice of
  // the component teardown, and a RemoveNotifier they send then finds no list.
  Destroying();
  FreeAndNil(FItems);
  FNotifiers.reset();
  inherited::Destroy();
}

void TKVXDesignObjects::AddNotifier(IKVXDsgObjsNotifier* ANotifier) {
  if (FNotifiers) FNotifiers->Add(ANotifier);
}

void TKVXDesignObjects::RemoveNotifier(IKVXDsgObjsNotifier* ANotifier) {
  if (FNotifiers) FNotifiers->Remove(ANotifier);
}

Integer TKVXDesignObjects::GetCount() const { return FItems ? FItems->Count() : 0; }

TPersistent* TKVXDesignObjects::GetItem(Integer AIndex) const {
  if (!FItems) throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return static_cast<TPersistent*>(FItems->Get(AIndex));
}

Integer TKVXDesignObjects::IndexOf(TPersistent* AItem) const {
  return FItems ? FItems->IndexOf(AItem) : -1;
}

// A listener that writes to the list from its removal notice finds the items already gone: the
// list then ignores the write.
void TKVXDesignObjects::Clear() {
  if (!FItems) return;
  FItems->Clear();
  Change();
}

void TKVXDesignObjects::Add(TPersistent* AItem) {
  if (!FItems) return;
  FItems->Add(AItem);
  Change();
}

void TKVXDesignObjects::Delete(Integer AIndex) {
  if (!FItems) return;
  FItems->Delete(AIndex);
  Change();
}

void TKVXDesignObjects::Remove(TPersistent* AItem) {
  if (!FItems) return;
  FItems->Remove(AItem);
  Change();
}

void TKVXDesignObjects::SetItems(TList* AItems) {
  if (!FItems) return;
  FItems->Clear();
  if (AItems)
    for (Pointer P : *AItems) FItems->Add(P);
  Change();
}

void TKVXDesignObjects::GetItems(TList* AResult) const {
  if (!FItems) return;
  for (Pointer P : *FItems) AResult->Add(P);
}

void TKVXDesignObjects::GetComps(TList* AResult) const {
  if (!FItems) return;
  for (Pointer P : *FItems)
    if (Is<TComponent>(static_cast<TPersistent*>(P))) AResult->Add(P);
}

void TKVXDesignObjects::SetOne(TPersistent* AItem) {
  if (!FItems) return;
  FItems->Clear();
  FItems->Add(AItem);
  Change();
}

void TKVXDesignObjects::CopyFrom(TKVXDesignObjects* AObjects) {
  if (!FItems) return;
  // Copying a list onto itself must not read what it is appending.
  if (AObjects) {
    const Integer N = AObjects->GetCount();
    for (Integer I = 0; I < N; ++I) FItems->Add(AObjects->FItems->Get(I));
  }
  Change();
}

void TKVXDesignObjects::BeginUpdate() { ++FUpdateCount; }

void TKVXDesignObjects::EndUpdate() {
  --FUpdateCount;
  if (FUpdateCount == 0 && FChanged) Change();
}

void TKVXDesignObjects::Change() {
  FChanged = false;
  if (FUpdateCount != 0) {
    FChanged = true;
    return;
  }
  DoChange();
}

void TKVXDesignObjects::DoChange() {
  if (IsDestroying() || !FNotifiers) return;
  // A listener may free the list while it hears of the change; then nothing more of it is touched.
  if (!FNotifiers->ForEach([this](IKVXDsgObjsNotifier* N) { N->Changed(this); })) return;
  if (FOnChange) FOnChange(this);
}
