// TReader: reads the binary component stream into live components, and the values of its
// format one by one.
#pragma once

#include "classes/Collection.h"
#include "classes/Component.h"
#include "classes/Filer.h"
#include "rtl/DateUtils.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

class TStrings;

// The reader's hooks, as the framework declares them.
using TFindMethodEvent =
    TEvent<void(TReader* Reader, const String& MethodName, void*& Address, bool& Error)>;
using TSetNameEvent = TEvent<void(TReader* Reader, TComponent* Component, String& Name)>;
using TReferenceNameEvent = TEvent<void(TReader* Reader, String& Name)>;
using TAncestorNotFoundEvent =
    TEvent<void(TReader* Reader, const String& ComponentName, TPersistentClass ComponentClass,
                TComponent*& Component)>;
using TReaderError = TEvent<void(TReader* Reader, const String& Message, bool& Handled)>;
using TFindComponentClassEvent =
    TEvent<void(TReader* Reader, const String& ClassName, TComponentClass& ComponentClass)>;
using TCreateComponentEvent =
    TEvent<void(TReader* Reader, TComponentClass ComponentClass, TComponent*& Component)>;
using TFindComponentInstanceEvent =
    TEvent<void(TReader* Reader, const String& Name, TComponent*& Instance)>;
using TReadComponentsProc = TEvent<void(TComponent* Component)>;

// Reads a component stream. A read creates the components it meets (owned by the current
// Owner), sets their properties, and at the end of the outermost read resolves the references
// between them in the order they were stored, then calls Loaded on every component read, in
// creation order. csLoading is set on each component from its creation to its Loaded, csReading
// while its own record is read.
//
// Errors: a failure in a property value is offered to OnError first; when the handler sets
// Handled the faulty value is skipped and reading goes on. Any other failure stops the read:
// what was read stays (no rollback), references are left unresolved, nobody hears Loaded, and
// csLoading and csReading are cleared again. A component whose name could not be set is freed
// (nothing refers to it yet); a root that ReadRootComponent created is freed with what it owns.
class TReader : public TFiler {
  DECLARE_CLASS(TReader, TFiler)
 public:
  TReader(TStream* AStream, Integer ABufSize);

  // TObject overrides
  // Leaves the stream right after the last byte that was read.
  void Destroy() override;

  // TFiler overrides
  void DefineProperty(const String& AName, TReaderProc AReadData, TWriterProc AWriteData,
                      bool AHasData) override;
  void DefineBinaryProperty(const String& AName, TStreamProc AReadData, TStreamProc AWriteData,
                            bool AHasData) override;
  void FlushBuffer() override;

  // [Reading components]

  // Reads the signature and a root component into ARoot (its stored class name is not compared
  // with ARoot's class; outside design state ARoot takes the stored name), or, with ARoot nil,
  // into a new instance of the stored class, which the caller then owns.
  TComponent* ReadRootComponent(TComponent* ARoot);
  // Reads signature-and-component records up to an end-of-list marker (a clipboard fragment):
  // each becomes a component owned by AOwner, read with AParent as its parent, and is handed to
  // AProc; references are resolved at the end of the fragment.
  void ReadComponents(TComponent* AOwner, TComponent* AParent, TReadComponentsProc AProc);
  // Reads one component record into AComponent, or into a new component owned by Owner when
  // AComponent is nil. Outside ReadRootComponent and ReadComponents it resolves its own
  // references and calls Loaded.
  TComponent* ReadComponent(TComponent* AComponent);
  // The body of a component record: properties, then child records (TComponent::ReadState).
  void ReadData(TComponent* AInstance);
  // One property: its (possibly dotted) name and value.
  void ReadProperty(TPersistent* AInstance);
  void ReadSignature();
  void ReadPrefix(TFilerFlags& AFlags, Integer& AChildPos);
  // Replaces the collection's items by the stored ones.
  void ReadCollection(TCollection* ACollection);

  // [Reading values]

  // The type of the next value, without reading it.
  TValueType NextValue();
  TValueType ReadValue();
  // Raises EReadError ("Invalid property value") unless the next value has type AValue, which is
  // then read.
  void CheckValue(TValueType AValue);
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  // Skips the next value, whatever its type (a retired property's DefineProperty reads with it).
  void SkipValue();
  bool ReadBoolean();
  // A string of one UTF-16 unit.
  Char ReadChar();
  WideChar ReadWideChar() { return ReadChar(); }
  // Any integer type. A 64-bit value must fit 32 bits, signed or unsigned (then taken modulo 2^32).
  Integer ReadInteger();
  Int64 ReadInt64();
  // Floats accept every float, currency, date and integer type.
  Extended ReadFloat();
  Single ReadSingle();
  Double ReadDouble() { return static_cast<Double>(ReadFloat()); }
  Currency ReadCurrency();
  TDateTime ReadDate();
  // A variant of the value's type (nil: unassigned; Null; integers; floats; currency; dates;
  // Booleans; strings).
  Variant ReadVariant();
  // An identifier; False, True, nil and Null for their own value types.
  String ReadIdent();
  // A short string (length byte, bytes), as names are stored.
  String ReadStr();
  // Any string type, as UTF-8.
  String ReadString();
  // Any string type, as UTF-16 (units of a vaWString exactly as stored).
  WideString ReadWideString();
  // A vaSet of the enumeration names of ASetType's element type, as the set's ordinal value.
  Integer ReadSet(PTypeInfo ASetType);
  // Raw bytes; raises EReadError ("Stream read error") at the end of the stream.
  void Read(void* ABuffer, Int64 ACount);
  Int64 GetPosition() const { return FBufOrigin + FBufPos; }
  void SetPosition(Int64 AValue);

  // [State]

  // The component that new components are created for, and the parent they are read into.
  TComponent* GetOwner() const { return FOwner; }
  void SetOwner(TComponent* AValue) { FOwner = AValue; }
  TComponent* GetParent() const { return FParent; }
  void SetParent(TComponent* AValue) { FParent = AValue; }
  // The last segment of the name of the property being read ("Strings" of "Lines.Strings"), which
  // DefineProperty compares with; empty once a defined property took the value.
  const String& GetPropName() const { return FPropName; }

  // [Hooks]

  // Before a component read from the stream is named; may change the name.
  TSetNameEvent GetOnSetName() const { return FOnSetName; }
  void SetOnSetName(TSetNameEvent AValue) { FOnSetName = AValue; }
  // When a reference is read, before it is kept for resolving; may change the name.
  TReferenceNameEvent GetOnReferenceName() const { return FOnReferenceName; }
  void SetOnReferenceName(TReferenceNameEvent AValue) { FOnReferenceName = AValue; }
  // A failure in a property value; Handled skips the value.
  TReaderError GetOnError() const { return FOnError; }
  void SetOnError(TReaderError AValue) { FOnError = AValue; }
  // A stored class name that neither the root's fields nor the class registry know.
  TFindComponentClassEvent GetOnFindComponentClass() const { return FOnFindComponentClass; }
  void SetOnFindComponentClass(TFindComponentClassEvent AValue) { FOnFindComponentClass = AValue; }
  // Before a component is created; a component supplied here is used instead.
  TCreateComponentEvent GetOnCreateComponent() const { return FOnCreateComponent; }
  void SetOnCreateComponent(TCreateComponentEvent AValue) { FOnCreateComponent = AValue; }
  // A stored handler name: Address starts as the root's published method of that name and Error
  // as "none found"; the handler may supply an address (a handler id counts) and clear Error.
  TFindMethodEvent GetOnFindMethod() const { return FOnFindMethod; }
  void SetOnFindMethod(TFindMethodEvent AValue) { FOnFindMethod = AValue; }
  // An inherited record whose component the lookup root does not have.
  TAncestorNotFoundEvent GetOnAncestorNotFound() const { return FOnAncestorNotFound; }
  void SetOnAncestorNotFound(TAncestorNotFoundEvent AValue) { FOnAncestorNotFound = AValue; }
  // A reference that names no component of its root; may supply the instance. Still unresolved,
  // the reference stays nil without an error.
  TFindComponentInstanceEvent GetOnFindComponentInstance() const {
    return FOnFindComponentInstance;
  }
  void SetOnFindComponentInstance(TFindComponentInstanceEvent AValue) {
    FOnFindComponentInstance = AValue;
  }

 protected:
  // Offers a failure to OnError; true when the handler took it.
  virtual bool Error(const String& AMessage);
  // The class for a stored class name: the root's published fields, the registry, then the hook.
  virtual TComponentClass FindComponentClass(const String& AClassName);
  void* FindMethod(TComponent* ARoot, const String& AMethodName);
  [[noreturn]] void PropValueError();
  [[noreturn]] void PropertyError(const String& AName);

 private:
  struct TFixup {
    TPersistent* Instance;
    PPropInfo Prop;
    TComponent* LookupRoot;
    String Name;
    // The collection item the reference was read in (an index into FItemScopes), or -1.
    Integer Scope;
  };
  // A collection item being read, inside the item it lies in (Parent), for dropping the
  // references of items that a later read of the same collection frees.
  struct TItemScope {
    TCollection* Collection;
    Integer Parent;
    bool Dead;
  };

  Byte ReadByte();
  void FillBuffer();
  Int64 ReadIntegerBody(TValueType AType);
  // The bytes from the position to the end of the stream.
  Int64 Remaining();
  // Reads a 32-bit length and checks it against what the stream still holds.
  Integer ReadLength(Integer AUnitSize);
  void SkipBytes(Int64 ACount);
  void SkipSetBody();
  void SkipCollectionBody();

  void ReadPropertyRecord(TPersistent* AInstance);
  void ReadPropertyValue(TPersistent* AInstance, const String& AFullName);
  void ReadPropValue(TPersistent* AInstance, PPropInfo AProp);
  void ReadObjectProp(TPersistent* AInstance, PPropInfo AProp);
  void ReadMethodProp(TPersistent* AInstance, PPropInfo AProp);
  void ReadOrdinalProp(TPersistent* AInstance, PPropInfo AProp);

  TComponent* ReadComponentRecord(TComponent* AComponent);
  TComponent* FindExistingComponent(const String& AClassName, const String& AName);
  String FindUniqueName(const String& AName);
  void CountObject();
  // ACreated: made by this read, so not listed yet.
  void AddLoaded(TComponent* AComponent, bool ACreated);
  // The published property of that name, trying first the one after the last found: streams list
  // a class's properties in declaration order.
  PPropInfo FindProperty(TPersistent* AInstance, const String& AName);

  // The reference bracket of one read: fixups, the components to tell Loaded.
  template <class F>
  void InBracket(F&& AFn);
  void BeginReferences();
  void FixupAndLoad();
  void DoFixupReferences();
  void AbandonReferences();
  void EndReferences();
  bool ScopeAlive(Integer AScope) const;
  void DropScopesOf(TCollection* ACollection);
  TComponent* ResolveReference(TComponent* ALookupRoot, const String& AName);

  Int64 FBufOrigin = 0;  // the stream position of FBuffer[0]
  Int64 FStreamSize = -1;
  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  String FPropName;
  // Set when a DefineProperty took the property being read.
  bool FPropTaken = false;
  Integer FDepth = 0;
  // A component without owner that a root-less ReadComponent created; freed if the read fails.
  TComponent* FOrphan = nullptr;
  Integer FObjectCount = 0;

  bool FReferencesActive = false;
  std::vector<TFixup> FFixups;
  std::vector<TComponent*> FLoaded;
  // Built once a component that this read did not create (an inherited one) is met.
  std::unordered_set<TComponent*> FLoadedSet;
  bool FLoadedIndexed = false;
  TClass FHintClass = nullptr;
  size_t FHintIndex = 0;
  std::vector<TItemScope> FItemScopes;
  std::unordered_map<TCollection*, std::vector<Integer>> FScopesByCollection;
  Integer FCurrentScope = -1;
  // The error OnError declined, so that enclosing properties do not offer it again.
  const void* FDeclinedError = nullptr;
  // Stored class name -> class, for the many records of the same few classes.
  std::unordered_map<String, TClass> FClassCache;

  TSetNameEvent FOnSetName;
  TReferenceNameEvent FOnReferenceName;
  TReaderError FOnError;
  TFindComponentClassEvent FOnFindComponentClass;
  TCreateComponentEvent FOnCreateComponent;
  TFindMethodEvent FOnFindMethod;
  TAncestorNotFoundEvent FOnAncestorNotFound;
  TFindComponentInstanceEvent FOnFindComponentInstance;
};

// The reading half of a string list's "Strings" property: a list of strings replaces the items.
void ReadStringsProperty(TStrings* AStrings, TReader* AReader);
