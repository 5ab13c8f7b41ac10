// Variants: a value of one of the framework's variant types, with the framework's conversions
// between them and to and from text.

#include "rtl/Variants.h"

#include <cfloat>
#include <cmath>

namespace {

// Conversions go through TVariantConverter::Convert, which VarAsType calls and the As... accessors
// reach through it. Convert settles the Empty, Null, Error, text and Boolean cases first, then
// reads numeric targets through NumberOf into a wide intermediate and range-checks that before
// storing it. Equality uses the same class but compares by type family without converting either
// operand. The constructors and the small factory functions set the type code and the one storage
// field that goes with it, and the remaining code relies on that pairing.
bool IsIntegerType(TVarType T) {
  switch (T) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
      return true;
    default:
      return false;
  }
}

bool IsUnsignedType(TVarType T) {
  return T == varByte || T == varWord || T == varLongWord || T == varUInt64;
}

bool IsTextType(TVarType T) { return T == varString || T == varUString || T == varOleStr; }

// 128-bit bounds hold both the lowest Int64 and the highest UInt64, so one signed comparison
// serves every integer type.
struct TIntegerRange {
  __int128 Min, Max;
};

// The default answers for varInt64. Convert calls this only after IsIntegerType has accepted the
// type, so no other type lands there.
TIntegerRange IntegerRange(TVarType T) {
  switch (T) {
    case varSmallint:
      return {INT16_MIN, INT16_MAX};
    case varInteger:
      return {INT32_MIN, INT32_MAX};
    case varShortInt:
      return {INT8_MIN, INT8_MAX};
    case varByte:
      return {0, UINT8_MAX};
    case varWord:
      return {0, UINT16_MAX};
    case varLongWord:
      return {0, UINT32_MAX};
    case varUInt64:
      return {0, UINT64_MAX};
    default:
      return {INT64_MIN, INT64_MAX};
  }
}

[[noreturn]] void RaiseCast(TVarType AFrom, TVarType ATo) {
  throw EVariantTypeCastError::CreateFmt("Could not convert variant of type (%s) into type (%s)",
                                         {VarTypeAsText(AFrom), VarTypeAsText(ATo)});
}

[[noreturn]] void RaiseOverflow(TVarType AFrom, TVarType ATo) {
  throw EVariantOverflowError::CreateFmt(
      "Overflow while converting variant of type (%s) into type (%s)",
      {VarTypeAsText(AFrom), VarTypeAsText(ATo)});
}

// Rounds to the nearest integer, ties to even.
long double RoundEven(long double X) {
  long double Floor = std::floor(X);
  // Floor rounds downwards for negatives too, so Frac stays at or above 0. 2.5 gives floor 2,
  // which is even, and stays 2; 3.5 becomes 4; -2.5 has floor -3, which is odd, and becomes -2.
  long double Frac = X - Floor;
  if (Frac > 0.5L || (Frac == 0.5L && std::fmod(Floor, 2.0L) != 0)) return Floor + 1;
  return Floor;
}

}  // namespace

// The conversion rules of VarAsType, with access to the value's fields.
class TVariantConverter {
 public:
  // A number on its way between two types: exact integers, floats, or Currency's scaled value.
  struct TNumber {
    // The kind tells which field counts: nkInt and nkCurr use Int, nkFloat uses Float. For nkCurr,
    // Int is still multiplied by Currency::Scale, so a reader must check Kind before using it as a
    // whole number.
    enum { nkInt, nkFloat, nkCurr } Kind = nkInt;
    __int128 Int = 0;
    long double Float = 0;
  };

  static __int128 IntOf(const Variant& V) {
    // A varUInt64 keeps its bits in a signed field, so 18446744073709551615 is stored as -1. Going
    // through UInt64 first stops the widening from extending that sign.
    if (V.FType == varUInt64) return static_cast<__int128>(static_cast<UInt64>(V.FInt));
    return V.FInt;
  }

  // The value as a number for the target type ATo; text is read here.
  static TNumber NumberOf(const Variant& V, TVarType ATo) {
    TNumber N;
    TVarType T = V.FType;
    if (IsIntegerType(T)) {
      N.Int = IntOf(V);
    } else if (T == varEmpty) {
      N.Int = 0;
    } else if (T == varBoolean) {
      // -1 would fail the range check of an unsigned target, so True becomes 1 there. Signed
      // integers, floats and Currency get -1.
      N.Int = V.FInt ? (IsUnsignedType(ATo) ? 1 : -1) : 0;
    } else if (T == varSingle || T == varDouble || T == varDate) {
      N.Kind = TNumber::nkFloat;
      N.Float = V.FFloat;
    } else if (T == varCurrency) {
      N.Kind = TNumber::nkCurr;
      N.Int = V.FInt;
    } else if (IsTextType(T)) {
      String S = TextOf(V);
      Int64 I;
      Currency C;
      Extended F;
      // Only a Currency target tries this reading, which takes the decimals without passing
      // through a float. Text it refuses may still read as an integer or float below and then meet
      // the Currency range check.
      if (ATo == varCurrency && TryStrToCurr(S, C)) {
        N.Kind = TNumber::nkCurr;
        N.Int = C.Value;
      } else if (TryStrToInt64(S, I)) {
        // Integers are tried before floats so that whole numbers within Int64 stay exact.
        N.Int = I;
      } else if (TryStrToFloat(S, F)) {
        N.Kind = TNumber::nkFloat;
        N.Float = F;
      } else {
        RaiseCast(T, ATo);
      }
    } else {
      RaiseCast(T, ATo);
    }
    return N;
  }

  static String TextOf(const Variant& V) {
    switch (V.FType) {
      case varString:
      case varUString:
        return V.FString;
      case varOleStr:
        return WideToUTF8(V.FOleStr);
      case varEmpty:
        return String();
      case varBoolean:
        return V.FInt ? "True" : "False";
      case varSingle:
        // FFloat holds the Single widened to Double. Seven digits hide the widening: 0.1 stored as
        // a Single prints as 0.1, not 0.100000001490116.
        return FloatToStrF(V.FFloat, ffGeneral, 7, 0);
      case varDouble:
        return FloatToStr(V.FFloat);
      case varDate:
        return DateTimeToStr(V.FFloat);
      case varCurrency:
        return CurrToStr(Currency{V.FInt});
      case varUInt64:
        return IntToStr(static_cast<UInt64>(V.FInt));
      default:
        // Narrower unsigned types sit in FInt as non-negative values, so the signed IntToStr suits
        // them; varUInt64 needs its own case above.
        if (IsIntegerType(V.FType)) return IntToStr(V.FInt);
        RaiseCast(V.FType, varString);
    }
  }

  // The order of the tests matters: each one narrows what the later branches can receive. Results
  // are built in R, whose type is already the target, so each branch fills only the matching
  // storage field.
  static Variant Convert(const Variant& V, TVarType ATo) {
    TVarType From = V.FType;
    // This must come before the Null and Error test below, since it is what lets those two convert
    // to themselves.
    if (From == ATo) return V;
    Variant R;
    R.FType = ATo;
    if (ATo == varEmpty) return Variant();
    if (ATo == varNull) {
      if (From != varEmpty) RaiseCast(From, ATo);
      return R;
    }
    // From here on the source is Empty, Boolean, a number, a date or text, which TextOf can always
    // write out.
    if (From == varNull || From == varError || ATo == varError) RaiseCast(From, ATo);
    if (ATo == varString || ATo == varUString) {
      R.FString = TextOf(V);
      return R;
    }
    if (ATo == varOleStr) {
      R.FOleStr = UTF8ToWide(TextOf(V));
      return R;
    }
    if (ATo == varBoolean) {
      if (IsTextType(From)) {
        bool B;
        if (!TryStrToBool(TextOf(V), B)) RaiseCast(From, ATo);
        R.FInt = B;
        return R;
      }
      TNumber N = NumberOf(V, ATo);
      // The result is stored as 0 or 1; the -1 for True appears only when NumberOf reads it back
      // as a signed number.
      R.FInt = N.Kind == TNumber::nkFloat ? N.Float != 0 : N.Int != 0;
      return R;
    }
    // Text must be caught before the general float branch, which would read it as a plain number
    // instead of a date. Other sources fall through and become day numbers.
    if (ATo == varDate && IsTextType(From)) {
      TDateTime D;
      if (!TryStrToDateTime(TextOf(V), D)) RaiseCast(From, ATo);
      R.FFloat = D;
      return R;
    }
    if (IsIntegerType(ATo)) {
      TNumber N = NumberOf(V, ATo);
      __int128 I = N.Int;
      if (N.Kind == TNumber::nkFloat) {
        long double X = RoundEven(N.Float);
        // The limit lies beyond every 64-bit range yet well inside __int128, so the cast below is
        // defined. The test is negated so that NaN, which fails every comparison, raises as well
        // as infinity.
        if (!(std::fabs(X) < 1e20L)) RaiseOverflow(From, ATo);
        I = static_cast<__int128>(X);
      } else if (N.Kind == TNumber::nkCurr) {
        // Currency to integer rounds to the nearest, ties to even, in exact arithmetic.
        __int128 Q = N.Int / Currency::Scale, Rem = N.Int % Currency::Scale;
        __int128 Twice = 2 * (Rem < 0 ? -Rem : Rem);
        // Division truncates towards zero, so the correction moves away from zero. With a Scale of
        // 10000, 2.5 is 25000: Q is 2, Rem 5000, Twice 10000, and the even Q stays. -3.5 gives Q
        // -3, which is odd, and becomes -4.
        if (Twice > Currency::Scale || (Twice == Currency::Scale && (Q & 1))) Q += Rem < 0 ? -1 : 1;
        I = Q;
      }
      TIntegerRange Range = IntegerRange(ATo);
      if (I < Range.Min || I > Range.Max) RaiseOverflow(From, ATo);
      // The range test has passed, so only the representation changes: a varUInt64 above the Int64
      // maximum is kept as its bits, and AsUInt64 casts it back.
      R.FInt = static_cast<Int64>(static_cast<UInt64>(I));
      return R;
    }
    if (ATo == varSingle || ATo == varDouble || ATo == varDate) {
      TNumber N = NumberOf(V, ATo);
      long double X = N.Kind == TNumber::nkFloat ? N.Float
                      : N.Kind == TNumber::nkCurr
                          ? static_cast<long double>(N.Int) / Currency::Scale
                          : static_cast<long double>(N.Int);
      long double Limit = ATo == varSingle ? FLT_MAX : DBL_MAX;
      // Only finite values can overflow; infinity and NaN pass through to the target. A Double of
      // 1e300 raises for Single but is fine for Double or Date.
      if (std::isfinite(X) && std::fabs(X) > Limit) RaiseOverflow(From, ATo);
      // The cast to float rounds to Single precision before FFloat widens the value again, so a
      // varSingle never holds digits a Single lacks.
      R.FFloat = ATo == varSingle ? static_cast<float>(X) : static_cast<double>(X);
      return R;
    }
    if (ATo == varCurrency) {
      TNumber N = NumberOf(V, ATo);
      if (N.Kind == TNumber::nkCurr) {
        R.FInt = static_cast<Int64>(N.Int);
      } else if (N.Kind == TNumber::nkInt) {
        // The product is formed in 128 bits, so it cannot wrap before it is compared with the
        // Int64 limits.
        __int128 Scaled = N.Int * Currency::Scale;
        if (Scaled < INT64_MIN || Scaled > INT64_MAX) RaiseOverflow(From, ATo);
        R.FInt = static_cast<Int64>(Scaled);
      } else {
        if (!std::isfinite(N.Float)) RaiseOverflow(From, ATo);
        // An EMathError from the Currency conversion is replaced by the variant overflow error, so
        // callers meet one exception type that names both variant types.
        try {
          R.FInt = Currency::FromExtended(N.Float).Value;
        } catch (const EMathError&) {
          RaiseOverflow(From, ATo);
        }
      }
      return R;
    }
    RaiseCast(From, ATo);
  }

  static int Family(TVarType T) {
    if (IsTextType(T)) return 1;
    if (IsIntegerType(T) || T == varSingle || T == varDouble || T == varDate || T == varCurrency)
      return 2;
    // The offset keeps these clear of 1 and 2: Empty gives 3, Null 4, Error 13 and Boolean 14. A
    // Boolean therefore never equals a number, not even True and 1.
    return 3 + T;  // every other type is a family of its own
  }

  static bool Equal(const Variant& A, const Variant& B) {
    int FA = Family(A.FType), FB = Family(B.FType);
    if (FA != FB) return false;
    if (FA == 1) return TextOf(A) == TextOf(B);
    if (FA == 2) {
      bool AExact = A.FType == varCurrency || IsIntegerType(A.FType);
      bool BExact = B.FType == varCurrency || IsIntegerType(B.FType);
      // Two exact values are compared as scaled integers with no rounding; a float on either side
      // moves both to long double.
      if (AExact && BExact) return Scaled(A) == Scaled(B);
      return Real(A) == Real(B);
    }
    // Empty and Null leave FInt at 0, so two Nulls compare equal.
    return A.FInt == B.FInt;  // Empty, Null, Boolean, Error
  }

 private:
  // Exact values in units of Currency's last decimal.
  static __int128 Scaled(const Variant& V) {
    return V.FType == varCurrency ? V.FInt : IntOf(V) * Currency::Scale;
  }
  static long double Real(const Variant& V) {
    if (V.FType == varCurrency) return static_cast<long double>(V.FInt) / Currency::Scale;
    if (IsIntegerType(V.FType)) return static_cast<long double>(IntOf(V));
    return V.FFloat;
  }
};

// [SECTION] Construction --------------------------------------------------------------------------

Variant::Variant(bool AValue) : FType(varBoolean), FInt(AValue) {}
Variant::Variant(signed char AValue) : FType(varShortInt), FInt(AValue) {}
Variant::Variant(unsigned char AValue) : FType(varByte), FInt(AValue) {}
Variant::Variant(short AValue) : FType(varSmallint), FInt(AValue) {}
Variant::Variant(unsigned short AValue) : FType(varWord), FInt(AValue) {}
Variant::Variant(int AValue) : FType(varInteger), FInt(AValue) {}
Variant::Variant(unsigned AValue) : FType(varLongWord), FInt(AValue) {}
// Both long and long long become varInt64, whatever the width of long on the platform.
Variant::Variant(long AValue) : FType(varInt64), FInt(AValue) {}
Variant::Variant(unsigned long AValue) : FType(varUInt64), FInt(static_cast<Int64>(AValue)) {}
Variant::Variant(long long AValue) : FType(varInt64), FInt(AValue) {}
Variant::Variant(unsigned long long AValue) : FType(varUInt64), FInt(static_cast<Int64>(AValue)) {}
Variant::Variant(float AValue) : FType(varSingle), FFloat(AValue) {}
Variant::Variant(double AValue) : FType(varDouble), FFloat(AValue) {}
// There is no extended variant type, so digits beyond Double precision are lost here.
Variant::Variant(long double AValue) : FType(varDouble), FFloat(static_cast<double>(AValue)) {}
Variant::Variant(Currency AValue) : FType(varCurrency), FInt(AValue.Value) {}
Variant::Variant(const String& AValue) : FType(varString), FString(AValue) {}
Variant::Variant(String&& AValue) : FType(varString), FString(std::move(AValue)) {}
// A null pointer gives an empty string variant, not Null or Empty.
Variant::Variant(const char* AValue) : FType(varString), FString(AValue ? AValue : "") {}
// A plain char is text, while signed char and unsigned char are numbers: 'A' makes the string "A",
// but an unsigned char of 65 makes a varByte.
Variant::Variant(char AValue) : FType(varString), FString(1, AValue) {}
Variant::Variant(const WideString& AValue) : FType(varOleStr), FOleStr(AValue) {}

Variant Null() {
  Variant R;
  R.FType = varNull;
  return R;
}

Variant Unassigned() { return Variant(); }

// Variant has no constructor for dates, so the type code is set by hand.
Variant VarFromDateTime(TDateTime AValue) {
  Variant R;
  R.FType = varDate;
  R.FFloat = AValue;
  return R;
}

Variant VarFromCurrency(Currency AValue) { return Variant(AValue); }

Variant VarAsError(Integer ACode) {
  Variant R;
  R.FType = varError;
  R.FInt = ACode;
  return R;
}

// [SECTION] Access --------------------------------------------------------------------------------

Integer Variant::AsInteger() const {
  // The conversion has already checked the 32-bit range, so the cast drops nothing.
  return static_cast<Integer>(VarAsType(*this, varInteger).FInt);
}
Int64 Variant::AsInt64() const { return VarAsType(*this, varInt64).FInt; }
UInt64 Variant::AsUInt64() const { return static_cast<UInt64>(VarAsType(*this, varUInt64).FInt); }
Double Variant::AsDouble() const { return VarAsType(*this, varDouble).FFloat; }

Extended Variant::AsExtended() const {
  // Currency and text keep the digits a Double would lose.
  if (FType == varCurrency) return Currency{FInt}.ToExtended();
  if (IsTextType(FType)) {
    Extended X;
    // Text that does not read as a float falls through to AsDouble, which tries it as an integer
    // first and raises the cast error if nothing reads.
    if (TryStrToFloat(TVariantConverter::TextOf(*this), X)) return X;
  }
  return AsDouble();
}

bool Variant::AsBoolean() const { return VarAsType(*this, varBoolean).FInt != 0; }
String Variant::AsString() const { return VarAsType(*this, varString).FString; }
WideString Variant::AsWideString() const { return VarAsType(*this, varOleStr).FOleStr; }
Currency Variant::AsCurrency() const { return Currency{VarAsType(*this, varCurrency).FInt}; }
TDateTime Variant::AsDateTime() const { return VarAsType(*this, varDate).FFloat; }

bool operator==(const Variant& A, const Variant& B) { return TVariantConverter::Equal(A, B); }

TVarType VarType(const Variant& AValue) { return AValue.VType(); }
bool VarIsEmpty(const Variant& AValue) { return AValue.VType() == varEmpty; }
bool VarIsNull(const Variant& AValue) { return AValue.VType() == varNull; }
bool VarIsClear(const Variant& AValue) { return VarIsEmpty(AValue) || VarIsNull(AValue); }
bool VarIsStr(const Variant& AValue) { return IsTextType(AValue.VType()); }
bool VarIsOrdinal(const Variant& AValue) {
  return IsIntegerType(AValue.VType()) || AValue.VType() == varBoolean;
}
bool VarIsFloat(const Variant& AValue) {
  TVarType T = AValue.VType();
  // A date is left out, so VarIsNumeric is False for it, although equality does compare dates with
  // numbers.
  return T == varSingle || T == varDouble || T == varCurrency;
}
bool VarIsNumeric(const Variant& AValue) { return VarIsOrdinal(AValue) || VarIsFloat(AValue); }
bool VarIsError(const Variant& AValue) { return AValue.VType() == varError; }

String VarTypeAsText(TVarType AVarType) {
  // The position is the type code, so the order must follow the var constants; the nullptr fills
  // code 15, which names no type. The two string types lie far past the end and are matched
  // separately below.
  static const char* const Names[] = {
      "Empty",    "Null",     "Smallint", "Integer",  "Single",  "Double",  "Currency", "Date",
      "OleStr",   "Dispatch", "Error",    "Boolean",  "Variant", "Unknown", "Decimal",  nullptr,
      "ShortInt", "Byte",     "Word",     "LongWord", "Int64",   "UInt64"};
  String Prefix;
  if (AVarType & varArray) Prefix += "Array ";
  if (AVarType & varByRef) Prefix += "ByRef ";
  TVarType Base = AVarType & varTypeMask;
  const char* Name = nullptr;
  if (Base < sizeof(Names) / sizeof(Names[0])) Name = Names[Base];
  if (Base == varString) Name = "String";
  if (Base == varUString) Name = "UnicodeString";
  // Flag bits outside the known ones also force the hexadecimal form: 0x2003 gives "Array
  // Integer", but 0x1003 gives "$1003".
  if (!Name || (AVarType & ~(varTypeMask | varArray | varByRef)))
    return "$" + IntToHex(static_cast<Integer>(AVarType), 4);
  return Prefix + Name;
}

String VarToStr(const Variant& AValue) {
  // AsString would raise for Null, so it is answered here. An Error value still raises.
  if (AValue.VType() == varNull) return String();
  return AValue.AsString();
}

WideString VarToWideStr(const Variant& AValue) { return UTF8ToWide(VarToStr(AValue)); }

Variant VarAsType(const Variant& AValue, TVarType AVarType) {
  return TVariantConverter::Convert(AValue, AVarType);
}

void VarClear(Variant& AValue) { AValue.Clear(); }
