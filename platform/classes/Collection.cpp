// Collections and collection items.

#include "classes/Collection.h"

#include <algorithm>

// Keeps an ordered list of items and the back pointer each item holds to it. Joining and leaving
// run through TCollectionItem::SetCollection, which calls the private InsertItem and RemoveItem;
// construction, destruction and moves between collections all take that path, so list and pointer
// change together. Notices reach the virtual Update only while FUpdateCount is zero, so
// BeginUpdate and EndUpdate must be paired.
REGISTER_CLASS(TCollectionItem, "Classes") {}
REGISTER_CLASS(TCollection, "Classes") {}
REGISTER_CLASS(TOwnedCollection, "Classes") {}

// [SECTION] TCollectionItem ----------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* ACollection) : FCreatingCollection(ACollection) {}

void TCollectionItem::AfterConstruction() {
  inherited::AfterConstruction();
  // The collection hears about the item as its final class.
  TCollection* Collection = FCreatingCollection;
  FCreatingCollection = nullptr;
  SetCollection(Collection);
}

void TCollectionItem::Destroy() {
  // Leaves the list before the base teardown, so the collection never keeps a pointer to a freed
  // item.
  SetCollection(nullptr);
  inherited::Destroy();
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

String TCollectionItem::GetNamePath() const {
  if (!FCollection) return ClassName();
  return Format("%s[%d]", {FCollection->GetNamePath(), GetIndex()});
}

void TCollectionItem::SetCollection(TCollection* AValue) {
  if (FCollection == AValue) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (AValue) AValue->InsertItem(this);
}

Integer TCollectionItem::GetIndex() const {
  if (!FCollection) return -1;
  const auto& Items = FCollection->FItems;
  auto It = std::find(Items.begin(), Items.end(), this);
  return It == Items.end() ? -1 : static_cast<Integer>(It - Items.begin());
}

void TCollectionItem::SetIndex(Integer AValue) {
  if (!FCollection) return;
  FCollection->MoveItem(this, AValue);
}

String TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

void TCollectionItem::Changed(bool AAllItems) {
  if (FCollection && FCollection->FUpdateCount == 0)
    FCollection->Update(AAllItems ? nullptr : this);
}

// [SECTION] TCollection --------------------------------------------------------------------------

TCollection::TCollection(TCollectionItemClass AItemClass) : FItemClass(AItemClass) {}

void TCollection::Destroy() {
  // No change notices while the collection goes.
  FUpdateCount = 1;
  // Clear's own bracket takes the count from 1 to 2 and back to 1, so it never reaches 0 and
  // Update stays silent.
  Clear();
  inherited::Destroy();
}

TCollectionItem* TCollection::Add() { return FItemClass.Create(this); }

TCollectionItem* TCollection::Insert(Integer AIndex) {
  TCollectionItem* Item = Add();
  // Add has already appended the item and sent cnAdded, so that notice sees it in last place; only
  // then does it move to AIndex, which MoveItem clamps.
  Item->SetIndex(AIndex);
  return Item;
}

TCollectionItem* TCollection::GetItem(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return FItems[static_cast<size_t>(AIndex)];
}

void TCollection::SetItem(Integer AIndex, TCollectionItem* AValue) {
  GetItem(AIndex)->Assign(AValue);
}

void TCollection::Delete(Integer AIndex) {
  TCollectionItem* Item = GetItem(AIndex);
  // Freeing the item leads to RemoveItem, so a deletion gives cnDeleting first and cnExtracting
  // after it.
  Notify(Item, cnDeleting);
  Item->Free();
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  // Each freed item takes itself out of FItems through its Destroy, which is what ends the loop;
  // the bracket folds the removals into one Update.
  BeginUpdate();
  while (!FItems.empty()) FItems.back()->Free();
  EndUpdate();
}

void TCollection::Exchange(Integer AIndex1, Integer AIndex2) {
  // Called only for the range check: both indexes must pass before the unchecked swap.
  GetItem(AIndex1);
  GetItem(AIndex2);
  std::swap(FItems[static_cast<size_t>(AIndex1)], FItems[static_cast<size_t>(AIndex2)]);
  Changed();
}

TCollectionItem* TCollection::FindItemID(Integer AID) const {
  for (TCollectionItem* Item : FItems)
    if (Item->FID == AID) return Item;
  return nullptr;
}

void TCollection::Assign(TPersistent* ASource) {
  auto* Source = dynamic_cast<TCollection*>(ASource);
  if (!Source) {
    inherited::Assign(ASource);
    return;
  }
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* Item : Source->FItems) Add()->Assign(Item);
  } catch (...) {
    // Without this a failed copy would leave the count raised and silence all later updates.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

String TCollection::GetPropName() const {
  TPersistent* Owner = GetOwner();
  if (!Owner) return String();
  // Finds the property by comparing object pointers, so the getter of each candidate class
  // property runs until one returns this collection.
  for (PPropInfo P : GetPropList(Owner, {tkClass}, false))
    if (P->HasGetter() && GetObjectProp(Owner, P) == this) return P->Name;
  return String();
}

String TCollection::GetNamePath() const {
  TPersistent* Owner = GetOwner();
  if (!Owner) return ClassName();
  String OwnerPath = Owner->GetNamePath();
  if (OwnerPath.empty()) return ClassName();
  String Prop = GetPropName();
  if (Prop.empty()) return ClassName();
  return OwnerPath + "." + Prop;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}
void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}
void TCollection::SetItemName(TCollectionItem*) {}

void TCollection::InsertItem(TCollectionItem* AItem) {
  if (!AItem->InheritsFrom(FItemClass)) RaiseInvalidCast();
  FItems.push_back(AItem);
  AItem->FCollection = this;
  // Numbers only count up, so after items 0, 1 and 2, deleting 2 and adding another gives 3. An
  // item moved to another collection gets a new number there.
  AItem->FID = FNextID++;
  SetItemName(AItem);
  Notify(AItem, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* AItem) {
  Notify(AItem, cnExtracting);
  auto It = std::find(FItems.rbegin(), FItems.rend(), AItem);
  // The base of a reverse iterator lies one past its element, hence the step with next before
  // erasing.
  if (It != FItems.rend()) FItems.erase(std::next(It).base());
  AItem->FCollection = nullptr;
  Changed();
}

void TCollection::MoveItem(TCollectionItem* AItem, Integer ANewIndex) {
  Integer Current = AItem->GetIndex();
  if (Current < 0) return;
  // With three items, index 9 becomes 2. Moving A to 2 in A, B, C erases it first, leaving B, C,
  // then inserts at 2 for B, C, A.
  ANewIndex = std::clamp(ANewIndex, 0, GetCount() - 1);
  if (ANewIndex == Current) return;
  FItems.erase(FItems.begin() + Current);
  FItems.insert(FItems.begin() + ANewIndex, AItem);
  AItem->Changed(true);
}

// [SECTION] TOwnedCollection ---------------------------------------------------------------------

TOwnedCollection::TOwnedCollection(TPersistent* AOwner, TCollectionItemClass AItemClass)
    : TCollection(AItemClass), FOwner(AOwner) {}
