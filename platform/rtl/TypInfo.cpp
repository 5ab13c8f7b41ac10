// Run-time type information: type records, class descriptions, property lists, typed property
// access and the class registry.

#include "rtl/TypInfo.h"

#include <algorithm>
#include <map>

namespace {

// Builds the records that describe types and classes at run time, and reads and writes published
// properties through them. A class's registration block calls AddProperty, AddMethod and AddField,
// which fill the class's lists; the modifiers then adjust the property added last. Lookups by
// class, instance or type record end in the same list, and the record found goes to the typed get
// and set functions, which check its kind before calling its accessor. Two process-wide maps are
// shared: handler signatures by code address, filled by AddMethod and read by SetMethodProp, and
// classes by upper-case name.
[[noreturn]] void RaisePropertyType(PPropInfo AProp) {
  throw EPropertyConvertError::CreateFmt("Invalid property type: %s",
                                         {AProp ? AProp->Name : String()});
}

}  // namespace

// One bit for each kind from 0 to tkProcedure. tkProcedure is 21, so this is (1 << 22) - 1, or 22
// set bits. A kind added after tkProcedure would fall outside the set unless this line names it
// instead.
const TTypeKinds tkAny = TTypeKinds::FromBits((UInt64(1) << (tkProcedure + 1)) - 1);
// Initialised from tkAny, so it must stay below it: objects in one source file are initialised
// from top to bottom.
const TTypeKinds tkProperties = tkAny - TTypeKinds{tkUnknown, tkMethod};
const TTypeKinds tkMethods = {tkMethod};
// tkInt64 is not in this set; GetOrdProp and SetOrdProp add it themselves.
const TTypeKinds tkOrdinal = {tkInteger, tkChar, tkEnumeration, tkSet, tkWChar};
const TTypeKinds tkStrings = {tkString, tkLString, tkWString, tkUString};

// [SECTION] Type information records
// ---------------------------------------------------------------

TTypeInfo* fw_detail::NewTypeInfo(TTypeKind AKind, const char* AName) {
  // Type records live for the whole run: their addresses are the types' identities.
  auto* Info = new TTypeInfo;
  Info->Kind = AKind;
  Info->Name = AName;
  return Info;
}

// AMin and AMax are only recorded here. SetOrdProp does not compare a written value with them.
TTypeInfo* fw_detail::NewOrdinalTypeInfo(TTypeKind AKind, const char* AName, TOrdType AOrdType,
                                         Int64 AMin, Int64 AMax) {
  TTypeInfo* Info = NewTypeInfo(AKind, AName);
  Info->OrdType = AOrdType;
  Info->MinValue = AMin;
  Info->MaxValue = AMax;
  return Info;
}

// ANames is the enumerator list as source text and AValues holds the same enumerators as numbers.
// Checking one against the other lets GetEnumName use a value directly as an index into NameList.
TTypeInfo* fw_detail::NewEnumTypeInfo(const char* AName, const char* ANames, const int* AValues,
                                      size_t ACount) {
  TTypeInfo* Info = NewTypeInfo(tkEnumeration, AName);
  String Names(ANames);
  size_t Start = 0;
  // The last name has no comma after it, so Comma becomes the text length and Start moves one past
  // it, ending the loop. "False, True" has 11 characters: the first pass takes 0 to 5, the second
  // takes " True" and trims it, and Start becomes 12.
  while (Start <= Names.size()) {
    size_t Comma = Names.find(',', Start);
    if (Comma == String::npos) Comma = Names.size();
    String N = Trim(Names.substr(Start, Comma - Start));
    if (!N.empty()) Info->NameList.push_back(N);
    Start = Comma + 1;
  }
  // The names are the enumerators in order; their values must be 0, 1, 2, ...
  if (Info->NameList.size() != ACount)
    throw EPropertyError(String("Enumeration ") + AName + ": names and values differ");
  // A gap or a repeated value would make every later index in NameList name the wrong enumerator.
  for (size_t I = 0; I < ACount; ++I)
    if (AValues[I] != static_cast<int>(I))
      throw EPropertyError(String("Enumeration ") + AName + ": values must count up from 0");
  Info->MinValue = 0;
  Info->MaxValue = static_cast<Int64>(ACount) - 1;
  // 256 values run from 0 to 255 and still fit a byte; the 257th needs a word.
  Info->OrdType = ACount <= 256 ? otUByte : otUWord;
  // Pointing at itself lets a subrange copy this pointer and reach the names.
  Info->BaseType = Info;
  return Info;
}

TTypeInfo* fw_detail::NewSubrangeTypeInfo(const char* AName, PTypeInfo ABase, Int64 AMin,
                                          Int64 AMax) {
  TTypeInfo* Info = NewTypeInfo(ABase->Kind, AName);
  Info->OrdType = ABase->OrdType;
  Info->MinValue = AMin;
  Info->MaxValue = AMax;
  // A subrange of a subrange links straight to the full enumeration, so one step through BaseType
  // is enough to find the names. The subrange's own NameList stays empty.
  Info->BaseType = ABase->BaseType ? ABase->BaseType : ABase;
  return Info;
}

// AElement must not be null, and its range must already be filled in, because the storage size is
// worked out from it.
TTypeInfo* fw_detail::NewSetTypeInfo(const char* AName, PTypeInfo AElement) {
  TTypeInfo* Info = NewTypeInfo(tkSet, AName);
  Info->CompType = AElement;
  // Bits are numbered by ordinal value, so the count runs from 0 even when the element type starts
  // higher. A subrange 3..9 needs bits 0 to 9, which gives 10 and therefore 2 bytes.
  Int64 Count = AElement->MaxValue + 1;
  Info->SetSize = Count <= 8 ? 1 : Count <= 16 ? 2 : 4;
  Info->OrdType = Count <= 8 ? otUByte : Count <= 16 ? otUWord : otULong;
  return Info;
}

TTypeInfo* fw_detail::NewFloatTypeInfo(const char* AName, TFloatType AFloatType) {
  TTypeInfo* Info = NewTypeInfo(tkFloat, AName);
  Info->FloatType = AFloatType;
  return Info;
}

TTypeInfo* fw_detail::NewMethodTypeInfo(const char* AName, const char* AParams, const char* AResult,
                                        const std::type_info& ASignature) {
  TTypeInfo* Info = NewTypeInfo(tkMethod, AName);
  Info->ResultType = AResult ? AResult : "";
  // A null or empty AResult marks a procedure; any other text marks a function.
  Info->MethodKind = Info->ResultType.empty() ? mkProcedure : mkFunction;
  // Keeping the address is enough, since a type_info object lasts until the program ends.
  // SetMethodProp compares handlers with it.
  Info->Signature = &ASignature;
  // "Sender: TObject; var Key: Word" -> one record per name; "A, B: Integer" shares a type.
  String Params(AParams ? AParams : "");
  size_t Start = 0;
  while (Start < Params.size()) {
    size_t Semi = Params.find(';', Start);
    if (Semi == String::npos) Semi = Params.size();
    String Group = Trim(Params.substr(Start, Semi - Start));
    // Start moves on before the empty-group test; otherwise the continue below would look at the
    // same group for ever.
    Start = Semi + 1;
    if (Group.empty()) continue;
    TParamFlags Flags;
    // Each word carries its trailing space, so a parameter called "Variable" does not lose its
    // first letters. "var Key: Word" matches the 4 characters "var ", gains pfVar and goes on as
    // "Key: Word".
    for (auto [Word, Flag] : {std::pair<const char*, TParamFlag>{"var ", pfVar},
                              {"const ", pfConst},
                              {"out ", pfOut}}) {
      size_t L = std::char_traits<char>::length(Word);
      if (Group.size() > L && SameText(Group.substr(0, L), Word)) {
        Flags.Include(Flag);
        Group = Trim(Group.substr(L));
      }
    }
    size_t Colon = Group.find(':');
    // Without a colon the parameter is untyped: the whole group is taken as names and TypeName
    // stays empty.
    String TypeName = Colon == String::npos ? String() : Trim(Group.substr(Colon + 1));
    String Names = Colon == String::npos ? Group : Group.substr(0, Colon);
    size_t NStart = 0;
    while (NStart <= Names.size()) {
      size_t Comma = Names.find(',', NStart);
      if (Comma == String::npos) Comma = Names.size();
      String N = Trim(Names.substr(NStart, Comma - NStart));
      if (!N.empty()) Info->ParamList.push_back({Flags, N, TypeName});
      NStart = Comma + 1;
    }
  }
  return Info;
}

// Each line defines a TypeInfo_ function that builds its record on the first call and returns the
// same one afterwards. The bounds are Int64 because Cardinal's upper limit does not fit a signed
// 32-bit integer.
DEFINE_ORDINAL_TYPEINFO(Integer, tkInteger, otSLong, -2147483648LL, 2147483647LL)
DEFINE_ORDINAL_TYPEINFO(ShortInt, tkInteger, otSByte, -128, 127)
DEFINE_ORDINAL_TYPEINFO(SmallInt, tkInteger, otSWord, -32768, 32767)
DEFINE_ORDINAL_TYPEINFO(Byte, tkInteger, otUByte, 0, 255)
DEFINE_ORDINAL_TYPEINFO(Word, tkInteger, otUWord, 0, 65535)
DEFINE_ORDINAL_TYPEINFO(Cardinal, tkInteger, otULong, 0, 4294967295LL)
DEFINE_ORDINAL_TYPEINFO(Char, tkWChar, otUWord, 0, 65535)
DEFINE_ORDINAL_TYPEINFO(AnsiChar, tkChar, otUByte, 0, 255)

PTypeInfo TypeInfo_Int64() {
  // OrdType keeps its initial otSLong, so code that needs the width has to go by Kind, not by
  // OrdType.
  static const TTypeInfo* Info = [] {
    TTypeInfo* I = fw_detail::NewTypeInfo(tkInt64, "Int64");
    I->MinValue = INT64_MIN;
    I->MaxValue = INT64_MAX;
    return I;
  }();
  return Info;
}

PTypeInfo TypeInfo_UInt64() {
  static const TTypeInfo* Info = [] {
    TTypeInfo* I = fw_detail::NewTypeInfo(tkInt64, "UInt64");
    I->MinValue = 0;
    // The largest unsigned value, 18446744073709551615, does not fit an Int64, so its bit pattern
    // is stored. A signed test of MinValue against MaxValue would see an empty range.
    I->MaxValue = -1;  // read unsigned
    return I;
  }();
  return Info;
}

// Written out instead of using the enumeration macro because the names "False" and "True" are not
// spelled like the C++ constants, and the macro takes names and values from one list.
PTypeInfo TypeInfo_Boolean() {
  static const TTypeInfo* Info = [] {
    static const int Values[] = {0, 1};
    TTypeInfo* I = fw_detail::NewEnumTypeInfo("Boolean", "False, True", Values, 2);
    return I;
  }();
  return Info;
}

PTypeInfo TypeInfo_String() {
  // Written out because the type's name is "string", while the macro would record the C++ name
  // "String".
  static const TTypeInfo* Info = fw_detail::NewTypeInfo(tkUString, "string");
  return Info;
}
// Types with the same storage still get separate records: Double, TDateTime, TDate and TTime all
// use ftDouble but are told apart by address.
DEFINE_KIND_TYPEINFO(AnsiString, tkLString)
DEFINE_KIND_TYPEINFO(WideString, tkWString)
DEFINE_KIND_TYPEINFO(Variant, tkVariant)
DEFINE_FLOAT_TYPEINFO(Single, ftSingle)
DEFINE_FLOAT_TYPEINFO(Double, ftDouble)
DEFINE_FLOAT_TYPEINFO(Extended, ftExtended)
DEFINE_FLOAT_TYPEINFO(Currency, ftCurr)
DEFINE_FLOAT_TYPEINFO(Comp, ftComp)
DEFINE_FLOAT_TYPEINFO(TDateTime, ftDouble)
DEFINE_FLOAT_TYPEINFO(TDate, ftDouble)
DEFINE_FLOAT_TYPEINFO(TTime, ftDouble)
DEFINE_METHOD_TYPEINFO(TNotifyEvent, "Sender: TObject")
DEFINE_ENUM_TYPEINFO(TTypeKind, tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString,
                     tkSet, tkClass, tkMethod, tkWChar, tkLString, tkWString, tkVariant, tkArray,
                     tkRecord, tkInterface, tkInt64, tkDynArray, tkUString, tkClassRef, tkPointer,
                     tkProcedure)

// [SECTION] Enumeration and set text
// ---------------------------------------------------------------

String GetEnumName(PTypeInfo ATypeInfo, Integer AValue) {
  if (!ATypeInfo) return String();
  // These kinds have no name list, so the number itself is the text.
  if (ATypeInfo->Kind == tkInteger || ATypeInfo->Kind == tkChar || ATypeInfo->Kind == tkWChar)
    return std::to_string(AValue);
  // The value is checked against the names of the full enumeration, not the subrange's own limits,
  // so a value outside a subrange still gets its name here. GetEnumValue is stricter.
  PTypeInfo Base = ATypeInfo->BaseType ? ATypeInfo->BaseType : ATypeInfo;
  // The negative test has to come first, since the cast would turn -1 into a huge index.
  if (AValue < 0 || static_cast<size_t>(AValue) >= Base->NameList.size()) return String();
  return Base->NameList[static_cast<size_t>(AValue)];
}

Integer GetEnumValue(PTypeInfo ATypeInfo, const String& AName) {
  if (!ATypeInfo) return -1;
  if (ATypeInfo->Kind == tkInteger) {
    try {
      size_t Used = 0;
      // stoll stops at the first character it cannot use, so the whole text must have been
      // consumed: "12x" uses 2 of 3 characters and gives -1. Text that is not a number, or is too
      // large for long long, throws and also ends in -1.
      long long V = std::stoll(AName, &Used);
      if (Used == AName.size()) return static_cast<Integer>(V);
    } catch (...) {
    }
    return -1;
  }
  PTypeInfo Base = ATypeInfo->BaseType ? ATypeInfo->BaseType : ATypeInfo;
  for (size_t I = 0; I < Base->NameList.size(); ++I)
    if (SameText(Base->NameList[I], AName)) {
      Integer V = static_cast<Integer>(I);
      // A subrange only takes the names of its own values.
      if (V < ATypeInfo->MinValue || V > ATypeInfo->MaxValue) return -1;
      return V;
    }
  return -1;
}

String SetToString(PTypeInfo ASetType, Integer AValue, bool ABrackets) {
  String R;
  PTypeInfo Element = ASetType ? ASetType->CompType : nullptr;
  if (Element) {
    // The value has 32 bits, so elements from 32 up are not looked at. With elements a, b, c from
    // 0, the value 5 has bits 0 and 2 set and gives "a,c".
    for (Int64 I = Element->MinValue; I <= Element->MaxValue && I < 32; ++I) {
      if (I < 0 || !(static_cast<Cardinal>(AValue) & (Cardinal(1) << I))) continue;
      if (!R.empty()) R += ',';
      R += GetEnumName(Element, static_cast<Integer>(I));
    }
  }
  return ABrackets ? "[" + R + "]" : R;
}

Integer StringToSet(PTypeInfo ASetType, const String& AValue) {
  PTypeInfo Element = ASetType ? ASetType->CompType : nullptr;
  String Text = Trim(AValue);
  if (!Text.empty() && Text.front() == '[') {
    // A lone "[" fails here too, because its last character is not "]". Past this test the text
    // has at least two characters, so the subtraction below cannot wrap.
    if (Text.back() != ']')
      throw EPropertyConvertError::CreateFmt("Invalid property element: %s", {Text});
    Text = Text.substr(1, Text.size() - 2);
  }
  Cardinal Bits = 0;
  size_t Start = 0;
  while (Start <= Text.size()) {
    size_t Comma = Text.find(',', Start);
    if (Comma == String::npos) Comma = Text.size();
    String N = Trim(Text.substr(Start, Comma - Start));
    Start = Comma + 1;
    // Empty pieces are skipped, so "", "[]" and "a,,b" are all accepted; the first two give the
    // empty set.
    if (N.empty()) continue;
    Integer V = Element ? GetEnumValue(Element, N) : -1;
    // -1 means the name is unknown or there is no element type. Above 31 the shift below would
    // leave the 32-bit word.
    if (V < 0 || V > 31)
      throw EPropertyConvertError::CreateFmt("Invalid property element: %s", {N});
    Bits |= Cardinal(1) << V;
  }
  // With element 31 present the result is negative; SetSetProp turns it back to unsigned before
  // widening it.
  return static_cast<Integer>(Bits);
}

// [SECTION] Accessor defaults
// ----------------------------------------------------------------------

void TPropAccessor::RaiseKind() const { RaisePropertyType(Owner); }
void TPropAccessor::RaiseReadOnly() const {
  throw EPropertyError::CreateFmt("Property %s is read-only", {Owner ? Owner->Name : String()});
}
void TPropAccessor::RaiseWriteOnly() const {
  throw EPropertyError::CreateFmt("Property %s is write-only", {Owner ? Owner->Name : String()});
}

// These defaults serve every entry point that an accessor does not override. RaiseKind never
// returns, so no return value is needed.
NativeInt TPropAccessor::GetOrd(TObject*) const { RaiseKind(); }
void TPropAccessor::SetOrd(TObject*, NativeInt) const { RaiseKind(); }
Int64 TPropAccessor::GetInt64(TObject*) const { RaiseKind(); }
void TPropAccessor::SetInt64(TObject*, Int64) const { RaiseKind(); }
Extended TPropAccessor::GetFloat(TObject*) const { RaiseKind(); }
void TPropAccessor::SetFloat(TObject*, Extended) const { RaiseKind(); }
String TPropAccessor::GetStr(TObject*) const { RaiseKind(); }
void TPropAccessor::SetStr(TObject*, const String&) const { RaiseKind(); }
WideString TPropAccessor::GetWideStr(TObject*) const { RaiseKind(); }
void TPropAccessor::SetWideStr(TObject*, const WideString&) const { RaiseKind(); }
TObject* TPropAccessor::GetObject(TObject*) const { RaiseKind(); }
void TPropAccessor::SetObject(TObject*, TObject*) const { RaiseKind(); }
TMethod TPropAccessor::GetMethod(TObject*) const { RaiseKind(); }
void TPropAccessor::SetMethod(TObject*, const TMethod&) const { RaiseKind(); }
Variant TPropAccessor::GetVariant(TObject*) const { RaiseKind(); }
void TPropAccessor::SetVariant(TObject*, const Variant&) const { RaiseKind(); }
// IsStoredProp asks this only for properties marked skFunction.
bool TPropAccessor::Stored(TObject*) const { return true; }

// [SECTION] Class descriptions
// ---------------------------------------------------------------------

namespace {
// Declared early because AddMethod fills the map, which is defined further down beside
// SetMethodProp.
std::map<void*, const std::type_info*>& PublishedSignatures();
}  // namespace

TPropInfo& TClassDescription::AddProperty(const char* AName, PTypeInfo AType,
                                          std::shared_ptr<TPropAccessor> AAccess, Integer AIndex) {
  // Code that filters or reads properties uses PropType without a null test and relies on this
  // check.
  if (!AType) throw EPropertyError(String("Property ") + AName + " needs its type information");
  auto* Info = new TPropInfo;  // lives for the whole run, as its class does
  Info->PropType = AType;
  Info->Access = std::move(AAccess);
  // The accessor refers back to its record for error texts and for Variant conversion.
  Info->Access->Owner = Info;
  Info->Index = AIndex;
  Info->Name = AName;
  Info->Owner = FClass;
  // Ordinals default to no default; the registration block names the default when there is one.
  FClass->FOwnProps.push_back(Info);
  // FOwnProps keeps every record this class adds, while FPropList holds one record per name,
  // ignoring case. That is why GetPropInfo can stop at the first name that matches.
  auto& List = FClass->FPropList;
  auto It = std::find_if(List.begin(), List.end(),
                         [&](PPropInfo P) { return SameText(P->Name, Info->Name); });
  if (It != List.end())
    *It = Info;  // published again: keeps its place
  else
    List.push_back(Info);
  FLast = Info;
  return *Info;
}

TPropInfo& TClassDescription::Last() {
  if (!FLast) throw EPropertyError("A property modifier needs a property before it");
  return *FLast;
}

TClassDescription& TClassDescription::Default(Integer AValue) {
  // NoDefault is the value -2147483648, so that number cannot be given as a real default:
  // IsDefaultPropValue would read it as having none.
  Last().Default = AValue;
  return *this;
}

TClassDescription& TClassDescription::NoDefaultValue() {
  Last().Default = NoDefault;
  return *this;
}

TClassDescription& TClassDescription::Stored(bool AValue) {
  Last().StoredKind = AValue ? skAlways : skNever;
  return *this;
}

TClassDescription& TClassDescription::Index(Integer AIndex) {
  // Changes the record only. The index handed to getters and setters was fixed when the accessor
  // was built.
  Last().Index = AIndex;
  return *this;
}

TClassDescription& TClassDescription::Republish(const String& AName) {
  // The search starts at the parent, so a property first declared in this class is not found here.
  PPropInfo Inherited = FClass->FParent ? GetPropInfo(FClass->FParent, AName) : nullptr;
  if (!Inherited) throw EPropertyError::CreateFmt("Property %s does not exist", {AName});
  // The new record shares the ancestor's accessor and takes the ancestor's spelling of the name,
  // whatever case AName uses.
  TPropInfo& Info = AddProperty(Inherited->Name.c_str(), Inherited->PropType, Inherited->Access,
                                Inherited->Index);
  // AddProperty has just pointed the shared accessor at the new record. Pointing it back keeps the
  // ancestor's property working with its own record.
  Info.Access->Owner = Inherited;
  // AddProperty returns a record with no default that is always stored, so both settings have to
  // be copied. A stored function carries over as well, because it lives in the shared accessor.
  Info.Default = Inherited->Default;
  Info.StoredKind = Inherited->StoredKind;
  return *this;
}

void TClassDescription::AddMethod(const char* AName, void* ACode,
                                  const std::type_info& ASignature) {
  FClass->FMethods.push_back({AName, ACode, &ASignature});
  // Keyed by code address alone, so SetMethodProp can check a handler without knowing its class.
  PublishedSignatures()[ACode] = &ASignature;
}

void TClassDescription::AddField(TPublishedField AField) {
  FClass->FFields.push_back(std::move(AField));
}

// [SECTION] Property lists
// -------------------------------------------------------------------------

const TPropList& GetPropInfos(TClass AClass) {
  // Returned by reference, so the empty list has to outlive the call.
  static const TPropList Empty;
  return AClass ? AClass->PropList() : Empty;
}

TPropList GetPropList(TClass AClass, TTypeKinds AKinds, bool ASorted) {
  // Filtering and sorting work on a copy; the class's own list keeps its declaration order.
  TPropList R;
  for (PPropInfo P : GetPropInfos(AClass))
    if (AKinds.Contains(P->PropType->Kind)) R.push_back(P);
  if (ASorted)
    std::stable_sort(R.begin(), R.end(),
                     [](PPropInfo A, PPropInfo B) { return CompareText(A->Name, B->Name) < 0; });
  return R;
}

TPropList GetPropList(const TObject* AInstance, TTypeKinds AKinds, bool ASorted) {
  return GetPropList(AInstance ? AInstance->ClassType() : nullptr, AKinds, ASorted);
}

TPropList GetPropList(PTypeInfo AClassInfo, TTypeKinds AKinds, bool ASorted) {
  // ClassType is null in records that do not describe a class, so those give an empty list.
  return GetPropList(AClassInfo ? AClassInfo->ClassType : nullptr, AKinds, ASorted);
}

PPropInfo GetPropInfo(TClass AClass, const String& AName, TTypeKinds AKinds) {
  for (PPropInfo P : GetPropInfos(AClass))
    if (SameText(P->Name, AName)) return AKinds.Contains(P->PropType->Kind) ? P : nullptr;
  return nullptr;
}

PPropInfo GetPropInfo(const TObject* AInstance, const String& AName, TTypeKinds AKinds) {
  return GetPropInfo(AInstance ? AInstance->ClassType() : nullptr, AName, AKinds);
}

PPropInfo GetPropInfo(PTypeInfo AClassInfo, const String& AName, TTypeKinds AKinds) {
  return GetPropInfo(AClassInfo ? AClassInfo->ClassType : nullptr, AName, AKinds);
}

PPropInfo FindPropInfo(const TObject* AInstance, const String& AName) {
  // A null instance has no properties, so it raises the same error as an unknown name.
  PPropInfo P = GetPropInfo(AInstance, AName);
  if (!P) throw EPropertyError::CreateFmt("Property %s does not exist", {AName});
  return P;
}

bool IsPublishedProp(const TObject* AInstance, const String& AName) {
  return GetPropInfo(AInstance, AName) != nullptr;
}

TTypeKind PropKind(PPropInfo AProp) { return AProp->PropType->Kind; }

bool IsStoredProp(TObject* AInstance, PPropInfo AProp) {
  switch (AProp->StoredKind) {
    case skAlways:
      return true;
    case skNever:
      return false;
    case skFunction:
      // The stored function runs on the instance itself, so AInstance must be a real object of the
      // property's class.
      return AProp->Access->Stored(AInstance);
  }
  return true;
}

bool IsDefaultPropValue(TObject* AInstance, PPropInfo AProp) {
  // A property that cannot be read has no value to save, so it counts as default.
  if (!AProp->HasGetter()) return true;
  switch (AProp->PropType->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
      // Without a declared default even 0 counts as a value to write.
      return AProp->Default != NoDefault && GetOrdProp(AInstance, AProp) == AProp->Default;
    case tkInt64:
      return AProp->Default != NoDefault && GetInt64Prop(AInstance, AProp) == AProp->Default;
    case tkFloat:
      // For floats, strings, objects and events the declared Default plays no part: zero, empty or
      // nil is the default.
      return GetFloatProp(AInstance, AProp) == 0;
    case tkString:
    case tkLString:
    case tkUString:
    case tkWString:
      return GetStrProp(AInstance, AProp).empty();
    case tkClass:
      return GetObjectProp(AInstance, AProp) == nullptr;
    case tkMethod:
      return GetMethodProp(AInstance, AProp).Code == nullptr;
    default:
      // Variants, interfaces and the remaining kinds are reported as not default, whatever they
      // hold.
      return false;
  }
}

// [SECTION] Typed property access
// ------------------------------------------------------------------

namespace {
const TPropAccessor& AccessOf(PPropInfo AProp) {
  if (!AProp || !AProp->Access) RaisePropertyType(AProp);
  return *AProp->Access;
}
// Tests the kind in the type record. The accessor tests the C++ type separately, so a record whose
// kind does not suit its accessor still raises.
void CheckKind(PPropInfo AProp, TTypeKinds AKinds) {
  if (!AProp || !AKinds.Contains(AProp->PropType->Kind)) RaisePropertyType(AProp);
}
}  // namespace

NativeInt GetOrdProp(TObject* AInstance, PPropInfo AProp) {
  // Object properties can be read as a number, the object's address, but SetOrdProp leaves out
  // tkClass so that objects are written only through SetObjectProp.
  CheckKind(AProp, tkOrdinal + TTypeKinds{tkClass, tkInt64});
  return AccessOf(AProp).GetOrd(AInstance);
}

void SetOrdProp(TObject* AInstance, PPropInfo AProp, NativeInt AValue) {
  CheckKind(AProp, tkOrdinal + TTypeKinds{tkInt64});
  AccessOf(AProp).SetOrd(AInstance, AValue);
}

String GetEnumProp(TObject* AInstance, PPropInfo AProp) {
  CheckKind(AProp, {tkEnumeration});
  // A value with no name gives an empty string, not an error.
  return GetEnumName(AProp->PropType, static_cast<Integer>(GetOrdProp(AInstance, AProp)));
}

void SetEnumProp(TObject* AInstance, PPropInfo AProp, const String& AValue) {
  CheckKind(AProp, {tkEnumeration});
  Integer V = GetEnumValue(AProp->PropType, AValue);
  // Raised before the property is touched, so a bad name leaves the old value in place.
  if (V < 0) throw EPropertyConvertError::CreateFmt("Invalid enumeration name: %s", {AValue});
  SetOrdProp(AInstance, AProp, V);
}

String GetSetProp(TObject* AInstance, PPropInfo AProp, bool ABrackets) {
  CheckKind(AProp, {tkSet});
  return SetToString(AProp->PropType, static_cast<Integer>(GetOrdProp(AInstance, AProp)),
                     ABrackets);
}

void SetSetProp(TObject* AInstance, PPropInfo AProp, const String& AValue) {
  CheckKind(AProp, {tkSet});
  // The cast keeps element 31 positive: bit 31 alone becomes 2147483648 instead of being
  // sign-extended when NativeInt is 64 bits wide.
  SetOrdProp(AInstance, AProp, static_cast<Cardinal>(StringToSet(AProp->PropType, AValue)));
}

Int64 GetInt64Prop(TObject* AInstance, PPropInfo AProp) {
  // Sets are left out because typed accessors have no 64-bit form for them.
  CheckKind(AProp, {tkInt64, tkInteger, tkEnumeration, tkChar, tkWChar});
  return AccessOf(AProp).GetInt64(AInstance);
}

void SetInt64Prop(TObject* AInstance, PPropInfo AProp, Int64 AValue) {
  CheckKind(AProp, {tkInt64, tkInteger, tkEnumeration, tkChar, tkWChar});
  AccessOf(AProp).SetInt64(AInstance, AValue);
}

Extended GetFloatProp(TObject* AInstance, PPropInfo AProp) {
  CheckKind(AProp, {tkFloat});
  return AccessOf(AProp).GetFloat(AInstance);
}

void SetFloatProp(TObject* AInstance, PPropInfo AProp, Extended AValue) {
  CheckKind(AProp, {tkFloat});
  AccessOf(AProp).SetFloat(AInstance, AValue);
}

String GetStrProp(TObject* AInstance, PPropInfo AProp) {
  CheckKind(AProp, tkStrings);
  return AccessOf(AProp).GetStr(AInstance);
}

void SetStrProp(TObject* AInstance, PPropInfo AProp, const String& AValue) {
  CheckKind(AProp, tkStrings);
  AccessOf(AProp).SetStr(AInstance, AValue);
}

WideString GetWideStrProp(TObject* AInstance, PPropInfo AProp) {
  CheckKind(AProp, tkStrings);
  return AccessOf(AProp).GetWideStr(AInstance);
}

void SetWideStrProp(TObject* AInstance, PPropInfo AProp, const WideString& AValue) {
  CheckKind(AProp, tkStrings);
  AccessOf(AProp).SetWideStr(AInstance, AValue);
}

TObject* GetObjectProp(TObject* AInstance, PPropInfo AProp) {
  CheckKind(AProp, {tkClass});
  return AccessOf(AProp).GetObject(AInstance);
}

void SetObjectProp(TObject* AInstance, PPropInfo AProp, TObject* AValue, bool AValidateClass) {
  CheckKind(AProp, {tkClass});
  // Nil needs no class test. With AValidateClass false the accessor still checks the object
  // against the property's C++ class; this test uses the class named in the type record, which may
  // be narrower.
  if (AValidateClass && AValue && !AValue->InheritsFrom(AProp->PropType->ClassType))
    RaiseInvalidCast();
  AccessOf(AProp).SetObject(AInstance, AValue);
}

TClass GetObjectPropClass(PPropInfo AProp) {
  CheckKind(AProp, {tkClass});
  return AProp->PropType->ClassType;
}

TMethod GetMethodProp(TObject* AInstance, PPropInfo AProp) {
  CheckKind(AProp, {tkMethod});
  return AccessOf(AProp).GetMethod(AInstance);
}

namespace {
// The signature of every published method by its code part: an event must not point at a
// handler of another signature, whatever object its data part holds.
std::map<void*, const std::type_info*>& PublishedSignatures() {
  // Created on first use, so registration blocks running during start-up in other source files can
  // already add to it.
  static std::map<void*, const std::type_info*> M;
  return M;
}
}  // namespace

void SetMethodProp(TObject* AInstance, PPropInfo AProp, const TMethod& AValue) {
  CheckKind(AProp, {tkMethod});
  if (AValue.IsCallable() && AProp->PropType->Signature) {
    auto It = PublishedSignatures().find(AValue.Code);
    // Code that was never published has no entry and is accepted unchecked. The signatures are
    // compared as objects, not by address, since one type may have more than one type_info object.
    if (It != PublishedSignatures().end() && *It->second != *AProp->PropType->Signature)
      throw EPropertyConvertError::CreateFmt("Method is incompatible with event %s", {AProp->Name});
  }
  AccessOf(AProp).SetMethod(AInstance, AValue);
}

Variant GetVariantProp(TObject* AInstance, PPropInfo AProp) {
  // No kind check here: a property of any kind may go through a Variant, and the accessor chooses
  // the conversion. A null record still raises in AccessOf.
  return AccessOf(AProp).GetVariant(AInstance);
}

void SetVariantProp(TObject* AInstance, PPropInfo AProp, const Variant& AValue) {
  AccessOf(AProp).SetVariant(AInstance, AValue);
}

// The overloads by name search the property list on each call. Code that uses one property
// repeatedly can keep the record from FindPropInfo, as records are never freed.
NativeInt GetOrdProp(TObject* I, const String& N) { return GetOrdProp(I, FindPropInfo(I, N)); }
void SetOrdProp(TObject* I, const String& N, NativeInt V) { SetOrdProp(I, FindPropInfo(I, N), V); }
String GetStrProp(TObject* I, const String& N) { return GetStrProp(I, FindPropInfo(I, N)); }
void SetStrProp(TObject* I, const String& N, const String& V) {
  SetStrProp(I, FindPropInfo(I, N), V);
}
TObject* GetObjectProp(TObject* I, const String& N) { return GetObjectProp(I, FindPropInfo(I, N)); }
void SetObjectProp(TObject* I, const String& N, TObject* V) {
  // Leaves AValidateClass at its default of true, so an object of the wrong class is refused.
  SetObjectProp(I, FindPropInfo(I, N), V);
}
TMethod GetMethodProp(TObject* I, const String& N) { return GetMethodProp(I, FindPropInfo(I, N)); }
void SetMethodProp(TObject* I, const String& N, const TMethod& V) {
  SetMethodProp(I, FindPropInfo(I, N), V);
}
Extended GetFloatProp(TObject* I, const String& N) { return GetFloatProp(I, FindPropInfo(I, N)); }
void SetFloatProp(TObject* I, const String& N, Extended V) {
  SetFloatProp(I, FindPropInfo(I, N), V);
}
Int64 GetInt64Prop(TObject* I, const String& N) { return GetInt64Prop(I, FindPropInfo(I, N)); }
void SetInt64Prop(TObject* I, const String& N, Int64 V) { SetInt64Prop(I, FindPropInfo(I, N), V); }
String GetEnumProp(TObject* I, const String& N) { return GetEnumProp(I, FindPropInfo(I, N)); }
void SetEnumProp(TObject* I, const String& N, const String& V) {
  SetEnumProp(I, FindPropInfo(I, N), V);
}
String GetSetProp(TObject* I, const String& N, bool B) {
  return GetSetProp(I, FindPropInfo(I, N), B);
}
void SetSetProp(TObject* I, const String& N, const String& V) {
  SetSetProp(I, FindPropInfo(I, N), V);
}

// [SECTION] Class registry
// -------------------------------------------------------------------------

namespace {
// Keyed by the upper-case class name. A function-local static, so that classes registered from
// other units' static initialisers find it ready.
std::map<String, TClass>& Registry() {
  static std::map<String, TClass> R;
  return R;
}
}  // namespace

// Called while static objects are being initialised, where nothing can catch an exception: two
// different classes registered under one name end the program at start-up.
void fw_detail::AddToRegistry(TClass AClass) { RegisterClass(AClass); }

void RegisterClass(TClass AClass) {
  if (!AClass) return;
  // emplace leaves an existing entry alone, so after a name clash the class registered first stays
  // in place.
  auto [It, Added] = Registry().emplace(UpperCase(AClass->ClassName()), AClass);
  if (!Added && It->second != AClass)
    throw EFilerError::CreateFmt("A class named %s already exists", {AClass->ClassName()});
}

void RegisterClasses(std::initializer_list<TClass> AClasses) {
  // A clash stops the loop; the classes before it stay registered.
  for (TClass C : AClasses) RegisterClass(C);
}

void UnRegisterClass(TClass AClass) {
  if (!AClass) return;
  auto It = Registry().find(UpperCase(AClass->ClassName()));
  // The class is compared as well as the name, so removing a class that was never registered
  // cannot drop another one of the same name.
  if (It != Registry().end() && It->second == AClass) Registry().erase(It);
}

TClass GetClass(const String& AName) {
  // Must fold case exactly as RegisterClass does, or registered names would not be found.
  auto It = Registry().find(UpperCase(AName));
  return It == Registry().end() ? nullptr : It->second;
}

TClass FindClass(const String& AName) {
  TClass C = GetClass(AName);
  if (!C) throw EClassNotFound::CreateFmt("Class %s not found", {AName});
  return C;
}
