// The service an owner (the designer) offers to its non-modal editor windows: read and replace
// its selection, report a modification, make a unique component name.
#pragma once

#include "classes/Classes.h"
#include "rtl/Lists.h"

#include <vector>

// Reference-counted, because editor windows may outlive their owner: the owner takes the first
// reference with AddRef after creating it (the count starts at 0), every holder adds one, and
// the last Release frees it. The owner's own Release passes AReset True, and from then on
// IsReset tells the windows that still hold the service that it must no longer act.
class TKVXEditorUtils : public TObject {
  DECLARE_CLASS(TKVXEditorUtils, TObject)
 public:
  TKVXEditorUtils() = default;

  // Appends the owner's selected objects (TPersistent*) to AResult.
  virtual void GetObjects(TList* AResult) = 0;
  // Makes the objects of the list (TPersistent*) the owner's selection.
  virtual void SetObjects(TList* AObjects) = 0;
  // Copies the objects into a temporary list and calls the list form. A descendant that
  // overrides the list form brings this one back with `using TKVXEditorUtils::SetObjects;`.
  void SetObjects(const std::vector<TPersistent*>& AObjects);
  // The window changed the design; the owner reacts as to any modification.
  virtual void MarkModified() = 0;
  // A free name for AComp, which must have an owner: its class name without a leading "T" (or
  // "t", when more follows), then the first of 1, 2, 3, ... that no component of the owner has.
  virtual String GetUniqueCompName(TComponent* AComp);

  TKVXEditorUtils* AddRef();
  // The object may be gone when this returns.
  void Release(bool AReset);
  bool GetIsReset() const { return FIsReset; }
  Integer GetRefCount() const { return FRefCounter; }

 private:
  Integer FRefCounter = 0;
  bool FIsReset = false;
};
