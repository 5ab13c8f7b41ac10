// Ordered lists of pointers and lists that own their objects.

#include "rtl/Lists.h"

#include "rtl/TypInfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

// Keeps untyped pointers in one contiguous heap block, with a count of used slots and a capacity
// of allocated ones. Additions call Grow when the block is full, and resizing happens in
// SetCapacity. Single removals meet in Delete and bulk ones in DeleteWhere; both close the gap and
// lower the count before they call the virtual Notify, so an override sees the list as it now
// stands. The owning list builds on that hook: its Notify frees what is reported as deleted.
// Teardown therefore has to empty the list in Destroy, while the override can still be reached.
const char* const SListIndexError = "List index out of bounds (%d)";
const char* const SListCapacityError = "List capacity out of bounds (%d)";
const char* const SListCountError = "List count out of bounds (%d)";

}  // namespace

DEFINE_CLASS(TList, "Classes") {}

DEFINE_CLASS(TObjectList, "Contnrs") {}

// TList ------------------------------------------------------------------------------------------

TList::~TList() { std::free(FList); }

// Items are cleared here and not in the destructor because a virtual call made in ~TList would
// reach TList's own Notify, not the descendant's.
void TList::Destroy() {
  Clear();
  inherited::Destroy();
}

void TList::Error(const String& AMsg, NativeInt AData) { throw EListError(Format(AMsg, {AData})); }

void TList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= FCount) Error(SListIndexError, Index);
}

void TList::Grow() {
  // From empty, the capacity runs 4, 8, 12, 28, 44, 60, 76, 95: steps of 4, then of 16, then a
  // quarter of the current size.
  Integer Delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
  if (FCapacity == MaxListSize) Error(SListCapacityError, Int64(FCapacity) + 1);
  // The sum cannot overflow, since the capacity is at most MaxListSize; the last step is cut to
  // land exactly on that limit.
  SetCapacity(std::min(FCapacity + Delta, MaxListSize));
}

TList* TList::Expand() {
  if (FCount == FCapacity) Grow();
  return this;
}

void TList::Notify(Pointer, TListNotification) {}

void TList::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < FCount || NewCapacity > MaxListSize) Error(SListCapacityError, NewCapacity);
  if (NewCapacity == FCapacity) return;
  // Zero is handled apart because realloc with size 0 may return null, which would be taken for a
  // lack of memory.
  if (NewCapacity == 0) {
    std::free(FList);
    FList = nullptr;
  } else {
    // The result goes into its own variable so that a failed realloc leaves FList pointing at the
    // old, still valid block.
    auto* Grown = static_cast<Pointer*>(std::realloc(FList, sizeof(Pointer) * size_t(NewCapacity)));
    if (!Grown) throw EOutOfMemory("Out of memory");
    FList = Grown;
  }
  FCapacity = NewCapacity;
}

void TList::SetCount(Integer NewCount) {
  if (NewCount < 0 || NewCount > MaxListSize) Error(SListCountError, NewCount);
  if (NewCount > FCapacity) SetCapacity(NewCount);
  if (NewCount > FCount) {
    // realloc leaves new slots uninitialised, and slots above a lowered count keep old pointers,
    // so both are overwritten with nil.
    std::fill(FList + FCount, FList + NewCount, nullptr);
    FCount = NewCount;
  } else {
    // One item at a time from the end, each reported; an item's Notify may take others out of the
    // list (an object leaving its owner's list as it is freed), so the count is read every turn.
    while (FCount > NewCount) Delete(FCount - 1);
  }
}

Integer TList::Add(Pointer Item) {
  if (FCount == FCapacity) Grow();
  // The index is taken before Notify runs, since an override may change the count.
  Integer Result = FCount;
  FList[FCount++] = Item;
  if (Item) Notify(Item, lnAdded);
  return Result;
}

void TList::Insert(Integer Index, Pointer Item) {
  // Index equal to FCount is allowed and appends; the move below then shifts zero bytes.
  if (Index < 0 || Index > FCount) Error(SListIndexError, Index);
  if (FCount == FCapacity) Grow();
  std::memmove(FList + Index + 1, FList + Index, sizeof(Pointer) * size_t(FCount - Index));
  FList[Index] = Item;
  ++FCount;
  if (Item) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
  CheckIndex(Index);
  Pointer Item = FList[Index];
  // With the count lowered first, FCount - Index is the number of items behind the gap: deleting
  // index 1 of 5 moves 4 - 1 = 3.
  --FCount;
  std::memmove(FList + Index, FList + Index + 1, sizeof(Pointer) * size_t(FCount - Index));
  if (Item) Notify(Item, lnDeleted);
}

Integer TList::Remove(Pointer Item) {
  Integer Index = IndexOf(Item);
  if (Index >= 0) Delete(Index);
  return Index;
}

Pointer TList::Extract(Pointer Item) {
  Integer Index = IndexOf(Item);
  if (Index < 0) return nullptr;
  // Deleting a nil slot reports nothing, so the item is only reported as extracted.
  FList[Index] = nullptr;
  Delete(Index);
  if (Item) Notify(Item, lnExtracted);
  return Item;
}

Integer TList::IndexOf(Pointer Item) const {
  Pointer* Found = std::find(FList, FList + FCount, Item);
  return Found == FList + FCount ? -1 : Integer(Found - FList);
}

void TList::Clear() {
  // The count must drop first, because SetCapacity refuses a capacity below it.
  SetCount(0);
  SetCapacity(0);
}

Pointer TList::Get(Integer Index) const {
  CheckIndex(Index);
  return FList[Index];
}

void TList::Put(Integer Index, Pointer Item) {
  CheckIndex(Index);
  Pointer Old = FList[Index];
  // Without this return, storing the same object again in an owning list would free it and leave
  // its dangling pointer in the slot.
  if (Old == Item) return;
  FList[Index] = Item;
  if (Old) Notify(Old, lnDeleted);
  if (Item) Notify(Item, lnAdded);
}

void TList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FList[Index1], FList[Index2]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
  // Both indexes are checked even when they are equal, so a wrong index never goes unnoticed.
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  // Only the items between the two indexes shift: in A B C D, Move(0, 2) gives B C A D and Move(3,
  // 1) gives A D B C. Nothing enters or leaves the list, so Notify isn't called.
  if (CurIndex == NewIndex) return;
  Pointer Item = FList[CurIndex];
  if (CurIndex < NewIndex)
    std::memmove(FList + CurIndex, FList + CurIndex + 1,
                 sizeof(Pointer) * size_t(NewIndex - CurIndex));
  else
    std::memmove(FList + NewIndex + 1, FList + NewIndex,
                 sizeof(Pointer) * size_t(CurIndex - NewIndex));
  FList[NewIndex] = Item;
}

template <class P>
void TList::DeleteWhere(P ARemove) {
  std::vector<Pointer> Removed;
  // Kept never runs ahead of I, so compacting in place overwrites only slots already examined.
  Integer Kept = 0;
  for (Integer I = 0; I < FCount; ++I) {
    if (ARemove(FList[I]))
      Removed.push_back(FList[I]);
    else
      FList[Kept++] = FList[I];
  }
  // The count is final before the first report, and the reports walk a separate copy, so a Notify
  // that alters the list doesn't disturb the loop.
  FCount = Kept;
  for (auto It = Removed.rbegin(); It != Removed.rend(); ++It)
    if (*It) Notify(*It, lnDeleted);
}

void TList::Pack() {
  DeleteWhere([](Pointer Item) { return Item == nullptr; });
}

void TList::Sort(TListSortCompare Compare) {
  Assert(Compare != nullptr, "TList.Sort needs a compare function.");
  // The three-way result becomes the "less than" that stable_sort expects; Compare must order
  // items consistently.
  std::stable_sort(FList, FList + FCount,
                   [Compare](Pointer A, Pointer B) { return Compare(A, B) < 0; });
}

void TList::SortList(const TListSortCompareFunc& Compare) {
  Assert(bool(Compare), "TList.SortList needs a compare function.");
  std::stable_sort(FList, FList + FCount,
                   [&Compare](Pointer A, Pointer B) { return Compare(A, B) < 0; });
}

void TList::Assign(TList* ListA, TListAssignOp AOperator, TList* ListB) {
  // The source is copied first: either list may be this one.
  std::vector<Pointer> Source;
  if (ListB) {
    // ListB is copied before the nested Assign overwrites this list, which matters when ListB is
    // this list.
    Source.assign(ListB->begin(), ListB->end());
    Assign(ListA, laCopy);
  } else if (ListA) {
    // Copying a list onto itself must stop here, as laCopy starts with Clear and would delete the
    // items it is about to add.
    if (ListA == this && AOperator == laCopy) return;
    Source.assign(ListA->begin(), ListA->end());
  }
  // Membership is tested through hash sets, so combining lists of 100,000 items stays fast.
  auto ItemsOf = [](Pointer* AFirst, Pointer* ALast) {
    return std::unordered_set<Pointer>(AFirst, ALast);
  };
  // With 1 2 here and 2 3 in Source, laAnd leaves 2, laOr 1 2 3, laXor 1 3, laSrcUnique 3 and
  // laDestUnique 1. If both lists are nil, Source is empty and laCopy just clears.
  switch (AOperator) {
    case laCopy:
      Clear();
      SetCapacity(Integer(Source.size()));
      for (Pointer Item : Source) Add(Item);
      break;
    case laAnd: {
      auto InSource = ItemsOf(Source.data(), Source.data() + Source.size());
      DeleteWhere([&](Pointer Item) { return InSource.count(Item) == 0; });
      break;
    }
    case laOr: {
      // Each added item also enters the set, so a duplicate within Source is added once; laXor and
      // laSrcUnique keep such duplicates.
      auto Mine = ItemsOf(begin(), end());
      for (Pointer Item : Source)
        if (Mine.insert(Item).second) Add(Item);
      break;
    }
    case laXor: {
      auto Mine = ItemsOf(begin(), end());
      auto InSource = ItemsOf(Source.data(), Source.data() + Source.size());
      std::vector<Pointer> Added;
      for (Pointer Item : Source)
        if (Mine.count(Item) == 0) Added.push_back(Item);
      DeleteWhere([&](Pointer Item) { return InSource.count(Item) != 0; });
      for (Pointer Item : Added) Add(Item);
      break;
    }
    case laSrcUnique: {
      auto Mine = ItemsOf(begin(), end());
      std::vector<Pointer> Unique;
      for (Pointer Item : Source)
        if (Mine.count(Item) == 0) Unique.push_back(Item);
      Clear();
      for (Pointer Item : Unique) Add(Item);
      break;
    }
    case laDestUnique: {
      auto InSource = ItemsOf(Source.data(), Source.data() + Source.size());
      DeleteWhere([&](Pointer Item) { return InSource.count(Item) != 0; });
      break;
    }
  }
}

// TObjectList ------------------------------------------------------------------------------------

void TObjectList::Destroy() {
  Clear();
  inherited::Destroy();
}

void TObjectList::Notify(Pointer Ptr, TListNotification Action) {
  // Only lnDeleted frees, which is why Extract can hand an object back alive. The cast relies on
  // the pointer having been stored as a TObject*, as the typed Add and Insert do.
  if (FOwnsObjects && Action == lnDeleted) static_cast<TObject*>(Ptr)->Free();
  // Ptr may already be freed here, so the inherited method must not dereference it; TList's
  // ignores it.
  inherited::Notify(Ptr, Action);
}

// To visit every match, pass the previous result plus 1 as AStartAt. A start at or past the count
// gives -1, while a negative one raises EListError through the index check in Items.
Integer TObjectList::FindInstanceOf(TClass AClass, bool AExact, Integer AStartAt) const {
  for (Integer I = AStartAt; I < Count(); ++I) {
    TObject* Item = Items(I);
    if (!Item) continue;
    if (AExact ? Item->ClassType() == AClass : Item->InheritsFrom(AClass)) return I;
  }
  return -1;
}
