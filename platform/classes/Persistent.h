// TPersistent: the base of everything that can be assigned, streamed and inspected.
#pragma once

#include "classes/Filer.h"

class TPersistent : public TObject {
  DECLARE_CLASS(TPersistent, TObject)
 public:
  TPersistent() = default;

  // Copies ASource into this object. The default asks ASource to assign itself (AssignTo); when
  // neither side knows the other, EConvertError "Cannot assign a %s to a %s" is raised.
  virtual void Assign(TPersistent* ASource);
  // The object's name as the inspector shows it: its class name, after its owner's path.
  virtual String GetNamePath() const;
  // The object this one belongs to: a component's owner, a collection item's collection, an
  // owned collection's component; nil at the end of the chain.
  virtual TPersistent* GetOwner() const { return nullptr; }
  // Declares unpublished properties to the stream reader and writer.
  virtual void DefineProperties(TFiler* AFiler);

 protected:
  virtual void AssignTo(TPersistent* ADest);
  [[noreturn]] void AssignError(TPersistent* ASource);
};

using TPersistentClass = TClassOf<TPersistent>;
