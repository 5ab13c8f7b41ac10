// Collections: ordered, owned lists of items of one class, streamed as part of their owner.
#pragma once

#include "classes/Component.h"

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  DECLARE_CLASS(TCollectionItem, TPersistent)
 public:
  // Virtual construction of every item class takes the collection.
  using TVirtualCtor = TCollectionItem* (*)(TCollection* ACollection);

  explicit TCollectionItem(TCollection* ACollection);

  // TObject overrides
  void AfterConstruction() override;
  void Destroy() override;

  // TPersistent overrides
  TPersistent* GetOwner() const override;
  // "StatusBar1.Panels[0]": the collection's path and the item's index.
  String GetNamePath() const override;

  TCollection* GetCollection() const { return FCollection; }
  // Moves the item into another collection (nil takes it out of its collection).
  void SetCollection(TCollection* AValue);
  // Unique in its collection and stable across moves and renames.
  Integer GetID() const { return FID; }
  Integer GetIndex() const;
  // Moves the item inside its collection; the index is clamped.
  virtual void SetIndex(Integer AValue);
  // The text that lists show: the class name unless a descendant names its items.
  virtual String GetDisplayName() const;
  virtual void SetDisplayName(const String& AValue);

 protected:
  // Tells the collection that this item (or, with AAllItems, every item) changed.
  void Changed(bool AAllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  TCollection* FCreatingCollection = nullptr;
  Integer FID = 0;
};

using TCollectionItemClass = TClassOf<TCollectionItem>;

class TCollection : public TPersistent {
  DECLARE_CLASS(TCollection, TPersistent)
 public:
  explicit TCollection(TCollectionItemClass AItemClass);

  // TObject overrides
  void Destroy() override;

  // TPersistent overrides
  // Items of another collection are copied one by one into new items of this one.
  void Assign(TPersistent* ASource) override;
  // The owner's path and the name of the owner's property that holds this collection.
  String GetNamePath() const override;

  TCollectionItem* Add();
  TCollectionItem* Insert(Integer AIndex);
  void Delete(Integer AIndex);
  void Clear();
  void Exchange(Integer AIndex1, Integer AIndex2);
  TCollectionItem* FindItemID(Integer AID) const;

  Integer GetCount() const { return static_cast<Integer>(FItems.size()); }
  TCollectionItem* GetItem(Integer AIndex) const;
  // Assigns AValue to the item at AIndex.
  void SetItem(Integer AIndex, TCollectionItem* AValue);
  TCollectionItemClass GetItemClass() const { return FItemClass; }

  // Changes inside the bracket are told once, at the outermost EndUpdate.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  Integer GetUpdateCount() const { return FUpdateCount; }

  // The name of the owner's published property that holds this collection, or "".
  String GetPropName() const;

 protected:
  // Called for every change outside an update bracket: the item that changed, or nil for all.
  virtual void Update(TCollectionItem* AItem);
  virtual void Notify(TCollectionItem* AItem, TCollectionNotification AAction);
  virtual void SetItemName(TCollectionItem* AItem);
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* AItem);
  void RemoveItem(TCollectionItem* AItem);
  void MoveItem(TCollectionItem* AItem, Integer ANewIndex);

  TCollectionItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  Integer FUpdateCount = 0;
  Integer FNextID = 0;
};

// A collection that knows the object owning it (usually a component publishing it).
class TOwnedCollection : public TCollection {
  DECLARE_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* AOwner, TCollectionItemClass AItemClass);
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};
