// Run-time type information: type kinds and type information records, published property
// records, the class description that registers a class's published members, and typed
// property access.
//
// [SECTION] Type kinds and type information
// [SECTION] Type information of named types (TypeInfo(T) and the DEFINE_*_TYPEINFO macros)
// [SECTION] Property records and accessors
// [SECTION] Class description and registration (REGISTER_CLASS, DEFINE_CLASS)
// [SECTION] Property lists and typed property access
#pragma once

#include "rtl/SysUtils.h"
#include "rtl/Variants.h"

#include <memory>

// [SECTION] Type kinds and type information
// --------------------------------------------------------

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,
  tkClassRef,
  tkPointer,
  tkProcedure
};
using TTypeKinds = TSet<TTypeKind>;

extern const TTypeKinds tkAny;
extern const TTypeKinds tkProperties;  // every kind but unknown and method
extern const TTypeKinds tkMethods;     // method kinds: events
extern const TTypeKinds tkOrdinal;     // integer, char, enumeration, set, wide char
extern const TTypeKinds tkStrings;     // every string kind

enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };
enum TMethodKind { mkProcedure, mkFunction };

enum TParamFlag { pfVar, pfConst, pfArray, pfAddress, pfReference, pfOut };
using TParamFlags = TSet<TParamFlag>;

struct TParamInfo {
  TParamFlags Flags;
  String ParamName;
  String TypeName;
};

// One type information record. Each named type has exactly one, so its address is the type's
// identity; the fields that do not apply to the record's kind stay empty.
struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  String Name;
  String UnitName;

  // Ordinals (integer, char, enumeration, wide char): storage and range. Enumerations and their
  // subranges name their values through BaseType.
  TOrdType OrdType = otSLong;
  Int64 MinValue = 0;
  Int64 MaxValue = 0;
  PTypeInfo BaseType = nullptr;  // enumeration: the enumeration whose names apply (itself)
  std::vector<String> NameList;  // enumeration: the names of values MinValue..MaxValue of BaseType

  // Sets: the element type; the storage size in bytes.
  PTypeInfo CompType = nullptr;
  Integer SetSize = 4;

  TFloatType FloatType = ftDouble;

  // Classes: the class reference.
  TClass ClassType = nullptr;

  // Methods (event types): kind, parameters, result type, and the C++ signature of handlers.
  TMethodKind MethodKind = mkProcedure;
  std::vector<TParamInfo> ParamList;
  String ResultType;
  const std::type_info* Signature = nullptr;
};
using TTypeData = TTypeInfo;
// The framework separates a type's kind and name from its data; here both are one record.
inline const TTypeData* GetTypeData(PTypeInfo ATypeInfo) { return ATypeInfo; }

// Enumeration names: the name of a value, or "" out of range; the value of a name ignoring case,
// or -1 when no value has it.
String GetEnumName(PTypeInfo ATypeInfo, Integer AValue);
Integer GetEnumValue(PTypeInfo ATypeInfo, const String& AName);

// Set values as text, "a,b" (with brackets "[a,b]"); StringToSet takes either form, spaces
// allowed, and raises EPropertyConvertError ("Invalid property element: %s") for a bad name.
String SetToString(PTypeInfo ASetType, Integer AValue, bool ABrackets = false);
Integer StringToSet(PTypeInfo ASetType, const String& AValue);

// [SECTION] Type information of named types ------------------------------------------------------

// Every named type has a function TypeInfo_<Name>() declared beside the type and defined in its
// source file with one of the DEFINE_*_TYPEINFO macros; `TypeInfo(TColor)` reads as in the
// framework. Classes are reached through `TFont::ClassInfo()`.
#define DECLARE_TYPEINFO(T) PTypeInfo TypeInfo_##T()
#define TypeInfo(T) TypeInfo_##T()

namespace fw_detail {
TTypeInfo* NewTypeInfo(TTypeKind AKind, const char* AName);
TTypeInfo* NewOrdinalTypeInfo(TTypeKind AKind, const char* AName, TOrdType AOrdType, Int64 AMin,
                              Int64 AMax);
// Splits the stringised value list of an enumeration ("alNone, alTop") into names.
TTypeInfo* NewEnumTypeInfo(const char* AName, const char* ANames, const int* AValues,
                           size_t ACount);
TTypeInfo* NewSubrangeTypeInfo(const char* AName, PTypeInfo ABase, Int64 AMin, Int64 AMax);
// The storage size follows the element count: 1, 2 or 4 bytes (at most 32 elements).
TTypeInfo* NewSetTypeInfo(const char* AName, PTypeInfo AElement);
TTypeInfo* NewFloatTypeInfo(const char* AName, TFloatType AFloatType);
// AParams in Pascal form: "Sender: TObject; var Key: Word; Shift: TShiftState".
TTypeInfo* NewMethodTypeInfo(const char* AName, const char* AParams, const char* AResult,
                             const std::type_info& ASignature);
}  // namespace fw_detail

// An integer-like type of its own name: DEFINE_ORDINAL_TYPEINFO(TColor, tkInteger, otSLong,
// -2147483648LL, 2147483647)
#define DEFINE_ORDINAL_TYPEINFO(T, Kind, OrdType, Min, Max)                                      \
  PTypeInfo TypeInfo_##T() {                                                                     \
    static const TTypeInfo* Info = ::fw_detail::NewOrdinalTypeInfo(Kind, #T, OrdType, Min, Max); \
    return Info;                                                                                 \
  }
#define DEFINE_INTEGER_TYPEINFO(T) \
  DEFINE_ORDINAL_TYPEINFO(T, tkInteger, otSLong, -2147483648LL, 2147483647LL)

// An enumeration with its value names, given once: DEFINE_ENUM_TYPEINFO(TAlign, alNone, alTop, ...)
// The values must be 0, 1, 2, ... in order; registration checks it.
#define DEFINE_ENUM_TYPEINFO(T, ...)                                   \
  PTypeInfo TypeInfo_##T() {                                           \
    static const int Values[] = {__VA_ARGS__};                         \
    static const TTypeInfo* Info = ::fw_detail::NewEnumTypeInfo(       \
        #T, #__VA_ARGS__, Values, sizeof(Values) / sizeof(Values[0])); \
    return Info;                                                       \
  }

// A subrange of an enumeration, with its own identity and range:
// DEFINE_SUBRANGE_TYPEINFO(TBorderStyle, TFormBorderStyle, bsNone, bsSingle)
#define DEFINE_SUBRANGE_TYPEINFO(T, Base, Min, Max)                                                \
  PTypeInfo TypeInfo_##T() {                                                                       \
    static const TTypeInfo* Info = ::fw_detail::NewSubrangeTypeInfo(#T, TypeInfo(Base), Min, Max); \
    return Info;                                                                                   \
  }

// A set over an enumeration: DEFINE_SET_TYPEINFO(TAnchors, TAnchorKind)
#define DEFINE_SET_TYPEINFO(T, Element)                                                \
  PTypeInfo TypeInfo_##T() {                                                           \
    static const TTypeInfo* Info = ::fw_detail::NewSetTypeInfo(#T, TypeInfo(Element)); \
    return Info;                                                                       \
  }

#define DEFINE_FLOAT_TYPEINFO(T, FloatType)                                      \
  PTypeInfo TypeInfo_##T() {                                                     \
    static const TTypeInfo* Info = ::fw_detail::NewFloatTypeInfo(#T, FloatType); \
    return Info;                                                                 \
  }

// A string, character or other non-ordinal type of its own name: DEFINE_KIND_TYPEINFO(TCaption,
// tkUString)
#define DEFINE_KIND_TYPEINFO(T, Kind)                                  \
  PTypeInfo TypeInfo_##T() {                                           \
    static const TTypeInfo* Info = ::fw_detail::NewTypeInfo(Kind, #T); \
    return Info;                                                       \
  }

// An event type: DEFINE_METHOD_TYPEINFO(TNotifyEvent, "Sender: TObject")
#define DEFINE_METHOD_TYPEINFO(T, Params)                                               \
  PTypeInfo TypeInfo_##T() {                                                            \
    static const TTypeInfo* Info =                                                      \
        ::fw_detail::NewMethodTypeInfo(#T, Params, "", typeid(typename T::TSignature)); \
    return Info;                                                                        \
  }
#define DEFINE_FUNCTION_TYPEINFO(T, Params, Result)                                         \
  PTypeInfo TypeInfo_##T() {                                                                \
    static const TTypeInfo* Info =                                                          \
        ::fw_detail::NewMethodTypeInfo(#T, Params, Result, typeid(typename T::TSignature)); \
    return Info;                                                                            \
  }

// The framework's own types. `String` is "string" (kind tkUString); Boolean is an enumeration
// of False and True.
DECLARE_TYPEINFO(Integer);
DECLARE_TYPEINFO(ShortInt);
DECLARE_TYPEINFO(SmallInt);
DECLARE_TYPEINFO(Byte);
DECLARE_TYPEINFO(Word);
DECLARE_TYPEINFO(Cardinal);
DECLARE_TYPEINFO(Int64);
DECLARE_TYPEINFO(UInt64);
DECLARE_TYPEINFO(Boolean);
DECLARE_TYPEINFO(Char);
DECLARE_TYPEINFO(AnsiChar);
DECLARE_TYPEINFO(String);
DECLARE_TYPEINFO(AnsiString);
DECLARE_TYPEINFO(WideString);
DECLARE_TYPEINFO(Single);
DECLARE_TYPEINFO(Double);
DECLARE_TYPEINFO(Extended);
DECLARE_TYPEINFO(Currency);
DECLARE_TYPEINFO(Comp);
DECLARE_TYPEINFO(TDateTime);
DECLARE_TYPEINFO(TDate);
DECLARE_TYPEINFO(TTime);
DECLARE_TYPEINFO(Variant);
DECLARE_TYPEINFO(TNotifyEvent);
DECLARE_TYPEINFO(TTypeKind);

// [SECTION] Property records and accessors
// ---------------------------------------------------------

// Reads and writes one property of an instance, whatever its C++ accessors are. The typed
// entry points match the framework's typed property access; each raises EPropertyConvertError
// ("Invalid property type: %s") when the property's kind does not fit.
class TPropAccessor {
 public:
  virtual ~TPropAccessor() = default;
  virtual bool CanRead() const = 0;
  virtual bool CanWrite() const = 0;
  virtual NativeInt GetOrd(TObject* AInstance) const;
  virtual void SetOrd(TObject* AInstance, NativeInt AValue) const;
  virtual Int64 GetInt64(TObject* AInstance) const;
  virtual void SetInt64(TObject* AInstance, Int64 AValue) const;
  virtual Extended GetFloat(TObject* AInstance) const;
  virtual void SetFloat(TObject* AInstance, Extended AValue) const;
  virtual String GetStr(TObject* AInstance) const;
  virtual void SetStr(TObject* AInstance, const String& AValue) const;
  virtual WideString GetWideStr(TObject* AInstance) const;
  virtual void SetWideStr(TObject* AInstance, const WideString& AValue) const;
  virtual TObject* GetObject(TObject* AInstance) const;
  virtual void SetObject(TObject* AInstance, TObject* AValue) const;
  virtual TMethod GetMethod(TObject* AInstance) const;
  virtual void SetMethod(TObject* AInstance, const TMethod& AValue) const;
  virtual Variant GetVariant(TObject* AInstance) const;
  virtual void SetVariant(TObject* AInstance, const Variant& AValue) const;
  // The stored test of the property for an instance, when it is a function.
  virtual bool Stored(TObject* AInstance) const;

  // Set by the class description; used in error texts.
  PPropInfo Owner = nullptr;

 protected:
  [[noreturn]] void RaiseKind() const;
  [[noreturn]] void RaiseReadOnly() const;
  [[noreturn]] void RaiseWriteOnly() const;
};

enum TStoredKind { skAlways, skNever, skFunction };

// No default for this property (the framework's `nodefault`): its value is always written.
constexpr Integer NoDefault = static_cast<Integer>(0x80000000);
// The property has no index specifier.
constexpr Integer NoIndex = static_cast<Integer>(0x80000000);

// A published property record. Records live for the whole run; their addresses are stable and
// serve as identities.
struct TPropInfo {
  PTypeInfo PropType = nullptr;
  std::shared_ptr<TPropAccessor> Access;
  Integer Index = NoIndex;
  Integer Default = NoDefault;
  // The property's position in its class's property list.
  SmallInt NameIndex = 0;
  TStoredKind StoredKind = skAlways;
  String Name;
  // The class that declared (or published again) this record.
  TClass Owner = nullptr;

  bool HasGetter() const { return Access && Access->CanRead(); }
  bool HasSetter() const { return Access && Access->CanWrite(); }
};
using TPropList = std::vector<PPropInfo>;

namespace fw_detail {

// Conversions between a property's C++ value type and the accessor's typed entry points.
template <class V>
constexpr bool IsOrdinalValue = (std::is_integral_v<V> && !std::is_same_v<V, Int64> &&
                                 !std::is_same_v<V, UInt64> && !std::is_same_v<V, long long> &&
                                 !std::is_same_v<V, unsigned long long>) ||
                                std::is_enum_v<V> || IsTSet<V>::value;
template <class V>
constexpr bool IsInt64Value = std::is_same_v<V, Int64> || std::is_same_v<V, UInt64> ||
                              std::is_same_v<V, long long> || std::is_same_v<V, unsigned long long>;

template <class V>
using TValueOf = std::remove_cv_t<std::remove_reference_t<V>>;

// The accessor for a value type V: turns the typed entry points into Get and Set of V.
template <class V>
class TTypedAccessor : public TPropAccessor {
 public:
  virtual V Get(TObject* AInstance) const = 0;
  virtual void Put(TObject* AInstance, const V& AValue) const = 0;

  NativeInt GetOrd(TObject* I) const override {
    if constexpr (IsOrdinalValue<V>) {
      if constexpr (IsTSet<V>::value)
        return static_cast<NativeInt>(Get(I).Bits());
      else
        return static_cast<NativeInt>(Get(I));
    } else if constexpr (IsInt64Value<V>) {
      return static_cast<NativeInt>(Get(I));
    } else if constexpr (std::is_pointer_v<V>) {
      return reinterpret_cast<NativeInt>(static_cast<TObject*>(Get(I)));
    } else {
      RaiseKind();
    }
  }
  void SetOrd(TObject* I, NativeInt A) const override {
    if constexpr (IsOrdinalValue<V>) {
      if constexpr (IsTSet<V>::value)
        Put(I, V::FromBits(static_cast<UInt64>(static_cast<Cardinal>(A))));
      else if constexpr (std::is_same_v<V, bool>)
        Put(I, A != 0);
      else
        Put(I, static_cast<V>(A));
    } else if constexpr (IsInt64Value<V>) {
      Put(I, static_cast<V>(A));
    } else {
      (void)I;
      (void)A;
      RaiseKind();
    }
  }
  Int64 GetInt64(TObject* I) const override {
    if constexpr (IsInt64Value<V> || (IsOrdinalValue<V> && !IsTSet<V>::value))
      return static_cast<Int64>(Get(I));
    else
      return TPropAccessor::GetInt64(I);
  }
  void SetInt64(TObject* I, Int64 A) const override {
    if constexpr (IsInt64Value<V> || (IsOrdinalValue<V> && !IsTSet<V>::value)) {
      if constexpr (std::is_same_v<V, bool>)
        Put(I, A != 0);
      else
        Put(I, static_cast<V>(A));
    } else {
      TPropAccessor::SetInt64(I, A);
    }
  }
  Extended GetFloat(TObject* I) const override {
    if constexpr (std::is_floating_point_v<V>)
      return static_cast<Extended>(Get(I));
    else if constexpr (requires(const V& X) { X.ToExtended(); })
      return Get(I).ToExtended();
    else
      return TPropAccessor::GetFloat(I);
  }
  void SetFloat(TObject* I, Extended A) const override {
    if constexpr (std::is_floating_point_v<V>)
      Put(I, static_cast<V>(A));
    else if constexpr (requires(Extended X) { V::FromExtended(X); })
      Put(I, V::FromExtended(A));
    else
      TPropAccessor::SetFloat(I, A);
  }
  String GetStr(TObject* I) const override {
    if constexpr (std::is_same_v<V, String>)
      return Get(I);
    else if constexpr (std::is_same_v<V, WideString>)
      return ::WideToUTF8(Get(I));
    else
      return TPropAccessor::GetStr(I);
  }
  void SetStr(TObject* I, const String& A) const override {
    if constexpr (std::is_same_v<V, String>)
      Put(I, A);
    else if constexpr (std::is_same_v<V, WideString>)
      Put(I, ::UTF8ToWide(A));
    else
      TPropAccessor::SetStr(I, A);
  }
  WideString GetWideStr(TObject* I) const override {
    if constexpr (std::is_same_v<V, WideString>)
      return Get(I);
    else if constexpr (std::is_same_v<V, String>)
      return ::UTF8ToWide(Get(I));
    else
      return TPropAccessor::GetWideStr(I);
  }
  void SetWideStr(TObject* I, const WideString& A) const override {
    if constexpr (std::is_same_v<V, WideString>)
      Put(I, A);
    else if constexpr (std::is_same_v<V, String>)
      Put(I, ::WideToUTF8(A));
    else
      TPropAccessor::SetWideStr(I, A);
  }
  TObject* GetObject(TObject* I) const override {
    if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>)
      return Get(I);
    else
      return TPropAccessor::GetObject(I);
  }
  void SetObject(TObject* I, TObject* A) const override {
    if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
      using TTarget = std::remove_pointer_t<V>;
      if (!A) {
        Put(I, nullptr);
      } else if (auto* Typed = dynamic_cast<TTarget*>(A)) {
        Put(I, Typed);
      } else {
        RaiseInvalidCast();
      }
    } else {
      TPropAccessor::SetObject(I, A);
    }
  }
  TMethod GetMethod(TObject* I) const override {
    if constexpr (std::is_base_of_v<TMethod, V>)
      return static_cast<const TMethod&>(Get(I));
    else
      return TPropAccessor::GetMethod(I);
  }
  void SetMethod(TObject* I, const TMethod& A) const override {
    if constexpr (std::is_base_of_v<TMethod, V>)
      Put(I, V(A));
    else
      TPropAccessor::SetMethod(I, A);
  }
  Variant GetVariant(TObject* I) const override;
  void SetVariant(TObject* I, const Variant& A) const override;
};

// Variants reach properties through these two, defined with the Variant type.
Variant VariantFromProperty(const TPropAccessor& AAccess, TObject* AInstance, PPropInfo AInfo);
void VariantToProperty(const TPropAccessor& AAccess, TObject* AInstance, PPropInfo AInfo,
                       const Variant& AValue);

template <class V>
Variant TTypedAccessor<V>::GetVariant(TObject* I) const {
  if constexpr (std::is_same_v<V, Variant>)
    return Get(I);
  else
    return VariantFromProperty(*this, I, Owner);
}
template <class V>
void TTypedAccessor<V>::SetVariant(TObject* I, const Variant& A) const {
  if constexpr (std::is_same_v<V, Variant>)
    Put(I, A);
  else
    VariantToProperty(*this, I, Owner, A);
}

// Getter and setter shapes: member functions (with or without an index first) or fields.
template <class C, class G>
struct TGetterTraits;
template <class C, class B, class R>
struct TGetterTraits<C, R (B::*)() const> {
  using Value = TValueOf<R>;
  static Value Call(R (B::*G)() const, TObject* I, Integer) { return (ObjectOf<C>(I)->*G)(); }
};
template <class C, class B, class R>
struct TGetterTraits<C, R (B::*)(Integer) const> {
  using Value = TValueOf<R>;
  static Value Call(R (B::*G)(Integer) const, TObject* I, Integer AIndex) {
    return (ObjectOf<C>(I)->*G)(AIndex);
  }
};
template <class C, class B, class F>
struct TGetterTraits<C, F B::*> {
  using Value = TValueOf<F>;
  static Value Call(F B::*G, TObject* I, Integer) { return ObjectOf<C>(I)->*G; }
};

template <class C, class S, class V>
struct TSetterTraits;
template <class C, class B, class A, class V>
struct TSetterTraits<C, void (B::*)(A), V> {
  static void Call(void (B::*S)(A), TObject* I, Integer, const V& AValue) {
    (ObjectOf<C>(I)->*S)(AValue);
  }
};
template <class C, class B, class A, class V>
struct TSetterTraits<C, void (B::*)(Integer, A), V> {
  static void Call(void (B::*S)(Integer, A), TObject* I, Integer AIndex, const V& AValue) {
    (ObjectOf<C>(I)->*S)(AIndex, AValue);
  }
};
template <class C, class B, class F, class V>
struct TSetterTraits<C, F B::*, V> {
  static void Call(F B::*S, TObject* I, Integer, const V& AValue) { ObjectOf<C>(I)->*S = AValue; }
};

template <class C, class G, class S>
class TMemberAccessor final : public TTypedAccessor<typename TGetterTraits<C, G>::Value> {
 public:
  using V = typename TGetterTraits<C, G>::Value;
  TMemberAccessor(G AGet, S ASet, Integer AIndex) : FGet(AGet), FSet(ASet), FIndex(AIndex) {}
  bool CanRead() const override { return FGet != nullptr; }
  bool CanWrite() const override {
    if constexpr (std::is_same_v<S, std::nullptr_t>)
      return false;
    else
      return FSet != nullptr;
  }
  V Get(TObject* I) const override {
    if (!FGet) this->RaiseWriteOnly();
    return TGetterTraits<C, G>::Call(FGet, I, FIndex);
  }
  void Put(TObject* I, const V& A) const override {
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      (void)I;
      (void)A;
      this->RaiseReadOnly();
    } else {
      if (!FSet) this->RaiseReadOnly();
      TSetterTraits<C, S, V>::Call(FSet, I, FIndex, A);
    }
  }
  bool Stored(TObject* I) const override {
    if (!FStored) return true;
    return (ObjectOf<C>(I)->*FStored)();
  }
  bool (C::*FStored)() const = nullptr;

 private:
  G FGet;
  S FSet;
  Integer FIndex;
};

// The type information a property gets when none is given: class pointers take their class's,
// events and other named types must be given.
template <class V>
PTypeInfo DefaultTypeInfo() {
  if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>)
    return std::remove_pointer_t<V>::ClassInfo();
  else if constexpr (std::is_same_v<V, bool>)
    return TypeInfo(Boolean);
  else if constexpr (std::is_same_v<V, Integer>)
    return TypeInfo(Integer);
  else if constexpr (std::is_same_v<V, String>)
    return TypeInfo(String);
  else if constexpr (std::is_same_v<V, WideString>)
    return TypeInfo(WideString);
  else if constexpr (std::is_same_v<V, Double>)
    return TypeInfo(Double);
  else if constexpr (std::is_same_v<V, Extended>)
    return TypeInfo(Extended);
  else if constexpr (std::is_same_v<V, Single>)
    return TypeInfo(Single);
  else if constexpr (std::is_same_v<V, Int64>)
    return TypeInfo(Int64);
  else if constexpr (std::is_same_v<V, Currency>)
    return TypeInfo(Currency);
  else if constexpr (std::is_same_v<V, Char>)
    return TypeInfo(Char);
  else if constexpr (std::is_same_v<V, TNotifyEvent>)
    return TypeInfo(TNotifyEvent);
  else
    return nullptr;
}

template <class F>
struct TMethodTraitsOf;
template <class C, class R, class... A>
struct TMethodTraitsOf<R (C::*)(A...)> {
  using Class = C;
  using Sig = R(A...);
};

}  // namespace fw_detail

// [SECTION] Class description and registration ----------------------------------------------------

// What a class's registration block records: its published properties, methods and fields, in
// declaration order. Used through TClassBuilder<T>, which knows the class's C++ type.
class TClassDescription {
 public:
  explicit TClassDescription(TMetaClass* AClass) : FClass(AClass) {}

  // Modifiers of the property declared last.
  TClassDescription& Default(Integer AValue);
  TClassDescription& NoDefaultValue();
  TClassDescription& Stored(bool AValue);
  TClassDescription& Index(Integer AIndex);

  // Publishes a property of an ancestor again under the same name, keeping its place in the list
  // and its accessors, usually to give it another default:
  // `B.Republish("Color").Default(clWindow)`.
  TClassDescription& Republish(const String& AName);

 protected:
  TPropInfo& AddProperty(const char* AName, PTypeInfo AType, std::shared_ptr<TPropAccessor> AAccess,
                         Integer AIndex);
  void AddMethod(const char* AName, void* ACode, const std::type_info& ASignature);
  void AddField(TPublishedField AField);
  TPropInfo& Last();

  TMetaClass* FClass;
  TPropInfo* FLast = nullptr;
};

template <class C>
class TClassBuilder : public TClassDescription {
 public:
  using TClassDescription::TClassDescription;

  // A published property: `B.Property("Tag", &TComponent::GetTag, &TComponent::SetTag).Default(0)`.
  // The getter is a const member function (optionally taking the index first) or a field; the
  // setter a member function, a field or nullptr for a read-only property. The type information
  // is deduced for classes and the framework's basic types, and given for every named type.
  template <class G, class S = std::nullptr_t>
  TClassBuilder& Property(const char* AName, PTypeInfo AType, G AGet, S ASet = nullptr) {
    return IndexedProperty(AName, AType, NoIndex, AGet, ASet);
  }
  template <class G, class S = std::nullptr_t>
  requires(!std::is_same_v<G, PTypeInfo>) TClassBuilder& Property(const char* AName, G AGet,
                                                                  S ASet = nullptr) {
    using V = typename fw_detail::TGetterTraits<C, G>::Value;
    PTypeInfo T = fw_detail::DefaultTypeInfo<V>();
    if (!T) RaiseMissingType(AName);
    return IndexedProperty(AName, T, NoIndex, AGet, ASet);
  }
  // A property with an index specifier: the getter and setter take AIndex first.
  template <class G, class S = std::nullptr_t>
  TClassBuilder& IndexedProperty(const char* AName, PTypeInfo AType, Integer AIndex, G AGet,
                                 S ASet = nullptr) {
    auto* Access = new fw_detail::TMemberAccessor<C, G, S>(AGet, ASet, AIndex);
    AddProperty(AName, AType, std::shared_ptr<TPropAccessor>(Access), AIndex);
    FLastAccess = Access;
    FSetStored = [](TPropAccessor* AAccess, bool (C::*AFunc)() const) {
      static_cast<fw_detail::TMemberAccessor<C, G, S>*>(AAccess)->FStored = AFunc;
    };
    return *this;
  }
  // The stored test of the last property, as a member function of the class.
  TClassBuilder& Stored(bool (C::*AFunc)() const) {
    if (!FLastAccess) RaiseMissingType("(stored function of a republished property)");
    FSetStored(FLastAccess, AFunc);
    Last().StoredKind = skFunction;
    return *this;
  }
  TClassBuilder& Stored(bool AValue) {
    TClassDescription::Stored(AValue);
    return *this;
  }
  TClassBuilder& Default(Integer AValue) {
    TClassDescription::Default(AValue);
    return *this;
  }
  TClassBuilder& NoDefaultValue() {
    TClassDescription::NoDefaultValue();
    return *this;
  }
  TClassBuilder& Republish(const String& AName) {
    TClassDescription::Republish(AName);
    FLastAccess = nullptr;
    return *this;
  }

  // A published method: `B.Method<&TfrmMain::FormCreate>("FormCreate")`.
  template <auto M>
  TClassBuilder& Method(const char* AName) {
    using Traits = fw_detail::TMethodTraitsOf<decltype(M)>;
    AddMethod(AName, MethodCode<M>(), typeid(typename Traits::Sig));
    return *this;
  }

  // A published field holding a component the reader binds by name: `B.Field("OkButton",
  // &TDlg::OkButton)`.
  template <class B, class F>
  TClassBuilder& Field(const char* AName, F* B::*AField) {
    static_assert(std::is_base_of_v<TObject, F>, "published fields hold framework objects");
    TPublishedField PF;
    PF.Name = AName;
    PF.FieldClass = F::StaticClass();
    PF.Access = std::make_shared<TFieldAccess<B, F>>(AField);
    AddField(std::move(PF));
    return *this;
  }

 private:
  [[noreturn]] static void RaiseMissingType(const char* AName);

  template <class B, class F>
  class TFieldAccess final : public TFieldAccessor {
   public:
    explicit TFieldAccess(F* B::*AField) : FField(AField) {}
    TObject* Get(TObject* I) const override { return fw_detail::ObjectOf<C>(I)->*FField; }
    bool Set(TObject* I, TObject* AValue) const override {
      F* Typed = AValue ? dynamic_cast<F*>(AValue) : nullptr;
      if (AValue && !Typed) return false;
      fw_detail::ObjectOf<C>(I)->*FField = Typed;
      return true;
    }
    void* Address(TObject* I) const override {
      return static_cast<void*>(&(fw_detail::ObjectOf<C>(I)->*FField));
    }

   private:
    F* B::*FField;
  };

  TPropAccessor* FLastAccess = nullptr;
  void (*FSetStored)(TPropAccessor*, bool (C::*)() const) = nullptr;
};

template <class C>
void TClassBuilder<C>::RaiseMissingType(const char* AName) {
  throw EPropertyError(String("Property ") + AName + " needs its type information");
}

namespace fw_detail {

template <class T, class F>
struct TCtorMaker;
template <class T, class R, class... A>
struct TCtorMaker<T, R (*)(A...)> {
  // A new-expression, not is_constructible: framework classes keep their destructors protected.
  static constexpr bool Possible = !std::is_abstract_v<T> && requires(A... AArgs) {
    new T(AArgs...);
  };
  static R Make(A... AArgs) { return NewObject<T>(std::forward<A>(AArgs)...); }
};

// Adds a class to the registry at start-up (REGISTER_CLASS).
void AddToRegistry(TClass AClass);

template <class F>
struct TMemberClassOf;
template <class C, class R, class... A>
struct TMemberClassOf<R (C::*)(A...)> {
  using Class = C;
};

struct TClassAccess {
  // True when T itself declares a member function named Notification: owners only forward
  // notices to owned components whose class wants them.
  template <class T>
  static constexpr bool DeclaresNotification() {
    if constexpr (requires { &T::Notification; })
      return std::is_same_v<typename TMemberClassOf<decltype(&T::Notification)>::Class, T>;
    else
      return false;
  }
  // True when T itself states (NOTIFICATION_OF_WATCHED_REMOVALS) that its Notification reacts
  // only to the removal of components it watches.
  template <class T>
  static constexpr bool NotificationOfWatchedRemovals() {
    if constexpr (requires { typename T::TFwNotificationOfWatchedRemovals; })
      return std::is_same_v<typename T::TFwNotificationOfWatchedRemovals, T>;
    else
      return false;
  }
};

template <class T, void (*Describe)(TClassBuilder<T>&)>
void DescribeClass(TMetaClass* AClass) {
  TClassBuilder<T> Builder(AClass);
  Describe(Builder);
}

template <class T, void (*Describe)(TClassBuilder<T>&)>
TMetaClass* BuildClass(const char* AName, const char* AUnit) {
  auto* Meta =
      new TMetaClass(AName, T::inherited::StaticClass(), AUnit, &DescribeClass<T, Describe>);
  using Maker = TCtorMaker<T, typename T::TVirtualCtor>;
  if constexpr (Maker::Possible)
    Meta->SetConstructor(reinterpret_cast<void*>(&Maker::Make), &typeid(typename T::TVirtualCtor));
  Meta->SetFlags((TClassAccess::DeclaresNotification<T>()
                      ? unsigned(TMetaClass::cfDeclaresNotification)
                      : 0u) |
                 (TClassAccess::NotificationOfWatchedRemovals<T>()
                      ? unsigned(TMetaClass::cfNotificationOfWatchedRemovals)
                      : 0u));
  return Meta;
}

struct TClassRegistrar {
  TClassRegistrar(TClass AClass, bool AByName) {
    if (AByName) AddToRegistry(AClass);
  }
};

}  // namespace fw_detail

// The registration block of a class, in its source file:
//
//   REGISTER_CLASS(TComponent, "Classes") {
//     B.Property("Name", TypeInfo(TComponentName), &TComponent::GetName, &TComponent::SetName)
//         .Stored(false);
//     B.Property("Tag", &TComponent::GetTag, &TComponent::SetTag).Default(0);
//   }
//
// REGISTER_CLASS also makes the class known to FindClass by its name at start-up; DEFINE_CLASS
// only describes it (helper classes that are never created by name).
#define FW_CLASS_BODY(T, Unit, ByName)                                                 \
  static void FwDescribe_##T(TClassBuilder<T>& B);                                     \
  TClass T::StaticClass() {                                                            \
    static const TClass Meta = ::fw_detail::BuildClass<T, &FwDescribe_##T>(#T, Unit);  \
    return Meta;                                                                       \
  }                                                                                    \
  [[maybe_unused]] PTypeInfo T::ClassInfo() { return T::StaticClass()->ClassInfo(); }  \
  static const ::fw_detail::TClassRegistrar FwRegistrar_##T(T::StaticClass(), ByName); \
  static void FwDescribe_##T([[maybe_unused]] TClassBuilder<T>& B)

#define REGISTER_CLASS(T, Unit) FW_CLASS_BODY(T, Unit, true)
#define DEFINE_CLASS(T, Unit) FW_CLASS_BODY(T, Unit, false)

// [SECTION] Property lists and typed property access ----------------------------------------------

// Every published property of a class, base class first in declaration order.
const TPropList& GetPropInfos(TClass AClass);
// The properties whose kind is in AKinds, sorted by name (case-insensitively) unless ASorted is
// false, when they keep the declaration order.
TPropList GetPropList(TClass AClass, TTypeKinds AKinds = tkAny, bool ASorted = true);
TPropList GetPropList(const TObject* AInstance, TTypeKinds AKinds = tkAny, bool ASorted = true);
TPropList GetPropList(PTypeInfo AClassInfo, TTypeKinds AKinds = tkAny, bool ASorted = true);
// The property of that name (ignoring case), or nullptr.
PPropInfo GetPropInfo(TClass AClass, const String& AName, TTypeKinds AKinds = tkAny);
PPropInfo GetPropInfo(const TObject* AInstance, const String& AName, TTypeKinds AKinds = tkAny);
PPropInfo GetPropInfo(PTypeInfo AClassInfo, const String& AName, TTypeKinds AKinds = tkAny);
// As GetPropInfo, but raises EPropertyError ("Property %s does not exist") when there is none.
PPropInfo FindPropInfo(const TObject* AInstance, const String& AName);
bool IsPublishedProp(const TObject* AInstance, const String& AName);
inline PTypeInfo PropType(PPropInfo AProp) { return AProp->PropType; }
TTypeKind PropKind(PPropInfo AProp);

// The property is stored for the instance: its stored specifier or function says so.
bool IsStoredProp(TObject* AInstance, PPropInfo AProp);
// The property holds its default value (ordinals with a default, empty strings, nil objects and
// methods, zero floats); the writer skips such values.
bool IsDefaultPropValue(TObject* AInstance, PPropInfo AProp);

NativeInt GetOrdProp(TObject* AInstance, PPropInfo AProp);
void SetOrdProp(TObject* AInstance, PPropInfo AProp, NativeInt AValue);
String GetEnumProp(TObject* AInstance, PPropInfo AProp);
void SetEnumProp(TObject* AInstance, PPropInfo AProp, const String& AValue);
String GetSetProp(TObject* AInstance, PPropInfo AProp, bool ABrackets = false);
void SetSetProp(TObject* AInstance, PPropInfo AProp, const String& AValue);
Int64 GetInt64Prop(TObject* AInstance, PPropInfo AProp);
void SetInt64Prop(TObject* AInstance, PPropInfo AProp, Int64 AValue);
Extended GetFloatProp(TObject* AInstance, PPropInfo AProp);
void SetFloatProp(TObject* AInstance, PPropInfo AProp, Extended AValue);
String GetStrProp(TObject* AInstance, PPropInfo AProp);
void SetStrProp(TObject* AInstance, PPropInfo AProp, const String& AValue);
WideString GetWideStrProp(TObject* AInstance, PPropInfo AProp);
void SetWideStrProp(TObject* AInstance, PPropInfo AProp, const WideString& AValue);
TObject* GetObjectProp(TObject* AInstance, PPropInfo AProp);
// With AValidateClass, a value that is not of the property's class is refused with EInvalidCast.
void SetObjectProp(TObject* AInstance, PPropInfo AProp, TObject* AValue,
                   bool AValidateClass = true);
TClass GetObjectPropClass(PPropInfo AProp);
TMethod GetMethodProp(TObject* AInstance, PPropInfo AProp);
// A real code part must belong to a handler of the event's signature (EPropertyConvertError
// otherwise); handler ids below 65536 and nil are taken as they are.
void SetMethodProp(TObject* AInstance, PPropInfo AProp, const TMethod& AValue);
Variant GetVariantProp(TObject* AInstance, PPropInfo AProp);
void SetVariantProp(TObject* AInstance, PPropInfo AProp, const Variant& AValue);

// The same by property name; an unknown name raises EPropertyError.
NativeInt GetOrdProp(TObject* AInstance, const String& AName);
void SetOrdProp(TObject* AInstance, const String& AName, NativeInt AValue);
String GetStrProp(TObject* AInstance, const String& AName);
void SetStrProp(TObject* AInstance, const String& AName, const String& AValue);
TObject* GetObjectProp(TObject* AInstance, const String& AName);
void SetObjectProp(TObject* AInstance, const String& AName, TObject* AValue);
TMethod GetMethodProp(TObject* AInstance, const String& AName);
void SetMethodProp(TObject* AInstance, const String& AName, const TMethod& AValue);
Extended GetFloatProp(TObject* AInstance, const String& AName);
void SetFloatProp(TObject* AInstance, const String& AName, Extended AValue);
Int64 GetInt64Prop(TObject* AInstance, const String& AName);
void SetInt64Prop(TObject* AInstance, const String& AName, Int64 AValue);
String GetEnumProp(TObject* AInstance, const String& AName);
void SetEnumProp(TObject* AInstance, const String& AName, const String& AValue);
String GetSetProp(TObject* AInstance, const String& AName, bool ABrackets = false);
void SetSetProp(TObject* AInstance, const String& AName, const String& AValue);

// [SECTION] Class registry
// -------------------------------------------------------------------------

// The class registry: classes known by name to the stream reader. Registering the same class
// again does nothing; another class of the same name raises EFilerError ("A class named %s
// already exists").
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> AClasses);
void UnRegisterClass(TClass AClass);
// The registered class of that name (ignoring case), or nullptr.
TClass GetClass(const String& AName);
// As GetClass, but raises EClassNotFound ("Class %s not found").
TClass FindClass(const String& AName);
