// TComponent: ownership, names, free notification and component state.
//
// Notices an owner forwards. The framework's owner passes every notice on to each component it
// owns, which makes inserting into an owner of N components cost N calls. Here an owner only
// forwards to the owned components that can react: those whose class declares Notification
// (found at registration) and those that own components themselves. The others would only drop
// a free-notification link in the base Notification, and links are dropped by the component
// that goes, so the difference cannot be seen.

#include "classes/Component.h"

#include "classes/Reader.h"
#include "classes/Writer.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

DEFINE_ENUM_TYPEINFO(TOperation, opInsert, opRemove)
DEFINE_ENUM_TYPEINFO(TComponentStateItem, csLoading, csReading, csWriting, csDestroying,
                     csDesigning, csAncestor, csUpdating, csFixups, csFreeNotification, csInline,
                     csDesignInstance)
DEFINE_SET_TYPEINFO(TComponentState, TComponentStateItem)
DEFINE_ENUM_TYPEINFO(TComponentStyleItem, csInheritable, csCheckPropAvail, csSubComponent,
                     csTransient)
DEFINE_SET_TYPEINFO(TComponentStyle, TComponentStyleItem)
DEFINE_KIND_TYPEINFO(TComponentName, tkUString)

REGISTER_CLASS(TComponent, "Classes") {
  // The name is written in each component's header, not as a property.
  B.Property("Name", TypeInfo(TComponentName), &TComponent::GetName, &TComponent::SetName)
      .Stored(false);
  B.Property("Tag", &TComponent::GetTag, &TComponent::SetTag).Default(0);
}

namespace {

// Below this many owned components a linear search beats keeping a name index.
constexpr size_t NameIndexThreshold = 16;
// Link lists longer than this keep a hash set beside them for the membership test.
constexpr size_t LinkSetThreshold = 32;

// What the classes between AClass and TComponent (excluded) make of notices: bit 0, some declares
// Notification; bit 1, some declares it without restricting it to watched removals.
int ClassNoticeFlags(TClass AClass) {
  if (AClass->FUserCache >= 0) return AClass->FUserCache;
  int Flags = 0;
  for (TClass C = AClass; C && C != TComponent::StaticClass(); C = C->ClassParent())
    if (C->DeclaresOwn(TMetaClass::cfDeclaresNotification)) {
      Flags |= 1;
      if (!C->DeclaresOwn(TMetaClass::cfNotificationOfWatchedRemovals)) Flags |= 2;
    }
  AClass->FUserCache = Flags;
  return Flags;
}

bool ClassWantsNotices(TClass AClass) { return (ClassNoticeFlags(AClass) & 1) != 0; }
bool ClassWantsEveryNotice(TClass AClass) { return (ClassNoticeFlags(AClass) & 2) != 0; }

}  // namespace

// What an owner keeps about the components it owns.
struct TComponent::TOwnerData {
  std::vector<TComponent*> Components;
  // The owned components that want the owner's notices, in ownership order unless NotifyDirty.
  std::vector<TComponent*> Notify;
  // Those of them that want every notice, not only the removals of components they watch.
  std::vector<TComponent*> NotifyEvery;
  bool NotifyDirty = false;
  // The name index, built once the list is long enough: open addressing over the components'
  // own names (no copies), keyed by a hash that ignores ASCII case.
  struct TSlot {
    size_t Hash;
    TComponent* Component;  // nullptr: never used; Deleted: free again
  };
  std::vector<TSlot> Slots;
  size_t Used = 0;
  size_t Deleted = 0;
  bool NamesBuilt = false;
  bool NamesAmbiguous = false;

  static inline TComponent* const DeletedSlot = reinterpret_cast<TComponent*>(uintptr_t(1));

  static size_t NameHash(const String& AName) {
    UInt64 H = 14695981039346656037ull;  // FNV-1a over the upper-cased bytes
    for (char C : AName) {
      if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
      H = (H ^ static_cast<unsigned char>(C)) * 1099511628211ull;
    }
    return static_cast<size_t>(H);
  }
  TComponent* FindName(const String& AName) const {
    if (Slots.empty()) return nullptr;
    size_t H = NameHash(AName), Mask = Slots.size() - 1;
    for (size_t I = H & Mask;; I = (I + 1) & Mask) {
      const TSlot& S = Slots[I];
      if (!S.Component) return nullptr;
      if (S.Component != DeletedSlot && S.Hash == H && SameText(S.Component->FName, AName))
        return S.Component;
    }
  }
  // False when another component already has the name.
  bool AddName(TComponent* AComponent) {
    if ((Used + Deleted + 1) * 2 > Slots.size()) Rehash();
    size_t H = NameHash(AComponent->FName), Mask = Slots.size() - 1;
    TSlot* Free = nullptr;
    for (size_t I = H & Mask;; I = (I + 1) & Mask) {
      TSlot& S = Slots[I];
      if (!S.Component) {
        if (!Free) Free = &S;
        break;
      }
      if (S.Component == DeletedSlot) {
        if (!Free) Free = &S;
      } else if (S.Hash == H && SameText(S.Component->FName, AComponent->FName)) {
        return false;
      }
    }
    if (Free->Component == DeletedSlot) --Deleted;
    *Free = TSlot{H, AComponent};
    ++Used;
    return true;
  }
  void RemoveName(TComponent* AComponent) {
    if (Slots.empty()) return;
    size_t H = NameHash(AComponent->FName), Mask = Slots.size() - 1;
    for (size_t I = H & Mask;; I = (I + 1) & Mask) {
      TSlot& S = Slots[I];
      if (!S.Component) return;
      if (S.Component == AComponent) {
        S.Component = DeletedSlot;
        --Used;
        ++Deleted;
        return;
      }
    }
  }
  void Rehash() {
    std::vector<TSlot> Old;
    Old.swap(Slots);
    size_t Size = 64;
    while (Size < (Used + 1) * 4) Size *= 2;
    Slots.assign(Size, TSlot{0, nullptr});
    Used = 0;
    Deleted = 0;
    for (const TSlot& S : Old)
      if (S.Component && S.Component != DeletedSlot) {
        size_t Mask = Slots.size() - 1;
        size_t I = S.Hash & Mask;
        while (Slots[I].Component) I = (I + 1) & Mask;
        Slots[I] = S;
        ++Used;
      }
  }
};

// The components at the other end of this component's free-notification links, newest last.
// Most components have a link or two: those live in the small record itself; longer lists move
// to the heap, with a hash set for the membership test once they are long.
class TComponent::TLinks {
 public:
  bool Contains(TComponent* C) const {
    if (FMore) {
      if (FMore->Set) return FMore->Set->count(C) != 0;
      return std::find(FMore->Items.begin(), FMore->Items.end(), C) != FMore->Items.end();
    }
    return std::find(FInline, FInline + FCount, C) != FInline + FCount;
  }
  void Add(TComponent* C) {
    if (Contains(C)) return;
    if (!FMore && FCount < InlineCount) {
      FInline[FCount++] = C;
      return;
    }
    if (!FMore) {
      FMore = std::make_unique<TMore>();
      FMore->Items.assign(FInline, FInline + FCount);
      FCount = 0;
    }
    FMore->Items.push_back(C);
    if (FMore->Set)
      FMore->Set->insert(C);
    else if (FMore->Items.size() > LinkSetThreshold)
      FMore->Set = std::make_unique<std::unordered_set<TComponent*>>(FMore->Items.begin(),
                                                                     FMore->Items.end());
  }
  void Remove(TComponent* C) {
    if (FMore) {
      if (FMore->Set && !FMore->Set->erase(C)) return;
      // Links made last usually go first: search from the end.
      auto& Items = FMore->Items;
      auto It = std::find(Items.rbegin(), Items.rend(), C);
      if (It != Items.rend()) Items.erase(std::next(It).base());
      return;
    }
    for (uint32_t I = FCount; I-- > 0;)
      if (FInline[I] == C) {
        std::copy(FInline + I + 1, FInline + FCount, FInline + I);
        --FCount;
        return;
      }
  }
  bool Empty() const { return FMore ? FMore->Items.empty() : FCount == 0; }
  TComponent* PopLast() {
    if (!FMore) return FInline[--FCount];
    TComponent* C = FMore->Items.back();
    FMore->Items.pop_back();
    if (FMore->Set) FMore->Set->erase(C);
    return C;
  }

 private:
  static constexpr uint32_t InlineCount = 2;
  struct TMore {
    std::vector<TComponent*> Items;
    std::unique_ptr<std::unordered_set<TComponent*>> Set;
  };
  TComponent* FInline[InlineCount] = {};
  uint32_t FCount = 0;
  std::unique_ptr<TMore> FMore;
};

TComponent::TComponent(TComponent* AOwner) : FCreatingOwner(AOwner) {
  // Constructors of descendants already see the design state they will live in.
  if (AOwner && AOwner->IsDesigning()) FComponentState.Include(csDesigning);
}

TComponent::~TComponent() = default;

void TComponent::AfterConstruction() {
  inherited::AfterConstruction();
  // Inserting only now lets the owner hear about the component as its final class.
  TComponent* Owner = FCreatingOwner;
  FCreatingOwner = nullptr;
  if (Owner) Owner->InsertComponent(this);
}

void TComponent::BeforeDestruction() {
  inherited::BeforeDestruction();
  Destroying();
}

void TComponent::Destroy() {
  Destroying();
  // Everyone linked to this component hears that it goes, newest link first. The link is gone
  // on both sides before the notice, whatever the receiver's Notification does.
  while (FFreeNotifies && !FFreeNotifies->Empty()) {
    TComponent* Other = FFreeNotifies->PopLast();
    if (Other->FFreeNotifies) Other->FFreeNotifies->Remove(this);
    Other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
  inherited::Destroy();
}

void TComponent::Destroying() {
  // Only this component's flag: what it owns reads the state through its owner (IsDestroying),
  // which spares freeing a large owner a walk over everything it owns before the teardown.
  FComponentState.Include(csDestroying);
}

bool TComponent::IsDestroying() const {
  for (const TComponent* C = this; C; C = C->FOwner)
    if (C->FComponentState.Contains(csDestroying)) return true;
  return false;
}

TComponentState TComponent::GetComponentState() const {
  TComponentState State = FComponentState;
  if (!State.Contains(csDestroying) && IsDestroying()) State.Include(csDestroying);
  return State;
}

// [SECTION] Ownership
// ------------------------------------------------------------------------------

Integer TComponent::GetComponentCount() const {
  return FOwned ? static_cast<Integer>(FOwned->Components.size()) : 0;
}

TComponent* TComponent::GetComponents(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetComponentCount())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return FOwned->Components[static_cast<size_t>(AIndex)];
}

Integer TComponent::GetComponentIndex() const {
  if (!FOwner) return -1;
  const auto& List = FOwner->FOwned->Components;
  auto It = std::find(List.begin(), List.end(), this);
  return It == List.end() ? -1 : static_cast<Integer>(It - List.begin());
}

void TComponent::SetComponentIndex(Integer AValue) {
  if (!FOwner) return;
  auto& List = FOwner->FOwned->Components;
  Integer Current = GetComponentIndex();
  if (Current < 0) return;
  Integer Count = static_cast<Integer>(List.size());
  AValue = std::clamp(AValue, 0, Count - 1);
  if (AValue == Current) return;
  List.erase(List.begin() + Current);
  List.insert(List.begin() + AValue, this);
  FOwner->FOwned->NotifyDirty = true;
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (!FOwned || AName.empty()) return nullptr;
  TOwnerData& D = *FOwned;
  if (D.Components.size() >= NameIndexThreshold && !D.NamesAmbiguous) {
    if (!D.NamesBuilt) {
      D.NamesBuilt = true;
      for (TComponent* C : D.Components)
        if (!C->FName.empty() && !D.AddName(C)) D.NamesAmbiguous = true;
    }
    if (!D.NamesAmbiguous) return D.FindName(AName);
  }
  for (TComponent* C : D.Components)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::IndexName(TComponent* AComponent) {
  if (!FOwned || !FOwned->NamesBuilt || AComponent->FName.empty()) return;
  if (!FOwned->AddName(AComponent)) FOwned->NamesAmbiguous = true;
}

void TComponent::UnindexName(TComponent* AComponent) {
  if (!FOwned || !FOwned->NamesBuilt || AComponent->FName.empty()) return;
  FOwned->RemoveName(AComponent);
}

bool TComponent::WantsNotices(bool AEvery) const {
  if (GetComponentCount() > 0) return true;
  return AEvery ? ClassWantsEveryNotice(ClassType()) : ClassWantsNotices(ClassType());
}

namespace {

void EraseLast(std::vector<TComponent*>& AList, TComponent* AComponent) {
  auto It = std::find(AList.rbegin(), AList.rend(), AComponent);
  if (It != AList.rend()) AList.erase(std::next(It).base());
}

}  // namespace

void TComponent::Insert(TComponent* AComponent) {
  if (!FOwned) FOwned = std::make_unique<TOwnerData>();
  bool WasEmpty = FOwned->Components.empty();
  FOwned->Components.push_back(AComponent);
  if (AComponent->WantsNotices(false)) FOwned->Notify.push_back(AComponent);
  if (AComponent->WantsNotices(true)) FOwned->NotifyEvery.push_back(AComponent);
  AComponent->FOwner = this;
  IndexName(AComponent);
  // An owner that now owns something must pass every notice on: its own owner lists it again.
  if (WasEmpty && FOwner && !ClassWantsEveryNotice(ClassType())) FOwner->FOwned->NotifyDirty = true;
}

void TComponent::Remove(TComponent* AComponent) {
  UnindexName(AComponent);
  EraseLast(FOwned->Components, AComponent);
  EraseLast(FOwned->Notify, AComponent);
  EraseLast(FOwned->NotifyEvery, AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  AComponent->ValidateContainer(this);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  ValidateRename(AComponent, String(), AComponent->FName);
  Insert(AComponent);
  AComponent->SetReference(true);
  if (IsDesigning()) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  Notification(AComponent, opRemove);
  AComponent->SetReference(false);
  Remove(AComponent);
}

void TComponent::DestroyComponents() {
  while (GetComponentCount() > 0) {
    TComponent* C = FOwned->Components.back();
    // Removed first, with the notices of a normal removal, so that a descendant's teardown can
    // never leave a freed component in the list.
    RemoveComponent(C);
    C->Free();
  }
}

void TComponent::ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }

void TComponent::ValidateInsert(TComponent*) {}

// [SECTION] Names --------------------------------------------------------------------------------

void TComponent::SetName(const String& ANewName) {
  if (FName == ANewName) return;
  if (!ANewName.empty() && !IsValidIdent(ANewName))
    throw EComponentError::CreateFmt("''%s'' is not a valid component name", {ANewName});
  if (FOwner)
    FOwner->ValidateRename(this, FName, ANewName);
  else
    ValidateRename(nullptr, FName, ANewName);
  SetReference(false);
  ChangeName(ANewName);
  SetReference(true);
}

void TComponent::ChangeName(const String& ANewName) {
  if (FOwner) FOwner->UnindexName(this);
  FName = ANewName;
  if (FOwner) FOwner->IndexName(this);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& ACurName,
                                const String& ANewName) {
  if (AComponent && !ANewName.empty() && !SameText(ACurName, ANewName)) {
    TComponent* Existing = FindComponent(ANewName);
    if (Existing && Existing != AComponent)
      throw EComponentError::CreateFmt("A component named %s already exists", {ANewName});
  }
  if (IsDesigning() && FOwner) FOwner->ValidateRename(AComponent, ACurName, ANewName);
}

void TComponent::SetReference(bool AEnable) {
  if (!FOwner || FName.empty()) return;
  const TPublishedField* Field = FOwner->ClassType()->FindField(FName);
  if (!Field) return;
  if (AEnable)
    Field->Access->Set(FOwner, this);  // a field of another class stays as it is
  else if (Field->Access->Get(FOwner) == this)
    Field->Access->Set(FOwner, nullptr);
}

// [SECTION] Free notification
// ----------------------------------------------------------------------

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Components of one owner hear of each other through that owner; only others need a link.
  if (!FOwner || AComponent->FOwner != FOwner) LinkFreeNotification(AComponent);
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent) UnlinkFreeNotification(AComponent);
}

void TComponent::LinkFreeNotification(TComponent* AComponent) {
  if (!FFreeNotifies) FFreeNotifies = std::make_unique<TLinks>();
  if (!AComponent->FFreeNotifies) AComponent->FFreeNotifies = std::make_unique<TLinks>();
  FFreeNotifies->Add(AComponent);
  AComponent->FFreeNotifies->Add(this);
  AComponent->FComponentState.Include(csFreeNotification);
}

void TComponent::UnlinkFreeNotification(TComponent* AComponent) {
  if (FFreeNotifies) FFreeNotifies->Remove(AComponent);
  if (AComponent->FFreeNotifies) AComponent->FFreeNotifies->Remove(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation AOperation) {
  if (AOperation == opRemove && AComponent) UnlinkFreeNotification(AComponent);
  ForwardNotification(AComponent, AOperation);
}

void TComponent::ForwardNotification(TComponent* AComponent, TOperation AOperation) {
  if (!FOwned) return;
  TOwnerData& D = *FOwned;
  if (D.NotifyDirty) {
    D.Notify.clear();
    D.NotifyEvery.clear();
    for (TComponent* C : D.Components) {
      if (C->WantsNotices(false)) D.Notify.push_back(C);
      if (C->WantsNotices(true)) D.NotifyEvery.push_back(C);
    }
    D.NotifyDirty = false;
  }
  // Last first; a receiver may add or remove components, so the index is clamped each turn (and
  // the list is looked up again: a rebuild may replace it).
  // Nobody watches a component that never had FreeNotification called on it (the state stays).
  const bool Watched = AOperation == opRemove &&
                       (!AComponent || AComponent->FComponentState.Contains(csFreeNotification));
  auto List = [&D, Watched]() -> std::vector<TComponent*>& {
    return Watched ? D.Notify : D.NotifyEvery;
  };
  Integer I = static_cast<Integer>(List().size()) - 1;
  while (I >= 0) {
    List()[static_cast<size_t>(I)]->Notification(AComponent, AOperation);
    --I;
    if (I >= static_cast<Integer>(List().size())) I = static_cast<Integer>(List().size()) - 1;
  }
}

// [SECTION] Children and state
// ---------------------------------------------------------------------

void TComponent::GetChildren(TGetChildProc, TComponent*) {}
TComponent* TComponent::GetChildOwner() { return nullptr; }
TComponent* TComponent::GetChildParent() { return this; }
void TComponent::SetChildOrder(TComponent*, Integer) {}
TComponent* TComponent::GetParentComponent() const { return nullptr; }
bool TComponent::HasParent() const { return false; }
void TComponent::SetParentComponent(TComponent*) {}

void TComponent::SetStateRecursive(TComponentStateItem AItem, bool AValue) {
  if (AValue)
    FComponentState.Include(AItem);
  else
    FComponentState.Exclude(AItem);
  if (FOwned)
    for (TComponent* C : FOwned->Components) C->SetStateRecursive(AItem, AValue);
}

void TComponent::SetDesigning(bool AValue, bool ASetChildren) {
  if (ASetChildren) {
    SetStateRecursive(csDesigning, AValue);
  } else if (AValue) {
    FComponentState.Include(csDesigning);
  } else {
    FComponentState.Exclude(csDesigning);
  }
}

void TComponent::SetAncestor(bool AValue) { SetStateRecursive(csAncestor, AValue); }

void TComponent::SetInline(bool AValue) {
  if (AValue)
    FComponentState.Include(csInline);
  else
    FComponentState.Exclude(csInline);
}

void TComponent::SetDesignInstance(bool AValue) {
  if (AValue)
    FComponentState.Include(csDesignInstance);
  else
    FComponentState.Exclude(csDesignInstance);
}

void TComponent::SetSubComponent(bool AIsSubComponent) {
  if (AIsSubComponent)
    FComponentStyle.Include(csSubComponent);
  else
    FComponentStyle.Exclude(csSubComponent);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }
void TComponent::Updating() { FComponentState.Include(csUpdating); }
void TComponent::Updated() { FComponentState.Exclude(csUpdating); }

// [SECTION] Streaming
// ------------------------------------------------------------------------------

void TComponent::ReadState(TReader* AReader) { AReader->ReadData(this); }

void TComponent::WriteState(TWriter* AWriter) { AWriter->WriteData(this); }

void TComponent::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  // A published Left (a control's) is the position; DesignInfo then holds something else.
  if (GetPropInfo(ClassType(), "Left")) return;
  LongInt AncestorInfo = 0;
  if (auto* Ancestor = dynamic_cast<TComponent*>(AFiler->GetAncestor()))
    AncestorInfo = Ancestor->FDesignInfo;
  auto Low = [](LongInt V) { return static_cast<Word>(static_cast<Cardinal>(V) & 0xFFFF); };
  auto High = [](LongInt V) { return static_cast<Word>(static_cast<Cardinal>(V) >> 16); };
  AFiler->DefineProperty("Left", TReaderProc::Bind<&TComponent::ReadLeft>(this),
                         TWriterProc::Bind<&TComponent::WriteLeft>(this),
                         Low(FDesignInfo) != Low(AncestorInfo));
  AFiler->DefineProperty("Top", TReaderProc::Bind<&TComponent::ReadTop>(this),
                         TWriterProc::Bind<&TComponent::WriteTop>(this),
                         High(FDesignInfo) != High(AncestorInfo));
}

void TComponent::ReadLeft(TReader* AReader) {
  auto Info = static_cast<Cardinal>(FDesignInfo);
  Info = (Info & 0xFFFF0000u) | (static_cast<Cardinal>(AReader->ReadInteger()) & 0xFFFFu);
  FDesignInfo = static_cast<LongInt>(Info);
}

void TComponent::ReadTop(TReader* AReader) {
  auto Info = static_cast<Cardinal>(FDesignInfo);
  Info = (Info & 0x0000FFFFu) | (static_cast<Cardinal>(AReader->ReadInteger()) << 16);
  FDesignInfo = static_cast<LongInt>(Info);
}

void TComponent::WriteLeft(TWriter* AWriter) {
  AWriter->WriteInteger(static_cast<Cardinal>(FDesignInfo) & 0xFFFF);
}

void TComponent::WriteTop(TWriter* AWriter) {
  AWriter->WriteInteger(static_cast<Cardinal>(FDesignInfo) >> 16);
}
