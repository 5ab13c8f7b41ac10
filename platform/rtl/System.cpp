// TObject, class references and the lifetime protocol.

#include "rtl/System.h"

#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"

// TObject is the one class without a base; its class reference is made by hand.
TClass TObject::StaticClass() {
  // A function-local static is built on the first call, so other static initialisers can use the
  // reference safely. The null parent is what ends each walk up the class chain.
  static const TMetaClass Meta("TObject", nullptr, "System", nullptr);
  return &Meta;
}

// Static, so it describes TObject even when reached through a descendant's object; DECLARE_CLASS
// gives each class its own version.
PTypeInfo TObject::ClassInfo() { return StaticClass()->ClassInfo(); }

// ClassType is virtual, so these forwarders answer for the object's final class.
const String& TObject::ClassName() const { return ClassType()->ClassName(); }
TClass TObject::ClassParent() const { return ClassType()->ClassParent(); }
bool TObject::InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }
bool TObject::ClassNameIs(const String& AName) const { return ClassType()->ClassNameIs(AName); }

void* TObject::MethodAddress(const String& AName) const {
  return ClassType()->MethodAddress(AName);
}
String TObject::MethodName(void* ACode) const { return ClassType()->MethodName(ACode); }

void* TObject::FieldAddress(const String& AName) {
  const TPublishedField* Field = ClassType()->FindField(AName);
  return Field ? Field->Access->Address(this) : nullptr;
}

void TObject::Free() {
  BeforeDestruction();
  // Must come before delete: virtual calls still reach the final class here, whereas inside the
  // C++ destructors they stop at the class being destroyed.
  Destroy();
  delete this;
}

// NewObject calls this only when AfterConstruction throws. If the C++ constructor throws, the new
// expression itself releases the memory and Destroy doesn't run.
void TObject::FailedConstruction() {
  // A constructor that fails still runs the framework's destructor, as after a raise in the
  // framework's constructors; BeforeDestruction is skipped because the object never finished.
  Destroy();
  delete this;
}

// TMetaClass --------------------------------------------------------------------------------------

TMetaClass::TMetaClass(const char* AName, TClass AParent, const char* AUnitName,
                       TDescribeProc ADescribe)
    : FName(AName), FParent(AParent), FUnitName(AUnitName ? AUnitName : ""), FDescribe(ADescribe) {
  FTypeInfo = new TTypeInfo;
  FTypeInfo->Kind = tkClass;
  FTypeInfo->Name = FName;
  FTypeInfo->UnitName = FUnitName;
  FTypeInfo->ClassType = this;
}

bool TMetaClass::InheritsFrom(TClass AClass) const {
  if (!AClass) return false;
  for (TClass C = this; C; C = C->FParent)
    if (C == AClass) return true;
  return false;
}

bool TMetaClass::ClassNameIs(const String& AName) const { return SameText(FName, AName); }

PTypeInfo TMetaClass::ClassInfo() const { return FTypeInfo; }

const std::vector<PPropInfo>& TMetaClass::PropList() const {
  EnsureDescribed();
  return FPropList;
}

const std::vector<PPropInfo>& TMetaClass::OwnProps() const {
  EnsureDescribed();
  return FOwnProps;
}

const TMethodTable& TMetaClass::MethodTable() const {
  EnsureDescribed();
  return FActiveMethods ? *FActiveMethods : FMethods;
}

const TMethodTable* TMetaClass::SetMethodTable(const TMethodTable* ATable) const {
  EnsureDescribed();
  // With no replacement active this returns &FMethods, not null; passing that back maps to nullptr
  // below, so a save and restore pair ends in the original state. The table is kept by pointer, so
  // it must outlive its use here.
  const TMethodTable* Old = FActiveMethods ? FActiveMethods : &FMethods;
  FActiveMethods = (ATable == &FMethods) ? nullptr : ATable;
  return Old;
}

// Goes through MethodTable(), so replaced tables are searched too. The result points into the
// table and is valid only while that table is unchanged.
const TPublishedMethod* TMetaClass::FindMethod(const String& AName) const {
  for (TClass C = this; C; C = C->FParent)
    for (const TPublishedMethod& M : C->MethodTable())
      if (SameText(M.Name, AName)) return &M;
  return nullptr;
}

void* TMetaClass::MethodAddress(const String& AName) const {
  const TPublishedMethod* M = FindMethod(AName);
  return M ? M->Code : nullptr;
}

String TMetaClass::MethodName(void* ACode) const {
  // Without this, a null code would match an entry whose Code was left null.
  if (!ACode) return String();
  for (TClass C = this; C; C = C->FParent)
    for (const TPublishedMethod& M : C->MethodTable())
      if (M.Code == ACode) return M.Name;
  return String();
}

const TPublishedField* TMetaClass::FindField(const String& AName) const {
  for (TClass C = this; C; C = C->FParent)
    for (const TPublishedField& F : C->Fields())
      if (SameText(F.Name, AName)) return &F;
  return nullptr;
}

const std::vector<TPublishedField>& TMetaClass::Fields() const {
  EnsureDescribed();
  return FFields;
}

void TMetaClass::EnsureDescribed() const {
  if (FDescribed) return;
  // Marked first: a description that asks its own class for its properties sees what is
  // recorded so far instead of recursing.
  FDescribed = true;
  // Describes the ancestors first, recursively, and copies their list so inherited properties keep
  // the lowest positions.
  if (FParent) FPropList = FParent->PropList();
  if (FDescribe) {
    FDescribing = true;
    FDescribe(const_cast<TMetaClass*>(this));
    FDescribing = false;
  }
  // The TPropInfo objects are shared with the parent's list, so inherited entries must stay in
  // their slots: if the parent has three (0 to 2), a new property gets 3 and the rewrite leaves 0
  // to 2 unchanged.
  for (size_t I = 0; I < FPropList.size(); ++I)
    const_cast<TPropInfo*>(FPropList[I])->NameIndex = static_cast<SmallInt>(I);
}

// Errors -----------------------------------------------------------------------------------------

void RaiseInvalidCast() { throw EInvalidCast("Invalid class typecast"); }

void RaiseAbstractClass(TClass AClass) {
  throw EInvalidOperation::CreateFmt("Cannot create an instance of the abstract class %s",
                                     {AClass->ClassName()});
}

// Raised by TClassOf::Create before it casts the untyped constructor pointer to the family's
// signature; calling through a mismatched type would be undefined behaviour.
void RaiseConstructorMismatch(TClass AClass, TClass AFamily) {
  throw EInvalidCast::CreateFmt("Class %s cannot be created as a %s",
                                {AClass->ClassName(), AFamily->ClassName()});
}
