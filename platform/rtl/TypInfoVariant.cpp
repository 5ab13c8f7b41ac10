// Variant access to published properties: the variant type that stands for each property kind.
//
//   Boolean (and its subranges)       varBoolean
//   other enumerations                varInteger; names are accepted as text when writing
//   integers and characters           varInteger, varLongWord or varInt64 as the range needs;
//                                     a one-character text is accepted for characters
//   sets                              varInteger holding the bits; set text ("[a,b]") accepted
//   Int64, UInt64                     varInt64, varUInt64
//   TDateTime, TDate, TTime           varDate
//   Currency                          varCurrency
//   other floats                      varDouble
//   strings                           varString; wide strings varOleStr
// Writing converts the variant first, so a value that does not convert or fit leaves the
// property unchanged.

#include "rtl/TypInfo.h"
#include "rtl/Variants.h"

namespace {

[[noreturn]] void RaisePropertyType(PPropInfo AInfo) {
  throw EPropertyConvertError::CreateFmt("Invalid property type: %s",
                                         {AInfo ? AInfo->Name : String()});
}

[[noreturn]] void RaiseRange(PPropInfo AInfo, Int64 AValue, Int64 AMin, Int64 AMax) {
  throw EPropertyConvertError::CreateFmt("Value %d is out of range for property %s (%d..%d)",
                                         {AValue, AInfo->Name, AMin, AMax});
}

bool IsBooleanType(PTypeInfo T) {
  PTypeInfo B = TypeInfo(Boolean);
  return T == B || T->BaseType == B;
}

bool IsDateType(PTypeInfo T) {
  return T == TypeInfo(TDateTime) || T == TypeInfo(TDate) || T == TypeInfo(TTime);
}

bool IsCurrencyType(PTypeInfo T) { return T == TypeInfo(Currency) || T->FloatType == ftCurr; }

Variant OrdinalVariant(PTypeInfo T, Int64 AValue) {
  if (T->MinValue >= INT32_MIN && T->MaxValue <= INT32_MAX)
    return Variant(static_cast<Integer>(AValue));
  if (T->MinValue >= 0 && T->MaxValue <= static_cast<Int64>(UINT32_MAX))
    return Variant(static_cast<Cardinal>(AValue));
  return Variant(AValue);
}

Int64 CheckedOrdinal(PPropInfo AInfo, Int64 AValue) {
  PTypeInfo T = AInfo->PropType;
  if (AValue < T->MinValue || AValue > T->MaxValue)
    RaiseRange(AInfo, AValue, T->MinValue, T->MaxValue);
  return AValue;
}

// The ordinal a variant stands for in an enumeration: a value name or a number.
Int64 EnumOrdinal(PPropInfo AInfo, const Variant& AValue) {
  if (VarIsStr(AValue)) {
    String Name = Trim(AValue.AsString());
    Integer V = GetEnumValue(AInfo->PropType, Name);
    if (V >= 0) return V;
    Int64 N;
    if (!TryStrToInt64(Name, N))
      throw EPropertyConvertError::CreateFmt("Invalid enumeration name: %s", {Name});
    return CheckedOrdinal(AInfo, N);
  }
  return CheckedOrdinal(AInfo, AValue.AsInt64());
}

Int64 CharOrdinal(PPropInfo AInfo, const Variant& AValue) {
  if (VarIsStr(AValue)) {
    WideString W = AValue.AsWideString();
    if (W.size() == 1) return CheckedOrdinal(AInfo, W[0]);
  }
  return CheckedOrdinal(AInfo, AValue.AsInt64());
}

Int64 SetBits(PPropInfo AInfo, const Variant& AValue) {
  PTypeInfo T = AInfo->PropType;
  if (VarIsStr(AValue)) return static_cast<Cardinal>(StringToSet(T, AValue.AsString()));
  Int64 Count = T->CompType ? T->CompType->MaxValue + 1 : 32;
  Int64 Mask = Count >= 32 ? Int64(UINT32_MAX) : (Int64(1) << Count) - 1;
  Int64 Bits = AValue.AsInt64();
  // An Integer variant of a 32-element set carries bit 31 as its sign.
  if (Count >= 32 && Bits < 0 && Bits >= INT32_MIN) Bits = static_cast<Cardinal>(Bits);
  if (Bits < 0 || (Bits & ~Mask)) RaiseRange(AInfo, Bits, 0, Mask);
  return Bits;
}

}  // namespace

Variant fw_detail::VariantFromProperty(const TPropAccessor& AAccess, TObject* AInstance,
                                       PPropInfo AInfo) {
  if (!AInfo || !AInfo->PropType) RaisePropertyType(AInfo);
  PTypeInfo T = AInfo->PropType;
  switch (T->Kind) {
    case tkEnumeration:
      if (IsBooleanType(T)) return Variant(AAccess.GetOrd(AInstance) != 0);
      return Variant(static_cast<Integer>(AAccess.GetOrd(AInstance)));
    case tkInteger:
    case tkChar:
    case tkWChar:
      return OrdinalVariant(T, AAccess.GetOrd(AInstance));
    case tkSet:
      return Variant(static_cast<Integer>(static_cast<Cardinal>(AAccess.GetOrd(AInstance))));
    case tkInt64:
      if (T == TypeInfo(UInt64)) return Variant(static_cast<UInt64>(AAccess.GetInt64(AInstance)));
      return Variant(AAccess.GetInt64(AInstance));
    case tkFloat: {
      Extended X = AAccess.GetFloat(AInstance);
      if (IsDateType(T)) return VarFromDateTime(static_cast<TDateTime>(X));
      if (IsCurrencyType(T)) return VarFromCurrency(Currency::FromExtended(X));
      return Variant(static_cast<Double>(X));
    }
    case tkString:
    case tkLString:
    case tkUString:
      return Variant(AAccess.GetStr(AInstance));
    case tkWString:
      return Variant(AAccess.GetWideStr(AInstance));
    default:
      // Variant properties answer through their own accessor; nothing else has a variant form.
      RaisePropertyType(AInfo);
  }
}

void fw_detail::VariantToProperty(const TPropAccessor& AAccess, TObject* AInstance, PPropInfo AInfo,
                                  const Variant& AValue) {
  if (!AInfo || !AInfo->PropType) RaisePropertyType(AInfo);
  PTypeInfo T = AInfo->PropType;
  switch (T->Kind) {
    case tkEnumeration:
      if (IsBooleanType(T))
        AAccess.SetOrd(AInstance, AValue.AsBoolean() ? 1 : 0);
      else
        AAccess.SetOrd(AInstance, static_cast<NativeInt>(EnumOrdinal(AInfo, AValue)));
      return;
    case tkInteger:
      AAccess.SetOrd(AInstance, static_cast<NativeInt>(CheckedOrdinal(AInfo, AValue.AsInt64())));
      return;
    case tkChar:
    case tkWChar:
      AAccess.SetOrd(AInstance, static_cast<NativeInt>(CharOrdinal(AInfo, AValue)));
      return;
    case tkSet:
      AAccess.SetOrd(AInstance, static_cast<NativeInt>(SetBits(AInfo, AValue)));
      return;
    case tkInt64:
      if (T == TypeInfo(UInt64))
        AAccess.SetInt64(AInstance, static_cast<Int64>(AValue.AsUInt64()));
      else
        AAccess.SetInt64(AInstance, AValue.AsInt64());
      return;
    case tkFloat: {
      Extended X;
      if (IsDateType(T))
        X = AValue.AsDateTime();
      else if (IsCurrencyType(T))
        X = AValue.AsCurrency().ToExtended();
      else if (T->FloatType == ftSingle)
        X = VarAsType(AValue, varSingle).AsDouble();
      else if (T->FloatType == ftDouble)
        X = AValue.AsDouble();
      else if (T->FloatType == ftComp)
        X = static_cast<Extended>(AValue.AsInt64());
      else
        X = AValue.AsExtended();
      AAccess.SetFloat(AInstance, X);
      return;
    }
    case tkString:
    case tkLString:
    case tkUString:
      AAccess.SetStr(AInstance, AValue.AsString());
      return;
    case tkWString:
      AAccess.SetWideStr(AInstance, AValue.AsWideString());
      return;
    default:
      RaisePropertyType(AInfo);
  }
}
