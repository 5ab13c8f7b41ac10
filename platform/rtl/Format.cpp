// Format and the number formatting it shares: FloatToStr, FloatToStrF, FormatFloat, CurrToStr.
//
// Every number is first turned into decimal digits (TDecimal) and rounded there, so nothing
// depends on the C library's locale or its rounding of ties.

#include "rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// [SECTION] Decimal digits ------------------------------------------------------------------------

// A number as decimal digits: the value is 0.D1D2D3... x 10^Exponent. No leading or trailing
// zeros are kept; zero has no digits.
struct TDecimal {
  enum TKind { dkFinite, dkNaN, dkInf };
  // Tested before the digits are used: DecimalOf leaves Digits empty for NaN and infinity too, so
  // IsZero is also true for them.
  TKind Kind = dkFinite;
  bool Negative = false;
  String Digits;
  // May be negative: 123.45 is Digits "12345" with Exponent 3, and 0.001 is Digits "1" with
  // Exponent -2.
  int Exponent = 0;

  bool IsZero() const { return Digits.empty(); }
};

// Restores the no-trailing-zeros rule after digits are read or rounded. When nothing is left the
// sign goes as well, so -0.001 in fixed form with two decimals comes out as "0.00" and not
// "-0.00".
void StripTrailingZeros(TDecimal& D) {
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
  if (D.Digits.empty()) {
    D.Exponent = 0;
    D.Negative = false;
  }
}

// The digits of the shortest decimal form that reads back as the same binary value: a value that
// is exactly a Double (every Double argument is) takes the Double's shortest form, so 0.1 has the
// single digit 1 and 2.675 rounds as written.
TDecimal DecimalOf(Extended AValue) {
  TDecimal D;
  if (std::isnan(AValue)) {
    D.Kind = TDecimal::dkNaN;
    return D;
  }
  D.Negative = std::signbit(AValue);
  if (std::isinf(AValue)) {
    D.Kind = TDecimal::dkInf;
    return D;
  }
  Extended A = std::fabs(AValue);
  if (A == 0) {
    D.Negative = false;
    return D;
  }
  char Buf[64];
  std::to_chars_result R;
  double AsDouble = static_cast<double>(A);
  if (static_cast<Extended>(AsDouble) == A)
    R = std::to_chars(Buf, Buf + sizeof(Buf), AsDouble, std::chars_format::scientific);
  else
    R = std::to_chars(Buf, Buf + sizeof(Buf), A, std::chars_format::scientific);
  // "d.dddde+xx" or "de+xx"
  String Text(Buf, R.ptr);
  // Everything before the 'e' is mantissa; dropping its point leaves the bare digits, so
  // "2.675e+00" gives "2675".
  size_t E = Text.find('e');
  for (size_t I = 0; I < E; ++I)
    if (Text[I] != '.') D.Digits += Text[I];
  int Exp = 0;
  // from_chars does not accept a leading '+', so the sign character is skipped here and applied on
  // the next line.
  std::from_chars(Text.data() + E + 2, Text.data() + Text.size(), Exp);  // after the sign
  // Scientific form has one digit before the point and TDecimal has none, hence the + 1: 2.675e+00
  // becomes 0.2675 x 10^1.
  D.Exponent = (Text[E + 1] == '-' ? -Exp : Exp) + 1;
  StripTrailingZeros(D);
  return D;
}

TDecimal DecimalOf(Currency AValue) {
  TDecimal D;
  D.Negative = AValue.Value < 0;
  // Negating in unsigned arithmetic also gives the right magnitude for the lowest Int64, whose
  // negation would overflow as a signed value.
  UInt64 Mag = D.Negative ? UInt64(0) - static_cast<UInt64>(AValue.Value)
                          : static_cast<UInt64>(AValue.Value);
  if (Mag == 0) {
    D.Negative = false;
    return D;
  }
  char Buf[24];
  auto R = std::to_chars(Buf, Buf + sizeof(Buf), Mag);
  D.Digits.assign(Buf, R.ptr);
  // Value counts ten-thousandths, so the last four digits are decimals. 12.34 is stored as 123400:
  // six digits give Exponent 2, and stripping leaves "1234". A Value of 5 gives Exponent -3, which
  // is 0.0005.
  D.Exponent = static_cast<int>(D.Digits.size()) - 4;
  StripTrailingZeros(D);
  return D;
}

// Keeps ACount significant digits, rounding half away from zero; ACount may be 0 or negative
// when the value lies below the last place kept.
void RoundDigits(TDecimal& D, int ACount) {
  // The size is compared as a signed int because ACount can be negative; as unsigned, a negative
  // count would look huge and nothing would be rounded.
  if (D.Kind != TDecimal::dkFinite || static_cast<int>(D.Digits.size()) <= ACount) return;
  // The first digit lies at least one place below the first dropped place, so the value is less
  // than a tenth of the last unit kept and rounds to zero.
  if (ACount < 0) {
    D.Digits.clear();
    StripTrailingZeros(D);
    return;
  }
  // The first dropped digit alone decides, since 5 or more there means at least half a unit. With
  // ACount 0 that is the leading digit: 0.006 to two decimals has Digits "6" and Exponent -2, and
  // rounds up to 0.01 through the carry below.
  bool Up = D.Digits[static_cast<size_t>(ACount)] >= '5';
  D.Digits.resize(static_cast<size_t>(ACount));
  if (Up) {
    int I = ACount - 1;
    // The carry runs left through the nines. 9.99 to two digits turns "99" into "00", puts a 1 in
    // front and raises Exponent from 1 to 2, giving 10.
    while (I >= 0 && D.Digits[static_cast<size_t>(I)] == '9')
      D.Digits[static_cast<size_t>(I--)] = '0';
    if (I < 0) {
      D.Digits.insert(D.Digits.begin(), '1');
      ++D.Exponent;
    } else {
      ++D.Digits[static_cast<size_t>(I)];
    }
  }
  StripTrailingZeros(D);
}

// Digit I of the number (0 is the first significant one), '0' past the end.
char DigitAt(const TDecimal& D, int I) {
  return (I >= 0 && I < static_cast<int>(D.Digits.size())) ? D.Digits[static_cast<size_t>(I)] : '0';
}

// The integer digits, at least "0".
String IntegerDigits(const TDecimal& D) {
  if (D.Exponent <= 0 || D.IsZero()) return "0";
  String R;
  // Exponent is the number of integer digits, and DigitAt fills in the stripped zeros: "12" with
  // Exponent 4 gives "1200".
  for (int I = 0; I < D.Exponent; ++I) R += DigitAt(D, I);
  return R;
}

// ADecimals digits after the point.
String FractionDigits(const TDecimal& D, int ADecimals) {
  String R;
  for (int I = 0; I < ADecimals; ++I) R += D.IsZero() ? '0' : DigitAt(D, D.Exponent + I);
  return R;
}

// Puts the separator wherever a non-zero multiple of three digits is still to come, so "1234567"
// is split after the 1 and after the 4. Expects digits only, with no sign or point.
String Grouped(const String& ADigits, char ASeparator) {
  String R;
  size_t N = ADigits.size();
  for (size_t I = 0; I < N; ++I) {
    R += ADigits[I];
    size_t Left = N - 1 - I;
    if (Left > 0 && Left % 3 == 0) R += ASeparator;
  }
  return R;
}

// AMinDigits is only a lower limit: exponent 5 with three digits and a forced sign is "+005", with
// 0 digits and no forced sign "5". Longer exponents are written in full.
String ExponentText(int AExponent, int AMinDigits, bool AAlwaysSign) {
  String R;
  if (AExponent < 0)
    R += '-';
  else if (AAlwaysSign)
    R += '+';
  String Digits = std::to_string(AExponent < 0 ? -AExponent : AExponent);
  if (static_cast<int>(Digits.size()) < AMinDigits)
    Digits.insert(0, AMinDigits - Digits.size(), '0');
  return R + Digits;
}

String SpecialText(const TDecimal& D) {
  if (D.Kind == TDecimal::dkNaN) return "NAN";
  return D.Negative ? "-INF" : "INF";
}

// [SECTION] The float formats ---------------------------------------------------------------------

String ExponentForm(TDecimal D, int APrecision, int AExpDigits, const TFormatSettings& S) {
  // APrecision includes the digit before the point: 12345.678 with precision 3 and three exponent
  // digits is "1.23E+004".
  RoundDigits(D, APrecision);
  String R = D.Negative ? "-" : "";
  R += DigitAt(D, 0);
  if (APrecision > 1) {
    R += S.DecimalSeparator;
    for (int I = 1; I < APrecision; ++I) R += DigitAt(D, I);
  }
  // Exponent - 1 because one digit now stands before the point. Zero has Exponent 0 and would
  // otherwise show an exponent of -1.
  return R + "E" + ExponentText(D.IsZero() ? 0 : D.Exponent - 1, AExpDigits, true);
}

String GeneralForm(TDecimal D, int APrecision, int AExpDigits, const TFormatSettings& S) {
  RoundDigits(D, APrecision);
  if (D.IsZero()) return "0";
  String R = D.Negative ? "-" : "";
  int Count = static_cast<int>(D.Digits.size());
  // Fixed form from 0.0001 (the framework's observed limit) up to APrecision integer digits.
  if (D.Exponent > APrecision || D.Exponent < -3) {
    R += D.Digits[0];
    if (Count > 1) R += S.DecimalSeparator + D.Digits.substr(1);
    return R + "E" + ExponentText(D.Exponent - 1, AExpDigits, false);
  }
  R += IntegerDigits(D);
  // The digits left over after the integer part: 12.5 has 3 - 2 = 1 decimal and 0.0001 has 1 + 3 =
  // 4. Zero or less means a whole number, written without a separator.
  int Decimals = Count - D.Exponent;
  if (Decimals > 0) R += S.DecimalSeparator + FractionDigits(D, Decimals);
  return R;
}

// AText is the grouped magnitude without a sign; the minus or the parentheses come from the
// negative pattern chosen here. With "$" and "1.10", NegCurrFormat 5 gives "-1.10$". Format 0 and
// values outside the listed cases take the default pattern.
String CurrencyForm(const String& AText, bool ANegative, const TFormatSettings& S) {
  const String& C = S.CurrencyString;
  if (!ANegative) {
    switch (S.CurrencyFormat) {
      case 1:
        return AText + C;
      case 2:
        return C + " " + AText;
      case 3:
        return AText + " " + C;
      default:
        return C + AText;
    }
  }
  switch (S.NegCurrFormat) {
    case 1:
      return "-" + C + AText;
    case 2:
      return C + "-" + AText;
    case 3:
      return C + AText + "-";
    case 4:
      return "(" + AText + C + ")";
    case 5:
      return "-" + AText + C;
    case 6:
      return AText + "-" + C;
    case 7:
      return AText + C + "-";
    case 8:
      return "-" + AText + " " + C;
    case 9:
      return "-" + C + " " + AText;
    case 10:
      return AText + " " + C + "-";
    case 11:
      return C + " " + AText + "-";
    case 12:
      return C + " -" + AText;
    case 13:
      return AText + "- " + C;
    case 14:
      return "(" + C + " " + AText + ")";
    case 15:
      return "(" + AText + " " + C + ")";
    default:
      return "(" + C + AText + ")";
  }
}

String FixedForm(const TDecimal& AValue, TFloatFormat AFormat, int APrecision, int ADecimals,
                 const TFormatSettings& S) {
  TDecimal D = AValue;
  // Keeps the integer digits plus ADecimals, but no more than APrecision significant digits;
  // places past that limit are filled with zeros. 123.456 with two decimals keeps 3 + 2 = 5 digits
  // and becomes 123.46.
  RoundDigits(D, std::min(APrecision, D.Exponent + ADecimals));
  // Checked after rounding, which can add an integer digit: 99.99 with precision 2 becomes 100 and
  // no longer fits. The exponent form starts again from AValue so that the number is not rounded
  // twice.
  if (D.Exponent > APrecision) return ExponentForm(AValue, APrecision, 3, S);
  String Int = IntegerDigits(D);
  if (AFormat != ffFixed) Int = Grouped(Int, S.ThousandSeparator);
  String Text = Int;
  if (ADecimals > 0) Text += S.DecimalSeparator + FractionDigits(D, ADecimals);
  // The sign is read from the rounded D, so an amount that rounds to zero takes the positive
  // pattern.
  if (AFormat == ffCurrency) return CurrencyForm(Text, D.Negative, S);
  return D.Negative ? "-" + Text : Text;
}

String DecimalToText(const TDecimal& D, TFloatFormat AFormat, int APrecision, int ADigits,
                     const TFormatSettings& S) {
  // Must come first: NaN and infinity have no digits and would otherwise be printed as zero.
  if (D.Kind != TDecimal::dkFinite) return SpecialText(D);
  // At least one digit keeps the forms below valid; 19 is enough for every digit of a Currency.
  APrecision = std::clamp(APrecision, 1, 19);
  switch (AFormat) {
    case ffGeneral:
      // ADigits means the minimum number of exponent digits in the general and exponent forms, but
      // the number of decimals in the others, hence the different limits.
      return GeneralForm(D, APrecision, std::clamp(ADigits, 0, 4), S);
    case ffExponent:
      return ExponentForm(D, APrecision, std::clamp(ADigits, 0, 4), S);
    default:
      return FixedForm(D, AFormat, APrecision, std::clamp(ADigits, 0, 18), S);
  }
}

// [SECTION] Picture formats -----------------------------------------------------------------------

// One section of a FormatFloat picture, split into what the digits go into.
struct TPicture {
  struct TToken {
    enum TKind { pkLiteral, pkIntDigit, pkPoint, pkFracDigit, pkExponent } Kind;
    String Text;  // literal text; the exponent's "E+" / "e-"
    char Placeholder = 0;
  };
  std::vector<TToken> Tokens;
  int IntCount = 0;   // integer placeholders
  int MinInt = 0;     // integer digits always shown (from the first '0' on)
  int FracCount = 0;  // fraction placeholders
  int MinFrac = 0;    // fraction digits always shown (up to the last '0')
  bool Thousands = false;
  bool Scientific = false;
  int ExpDigits = 0;
};

// Splits the section into tokens and counts the placeholders, which ApplyPicture needs before it
// writes the first digit. "#,##0.0#" gives IntCount 4, MinInt 1, FracCount 2, MinFrac 1 and
// Thousands.
TPicture ParsePicture(const String& F) {
  TPicture P;
  bool SeenPoint = false, SeenZero = false;
  for (size_t I = 0; I < F.size(); ++I) {
    char C = F[I];
    if (C == '\'' || C == '"') {
      size_t End = F.find(C, I + 1);
      // A quote that is never closed takes the rest of the section as literal text.
      if (End == String::npos) End = F.size();
      P.Tokens.push_back({TPicture::TToken::pkLiteral, F.substr(I + 1, End - I - 1)});
      I = End;
    } else if ((C == '0' || C == '#') && !P.Scientific) {
      if (!SeenPoint) {
        // From the first '0' on, a '#' counts as a forced digit too: "0##" has MinInt 3.
        if (C == '0') SeenZero = true;
        ++P.IntCount;
        if (SeenZero) ++P.MinInt;
        P.Tokens.push_back({TPicture::TToken::pkIntDigit, {}, C});
      } else {
        ++P.FracCount;
        // Overwritten at each '0', so it ends as the position of the last one, and a '#' before it
        // is forced as well.
        if (C == '0') P.MinFrac = P.FracCount;
        P.Tokens.push_back({TPicture::TToken::pkFracDigit, {}, C});
      }
    } else if (C == '.' && !P.Scientific) {
      // The first point places the decimal separator; later ones are ignored.
      if (!SeenPoint) P.Tokens.push_back({TPicture::TToken::pkPoint, {}});
      SeenPoint = true;
    } else if (C == ',' && !P.Scientific) {
      // A comma anywhere before the exponent switches grouping on for the whole number; its
      // position does not matter and it emits nothing itself.
      P.Thousands = true;
    } else if ((C == 'E' || C == 'e') && !P.Scientific && I + 1 < F.size() &&
               (F[I + 1] == '+' || F[I + 1] == '-')) {
      // From here on, digits, points and commas in the picture fall through to the literal branch.
      P.Scientific = true;
      P.Tokens.push_back({TPicture::TToken::pkExponent, F.substr(I, 2)});
      I += 2;
      while (I < F.size() && F[I] == '0') {
        ++P.ExpDigits;
        ++I;
      }
      P.ExpDigits = std::min(P.ExpDigits, 4);
      // Steps back onto the last character used, because the for loop advances once more.
      --I;
    } else {
      P.Tokens.push_back({TPicture::TToken::pkLiteral, String(1, C)});
    }
  }
  return P;
}

// The sections of a picture, split at ';' outside quotes.
std::vector<String> PictureSections(const String& F) {
  // Starting with one section means that even an empty picture has an entry 0, which FormatFloat
  // relies on.
  std::vector<String> R(1);
  char Quote = 0;
  for (char C : F) {
    if (Quote) {
      if (C == Quote) Quote = 0;
    } else if (C == '\'' || C == '"') {
      // The quotes stay in the section text, since ParsePicture needs them to recognise the
      // literals.
      Quote = C;
    } else if (C == ';') {
      R.emplace_back();
      continue;
    }
    R.back() += C;
  }
  return R;
}

String ApplyPicture(const TPicture& P, Extended AValue, bool ASigned, const TFormatSettings& S) {
  TDecimal D = DecimalOf(AValue);
  int Exponent = 0;
  String Int, Frac;
  if (P.Scientific) {
    // The mantissa has as many integer digits as there are integer placeholders, and at least one.
    int K = std::max(P.IntCount, 1);
    RoundDigits(D, K + P.FracCount);
    // Moving the point K digits to the right lowers the exponent by K. 12345 in "0.00E+00" rounds
    // to "123" with Exponent 5, so K = 1 gives 1.23 and exponent 4: "1.23E+04".
    Exponent = D.IsZero() ? 0 : D.Exponent - K;
    for (int I = 0; I < K; ++I) Int += D.IsZero() ? '0' : DigitAt(D, I);
    for (int I = 0; I < P.FracCount; ++I) Frac += D.IsZero() ? '0' : DigitAt(D, K + I);
    // Leading placeholders of '#' show no leading zeros.
    size_t Lead = Int.find_first_not_of('0');
    Int = Lead == String::npos ? String() : Int.substr(Lead);
  } else {
    RoundDigits(D, D.Exponent + P.FracCount);
    // A value below one has no integer digits here, so '#' shows nothing and 0.5 in "#.0" is ".5";
    // forced zeros are added below.
    Int = D.IsZero() || D.Exponent <= 0 ? String() : IntegerDigits(D);
    Frac = FractionDigits(D, P.FracCount);
  }
  if (static_cast<int>(Int.size()) < P.MinInt) Int.insert(0, P.MinInt - Int.size(), '0');
  // Starts from the forced decimals and extends to the last non-zero one. In "0.0##", 1.5 has Frac
  // "500" and shows one decimal, 1.25 has "250" and shows two.
  int FracShown = P.MinFrac;
  for (int I = P.FracCount - 1; I >= FracShown; --I)
    if (Frac[static_cast<size_t>(I)] != '0') {
      FracShown = I + 1;
      break;
    }

  String R;
  bool AnyDigit = false;
  int IntSeen = 0;
  const int IntLen = static_cast<int>(Int.size());
  // Emits the integer digit whose place (counted from the units, 0) is APlace.
  auto EmitIntPlace = [&](int APlace) {
    // Int is stored from the highest place down, so places are counted back from its end. Writing
    // digit by digit keeps literals between them: 1234567 in "000-0000" is "123-4567".
    R += Int[static_cast<size_t>(IntLen - 1 - APlace)];
    AnyDigit = true;
    if (P.Thousands && APlace > 0 && APlace % 3 == 0) R += S.ThousandSeparator;
  };
  auto EmitExcess = [&](int AFromPlace) {
    for (int Place = IntLen - 1; Place >= AFromPlace; --Place) EmitIntPlace(Place);
  };
  int FracIndex = 0;
  for (const TPicture::TToken& T : P.Tokens) {
    switch (T.Kind) {
      case TPicture::TToken::pkLiteral:
        R += T.Text;
        break;
      case TPicture::TToken::pkIntDigit: {
        // The first placeholder stands for the highest place, IntCount - 1, and the last for the
        // units.
        int Place = P.IntCount - 1 - IntSeen++;
        // Digits beyond the placeholders all go where the first one stands.
        if (IntSeen == 1) EmitExcess(P.IntCount);
        if (Place < IntLen) EmitIntPlace(Place);
        // A number never comes out as nothing: the last placeholder shows its zero.
        if (Place == 0 && !AnyDigit && FracShown == 0) {
          // Lets "#" show 0 as "0"; when decimals are shown they already make the number visible.
          R += '0';
          AnyDigit = true;
        }
        break;
      }
      case TPicture::TToken::pkPoint:
        // With no integer placeholder the integer digits would be lost, so they are written before
        // the point: 12.5 in ".00" is "12.50".
        if (P.IntCount == 0) EmitExcess(0);
        // No separator without decimals after it: 3 in "0.##" is "3".
        if (FracShown > 0) R += S.DecimalSeparator;
        break;
      case TPicture::TToken::pkFracDigit:
        if (FracIndex < FracShown) R += Frac[static_cast<size_t>(FracIndex)];
        ++FracIndex;
        break;
      case TPicture::TToken::pkExponent:
        R += T.Text[0];
        R += ExponentText(Exponent, P.ExpDigits, T.Text[1] == '+');
        break;
    }
  }
  // The sign depends on the digits actually shown, so -0.001 in "0.00" has no minus.
  bool NonZero =
      Int.find_first_not_of('0') != String::npos ||
      Frac.substr(0, static_cast<size_t>(FracShown)).find_first_not_of('0') != String::npos;
  // The minus goes before everything, leading literals included: -5 in "$0" is "-$5".
  if (ASigned && AValue < 0 && NonZero) R.insert(0, 1, '-');
  return R;
}

// [SECTION] Format --------------------------------------------------------------------------------

[[noreturn]] void RaiseFormat(const String& AFormat) {
  throw EConvertError::CreateFmt("Format '%s' invalid or incompatible with argument", {AFormat});
}

String HexDigits(UInt64 AValue, int AMinDigits) {
  static const char Hex[] = "0123456789ABCDEF";
  String R;
  // The body runs at least once, so 0 gives "0".
  do {
    R.insert(R.begin(), Hex[AValue & 15]);
    AValue >>= 4;
  } while (AValue);
  if (static_cast<int>(R.size()) < AMinDigits) R.insert(0, AMinDigits - R.size(), '0');
  return R;
}

String ZeroPadded(String ADigits, int AMinDigits) {
  // The cast keeps the comparison signed: an omitted precision arrives as -1 and must mean no
  // padding.
  if (static_cast<int>(ADigits.size()) < AMinDigits)
    ADigits.insert(0, AMinDigits - ADigits.size(), '0');
  return ADigits;
}

// The first AMax UTF-16 units of AText, never splitting a character.
String Utf16Prefix(const String& AText, int AMax) {
  int Units = 0;
  size_t I = 0;
  while (I < AText.size()) {
    unsigned char B = static_cast<unsigned char>(AText[I]);
    // The lead byte gives the length of the UTF-8 sequence; a stray continuation byte counts as
    // one character. The next line keeps a sequence cut off at the end of the text within bounds.
    size_t Len = B < 0x80 ? 1 : B >= 0xF0 ? 4 : B >= 0xE0 ? 3 : B >= 0xC0 ? 2 : 1;
    Len = std::min(Len, AText.size() - I);
    // Four-byte sequences lie outside the basic plane and take a surrogate pair in UTF-16, so with
    // AMax 1 such a character is left out whole.
    int Need = Len == 4 ? 2 : 1;
    if (Units + Need > AMax) break;
    Units += Need;
    I += Len;
  }
  return AText.substr(0, I);
}

class TFormatter {
 public:
  TFormatter(const String& AFormat, std::initializer_list<TVarRec> AArgs, const TFormatSettings& S)
      : F(AFormat), Args(AArgs.begin()), ArgCount(AArgs.size()), FS(S) {}

  String Run() {
    String R;
    while (I < F.size()) {
      char C = F[I++];
      if (C != '%') {
        R += C;
      } else if (Peek() == '%') {
        R += '%';
        ++I;
      } else {
        R += Specifier();
      }
    }
    return R;
  }

 private:
  // Limits width, precision and argument index. Checking after each digit keeps the sum from
  // overflowing, and the result fits the int that Convert takes.
  static constexpr int MaxField = 1000000;

  // The '\0' at the end lets callers look ahead without a bounds check; a format ending in a lone
  // '%' reaches Convert with it and raises.
  char Peek() const { return I < F.size() ? F[I] : '\0'; }

  const TVarRec& NextArg() {
    if (ArgIndex >= ArgCount) RaiseFormat(F);
    return Args[ArgIndex++];
  }

  // A number of the specifier, or '*' for one taken from the arguments.
  bool ReadNumber(Int64& AValue) {
    if (Peek() == '*') {
      ++I;
      const TVarRec& A = NextArg();
      if (A.Kind != TVarRec::vtInteger && A.Kind != TVarRec::vtInt64) RaiseFormat(F);
      AValue = A.VInteger;
    } else if (Peek() >= '0' && Peek() <= '9') {
      AValue = 0;
      while (Peek() >= '0' && Peek() <= '9') {
        AValue = AValue * 10 + (F[I++] - '0');
        if (AValue > MaxField) RaiseFormat(F);
      }
    } else {
      // AValue is left as it was, and nothing has been consumed.
      return false;
    }
    if (AValue > MaxField || AValue < -MaxField) RaiseFormat(F);
    return true;
  }

  String Specifier() {
    Int64 Num = 0;
    bool Left = false;
    // The first number can be an index or a width; only a following ':' tells which. In "%1:-8d"
    // the 1 is the index, and reading starts again for the '-' and the width 8.
    bool Got = ReadNumber(Num);
    if (Got && Peek() == ':') {
      // An index taken from '*' can be negative and would turn into a huge size_t.
      if (Num < 0) RaiseFormat(F);
      // Later specifiers continue from here: "%1:s %s" uses arguments 1 and 2, counted from 0.
      // NextArg checks the range.
      ArgIndex = static_cast<size_t>(Num);
      ++I;
      Got = false;
    }
    if (!Got) {
      if (Peek() == '-') {
        Left = true;
        ++I;
      }
      Got = ReadNumber(Num);
    }
    Int64 Width = 0;
    if (Got) {
      // A negative width from '*' left-justifies, as in C.
      if (Num < 0) Left = true;
      Width = Num < 0 ? -Num : Num;
    }
    Int64 Prec = -1;
    if (Peek() == '.') {
      ++I;
      // A point without a number means precision 0; a negative one from '*' counts as omitted.
      if (!ReadNumber(Prec)) Prec = 0;
      if (Prec < 0) Prec = -1;
    }
    char Type = Peek();
    if (Type >= 'a' && Type <= 'z') Type = static_cast<char>(Type - 32);
    ++I;
    String Text = Convert(Type, static_cast<int>(Prec));
    // The width counts UTF-16 units, not bytes, so accented text is padded as the framework's
    // strings would be. Longer text is never cut.
    Int64 Pad = Width - Utf16Length(Text);
    if (Pad > 0) {
      if (Left)
        Text.append(static_cast<size_t>(Pad), ' ');
      else
        Text.insert(0, static_cast<size_t>(Pad), ' ');
    }
    return Text;
  }

  String Convert(char AType, int APrec) {
    switch (AType) {
      case 'D': {
        const TVarRec& A = IntegerArg();
        UInt64 Mag = A.VInteger < 0 ? UInt64(0) - static_cast<UInt64>(A.VInteger)
                                    : static_cast<UInt64>(A.VInteger);
        // The zeros go between sign and digits: -5 with "%.3d" is "-005".
        String R = ZeroPadded(IntToStr(Mag), APrec);
        return A.VInteger < 0 ? "-" + R : R;
      }
      case 'U':
        return ZeroPadded(IntToStr(UnsignedBits(IntegerArg())), APrec);
      case 'X':
        return HexDigits(UnsignedBits(IntegerArg()), APrec);
      case 'E':
        return FloatArg(ffExponent, APrec < 0 ? 15 : std::clamp(APrec, 1, 18), 3);
      case 'F':
        return FloatArg(ffFixed, 18, APrec < 0 ? 2 : std::min(APrec, 18));
      case 'G':
        return FloatArg(ffGeneral, APrec < 0 ? 15 : std::clamp(APrec, 1, 18), 0);
      case 'N':
        return FloatArg(ffNumber, 18, APrec < 0 ? 2 : std::min(APrec, 18));
      case 'M':
        return FloatArg(ffCurrency, 18, APrec < 0 ? FS.CurrencyDecimals : std::min(APrec, 18));
      case 'P': {
        const TVarRec& A = NextArg();
        if (A.Kind != TVarRec::vtPointer) RaiseFormat(F);
        // Two hex digits per byte, so a pointer always has its full width.
        return HexDigits(reinterpret_cast<uintptr_t>(A.VPointer), 2 * sizeof(void*));
      }
      case 'S': {
        const TVarRec& A = NextArg();
        if (A.Kind != TVarRec::vtString && A.Kind != TVarRec::vtChar) RaiseFormat(F);
        return APrec < 0 ? A.VString : Utf16Prefix(A.VString, APrec);
      }
      default:
        RaiseFormat(F);
    }
  }

  const TVarRec& IntegerArg() {
    const TVarRec& A = NextArg();
    if (A.Kind != TVarRec::vtInteger && A.Kind != TVarRec::vtInt64) RaiseFormat(F);
    return A;
  }

  // An Integer shows its 32 bits, an Int64 its 64.
  static UInt64 UnsignedBits(const TVarRec& A) {
    // Going through uint32_t stops the sign from extending: Integer -1 is "FFFFFFFF" with %x,
    // Int64 -1 has sixteen F's.
    if (A.Kind == TVarRec::vtInteger) return static_cast<uint32_t>(A.VInteger);
    return static_cast<UInt64>(A.VInteger);
  }

  String FloatArg(TFloatFormat AFormat, int APrecision, int ADigits) {
    // Only Currency and Extended arguments are accepted; an integer is not converted and raises.
    const TVarRec& A = NextArg();
    if (A.Kind == TVarRec::vtCurrency) {
      // Currency is exact: its fixed forms show every digit it has.
      int Precision = AFormat == ffExponent || AFormat == ffGeneral ? APrecision : 19;
      // For a Currency argument VInteger holds the scaled value, which is wrapped as it is,
      // without passing through floating point.
      return DecimalToText(DecimalOf(Currency{A.VInteger}), AFormat, Precision, ADigits, FS);
    }
    if (A.Kind != TVarRec::vtExtended) RaiseFormat(F);
    return DecimalToText(DecimalOf(A.VExtended), AFormat, APrecision, ADigits, FS);
  }

  const String& F;
  const TVarRec* Args;
  size_t ArgCount;
  const TFormatSettings& FS;
  size_t I = 0;
  size_t ArgIndex = 0;
};

}  // namespace

String Format(const String& AFormat, std::initializer_list<TVarRec> AArgs,
              const TFormatSettings& AFormatSettings) {
  return TFormatter(AFormat, AArgs, AFormatSettings).Run();
}

String FloatToStr(Extended AValue, const TFormatSettings& AFormatSettings) {
  // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 as Double has the shortest form
  // 0.30000000000000004 and is shown as "0.3".
  return DecimalToText(DecimalOf(AValue), ffGeneral, 15, 0, AFormatSettings);
}

String FloatToStrF(Extended AValue, TFloatFormat AFormat, Integer APrecision, Integer ADigits,
                   const TFormatSettings& AFormatSettings) {
  return DecimalToText(DecimalOf(AValue), AFormat, std::min(APrecision, 18), ADigits,
                       AFormatSettings);
}

String CurrToStr(Currency AValue, const TFormatSettings& AFormatSettings) {
  // The largest Currency, 922337203685477.5807, has 19 digits, so nothing is rounded away.
  return DecimalToText(DecimalOf(AValue), ffGeneral, 19, 0, AFormatSettings);
}

String CurrToStrF(Currency AValue, TFloatFormat AFormat, Integer ADigits,
                  const TFormatSettings& AFormatSettings) {
  return DecimalToText(DecimalOf(AValue), AFormat, 19, ADigits, AFormatSettings);
}

String FormatFloat(const String& AFormat, Extended AValue, const TFormatSettings& AFormatSettings) {
  if (AFormat.empty() || !std::isfinite(AValue)) return FloatToStr(AValue, AFormatSettings);
  std::vector<String> Sections = PictureSections(AFormat);
  // A section that is missing or empty falls back to the first: -5 in "0.00;;" is "-5.00".
  auto Has = [&](size_t I) { return Sections.size() > I && !Sections[I].empty(); };
  size_t Section = 0;
  // The section is chosen from the value before rounding, so -0.001 in "0.00;(0.00)" is "(0.00)".
  if (AValue < 0 && Has(1))
    Section = 1;
  else if (AValue == 0 && Has(2))
    Section = 2;
  TPicture P = ParsePicture(Sections[Section]);
  // From 1e18 on, a picture without an exponent is ignored altogether, literals included, and the
  // general form is used.
  if (!P.Scientific && std::fabs(AValue) >= 1e18L) return FloatToStr(AValue, AFormatSettings);
  // A negative section writes its own sign.
  return ApplyPicture(P, Section == 1 ? -AValue : AValue, Section == 0, AFormatSettings);
}
