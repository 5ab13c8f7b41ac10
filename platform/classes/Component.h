// TComponent: ownership, names, free notification and component state.
#pragma once

#include "classes/Persistent.h"

#include <memory>

class TComponent;

enum TOperation { opInsert, opRemove };
DECLARE_TYPEINFO(TOperation);

enum TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;
DECLARE_TYPEINFO(TComponentStateItem);
DECLARE_TYPEINFO(TComponentState);

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem>;
DECLARE_TYPEINFO(TComponentStyleItem);
DECLARE_TYPEINFO(TComponentStyle);

// A component name: its own type information, so that editors can tell it from other strings.
using TComponentName = String;
DECLARE_TYPEINFO(TComponentName);

using TGetChildProc = TEvent<void(TComponent* Child)>;

DECLARE_EXCEPTION(EComponentError, Exception);

// A component owns the components created with it as owner and frees them with itself. Every
// other reference between components is watched through free notification: the watcher hears
// Notification(other, opRemove) while the other is being destroyed and drops its reference.
class TComponent : public TPersistent {
  DECLARE_CLASS(TComponent, TPersistent)
 public:
  // Virtual construction of every component class takes the owner.
  using TVirtualCtor = TComponent* (*)(TComponent* AOwner);

  explicit TComponent(TComponent* AOwner);

  // TObject overrides
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Destroy() override;

  // TPersistent overrides
  // Non-visual components store their design position (DesignInfo: Left in the low word, Top in
  // the high word) as the defined properties "Left" and "Top"; a class that publishes a Left
  // property of its own (a control) stores nothing here.
  void DefineProperties(TFiler* AFiler) override;
  // While the constructors run, the owner is known but the component is not in its list yet.
  TComponent* GetOwner() const override { return FOwner ? FOwner : FCreatingOwner; }
  String GetNamePath() const override { return FName; }

  // Ownership, in insertion order.
  Integer GetComponentCount() const;
  TComponent* GetComponents(Integer AIndex) const;
  // The position among the owner's components; -1 without an owner. Writing moves the component
  // inside the owner's list, the index clamped to the list.
  Integer GetComponentIndex() const;
  void SetComponentIndex(Integer AValue);
  // The directly owned component of that name, ignoring case; nil when there is none.
  TComponent* FindComponent(const String& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component, last first, each with the removal notices of a normal free.
  void DestroyComponents();
  // Marks this component, and with it everything it owns, as being destroyed.
  void Destroying();

  // Names: a valid identifier or empty; a rename passes through the owner's ValidateRename.
  const String& GetName() const { return FName; }
  void SetName(const String& ANewName);

  Integer GetTag() const { return FTag; }
  void SetTag(Integer AValue) { FTag = AValue; }
  // 32 bits for the designer: a marker position or a lock set.
  LongInt GetDesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(LongInt AValue) { FDesignInfo = AValue; }

  // csDestroying is also reported for everything an owner that is being destroyed owns.
  TComponentState GetComponentState() const;
  TComponentStyle GetComponentStyle() const { return FComponentStyle; }
  bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
  bool IsDestroying() const;
  bool IsLoading() const { return FComponentState.Contains(csLoading); }

  // Free notification: after A->FreeNotification(B), B hears Notification(A, opRemove) when A is
  // destroyed, and the other way round. Idempotent; either side may go first.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Receives insert and remove notices: the free notifications it asked for, and every notice of
  // its owner. The default forwards the notice to the owned components that want it.
  virtual void Notification(TComponent* AComponent, TOperation AOperation);

  // The stream writer enumerates child records through GetChildren; the default has none.
  virtual void GetChildren(TGetChildProc AProc, TComponent* ARoot);
  virtual TComponent* GetChildOwner();
  virtual TComponent* GetChildParent();
  virtual void SetChildOrder(TComponent* AChild, Integer AOrder);
  virtual TComponent* GetParentComponent() const;
  virtual bool HasParent() const;
  virtual void SetParentComponent(TComponent* AValue);

  // Design state: this component, and with ASetChildren everything it owns, recursively.
  void SetDesigning(bool AValue, bool ASetChildren = true);
  // Ancestor state of this component and everything it owns (the writer's inherited records).
  void SetAncestor(bool AValue);
  void SetInline(bool AValue);
  void SetDesignInstance(bool AValue);
  void SetSubComponent(bool AIsSubComponent);

  // Called once for each component read from a stream, after every reference was fixed up.
  virtual void Loaded();
  // The stream reader and writer call these for the component's own record; the defaults read and
  // write its properties and children (TReader::ReadData, TWriter::WriteData). A control takes
  // its parent from the reader here.
  virtual void ReadState(TReader* AReader);
  virtual void WriteState(TWriter* AWriter);
  void Updating();
  void Updated();

  // The stream reader and writer mark components while they work on them.
  void IncludeState(TComponentStateItem AItem) { FComponentState.Include(AItem); }
  void ExcludeState(TComponentStateItem AItem) { FComponentState.Exclude(AItem); }

  // Raises EComponentError ("A component named %s already exists") when AComponent, owned by this
  // component, would take the name of another owned component. In design state the check goes
  // on to the owner.
  virtual void ValidateRename(TComponent* AComponent, const String& ACurName,
                              const String& ANewName);
  virtual void ValidateContainer(TComponent* AComponent);
  virtual void ValidateInsert(TComponent* AComponent);

 protected:
  ~TComponent() override;
  virtual void ChangeName(const String& ANewName);
  // Binds or clears the owner's published field named like this component.
  void SetReference(bool AEnable);

 private:
  struct TOwnerData;
  class TLinks;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void LinkFreeNotification(TComponent* AComponent);
  void UnlinkFreeNotification(TComponent* AComponent);
  // Whether this component must hear its owner's notices: every one, or those of watched removals.
  bool WantsNotices(bool AEvery) const;
  void ForwardNotification(TComponent* AComponent, TOperation AOperation);
  void IndexName(TComponent* AComponent);
  void UnindexName(TComponent* AComponent);
  void SetStateRecursive(TComponentStateItem AItem, bool AValue);
  void ReadLeft(TReader* AReader);
  void ReadTop(TReader* AReader);
  void WriteLeft(TWriter* AWriter);
  void WriteTop(TWriter* AWriter);

  TComponent* FOwner = nullptr;
  String FName;
  Integer FTag = 0;
  LongInt FDesignInfo = 0;
  TComponentState FComponentState;
  TComponentStyle FComponentStyle;
  // The owner waiting for AfterConstruction to insert this component.
  TComponent* FCreatingOwner = nullptr;
  // Owned components and the indexes over them; allocated with the first owned component.
  std::unique_ptr<TOwnerData> FOwned;
  // The other side of every free-notification link (links are kept on both sides).
  std::unique_ptr<TLinks> FFreeNotifies;
};

using TComponentClass = TClassOf<TComponent>;
