// The service provider and its registries of members, services and notifiers.

#include "model/KVXSvcPvdr.h"

#include "rtl/TypInfo.h"

#include <algorithm>
#include <memory>

namespace {

// Frees a caller-owned snapshot list however the notification pass ends.
struct TListFree {
  void operator()(TList* AList) const { AList->Free(); }
};
using TSnapshot = std::unique_ptr<TList, TListFree>;

}  // namespace

DEFINE_CLASS(IKVXServicesNotifier, "KVXSvcPvdr") {}
DEFINE_CLASS(TKVXRegistryList, "KVXSvcPvdr") {}
DEFINE_CLASS(TKVXServices, "KVXSvcPvdr") {}
DEFINE_CLASS(TKVXNotifiers, "KVXSvcPvdr") {}
DEFINE_CLASS(TKVXMembers, "KVXSvcPvdr") {}
REGISTER_CLASS(TKVXServiceProvider, "KVXSvcPvdr") {}

// TKVXRegistryList -------------------------------------------------------------------------------

TObject* TKVXRegistryList::GetItems(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) TList::Error("List index out of bounds (%d)", AIndex);
  return FItems[static_cast<size_t>(AIndex)];
}

TObject* TKVXRegistryList::FindByClass(TClass AClass) const {
  if (!AClass) return nullptr;
  // Scanned from the first registered; the exact class is the cheaper test, so it goes first.
  for (TObject* Item : FItems)
    if (Item->ClassType() == AClass || Item->InheritsFrom(AClass)) return Item;
  return nullptr;
}

TList* TKVXRegistryList::ListByClass(TClass AClass) const {
  TList* Result = TList::Create();
  if (AClass)
    for (TObject* Item : FItems)
      if (Item->ClassType() == AClass || Item->InheritsFrom(AClass)) Result->Add(Item);
  return Result;
}

bool TKVXRegistryList::Contains(const TObject* AObject) const {
  return std::find(FItems.begin(), FItems.end(), AObject) != FItems.end();
}

void TKVXRegistryList::Delete(const TObject* AObject) {
  auto It = std::find(FItems.begin(), FItems.end(), AObject);
  if (It != FItems.end()) FItems.erase(It);
}

// TKVXServices -----------------------------------------------------------------------------------

TObject* TKVXServices::Get(TClass AClass) const {
  TObject* Result = Find(AClass);
  if (!Result)
    throw EKVXServiceProvider::CreateFmt("Service %s is not registered.",
                                         {AClass ? AClass->ClassName() : String("nil")});
  return Result;
}

void TKVXServices::RegisterService(TObject* AService) {
  Assert(AService != nullptr, "Service is not assigned.");
  // The test looks for a registered service of the new one's class or a class derived from it:
  // a base-class service after a derived one would never be found first, so it is refused.
  if (IsRegistered(AService->ClassType()))
    throw EKVXServiceProvider::CreateFmt("Service %s already registered.", {AService->ClassName()});
  Append(AService);
}

// TKVXNotifiers ----------------------------------------------------------------------------------

void TKVXNotifiers::RegisterNotifier(TObject* ANotifier) {
  Assert(ANotifier != nullptr, "Notifier is not assigned.");
  if (!Contains(ANotifier)) Append(ANotifier);
}

// TKVXMembers ------------------------------------------------------------------------------------

void TKVXMembers::RegisterMember(TObject* AMember) {
  Assert(AMember != nullptr, "Member is not assigned.");
  if (IsMember(AMember)) return;
  // Appended first, so that the notifiers already find the new member.
  Append(AMember);
  NotifyMemberChange(AMember, true);
}

void TKVXMembers::UnregisterMember(TObject* AMember) {
  if (!AMember || !IsMember(AMember)) return;
  // The member stays listed, and alive, while the notifiers hear of it; a raising notifier
  // leaves it registered.
  if (NotifyMemberChange(AMember, false)) Delete(AMember);
}

bool TKVXMembers::NotifyMemberChange(TObject* AMember, bool AAdded) {
  TKVXNotifiers* Notifiers = GetProvider()->GetNotifiers();
  const TSnapshot Snapshot(Notifiers->GetList(IKVXServicesNotifier::StaticClass()));
  // A notifier may free the provider, and with it this list and the notifier list: the pass
  // then ends.
  TPass Pass{true, FPass};
  FPass = &Pass;
  struct TLeave {
    TPass& P;
    TPass*& Head;
    ~TLeave() {
      if (P.Alive) Head = P.Outer;
    }
  } Leave{Pass, FPass};
  for (void* Item : *Snapshot) {
    // The snapshot keeps the pass stable when notifiers come and go during it; one that was
    // unregistered meanwhile is skipped, since its listener may already have freed it (so it is
    // looked up by address before it is touched, even by a cast).
    if (!Pass.Alive) break;
    if (!Notifiers->IsRegistered(static_cast<TObject*>(Item))) continue;
    auto* Notifier = static_cast<IKVXServicesNotifier*>(static_cast<TObject*>(Item));
    if (AAdded)
      Notifier->AfterMemberAddition(AMember);
    else
      Notifier->BeforeMemberRemoving(AMember);
  }
  return Pass.Alive;
}

void TKVXMembers::Destroy() {
  for (TPass* P = FPass; P; P = P->Outer) P->Alive = false;
  FPass = nullptr;
  inherited::Destroy();
}

// TKVXServiceProvider ----------------------------------------------------------------------------

TKVXServiceProvider::TKVXServiceProvider(TComponent* AOwner)
    : TComponent(AOwner),
      FServices(TKVXServices::Create(this)),
      FNotifiers(TKVXNotifiers::Create(this)),
      FMembers(TKVXMembers::Create(this)) {}

void TKVXServiceProvider::Destroy() {
  // The removal notices go out first: members leave (telling the member notifiers that are
  // still registered) and the IDE manager takes its notifiers and services back.
  inherited::Destroy();
  FServices->Clear();
  FNotifiers->Clear();
  FMembers->Clear();
  FreeAndNil(FServices);
  FreeAndNil(FNotifiers);
  FreeAndNil(FMembers);
}

// Unit routines ----------------------------------------------------------------------------------

bool LookupService(TKVXServiceProvider* AProvider, TClass AServiceClass, TObject*& AService) {
  AService = nullptr;
  if (AProvider) AService = AProvider->GetServices()->Find(AServiceClass);
  return AService != nullptr;
}

void SetComponentServiceProvider(TComponent* AComponent, TKVXServiceProvider*& AField,
                                 TKVXServiceProvider* AValue, TKVXProviderUse AUse) {
  if (AValue == AField) return;
  if (TKVXServiceProvider* Old = AField) {
    AComponent->RemoveFreeNotification(Old);
    if (AUse == puMember) {
      try {
        Old->GetMembers()->UnregisterMember(AComponent);
      } catch (...) {
        // Still a member of Old: keep watching it, or its destruction would leave AField dangling.
        AComponent->FreeNotification(Old);
        throw;
      }
    }
  }
  AField = AValue;
  if (AValue) {
    AComponent->FreeNotification(AValue);
    if (AUse == puMember) AValue->GetMembers()->RegisterMember(AComponent);
  }
}
