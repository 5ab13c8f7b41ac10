// The text form of component streams: the parser, the two conversions, numbers as text, the
// format test and the resource header.
//
// [SECTION] Numbers as text
// [SECTION] The parser
// [SECTION] Binary to text
// [SECTION] Text to binary
// [SECTION] Resource headers and the format test
//
// Layout of the text form, as the framework writes it (every line ends with CR LF):
//
//   object Form1: TForm1                  header: object | inherited | inline, "Name: " when the
//     Caption = 'It'#39's'                  component has a name, " [n]" for a child position
//     Hint =                              a string longer than 64 characters starts on the next
//       'aaaa...64 characters...' +         line, one level deeper, and breaks every 64
//       'rest'                              characters with " +"
//     Items.Strings = (                   lists: each item on its own line one level deeper,
//       'a'                                 ")" right after the last one
//       'b')
//     Glyph.Data = {                      binary: 32 bytes (64 upper-case hex digits) a line,
//       0A0B...}                            "}" right after the last line
//     Panels = <                          collections: "item" (or "item [n]"), its properties
//       item                                one level deeper, "end"; ">" right after the last
//         Width = 50                        "end", "<>" when empty
//       end>
//     Anchors = [akLeft, akTop]           sets; identifiers bare; integers decimal
//     Value = 1.500000000000000000        Extended; Single 1.5s; Currency as its value times
//     object Button1: TButton               10,000 with c (15000c); Date 45000.5d
//     end
//   end
//
// In strings, printable ASCII other than the quote goes in quoted runs; the quote, control
// characters and everything past ASCII are #n with the UTF-16 unit's number, and runs and #n
// join without a blank ('a'#13#10'b').

#include "classes/StreamFormat.h"

#include "classes/Filer_p.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "rtl/Streams.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace fw_stream;

// Converts component streams between their binary and text forms, and wraps the binary one in a
// resource header. Going to text, a reader hands over one value at a time and the converter spells
// it into a buffered output. Going to binary, the parser holds one current token and the converter
// turns tokens into writer calls, taking each value before it moves on. Both converters recurse
// through objects and values and count their nesting in a depth field. The number functions read a
// spelling back before they settle on it, so that values survive the round trip.
DEFINE_ENUM_TYPEINFO(TStreamOriginalFormat, sofUnknown, sofBinary, sofText, sofUTF8Text)
DEFINE_CLASS(TParser, "Classes") {}

namespace {

// The text form breaks strings after this many characters.
constexpr size_t LineLength = 64;
// Binary values: bytes per line.
constexpr Int64 BytesPerLine = 32;

const char* const SInvalidString = "Invalid string constant";
const char* const SInvalidBinary = "Invalid binary value";
const char* const SIdentifierTooLong = "Identifier too long";

bool IsDigit(unsigned char C) { return C >= '0' && C <= '9'; }
// Bytes from 0x80 up count as letters, so an accented name stays one token in UTF-8 and ANSI text
// alike; TokenString decodes it later.
bool IsIdentStart(unsigned char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || C >= 0x80;
}
bool IsIdentPart(unsigned char C) { return IsIdentStart(C) || IsDigit(C); }
int HexValue(unsigned char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// Expects no surrogates: ScanString sends those to AddUnit. Example: 0xE9 takes the second branch,
// 0xC0 | 3 and 0x80 | 0x29, giving the bytes C3 A9.
void AppendUTF8(String& AOut, uint32_t ACp) {
  if (ACp < 0x80) {
    AOut += static_cast<char>(ACp);
  } else if (ACp < 0x800) {
    AOut += static_cast<char>(0xC0 | (ACp >> 6));
    AOut += static_cast<char>(0x80 | (ACp & 0x3F));
  } else if (ACp < 0x10000) {
    AOut += static_cast<char>(0xE0 | (ACp >> 12));
    AOut += static_cast<char>(0x80 | ((ACp >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACp & 0x3F));
  } else {
    AOut += static_cast<char>(0xF0 | (ACp >> 18));
    AOut += static_cast<char>(0x80 | ((ACp >> 12) & 0x3F));
    AOut += static_cast<char>(0x80 | ((ACp >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACp & 0x3F));
  }
}

void AppendUTF16(WideString& AOut, uint32_t ACp) {
  if (ACp < 0x10000) {
    AOut += static_cast<Char>(ACp);
  } else {
    ACp -= 0x10000;
    AOut += static_cast<Char>(0xD800 + (ACp >> 10));
    AOut += static_cast<Char>(0xDC00 + (ACp & 0x3FF));
  }
}

// The words that end a list of properties: "end" in a collection item, also the three headers
// of child components among a component's properties.
bool IsKeyword(std::string_view AName, bool AInItem) {
  size_t Dot = AName.find('.');
  String First(AName.substr(0, Dot));
  if (SameText(First, "end")) return true;
  return !AInItem &&
         (SameText(First, "object") || SameText(First, "inherited") || SameText(First, "inline"));
}

// A set element: an identifier, or the number of an element of an integer type, spelled as the
// parser reads it back.
bool IsSetElement(const String& AName) {
  if (IsStreamIdent(AName, false)) return true;
  Int64 Value;
  return TryStrToInt64(AName, Value) && IntToStr(Value) == AName;
}

// Identifiers that are value types of their own are spelled as the text form spells those.
String IdentSpelling(const String& AIdent) {
  for (const char* Word : {"False", "True", "nil", "Null"})
    if (SameText(AIdent, Word)) return Word;
  return AIdent;
}

}  // namespace

// [SECTION] Numbers as text -----------------------------------------------------------------------

bool StreamTextToExtended(std::string_view AText, Extended& AValue) {
  // The whole text has to be a number: empty text, a leading blank or plus sign, or anything after
  // the last digit gives false and leaves AValue untouched.
  if (AText.empty()) return false;
  Extended Value = 0;
  auto [End, Ec] =
      std::from_chars(AText.data(), AText.data() + AText.size(), Value, std::chars_format::general);
  if (End != AText.data() + AText.size()) return false;
  if (Ec == std::errc::result_out_of_range) {
    // Too large is an error. Too small is a denormal or zero, which from_chars reports as out
    // of range without the value: the C library's conversion (in the "C" locale) has it.
    size_t E = AText.find_first_of("eE");
    // The exponent's sign tells the two cases apart: 1e5000 has no minus and fails, while 1e-5000
    // goes on to the C library and becomes zero.
    if (E == std::string_view::npos || E + 1 >= AText.size() || AText[E + 1] != '-') return false;
    static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    String Copy(AText);
    Value = strtold_l(Copy.c_str(), nullptr, CLocale);
  } else if (Ec != std::errc()) {
    return false;
  }
  AValue = Value;
  return true;
}

namespace {

// The x87 arithmetic turns the encodings it does not support into a NaN and normalises the
// others, so that every value has one spelling.
Extended Canonical(Extended AValue) {
  // Volatile keeps the multiplication in the program; a compiler that saw the constant could drop
  // it and leave the encoding as it was.
  volatile Extended One = 1;
  return AValue * One;
}

// Compares the ten bytes of the encoding rather than the values, so that -0 and 0 differ, which ==
// would treat as equal.
bool ReadsBackAs(std::string_view AText, Extended AValue) {
  Extended Back;
  if (!StreamTextToExtended(AText, Back)) return false;
  Byte A[10], B[10];
  ExtendedToBytes(AValue, A);
  ExtendedToBytes(Back, B);
  return std::memcmp(A, B, 10) == 0;
}

// "1.5e+20" -> "1.5E20", "3e-05" -> "3E-5".
String ExponentForm(const char* AText, size_t ALength) {
  // The loop over leading zeros stops before the last digit, so "0e+00" becomes "0E0" and not a
  // bare E. The text must contain an 'e', as the scientific form does.
  std::string_view S(AText, ALength);
  size_t E = S.find('e');
  String Result(S.substr(0, E));
  Result += 'E';
  size_t I = E + 1;
  if (S[I] == '-') Result += '-';
  if (S[I] == '+' || S[I] == '-') ++I;
  while (I + 1 < S.size() && S[I] == '0') ++I;
  Result += S.substr(I);
  return Result;
}

template <class F>
String PickSpelling(std::initializer_list<String> ACandidates, F AReadsBack, Extended AExact) {
  for (const String& S : ACandidates)
    if (AReadsBack(S)) return S;
  // The exact Extended value of a Single or Double always reads back as itself.
  return ExtendedToStreamText(AExact);
}

// The caller adds the suffix. A candidate passes when it narrows to the same four bytes, not when
// it equals the Extended value, because the way back to binary narrows with ExtendedToSingle too.
// Infinities and NaN raise EReadError.
String SingleToStreamText(Single AValue) {
  if (!std::isfinite(AValue)) throw EReadError(SInvalidPropertyValue);
  return PickSpelling(
      {FloatToStr(AValue)},
      [AValue](const String& S) {
        Extended Back;
        if (!StreamTextToExtended(S, Back)) return false;
        Single B = ExtendedToSingle(Back);
        return std::memcmp(&B, &AValue, sizeof(Single)) == 0;
      },
      AValue);
}

// Seventeen significant digits tell any two doubles apart, so the second candidate covers values
// for which the FloatToStr text does not read back.
String DoubleToStreamText(Double AValue) {
  if (!std::isfinite(AValue)) throw EReadError(SInvalidPropertyValue);
  return PickSpelling(
      {FloatToStr(AValue), FloatToStrF(AValue, ffGeneral, 17, 0)},
      [AValue](const String& S) {
        Extended Back;
        if (!StreamTextToExtended(S, Back)) return false;
        Double B = ExtendedToDouble(Back);
        return std::memcmp(&B, &AValue, sizeof(Double)) == 0;
      },
      AValue);
}

}  // namespace

// Below 1e18 the fixed form with 18 decimals is tried first, so 50 becomes 50.000000000000000000;
// the fraction also makes the parser see a float where a bare 50 would be an integer. Values that
// lose digits this way, such as 1e-20, go on to the exponent form.
String ExtendedToStreamText(Extended AValue) {
  AValue = Canonical(AValue);
  if (!std::isfinite(AValue)) throw EReadError(SInvalidPropertyValue);
  char Buffer[128];
  if (std::fabs(AValue) < 1e18L) {
    auto R = std::to_chars(Buffer, Buffer + sizeof(Buffer), AValue, std::chars_format::fixed, 18);
    std::string_view S(Buffer, static_cast<size_t>(R.ptr - Buffer));
    if (ReadsBackAs(S, AValue)) return String(S);
  }
  String Result;
  // Raises the precision until the text reads back, so the shortest exponent form wins: 2e20 stops
  // at precision 0 as 2E20. Precision 20 means 21 significant digits, enough for a 64-bit
  // mantissa.
  for (int Precision = 0; Precision <= 20; ++Precision) {
    auto R = std::to_chars(Buffer, Buffer + sizeof(Buffer), AValue, std::chars_format::scientific,
                           Precision);
    Result = ExponentForm(Buffer, static_cast<size_t>(R.ptr - Buffer));
    if (ReadsBackAs(Result, AValue)) break;
  }
  return Result;
}

// [SECTION] The parser ----------------------------------------------------------------------------

TParser::TParser(TStream* AStream) : FStream(AStream) {
  // Offsets in FText count from here, which lets Destroy turn a token's offset into a stream
  // position.
  FOrigin = AStream->GetPosition();
  Int64 Size = std::max<Int64>(AStream->GetSize() - FOrigin, 0);
  if (Size > MaxTextFormSize)
    throw EParserError::CreateFmt("Text form larger than %d bytes", {MaxTextFormSize});
  FText.resize(static_cast<size_t>(Size));
  AStream->ReadBuffer(FText.data(), Size);
  if (FText.size() >= 3 && static_cast<Byte>(FText[0]) == 0xEF &&
      static_cast<Byte>(FText[1]) == 0xBB && static_cast<Byte>(FText[2]) == 0xBF) {
    FBOM = true;
    FPos = 3;
  }
  std::string_view Body(FText.data() + FPos, FText.size() - FPos);
  // One decision for the whole text: a single invalid sequence makes every string and name in it
  // be read as Windows-1252.
  FUtf8 = IsValidUTF8(Body);
  // Without a byte-order mark, text that is not UTF-8 is the framework's ANSI text.
  if (FBOM && !FUtf8) {
    FTokenLine = 1;
    Error("Invalid UTF-8 text");
  }
  NextToken();
}

// NextToken sets FTokenStart before it scans, so the position is right even when scanning that
// token failed. Blanks before the token count as taken.
void TParser::Destroy() {
  // The stream continues at the token the parser did not take.
  FStream->Seek(FOrigin + static_cast<Int64>(FTokenStart), soBeginning);
  inherited::Destroy();
}

// Always throws, so callers need no return after it. Pass ALine when the token at fault is no
// longer the current one; with 0 the current token's line is named.
void TParser::Error(const String& AMessage, Integer ALine) const {
  throw EParserError::CreateFmt("%s on line %d", {AMessage, ALine > 0 ? ALine : FTokenLine});
}

void TParser::SkipBlanks() {
  const size_t Size = FText.size();
  while (FPos < Size) {
    auto C = static_cast<unsigned char>(FText[FPos]);
    if (C == 0 || C > ' ') break;
    ++FPos;
    // CR LF, LF and CR each end a line.
    if (C == '\n') {
      ++FLine;
    } else if (C == '\r') {
      ++FLine;
      if (FPos < Size && FText[FPos] == '\n') ++FPos;
    }
  }
}

// Moves to the next token and returns its kind; the source text of the token is then FTokenStart
// up to FPos. A byte that starts no symbol, string or number is a token standing for itself, such
// as '=' or '<'. At the end of the text, or at a zero byte, FPos does not move, so further calls
// keep returning toEOF.
char TParser::NextToken() {
  SkipBlanks();
  FTokenStart = FPos;
  FTokenLine = FLine;
  FFloatType = 0;
  FTokenWide = false;
  if (FPos >= FText.size() || FText[FPos] == '\0') {
    FToken = toEOF;
    return FToken;
  }
  auto C = static_cast<unsigned char>(FText[FPos]);
  if (IsIdentStart(C)) {
    while (FPos < FText.size() && IsIdentPart(static_cast<unsigned char>(FText[FPos]))) ++FPos;
    FToken = toSymbol;
  } else if (C == '\'' || C == '#') {
    ScanString();
  } else if (C == '$' || IsDigit(C) ||
             (C == '-' && FPos + 1 < FText.size() &&
              IsDigit(static_cast<unsigned char>(FText[FPos + 1])))) {
    ScanNumber();
  } else {
    ++FPos;
    FToken = static_cast<char>(C);
  }
  return FToken;
}

void TParser::ScanNumber() {
  const size_t Size = FText.size();
  size_t Start = FPos;
  auto Digit = [&](size_t I) { return I < Size && IsDigit(static_cast<unsigned char>(FText[I])); };
  if (FText[FPos] == '$') {
    ++FPos;
    // Sixteen digits fill 64 bits, so counting them, leading zeros included, rules out overflow.
    // The bits are then taken as signed: $FF is 255, $FFFFFFFFFFFFFFFF is -1.
    UInt64 Value = 0;
    size_t First = FPos;
    while (FPos < Size && HexValue(static_cast<unsigned char>(FText[FPos])) >= 0) {
      if (FPos - First >= 16)
        Error(Format("'%s' is not a valid integer value", {FText.substr(Start, 20)}));
      Value = Value * 16 + static_cast<UInt64>(HexValue(static_cast<unsigned char>(FText[FPos])));
      ++FPos;
    }
    if (FPos == First) Error("Number expected");
    FTokenInt = static_cast<Int64>(Value);
    FToken = toInteger;
    return;
  }
  if (FText[FPos] == '-') ++FPos;
  while (Digit(FPos)) ++FPos;
  bool IsFloat = false;
  bool HasFraction = false;
  if (FPos < Size && FText[FPos] == '.' && Digit(FPos + 1)) {
    IsFloat = HasFraction = true;
    ++FPos;
    while (Digit(FPos)) ++FPos;
  }
  if (FPos < Size && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
    // Looks ahead with E and moves FPos only when a digit is found, so in 1end the number stops
    // after 1 and end is the next symbol.
    size_t E = FPos + 1;
    if (E < Size && (FText[E] == '+' || FText[E] == '-')) ++E;
    if (Digit(E)) {
      IsFloat = HasFraction = true;
      FPos = E;
      while (Digit(FPos)) ++FPos;
    }
  }
  size_t NumberEnd = FPos;
  if (FPos < Size) {
    // Setting bit 0x20 turns a capital into a small letter, so 1.5S equals 1.5s. The suffix makes
    // the token a float even without a fraction, and NumberEnd keeps it out of the converted text.
    char S = static_cast<char>(FText[FPos] | 0x20);
    if (S == 's' || S == 'c' || S == 'd') {
      FFloatType = S;
      IsFloat = true;
      ++FPos;
    }
  }
  std::string_view Text(FText.data() + Start, NumberEnd - Start);
  // Integer digits are kept exactly, also for a currency (15000c) or when they overflow a float.
  bool IntegerOk = !HasFraction && TryStrToInt64(String(Text), FTokenInt);
  if (IsFloat) {
    FToken = toFloat;
    // True for 15000c, with 15000 in FTokenInt, so the converter can build the currency without a
    // float. With a fraction, an exponent or digits beyond 64 bits it is false and FTokenFloat
    // counts.
    FFloatIsInteger = IntegerOk;
    if (!StreamTextToExtended(Text, FTokenFloat))
      Error(Format("'%s' is not a valid floating point value", {String(Text.substr(0, 64))}));
  } else {
    FToken = toInteger;
    if (!IntegerOk)
      Error(Format("'%s' is not a valid integer value", {String(Text.substr(0, 64))}));
  }
}

// Takes a whole run at once. No UTF-8 character is split, since a run ends at a quote, a line end
// or the end of the text, and those bytes do not occur inside a multi-byte sequence.
void TParser::AddRawBytes(size_t AFrom, size_t ATo) {
  std::string_view Bytes(FText.data() + AFrom, ATo - AFrom);
  String Text = FUtf8 ? String(Bytes) : Windows1252ToUTF8(Bytes);
  if (FTokenWide)
    FTokenWideValue += UTF8ToWide(Text);
  else
    FTokenValue += Text;
}

void TParser::AddCodePoint(uint32_t ACp) {
  if (FTokenWide)
    AppendUTF16(FTokenWideValue, ACp);
  else
    AppendUTF8(FTokenValue, ACp);
}

void TParser::AddUnit(Char AUnit) {
  // A lone surrogate has no UTF-8 form: from here the value is kept in UTF-16.
  if (!FTokenWide) {
    FTokenWideValue = UTF8ToWide(FTokenValue);
    FTokenWide = true;
  }
  FTokenWideValue += AUnit;
}

// Joins quoted runs and # codes that touch into one token; anything else ends it, and a '+'
// between pieces is left to the converter. The value is in FTokenValue, or wholly in
// FTokenWideValue once a lone surrogate has been met.
void TParser::ScanString() {
  const size_t Size = FText.size();
  FTokenValue.clear();
  FTokenWideValue.clear();
  FTokenWide = false;
  bool Ascii = true;
  // The number after '#', decimal or hexadecimal after '$'; false when there is none.
  auto ScanCharCode = [&](size_t& APos, uint32_t& ACode) {
    size_t P = APos + 1;
    uint32_t Value = 0;
    size_t First;
    if (P < Size && FText[P] == '$') {
      First = ++P;
      while (P < Size && HexValue(static_cast<unsigned char>(FText[P])) >= 0) {
        Value = Value * 16 + static_cast<uint32_t>(HexValue(static_cast<unsigned char>(FText[P])));
        if (Value > 0x10FFFF) return false;
        ++P;
      }
    } else {
      First = P;
      while (P < Size && IsDigit(static_cast<unsigned char>(FText[P]))) {
        Value = Value * 10 + static_cast<uint32_t>(FText[P] - '0');
        if (Value > 0x10FFFF) return false;
        ++P;
      }
    }
    if (P == First) return false;
    // APos moves only on success, so the look-ahead for a second surrogate can fail without
    // consuming anything.
    APos = P;
    ACode = Value;
    return true;
  };
  for (;;) {
    if (FPos < Size && FText[FPos] == '\'') {
      ++FPos;
      for (;;) {
        // A quoted run ends on its line.
        if (FPos >= Size || FText[FPos] == '\r' || FText[FPos] == '\n') Error(SInvalidString);
        if (FText[FPos] == '\'') {
          if (FPos + 1 < Size && FText[FPos + 1] == '\'') {
            AddCodePoint('\'');
            FPos += 2;
            continue;
          }
          ++FPos;
          break;
        }
        size_t Run = FPos;
        while (FPos < Size && FText[FPos] != '\'' && FText[FPos] != '\r' && FText[FPos] != '\n') {
          if (static_cast<unsigned char>(FText[FPos]) >= 0x80) Ascii = false;
          ++FPos;
        }
        AddRawBytes(Run, FPos);
      }
    } else if (FPos < Size && FText[FPos] == '#') {
      uint32_t Code;
      if (!ScanCharCode(FPos, Code)) Error(SInvalidString);
      if (Code >= 0x80) Ascii = false;
      if (Code >= 0xD800 && Code <= 0xDBFF && FPos < Size && FText[FPos] == '#') {
        // A surrogate pair written as two units: one character.
        size_t Next = FPos;
        uint32_t Low;
        if (ScanCharCode(Next, Low) && Low >= 0xDC00 && Low <= 0xDFFF) {
          FPos = Next;
          // For example #55357#56832 is D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
        }
      }
      if (Code >= 0xD800 && Code <= 0xDFFF)
        AddUnit(static_cast<Char>(Code));
      else
        AddCodePoint(Code);
    } else {
      break;
    }
  }
  FToken = Ascii ? toString : toWString;
}

void TParser::CheckToken(char AToken) {
  if (FToken == AToken) return;
  switch (AToken) {
    case toSymbol:
      Error("Identifier expected");
    case toString:
    case toWString:
      Error("String expected");
    case toInteger:
    case toFloat:
      Error("Number expected");
    default:
      Error(Format("'%s' expected", {String(1, AToken)}));
  }
}

void TParser::CheckTokenSymbol(const String& AValue) {
  if (!TokenSymbolIs(AValue)) Error(Format("%s expected", {AValue}));
}

// Works on the current token only, as its length is FPos - FTokenStart. Lengths are compared
// first, so a copy is made only for a symbol of the right size. Case is ignored: END matches end.
bool TParser::TokenSymbolIs(const String& AValue) const {
  if (FToken != toSymbol || FPos - FTokenStart != AValue.size()) return false;
  return SameText(FText.substr(FTokenStart, FPos - FTokenStart), AValue);
}

// Strings give their decoded value; other tokens give their source text, so a number comes back as
// it was written. A string with a lone surrogate has to be fetched with TokenWideString to keep
// that unit.
String TParser::TokenString() const {
  if (FToken == toString || FToken == toWString)
    return FTokenWide ? WideToUTF8(FTokenWideValue) : FTokenValue;
  std::string_view Raw(FText.data() + FTokenStart, FPos - FTokenStart);
  if (FToken == toSymbol && !FUtf8) return Windows1252ToUTF8(Raw);
  return String(Raw);
}

WideString TParser::TokenWideString() const {
  if (FToken == toString || FToken == toWString)
    return FTokenWide ? FTokenWideValue : UTF8ToWide(FTokenValue);
  return UTF8ToWide(TokenString());
}

// Call it while '{' is still the current token, without NextToken in between: the digits are read
// straight from FPos, whereas NextToken would scan them as numbers and symbols. Blanks may stand
// anywhere, even between the two digits of a byte. An odd number of digits or a missing '}' is an
// error. On return the token after '}' is current.
std::vector<Byte> TParser::ReadBinary() {
  std::vector<Byte> Bytes;
  const size_t Size = FText.size();
  int High = -1;
  for (;;) {
    if (FPos >= Size) {
      // The current token is still '{', perhaps many lines back, so the message is given the line
      // reached.
      FTokenLine = FLine;
      Error(SInvalidBinary);
    }
    auto C = static_cast<unsigned char>(FText[FPos]);
    if (C == '}') {
      ++FPos;
      break;
    }
    if (C != 0 && C <= ' ') {
      SkipBlanks();
      continue;
    }
    int V = HexValue(C);
    if (V < 0) {
      FTokenLine = FLine;
      Error(SInvalidBinary);
    }
    ++FPos;
    if (High < 0) {
      High = V;
    } else {
      Bytes.push_back(static_cast<Byte>(High * 16 + V));
      High = -1;
    }
  }
  if (High >= 0) {
    FTokenLine = FLine;
    Error(SInvalidBinary);
  }
  NextToken();
  return Bytes;
}

// [SECTION] Binary to text ------------------------------------------------------------------------

namespace {

// Text in 64 KB pieces to the output stream.
class TTextOut {
 public:
  explicit TTextOut(TStream* AStream) : FStream(AStream) { FBuffer.reserve(FlushSize + 256); }
  void Add(std::string_view AText) {
    FBuffer.append(AText);
    if (FBuffer.size() >= FlushSize) Flush();
  }
  void Add(char AChar) { FBuffer += AChar; }
  void Indent(Integer ALevel) { FBuffer.append(static_cast<size_t>(ALevel) * 2, ' '); }
  void NewLine(Integer ALevel) {
    FBuffer += "\r\n";
    Indent(ALevel);
    if (FBuffer.size() >= FlushSize) Flush();
  }
  void AddInteger(Int64 AValue) {
    char Buffer[24];
    auto R = std::to_chars(Buffer, Buffer + sizeof(Buffer), AValue);
    FBuffer.append(Buffer, R.ptr);
  }
  // No destructor does this, so the owner calls it after the last text; otherwise the tail still
  // in the buffer is lost. When a conversion fails it is not called, and the output holds just the
  // pieces already written.
  void Flush() {
    if (FBuffer.empty()) return;
    FStream->WriteBuffer(FBuffer.data(), static_cast<Int64>(FBuffer.size()));
    FBuffer.clear();
  }

 private:
  static constexpr size_t FlushSize = 1 << 16;
  TStream* FStream;
  String FBuffer;
};

class TBinaryToText {
 public:
  // The reader is used for its value functions only: no component is created, so no class has to
  // be registered for a conversion.
  TBinaryToText(TReader* AReader, TTextOut& AOut) : FReader(AReader), FOut(AOut) {}
  void ConvertObject(Integer ALevel);

 private:
  void ConvertProperty(Integer ALevel, bool AInItem);
  void ConvertValue(Integer ALevel);
  template <class S>
  void WriteQuoted(const S& AText, Integer ALevel);

  TReader* FReader;
  TTextOut& FOut;
  Integer FDepth = 0;
};

// Follows the order of the record: prefix, class name, name, property list, child list, each list
// closed by its own end marker. Class and name are both read before anything is written, because
// the text puts the name first. Children recurse one level deeper, and the guard bounds the depth.
void TBinaryToText::ConvertObject(Integer ALevel) {
  TNestingGuard Guard(FDepth);
  TFilerFlags Flags;
  Integer ChildPos;
  FReader->ReadPrefix(Flags, ChildPos);
  String ClassName = FReader->ReadStr();
  String Name = FReader->ReadStr();
  // What the text form cannot spell cannot be converted.
  if (!IsStreamIdent(ClassName, true) || (!Name.empty() && !IsStreamIdent(Name, false)))
    throw EReadError(SInvalidImage);
  FOut.Indent(ALevel);
  if (Flags.Contains(ffInherited))
    FOut.Add("inherited ");
  else if (Flags.Contains(ffInline))
    FOut.Add("inline ");
  else
    FOut.Add("object ");
  if (!Name.empty()) {
    FOut.Add(Name);
    FOut.Add(": ");
  }
  FOut.Add(ClassName);
  if (Flags.Contains(ffChildPos)) {
    FOut.Add(" [");
    FOut.AddInteger(ChildPos);
    FOut.Add(']');
  }
  FOut.Add("\r\n");
  while (!FReader->EndOfList()) ConvertProperty(ALevel + 1, false);
  FReader->ReadListEnd();
  while (!FReader->EndOfList()) ConvertObject(ALevel + 1);
  FReader->ReadListEnd();
  FOut.Indent(ALevel);
  FOut.Add("end\r\n");
}

// In a component the line is indented here and closed with CR LF. In a collection item the line
// break comes first and none follows, so that '>' can stand right behind the last "end". A name
// the parser could not read, or would take for the end of the list, raises EReadError.
void TBinaryToText::ConvertProperty(Integer ALevel, bool AInItem) {
  String Name = FReader->ReadStr();
  if (!IsStreamIdent(Name, true) || IsKeyword(Name, AInItem)) throw EReadError(SInvalidImage);
  if (AInItem)
    FOut.NewLine(ALevel);
  else
    FOut.Indent(ALevel);
  FOut.Add(Name);
  FOut.Add(" = ");
  ConvertValue(ALevel);
  if (!AInItem) FOut.Add("\r\n");
}

// Callers pass UTF-8 only when it is pure ASCII, so each # number is a UTF-16 unit. With 70
// letters, the text starts on a new line, the first run stops at 64, " +" and a line break follow,
// and the second run holds 6. With exactly 64 there is no break, as nothing is left.
template <class S>
void TBinaryToText::WriteQuoted(const S& AText, Integer ALevel) {
  const size_t Length = AText.size();
  if (Length == 0) {
    FOut.Add("''");
    return;
  }
  auto Unit = [&](size_t I) {
    return static_cast<uint32_t>(
        static_cast<std::make_unsigned_t<typename S::value_type>>(AText[I]));
  };
  auto InRun = [&](size_t I) {
    uint32_t C = Unit(I);
    return C >= ' ' && C != '\'' && C <= 127;
  };
  const Integer Level = ALevel + 1;
  if (Length > LineLength) FOut.NewLine(Level);
  size_t I = 0;
  size_t LineStart = 0;
  String Run;
  while (I < Length) {
    bool Break = false;
    if (InRun(I)) {
      size_t First = I;
      do {
        ++I;
      } while (I < Length && InRun(I) && I - LineStart < LineLength);
      Break = I - LineStart >= LineLength;
      Run.assign(1, '\'');
      for (size_t J = First; J < I; ++J) Run += static_cast<char>(Unit(J));
      Run += '\'';
      FOut.Add(Run);
    } else {
      FOut.Add('#');
      FOut.AddInteger(Unit(I));
      ++I;
      // The limit counts units of the value, so #13 counts as one. A break can fall between the
      // halves of a surrogate pair; the way back to binary joins both pieces in UTF-16, which
      // restores the pair.
      Break = I - LineStart >= LineLength;
    }
    if (Break && I < Length) {
      FOut.Add(" +");
      FOut.NewLine(Level);
      LineStart = I;
    }
  }
}

// NextValue only looks at the type. The typed reads consume it with the value, while the list,
// binary, set and collection cases take it with ReadValue and then read the body piece by piece.
// No line end follows the value: that is left to the caller.
void TBinaryToText::ConvertValue(Integer ALevel) {
  static const char Hex[] = "0123456789ABCDEF";
  switch (FReader->NextValue()) {
    case vaList: {
      TNestingGuard Guard(FDepth);
      FReader->ReadValue();
      FOut.Add('(');
      while (!FReader->EndOfList()) {
        FOut.NewLine(ALevel + 1);
        ConvertValue(ALevel + 1);
      }
      FReader->ReadListEnd();
      FOut.Add(')');
      break;
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
      FOut.AddInteger(FReader->ReadInt64());
      break;
    case vaExtended:
    case vaDouble:
      FOut.Add(ExtendedToStreamText(FReader->ReadFloat()));
      break;
    case vaSingle:
      FOut.Add(SingleToStreamText(FReader->ReadSingle()));
      FOut.Add('s');
      break;
    case vaCurrency:
      // The value times 10,000, exactly, as the framework writes a currency.
      FOut.AddInteger(FReader->ReadCurrency().Value);
      FOut.Add('c');
      break;
    case vaDate:
      FOut.Add(DoubleToStreamText(FReader->ReadDate()));
      FOut.Add('d');
      break;
    case vaWString:
      WriteQuoted(FReader->ReadWideString(), ALevel);
      break;
    case vaString:
    case vaLString:
    case vaUTF8String: {
      String Text = FReader->ReadString();
      // Other text is converted first, so that # carries UTF-16 units: U+00E9, two bytes in UTF-8,
      // becomes #233 and not two numbers.
      if (IsPureAscii(Text))
        WriteQuoted(Text, ALevel);
      else
        WriteQuoted(UTF8ToWide(Text), ALevel);
      break;
    }
    case vaIdent:
    case vaFalse:
    case vaTrue:
    case vaNil:
    case vaNull: {
      String Ident = FReader->ReadIdent();
      if (!IsStreamIdent(Ident, true)) throw EReadError(SInvalidImage);
      FOut.Add(IdentSpelling(Ident));
      break;
    }
    case vaBinary: {
      FReader->ReadValue();
      Integer Count = 0;
      // Forty bytes give one line of 32 and one of 8; a count of zero skips the loop and gives
      // "{}".
      FReader->Read(&Count, 4);
      if (Count < 0) throw EReadError(SReadError);
      FOut.Add('{');
      Byte Bytes[BytesPerLine];
      char Line[BytesPerLine * 2];
      // Read a line at a time: a damaged length fails at the end of the stream, never allocates.
      for (Int64 Left = Count; Left > 0;) {
        Integer N = static_cast<Integer>(std::min(Left, BytesPerLine));
        FReader->Read(Bytes, N);
        for (Integer I = 0; I < N; ++I) {
          Line[2 * I] = Hex[Bytes[I] >> 4];
          Line[2 * I + 1] = Hex[Bytes[I] & 15];
        }
        FOut.NewLine(ALevel + 1);
        FOut.Add(std::string_view(Line, static_cast<size_t>(N) * 2));
        Left -= N;
      }
      FOut.Add('}');
      break;
    }
    case vaSet: {
      FReader->ReadValue();
      FOut.Add('[');
      // An empty name ends the set in the stream, so an empty set reads one empty name and gives
      // "[]".
      for (bool First = true;; First = false) {
        String Element = FReader->ReadStr();
        if (Element.empty()) break;
        if (!IsSetElement(Element)) throw EReadError(SInvalidImage);
        if (!First) FOut.Add(", ");
        FOut.Add(Element);
      }
      FOut.Add(']');
      break;
    }
    case vaCollection: {
      TNestingGuard Guard(FDepth);
      FReader->ReadValue();
      FOut.Add('<');
      while (!FReader->EndOfList()) {
        FOut.NewLine(ALevel + 1);
        FOut.Add("item");
        // An order number may stand before the item's property list. Any other type goes to
        // CheckValue, which raises an error unless it is the list.
        TValueType Next = FReader->NextValue();
        if (Next == vaInt8 || Next == vaInt16 || Next == vaInt32) {
          FOut.Add(" [");
          FOut.AddInteger(FReader->ReadInteger());
          FOut.Add(']');
        }
        FReader->CheckValue(vaList);
        while (!FReader->EndOfList()) ConvertProperty(ALevel + 2, true);
        FReader->ReadListEnd();
        FOut.NewLine(ALevel + 1);
        FOut.Add("end");
      }
      FReader->ReadListEnd();
      FOut.Add('>');
      break;
    }
    default:
      throw EReadError(SInvalidPropertyValue);
  }
}

}  // namespace

void ObjectBinaryToText(TStream* AInput, TStream* AOutput) {
  ObjectBinaryToText(AInput, AOutput, sofText);
}

// The input must stand at the signature. The reader is freed on both paths, which puts the input
// right after the last byte used, although more may have been buffered. Output goes out in pieces,
// so a failure can leave part of the text behind.
void ObjectBinaryToText(TStream* AInput, TStream* AOutput, TStreamOriginalFormat AOriginalFormat) {
  TTextOut Out(AOutput);
  if (AOriginalFormat == sofUTF8Text) Out.Add("\xEF\xBB\xBF");
  TReader* Reader = TReader::Create(AInput, 4096);
  try {
    Reader->ReadSignature();
    TBinaryToText(Reader, Out).ConvertObject(0);
    Out.Flush();
  } catch (...) {
    Reader->Free();
    throw;
  }
  Reader->Free();
}

// [SECTION] Text to binary ------------------------------------------------------------------------

namespace {

class TTextToBinary {
 public:
  // The converting methods start with the first token of their part current and end with the token
  // after it current, so they can call one another directly. The root is the exception: what
  // follows its "end" may be unreadable.
  TTextToBinary(TParser* AParser, TWriter* AWriter) : FParser(AParser), FWriter(AWriter) {}
  void ConvertObject(bool ARoot);

 private:
  // Counts nesting like TNestingGuard, failing with the parser's line.
  class TLevel {
   public:
    explicit TLevel(TTextToBinary& AOwner) : FOwner(AOwner) {
      if (++FOwner.FDepth > MaxStreamNesting) {
        // The destructor does not run when a constructor throws, so the count is taken back here.
        --FOwner.FDepth;
        FOwner.FParser->Error(Format(SNestingTooDeep, {MaxStreamNesting}));
      }
    }
    ~TLevel() { --FOwner.FDepth; }
    TLevel(const TLevel&) = delete;
    TLevel& operator=(const TLevel&) = delete;

   private:
    TTextToBinary& FOwner;
  };

  String ReadIdentPath();
  void ConvertProperty();
  void ConvertValue(bool AInList);
  void CheckLength(const String& AName, Integer AMax, Integer ALine) {
    if (AName.size() > static_cast<size_t>(AMax)) FParser->Error(SIdentifierTooLong, ALine);
  }

  TParser* FParser;
  TWriter* FWriter;
  Integer FDepth = 0;
};

String TTextToBinary::ReadIdentPath() {
  FParser->CheckToken(toSymbol);
  String Result = FParser->TokenString();
  FParser->NextToken();
  while (FParser->Token() == '.') {
    FParser->NextToken();
    FParser->CheckToken(toSymbol);
    Result += '.';
    Result += FParser->TokenString();
    FParser->NextToken();
  }
  return Result;
}

// The first path may be a name or a class: only a ':' after it tells, and then it becomes the name
// and a second path is the class. So "object TForm1" is a component without a name. The stream
// wants prefix, class and name in that order, so all three are parsed and checked before the first
// write.
void TTextToBinary::ConvertObject(bool ARoot) {
  TLevel Level(*this);
  TFilerFlags Flags;
  if (FParser->TokenSymbolIs("INHERITED"))
    Flags.Include(ffInherited);
  else if (FParser->TokenSymbolIs("INLINE"))
    Flags.Include(ffInline);
  else
    FParser->CheckTokenSymbol("OBJECT");
  FParser->NextToken();
  String ObjectName;
  Integer NameLine = FParser->SourceLine();
  Integer ClassLine = NameLine;
  String ClassName = ReadIdentPath();
  if (FParser->Token() == ':') {
    if (ClassName.find('.') != String::npos) FParser->Error("Identifier expected", NameLine);
    FParser->NextToken();
    ObjectName = ClassName;
    ClassLine = FParser->SourceLine();
    ClassName = ReadIdentPath();
  }
  Integer ChildPos = 0;
  if (FParser->Token() == '[') {
    FParser->NextToken();
    FParser->CheckToken(toInteger);
    Int64 Pos = FParser->TokenInt();
    if (Pos < std::numeric_limits<Integer>::min() || Pos > std::numeric_limits<Integer>::max())
      FParser->Error(SInvalidPropertyValue);
    ChildPos = static_cast<Integer>(Pos);
    FParser->NextToken();
    FParser->CheckToken(']');
    FParser->NextToken();
    Flags.Include(ffChildPos);
  }
  CheckLength(ClassName, MaxClassNameLength, ClassLine);
  CheckLength(ObjectName, MaxShortString, NameLine);
  FWriter->WritePrefix(Flags, ChildPos);
  FWriter->WriteStr(ClassName);
  FWriter->WriteStr(ObjectName);
  // A child header or "end" closes the properties. At the end of the text ConvertProperty fails
  // for want of an identifier, so a missing "end" cannot loop forever.
  while (!FParser->TokenSymbolIs("END") && !FParser->TokenSymbolIs("OBJECT") &&
         !FParser->TokenSymbolIs("INHERITED") && !FParser->TokenSymbolIs("INLINE"))
    ConvertProperty();
  // Closes the properties; the second marker below closes the children. A property after a child
  // is an error, because ConvertObject asks for a header word.
  FWriter->WriteListEnd();
  while (!FParser->TokenSymbolIs("END")) ConvertObject(false);
  FWriter->WriteListEnd();
  if (!ARoot) {
    FParser->NextToken();
    return;
  }
  // Whatever follows the root's "end" is not part of it, even if it is no valid text.
  try {
    FParser->NextToken();
  } catch (const EParserError&) {
  }
}

void TTextToBinary::ConvertProperty() {
  Integer Line = FParser->SourceLine();
  String Name = ReadIdentPath();
  CheckLength(Name, MaxShortString, Line);
  FWriter->WriteStr(Name);
  FParser->CheckToken('=');
  FParser->NextToken();
  ConvertValue(false);
}

void TTextToBinary::ConvertValue(bool AInList) {
  switch (FParser->Token()) {
    case toInteger:
      FWriter->WriteInteger(FParser->TokenInt());
      FParser->NextToken();
      break;
    case toFloat: {
      Extended Value = FParser->TokenFloat();
      switch (FParser->FloatType()) {
        case 's':
          FWriter->WriteSingle(ExtendedToSingle(Value));
          break;
        case 'c': {
          // The text holds the currency's value times 10,000.
          Currency C;
          // 15000c is taken exactly, as 15000 ten-thousandths, which is 1.5. Otherwise the number
          // is divided by the scale, and an EMathError from the conversion is reported with its
          // line.
          if (FParser->FloatIsInteger()) {
            C = Currency::FromValue(FParser->TokenInt());
          } else {
            try {
              C = Currency::FromExtended(Value / Currency::Scale);
            } catch (const EMathError&) {
              FParser->Error(SInvalidPropertyValue);
            }
          }
          FWriter->WriteCurrency(C);
          break;
        }
        case 'd':
          FWriter->WriteDate(ExtendedToDouble(Value));
          break;
        default:
          FWriter->WriteFloat(Value);
          break;
      }
      FParser->NextToken();
      break;
    }
    case toString:
    case toWString: {
      // The text stays UTF-8 as long as no piece has a lone surrogate. The first piece that has
      // one converts what was gathered so far, and later pieces are added in UTF-16.
      bool Wide = FParser->TokenHasLoneSurrogate();
      String Text;
      WideString WideText;
      if (Wide)
        WideText = FParser->TokenWideString();
      else
        Text = FParser->TokenString();
      FParser->NextToken();
      while (FParser->Token() == '+') {
        FParser->NextToken();
        if (FParser->Token() != toString && FParser->Token() != toWString)
          FParser->Error("String expected");
        if (!Wide && FParser->TokenHasLoneSurrogate()) {
          Wide = true;
          WideText = UTF8ToWide(Text);
        }
        if (Wide)
          WideText += FParser->TokenWideString();
        else
          Text += FParser->TokenString();
        FParser->NextToken();
      }
      if (Wide)
        FWriter->WriteWideString(WideText);
      else
        FWriter->WriteString(Text);
      break;
    }
    case toSymbol: {
      Integer Line = FParser->SourceLine();
      String Ident = ReadIdentPath();
      CheckLength(Ident, MaxShortString, Line);
      if (AInList && SameText(Ident, "Null")) {
        // Inside a list the Null value type would end the list: the name is kept as a name.
        FWriter->WriteValue(vaIdent);
        FWriter->WriteStr("Null");
      } else {
        FWriter->WriteIdent(Ident);
      }
      break;
    }
    case '[': {
      FParser->NextToken();
      FWriter->WriteValue(vaSet);
      if (FParser->Token() != ']') {
        for (;;) {
          // Set elements are stored as names, so a number is written as decimal text: $10 becomes
          // "16".
          if (FParser->Token() == toInteger) {
            FWriter->WriteStr(IntToStr(FParser->TokenInt()));
          } else {
            FParser->CheckToken(toSymbol);
            String Element = FParser->TokenString();
            CheckLength(Element, MaxShortString, 0);
            FWriter->WriteStr(Element);
          }
          FParser->NextToken();
          if (FParser->Token() == ']') break;
          FParser->CheckToken(',');
          FParser->NextToken();
        }
      }
      FWriter->WriteStr(String());
      FParser->NextToken();
      break;
    }
    case '(': {
      TLevel Level(*this);
      // If the text ends before ')', ConvertValue fails on the toEOF token, which also ends the
      // loop.
      FParser->NextToken();
      FWriter->WriteListBegin();
      while (FParser->Token() != ')') ConvertValue(true);
      FWriter->WriteListEnd();
      FParser->NextToken();
      break;
    }
    case '{': {
      // No NextToken before this: ReadBinary takes the digits itself and then moves to the next
      // token.
      std::vector<Byte> Bytes = FParser->ReadBinary();
      FWriter->WriteBinary(Bytes.data(), static_cast<Int64>(Bytes.size()));
      break;
    }
    case '<': {
      TLevel Level(*this);
      FParser->NextToken();
      FWriter->WriteValue(vaCollection);
      while (FParser->Token() != '>') {
        FParser->CheckTokenSymbol("item");
        FParser->NextToken();
        if (FParser->Token() == '[') {
          FParser->NextToken();
          FParser->CheckToken(toInteger);
          Int64 Order = FParser->TokenInt();
          // The way back to text accepts an order only as a value of 8, 16 or 32 bits, so larger
          // numbers are refused here.
          if (Order < std::numeric_limits<Integer>::min() ||
              Order > std::numeric_limits<Integer>::max())
            FParser->Error(SInvalidPropertyValue);
          FWriter->WriteInteger(Order);
          FParser->NextToken();
          FParser->CheckToken(']');
          FParser->NextToken();
        }
        FWriter->WriteListBegin();
        while (!FParser->TokenSymbolIs("END")) ConvertProperty();
        FWriter->WriteListEnd();
        FParser->NextToken();
      }
      FWriter->WriteListEnd();
      FParser->NextToken();
      break;
    }
    default:
      FParser->Error(SInvalidPropertyValue);
  }
}

}  // namespace

void ObjectTextToBinary(TStream* AInput, TStream* AOutput) {
  TStreamOriginalFormat Format;
  ObjectTextToBinary(AInput, AOutput, Format);
}

void ObjectTextToBinary(TStream* AInput, TStream* AOutput, TStreamOriginalFormat& AOriginalFormat) {
  TParser* Parser = TParser::Create(AInput);
  TWriter* Writer = nullptr;
  try {
    // Set before the conversion, so the caller knows the format even when a later step fails. ANSI
    // text reports sofText as well.
    AOriginalFormat = Parser->HadByteOrderMark() ? sofUTF8Text : sofText;
    Writer = TWriter::Create(AOutput, 4096);
    Writer->WriteSignature();
    TTextToBinary(Parser, Writer).ConvertObject(true);
    TWriter* W = Writer;
    // Cleared before Free, so that if freeing raises, the handler below does not free the writer
    // again.
    Writer = nullptr;
    W->Free();
  } catch (...) {
    if (Writer) Writer->Free();
    Parser->Free();
    throw;
  }
  Parser->Free();
}

// [SECTION] Resource headers and the format test --------------------------------------------------

void WriteResourceHeader(TStream* AStream, const String& AResName, Int64& AFixupInfo) {
  // The name is cut to 63 bytes. The header takes 10 bytes besides it, so TFORM1 gives 16, and
  // AFixupInfo is the position where the data starts.
  String Name = UpperCase(AResName).substr(0, 63);
  String Header;
  Header += '\xFF';
  Header += '\x0A';  // RT_RCDATA
  Header += '\x00';
  Header += Name;
  Header += '\x00';
  Header += '\x30';  // MOVEABLE | PURE | DISCARDABLE
  Header += '\x10';
  Header.append(4, '\x00');  // the size, filled in by FixupResourceHeader
  AStream->WriteBuffer(Header.data(), static_cast<Int64>(Header.size()));
  AFixupInfo = AStream->GetPosition();
}

// Call it with the stream right after the data. With data from 16 to 116, the size 100 goes into
// bytes 12 to 15, the last four of the header, and the stream returns to 116.
void FixupResourceHeader(TStream* AStream, Int64 AFixupInfo) {
  Int64 End = AStream->GetPosition();
  Int64 Size = End - AFixupInfo;
  if (Size < 0 || Size > Int64(0xFFFFFFFF)) throw EWriteError("Stream write error");
  auto ImageSize = static_cast<uint32_t>(Size);
  AStream->SetPosition(AFixupInfo - 4);
  AStream->WriteBuffer(&ImageSize, 4);
  AStream->SetPosition(End);
}

// Leaves the stream at the first byte of the data. Flags and size are read past but not used. A
// read that falls short or a wrong start raises EInvalidImage.
void ReadResHeader(TStream* AStream) {
  auto Fail = [] { throw EInvalidImage(SInvalidImage); };
  Byte Start[3];
  if (AStream->Read(Start, 3) != 3 || Start[0] != 0xFF || Start[1] != 10 || Start[2] != 0) Fail();
  // The name: an ordinal (0xFF and a word) or a string ending with a 0 byte.
  Byte C;
  if (AStream->Read(&C, 1) != 1) Fail();
  if (C == 0xFF) {
    Byte Ordinal[2];
    if (AStream->Read(Ordinal, 2) != 2) Fail();
  } else {
    // C already holds the first byte, so an empty name ends at once. The limit stops the search
    // for the closing zero byte in data that has none.
    for (Integer Length = 0; C != 0; ++Length) {
      if (Length > MaxShortString || AStream->Read(&C, 1) != 1) Fail();
    }
  }
  Byte Rest[6];  // flags and size
  if (AStream->Read(Rest, 6) != 6) Fail();
}

void ObjectResourceToText(TStream* AInput, TStream* AOutput) {
  ObjectResourceToText(AInput, AOutput, sofText);
}

void ObjectResourceToText(TStream* AInput, TStream* AOutput,
                          TStreamOriginalFormat AOriginalFormat) {
  ReadResHeader(AInput);
  ObjectBinaryToText(AInput, AOutput, AOriginalFormat);
}

// Converts into memory first, because the header needs the root's class name, which is known only
// after parsing. A syntax error therefore raises before anything is written to AOutput.
void ObjectTextToResource(TStream* AInput, TStream* AOutput) {
  TMemoryStream* Binary = TMemoryStream::Create();
  try {
    ObjectTextToBinary(AInput, Binary);
    // The root's class name: after the signature and the optional prefix.
    Binary->SetPosition(4);
    TReader* Reader = TReader::Create(Binary, 256);
    String ClassName;
    try {
      TFilerFlags Flags;
      Integer ChildPos;
      Reader->ReadPrefix(Flags, ChildPos);
      ClassName = Reader->ReadStr();
    } catch (...) {
      Reader->Free();
      throw;
    }
    Reader->Free();
    Int64 Fixup;
    WriteResourceHeader(AOutput, ClassName, Fixup);
    Binary->SetPosition(0);
    AOutput->CopyFrom(Binary, Binary->GetSize());
    FixupResourceHeader(AOutput, Fixup);
  } catch (...) {
    Binary->Free();
    throw;
  }
  Binary->Free();
}

// Looks at no more than the first 512 bytes and puts the stream back before deciding. A resource
// header counts as binary too, so sofBinary alone does not tell whether one has to be skipped.
// Text is recognised by its first word only; an empty stream gives sofUnknown.
TStreamOriginalFormat TestStreamFormat(TStream* AStream) {
  Int64 Start = AStream->GetPosition();
  Byte Buffer[512];
  Int64 Count = 0;
  // A stream may return fewer bytes than asked for, so reading goes on until the buffer is full or
  // nothing more comes.
  while (Count < Int64(sizeof(Buffer))) {
    Int64 N = AStream->Read(Buffer + Count, Int64(sizeof(Buffer)) - Count);
    if (N <= 0) break;
    Count += N;
  }
  AStream->Seek(Start, soBeginning);
  if (Count >= 4 && std::memcmp(Buffer, FilerSignature, 4) == 0) return sofBinary;
  if (Count >= 3 && Buffer[0] == 0xFF && Buffer[1] == 10 && Buffer[2] == 0) return sofBinary;
  Int64 I = 0;
  bool BOM = false;
  if (Count >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF) {
    BOM = true;
    I = 3;
  }
  while (I < Count && Buffer[I] != 0 && Buffer[I] <= ' ') ++I;
  Int64 WordStart = I;
  while (I < Count && IsIdentPart(Buffer[I])) ++I;
  // The first word must end inside what was read.
  if (I == Count && Count == Int64(sizeof(Buffer))) return sofUnknown;
  // If the stream ended inside the buffer, the word is complete even when it reaches Count. With
  // 506 blanks before it, "object" fills the 512 bytes exactly and the test above gives
  // sofUnknown, as more letters could follow.
  String Word(reinterpret_cast<const char*>(Buffer + WordStart),
              static_cast<size_t>(I - WordStart));
  if (SameText(Word, "object") || SameText(Word, "inherited") || SameText(Word, "inline"))
    return BOM ? sofUTF8Text : sofText;
  return sofUnknown;
}
