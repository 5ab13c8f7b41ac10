// Design object lists: an ordered list of designable objects (a selection, all components of a
// root) that tells its listeners once per change, and the listener list the design model shares.
#pragma once

#include "classes/Classes.h"
#include "rtl/Lists.h"

#include <memory>
#include <vector>

// [SECTION] Listener lists
// ------------------------------------------------------------------------

// An ordered list of non-owned listeners (or listener records) that survives changes made while it
// calls them: a listener that removes itself or another one during a pass is neither called after
// its removal nor makes the pass skip anybody; listeners added during a pass are first called by
// the next one (the pass covers the list as it was when it began); a list freed during a pass ends
// the pass without touching the freed memory. Passes may nest.
template <class T>
class TKVXCallList {
 public:
  TKVXCallList() = default;
  TKVXCallList(const TKVXCallList&) = delete;
  TKVXCallList& operator=(const TKVXCallList&) = delete;
  ~TKVXCallList() {
    for (TPass* P = FPasses; P; P = P->Outer) P->Alive = false;
  }

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  T& operator[](Integer AIndex) { return FItems[static_cast<size_t>(AIndex)]; }
  const T& operator[](Integer AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }

  template <class P>
  Integer IndexWhere(P&& APred) const {
    for (size_t I = 0; I < FItems.size(); ++I)
      if (APred(FItems[I])) return static_cast<Integer>(I);
    return -1;
  }
  void Append(const T& AItem) { FItems.push_back(AItem); }
  void RemoveAt(Integer AIndex) {
    FItems.erase(FItems.begin() + AIndex);
    // A running pass stands on the item it calls: an item removed at or before it moves the rest
    // down by one, so the pass steps back to reach the next one.
    for (TPass* P = FPasses; P; P = P->Outer) {
      if (AIndex <= P->Current) --P->Current;
      if (AIndex < P->End) --P->End;
    }
  }
  void Clear() {
    while (!FItems.empty()) RemoveAt(Count() - 1);
  }

  // Calls AFn with each item in order. False when the list was freed by one of the calls (the
  // caller must then not touch the object that held it).
  template <class F>
  bool ForEach(F&& AFn) {
    TPass Pass;
    Pass.End = Count();
    Pass.Outer = FPasses;
    FPasses = &Pass;
    struct TUnlink {
      TKVXCallList* List;
      TPass* Pass;
      ~TUnlink() {
        if (Pass->Alive) List->FPasses = Pass->Outer;
      }
    } Unlink{this, &Pass};
    for (Pass.Current = 0; Pass.Current < Pass.End; ++Pass.Current) {
      T Item = FItems[static_cast<size_t>(Pass.Current)];
      AFn(Item);
      if (!Pass.Alive) return false;
    }
    return true;
  }

 private:
  struct TPass {
    Integer Current = 0;
    Integer End = 0;
    bool Alive = true;
    TPass* Outer = nullptr;
  };
  std::vector<T> FItems;
  TPass* FPasses = nullptr;
};

// A list of notifier pointers: no duplicates, not owned.
template <class N>
class TKVXNotifierList : public TKVXCallList<N*> {
 public:
  Integer IndexOf(N* ANotifier) const {
    return this->IndexWhere([ANotifier](N* AItem) { return AItem == ANotifier; });
  }
  void Add(N* ANotifier) {
    if (ANotifier && IndexOf(ANotifier) < 0) this->Append(ANotifier);
  }
  void Remove(N* ANotifier) {
    Integer I = IndexOf(ANotifier);
    if (I >= 0) this->RemoveAt(I);
  }
};

// [SECTION] TKVXDesignObjects
// ---------------------------------------------------------------------

class TKVXDesignObjects;

// A listener of a design object list.
class IKVXDsgObjsNotifier {
 public:
  // Once per effective change, before the list's OnChange.
  virtual void Changed(TKVXDesignObjects* ASender) = 0;

 protected:
  ~IKVXDsgObjsNotifier() = default;
};

// An ordered list of persistent objects (components, collection items, ...), not owned; the same
// object may be listed more than once. Every mutating operation announces exactly one change
// (also when the content stays the same): its notifiers in registration order, then OnChange;
// inside BeginUpdate/EndUpdate the changes fold into one notice at the outermost EndUpdate.
class TKVXDesignObjects : public TComponent {
  DECLARE_CLASS(TKVXDesignObjects, TComponent)
 public:
  explicit TKVXDesignObjects(TComponent* AOwner);

  // TObject overrides
  void Destroy() override;

  void AddNotifier(IKVXDsgObjsNotifier* ANotifier);
  // Harmless once destruction has begun.
  void RemoveNotifier(IKVXDsgObjsNotifier* ANotifier);

  Integer GetCount() const;
  // Raises the list error ("List index out of bounds (%d)") for a bad index.
  TPersistent* GetItem(Integer AIndex) const;
  Integer IndexOf(TPersistent* AItem) const;

  void Clear();
  void Add(TPersistent* AItem);
  // A bad index raises the list error and announces nothing.
  void Delete(Integer AIndex);
  // Removes the first occurrence, if any.
  void Remove(TPersistent* AItem);
  void SetItems(TList* AItems);
  // Append to AResult without clearing it.
  void GetItems(TList* AResult) const;
  void GetComps(TList* AResult) const;
  void SetOne(TPersistent* AItem);
  void CopyFrom(TKVXDesignObjects* AObjects);

  void BeginUpdate();
  void EndUpdate();
  Integer GetUpdateCount() const { return FUpdateCount; }

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }

 protected:
  void Change();
  virtual void DoChange();

 private:
  TList* FItems = nullptr;
  // Freed and forgotten at the start of destruction.
  std::unique_ptr<TKVXNotifierList<IKVXDsgObjsNotifier>> FNotifiers;
  Integer FUpdateCount = 0;
  bool FChanged = false;
  TNotifyEvent FOnChange;
};
