// TWriter: writes live components as a binary component stream, and the values of its format
// one by one.
#pragma once

#include "classes/Collection.h"
#include "classes/Component.h"
#include "classes/Filer.h"
#include "rtl/DateUtils.h"

#include <unordered_map>
#include <vector>

class TStrings;

// Called for each component written: may set the ancestor it is written against and the root
// ancestor whose children the ancestor's children are enumerated with.
using TFindAncestorEvent = TEvent<void(TWriter* Writer, TComponent* Component, const String& Name,
                                       TComponent*& Ancestor, TComponent*& RootAncestor)>;
// Called for each event written: AName starts as the root's published method of that code.
using TFindMethodNameEvent = TEvent<void(TWriter* Writer, const TMethod& Method, String& Name)>;

// Writes a component stream. Only what differs is written: a property holding its default (or,
// when the component has an ancestor, the ancestor's value) is left out, and so is every
// property whose stored test says no. Names of referenced components are relative to the lookup
// root, events are the names of the root's published methods with the event's code.
class TWriter : public TFiler {
  DECLARE_CLASS(TWriter, TFiler)
 public:
  TWriter(TStream* AStream, Integer ABufSize);

  // TObject overrides
  // Writes what the buffer still holds.
  void Destroy() override;

  // TFiler overrides
  void DefineProperty(const String& AName, TReaderProc AReadData, TWriterProc AWriteData,
                      bool AHasData) override;
  void DefineBinaryProperty(const String& AName, TStreamProc AReadData, TStreamProc AWriteData,
                            bool AHasData) override;
  void FlushBuffer() override;

  // [Writing components]

  // The signature and ARoot with everything GetChildren gives, as differences from AAncestor
  // (nil: from the defaults).
  void WriteDescendent(TComponent* ARoot, TComponent* AAncestor);
  void WriteRootComponent(TComponent* ARoot) { WriteDescendent(ARoot, nullptr); }
  // One component record with its children; the root (SetRoot) names references and events.
  void WriteComponent(TComponent* AComponent);
  // The body of a component record (TComponent::WriteState).
  void WriteData(TComponent* AInstance);
  // Every stored published property of AInstance that differs, then its DefineProperties.
  void WriteProperties(TPersistent* AInstance);
  void WriteProperty(TPersistent* AInstance, PPropInfo AProp);
  // The name of a property, after the path of the sub-object being written ("Font.").
  void WritePropName(const String& AName);
  void WriteCollection(TCollection* AValue);
  void WriteSignature();
  void WritePrefix(TFilerFlags AFlags, Integer AChildPos);

  // [Writing values]

  void WriteValue(TValueType AValue);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteBoolean(bool AValue) { WriteValue(AValue ? vaTrue : vaFalse); }
  // A string of one character.
  void WriteChar(Char AValue);
  void WriteWideChar(WideChar AValue) { WriteChar(AValue); }
  // The smallest of Int8, Int16, Int32 and Int64 that holds the value.
  void WriteInteger(Int64 AValue);
  void WriteFloat(Extended AValue);
  void WriteSingle(Single AValue);
  void WriteCurrency(Currency AValue);
  void WriteDate(TDateTime AValue);
  // False, True, nil and Null as their own value types; any other name as vaIdent.
  void WriteIdent(const String& AIdent);
  // A short string: length byte and bytes (EWriteError past 255 bytes).
  void WriteStr(const String& AValue);
  // Pure ASCII as vaString (vaLString past 255 bytes); other text as vaUTF8String when that is
  // shorter than its UTF-16 form, else as vaWString. Bytes that are not UTF-8 are written as
  // U+FFFD.
  void WriteString(const String& AValue);
  // As WriteString; text with a lone surrogate is written as vaWString unit for unit.
  void WriteWideString(const WideString& AValue);
  // A variant as the value type of what it holds: nil for unassigned, Null, integers, floats,
  // currency, dates, Booleans and strings. Other variant types raise EWriteError.
  void WriteVariant(const Variant& AValue);
  void WriteUTF8Str(const String& AValue);
  // A vaSet of the element names of the set's ordinal value.
  void WriteSet(PTypeInfo ASetType, Integer AValue);
  // A vaBinary value.
  void WriteBinary(const void* AData, Int64 ACount);
  // Raw bytes.
  void Write(const void* ABuffer, Int64 ACount);
  Int64 GetPosition() const { return FBufOrigin + FBufPos; }
  // Flushes, then moves the stream.
  void SetPosition(Int64 AValue);

  // [State and hooks]

  TComponent* GetRootAncestor() const { return FRootAncestor; }
  void SetRootAncestor(TComponent* AValue) { FRootAncestor = AValue; }
  TFindAncestorEvent GetOnFindAncestor() const { return FOnFindAncestor; }
  void SetOnFindAncestor(TFindAncestorEvent AValue) { FOnFindAncestor = AValue; }
  TFindMethodNameEvent GetOnFindMethodName() const { return FOnFindMethodName; }
  void SetOnFindMethodName(TFindMethodNameEvent AValue) { FOnFindMethodName = AValue; }
  // Records of AClass carry AName instead of the class's own name while this writer writes
  // (a frame written under its module's name). Names past 255 characters are cut.
  void SetClassNameOverride(TClass AClass, const String& AName);
  void ClearClassNameOverride(TClass AClass);
  // The name records of AClass carry.
  String StreamedClassName(TClass AClass) const;

 private:
  void WriteBuffer();
  void WriteByte(Byte AValue) {
    if (FBufPos == FBufSize) WriteBuffer();
    FBuffer[static_cast<size_t>(FBufPos++)] = AValue;
  }
  void WriteLength(Int64 ALength);
  bool AncestorValidFor(TPersistent* AInstance, PPropInfo AProp) const;
  void WriteOrdinalProp(TPersistent* AInstance, PPropInfo AProp, TPersistent* AAncestor);
  void WriteFloatProp(TPersistent* AInstance, PPropInfo AProp, TPersistent* AAncestor);
  void WriteObjectProp(TPersistent* AInstance, PPropInfo AProp, TPersistent* AAncestor);
  void WriteMethodProp(TPersistent* AInstance, PPropInfo AProp, TPersistent* AAncestor);
  // The name of AComponent relative to ALookupRoot, or "" when it cannot be named.
  static String ReferenceName(TComponent* AComponent, TComponent* ALookupRoot);
  bool CollectionsEqual(TCollection* A, TCollection* B);
  static void AddAncestorChild(void* AData, TComponent* AChild);

  Int64 FBufOrigin = 0;  // the stream position of FBuffer[0]
  TComponent* FRootAncestor = nullptr;
  String FPropPath;
  Integer FDepth = 0;
  // The children of the current ancestor, matched by name with the children being written; long
  // lists keep an index of upper-case names.
  struct TAncestorList {
    std::vector<TComponent*> Items;
    std::unordered_map<String, TComponent*> Index;
    TComponent* Find(const String& AName);
  };
  TAncestorList* FAncestorList = nullptr;
  Integer FAncestorPos = 0;
  Integer FChildPos = 0;
  std::unordered_map<TClass, String> FClassNames;
  TFindAncestorEvent FOnFindAncestor;
  TFindMethodNameEvent FOnFindMethodName;
};

// The writing half of a string list's "Strings" property: a list of its strings.
void WriteStringsProperty(TStrings* AStrings, TWriter* AWriter);
