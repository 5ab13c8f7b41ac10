// Variants: a value of one of the framework's variant types, with the framework's conversions
// between them and to and from text.
#pragma once

#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"

// [SECTION] Variant types -------------------------------------------------------------------------

using TVarType = Word;

constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varDecimal = 0x000E;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varString = 0x0100;
constexpr TVarType varUString = 0x0102;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;

// The type cast and overflow failures of variant conversions. Both are EVariantError.
DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);
DECLARE_EXCEPTION(EVariantOverflowError, EVariantError);

// [SECTION] Variant -------------------------------------------------------------------------------

// A plain value (not a TObject) of one variant type. Strings made from String or const char* are
// varString (code 256, "String"), holding UTF-8; WideString makes varOleStr; varUString is accepted
// as a conversion target and holds UTF-8 the same way. Dispatch, Unknown, Decimal, arrays and
// references are names only: no value of those types can be made, and converting to them raises.
//
// Conversions (VarAsType and the As... accessors):
//   Empty   reads as 0, "", False and day 0; Null converts only to Null and Empty, otherwise
//           raises EVariantTypeCastError
//   numbers convert to every number type; a float going to an integer rounds to the nearest,
//           ties to even; a value outside the target's range raises EVariantOverflowError
//           ("Overflow while converting variant of type (%s) into type (%s)")
//   Boolean True is -1 as a signed number and 1 as an unsigned one; a number is True when not 0
//   Date    converts as the Double it is; text reads and writes it as StrToDateTime/DateTimeToStr
//   text    reads numbers as StrToInt64/StrToFloat/StrToCurr, Booleans as StrToBool; text that
//           does not read raises EVariantTypeCastError
//           ("Could not convert variant of type (%s) into type (%s)")
//   Error   converts only to Error
// Equality: values of the same family are compared by value (Empty, Null, Boolean, text, Error;
// all numbers including Currency and Date form one family); values of different families differ.
class Variant {
 public:
  Variant() = default;
  Variant(bool AValue);
  Variant(signed char AValue);
  Variant(unsigned char AValue);
  Variant(short AValue);
  Variant(unsigned short AValue);
  Variant(int AValue);
  Variant(unsigned AValue);
  Variant(long AValue);
  Variant(unsigned long AValue);
  Variant(long long AValue);
  Variant(unsigned long long AValue);
  Variant(float AValue);
  Variant(double AValue);
  Variant(long double AValue);
  Variant(Currency AValue);
  Variant(const String& AValue);
  Variant(String&& AValue);
  Variant(const char* AValue);
  Variant(char* AValue) : Variant(static_cast<const char*>(AValue)) {}
  Variant(char AValue);
  Variant(const WideString& AValue);
  // Pointers would otherwise become Booleans.
  template <class T>
  Variant(T*) = delete;

  TVarType VType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  void Clear() { *this = Variant(); }

  Integer AsInteger() const;
  Int64 AsInt64() const;
  UInt64 AsUInt64() const;
  Double AsDouble() const;
  Extended AsExtended() const;
  bool AsBoolean() const;
  String AsString() const;
  WideString AsWideString() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;

  friend bool operator==(const Variant& A, const Variant& B);

 private:
  friend Variant Null();
  friend Variant VarFromDateTime(TDateTime AValue);
  friend Variant VarAsError(Integer ACode);
  friend Variant VarAsType(const Variant& AValue, TVarType AVarType);
  friend class TVariantConverter;

  TVarType FType = varEmpty;
  // Every integer type is held sign- or zero-extended in FInt (varUInt64 as its bits), Boolean as
  // 0/1, varError as its code and Currency as its scaled value; Single, Double and Date in FFloat.
  Int64 FInt = 0;
  Double FFloat = 0;
  String FString;
  WideString FOleStr;
};

Variant Null();
Variant Unassigned();
Variant VarFromDateTime(TDateTime AValue);
Variant VarFromCurrency(Currency AValue);
Variant VarAsError(Integer ACode);

TVarType VarType(const Variant& AValue);
bool VarIsEmpty(const Variant& AValue);
bool VarIsNull(const Variant& AValue);
// Empty or Null.
bool VarIsClear(const Variant& AValue);
bool VarIsStr(const Variant& AValue);
// Integers of every width and Boolean.
bool VarIsOrdinal(const Variant& AValue);
// Single, Double and Currency.
bool VarIsFloat(const Variant& AValue);
// Ordinal or float.
bool VarIsNumeric(const Variant& AValue);
bool VarIsError(const Variant& AValue);

// The type's name: "Empty", "Integer", "String", "UnicodeString", ...; with "Array " or "ByRef "
// in front for those flags; "$XXXX" (hexadecimal) for a code that names no type.
String VarTypeAsText(TVarType AVarType);

// Text of any value that has one: Empty and Null give "", Boolean "True"/"False", floats
// FloatToStr (Single with 7 significant digits), Currency CurrToStr, dates DateTimeToStr.
// Raises EVariantTypeCastError for an Error value.
String VarToStr(const Variant& AValue);
WideString VarToWideStr(const Variant& AValue);
// Converts to the type, as described at Variant.
Variant VarAsType(const Variant& AValue, TVarType AVarType);
void VarClear(Variant& AValue);
