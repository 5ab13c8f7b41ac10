// Ordered lists of pointers (TList), lists that own their objects (TObjectList) and a typed view.
//
// [SECTION] TList
// [SECTION] Typed iteration and TListOf<T>
// [SECTION] TObjectList
#pragma once

#include "rtl/SysUtils.h"

#include <functional>

// [SECTION] TList
// ----------------------------------------------------------------------------------

// The largest count or capacity a list accepts, as in the framework.
constexpr Integer MaxListSize = 0x7FFFFFFF / 16;

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// How Assign combines the lists: copy, intersection, union, symmetric difference, the items only
// the source holds, the items only this list holds.
enum TListAssignOp { laCopy, laAnd, laOr, laXor, laSrcUnique, laDestUnique };

// Negative when Item1 sorts before Item2, zero when they are equal, positive after.
using TListSortCompare = Integer (*)(Pointer Item1, Pointer Item2);
using TListSortCompareFunc = std::function<Integer(Pointer Item1, Pointer Item2)>;

// An ordered list of untyped pointers. It never owns what it points at; duplicates and nil are
// allowed. Every change that puts a non-nil item in or takes one out is reported through the
// virtual Notify, after the list has changed, so that descendants can react (TObjectList frees).
class TList : public TObject {
  DECLARE_CLASS(TList, TObject)
 public:
  TList() = default;

  Integer Add(Pointer Item);
  void Insert(Integer Index, Pointer Item);
  void Delete(Integer Index);
  // Deletes the first occurrence; returns the index it had, or -1 when the item is absent.
  Integer Remove(Pointer Item);
  // Takes the first occurrence out without the lnDeleted notification (lnExtracted instead);
  // returns the item, or nil when it is absent.
  Pointer Extract(Pointer Item);
  Integer IndexOf(Pointer Item) const;
  virtual void Clear();

  Pointer Get(Integer Index) const;
  void Put(Integer Index, Pointer Item);
  // The framework's default property Items[Index].
  Pointer Items(Integer Index) const { return Get(Index); }
  Pointer First() const { return Get(0); }
  Pointer Last() const { return Get(FCount - 1); }

  Integer GetCount() const { return FCount; }
  Integer Count() const { return FCount; }
  // Growing fills with nil; shrinking deletes the items from the end (with notifications).
  void SetCount(Integer NewCount);
  Integer GetCapacity() const { return FCapacity; }
  Integer Capacity() const { return FCapacity; }
  // Never below Count.
  void SetCapacity(Integer NewCapacity);

  void Exchange(Integer Index1, Integer Index2);
  // Takes the item at CurIndex out and puts it back at NewIndex; both must be valid indexes.
  void Move(Integer CurIndex, Integer NewIndex);
  // Removes the nil items.
  void Pack();
  // A stable sort: equal items keep their order.
  void Sort(TListSortCompare Compare);
  void SortList(const TListSortCompareFunc& Compare);
  // Without ListB: combines this list with ListA by AOperator. With ListB: this list becomes a
  // copy of ListA first, and is then combined with ListB.
  void Assign(TList* ListA, TListAssignOp AOperator = laCopy, TList* ListB = nullptr);
  // Makes room for one more item when the list is full.
  TList* Expand();

  // The storage, Count items long, for fast iteration; valid until the next change of capacity.
  Pointer* List() const { return FList; }
  Pointer* begin() const { return FList; }
  Pointer* end() const { return FList + FCount; }

  // Raises EListError with AMsg formatted with AData ("List index out of bounds (%d)").
  [[noreturn]] static void Error(const String& AMsg, NativeInt AData);

  // TObject overrides
  void Destroy() override;

 protected:
  ~TList() override;

  // The growth step of a full list: a quarter of the capacity, at least 4 (amortised O(1) Add).
  virtual void Grow();
  // Called after a non-nil item came in (lnAdded) or went out (lnDeleted, lnExtracted).
  virtual void Notify(Pointer Ptr, TListNotification Action);

 private:
  void CheckIndex(Integer Index) const;
  // Removes every item for which ARemove holds in one pass, then reports the non-nil ones
  // (lnDeleted) from the last index to the first, the order in which one-by-one deletes would.
  template <class P>
  void DeleteWhere(P ARemove);

  Pointer* FList = nullptr;
  Integer FCount = 0;
  Integer FCapacity = 0;
};

// [SECTION] Typed iteration and TListOf<T>
// ---------------------------------------------------------

// Walks list storage and hands out the items as T*. The items must have been added as T*.
template <class T>
class TListIterator {
 public:
  using value_type = T*;
  using difference_type = std::ptrdiff_t;

  TListIterator() = default;
  explicit TListIterator(Pointer* APos) : FPos(APos) {}
  T* operator*() const { return static_cast<T*>(*FPos); }
  TListIterator& operator++() {
    ++FPos;
    return *this;
  }
  TListIterator operator++(int) {
    TListIterator Old = *this;
    ++FPos;
    return Old;
  }
  friend bool operator==(const TListIterator& A, const TListIterator& B) {
    return A.FPos == B.FPos;
  }

 private:
  Pointer* FPos = nullptr;
};

// A typed view over a TList whose items are all T*: `for (TFoo* F : TListOf<TFoo>(FFoos))`.
// It owns nothing; the list must outlive it.
template <class T>
class TListOf {
 public:
  explicit TListOf(TList* AList) : FList(AList) {}

  TList* List() const { return FList; }
  Integer Count() const { return FList->Count(); }
  T* Items(Integer Index) const { return static_cast<T*>(FList->Get(Index)); }
  T* operator[](Integer Index) const { return Items(Index); }
  Integer Add(T* Item) const { return FList->Add(Item); }
  void Insert(Integer Index, T* Item) const { FList->Insert(Index, Item); }
  Integer IndexOf(T* Item) const { return FList->IndexOf(Item); }
  Integer Remove(T* Item) const { return FList->Remove(Item); }
  TListIterator<T> begin() const { return TListIterator<T>(FList->begin()); }
  TListIterator<T> end() const { return TListIterator<T>(FList->end()); }

 private:
  TList* FList;
};

// [SECTION] TObjectList
// ----------------------------------------------------------------------------

// A list of objects (the framework's Contnrs unit) that by default owns them: Delete, Remove,
// Clear, Put and freeing the list free the objects that leave it; Extract hands one back unfreed.
class TObjectList : public TList {
  DECLARE_CLASS(TObjectList, TList)
 public:
  TObjectList() = default;
  explicit TObjectList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}

  Integer Add(TObject* AObject) { return inherited::Add(AObject); }
  void Insert(Integer Index, TObject* AObject) { inherited::Insert(Index, AObject); }
  Integer Remove(TObject* AObject) { return inherited::Remove(AObject); }
  TObject* Extract(TObject* AObject) { return static_cast<TObject*>(inherited::Extract(AObject)); }
  Integer IndexOf(TObject* AObject) const { return inherited::IndexOf(AObject); }

  TObject* Items(Integer Index) const { return static_cast<TObject*>(Get(Index)); }
  void SetItems(Integer Index, TObject* AObject) { Put(Index, AObject); }
  TObject* First() const { return Items(0); }
  TObject* Last() const { return Items(Count() - 1); }

  // The index of the first object from AStartAt on whose class is AClass (AExact) or descends
  // from it; -1 when there is none.
  Integer FindInstanceOf(TClass AClass, bool AExact = true, Integer AStartAt = 0) const;

  bool GetOwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }

  TListIterator<TObject> begin() const { return TListIterator<TObject>(inherited::begin()); }
  TListIterator<TObject> end() const { return TListIterator<TObject>(inherited::end()); }

  // TObject overrides
  void Destroy() override;

 protected:
  // TList overrides
  void Notify(Pointer Ptr, TListNotification Action) override;

 private:
  bool FOwnsObjects = true;
};
