// Exceptions and assertions, the string and number conversions and the file-name helpers of the
// framework. Format and the number formatting it shares live in Format.cpp.
//
// [SECTION] Format settings and Currency
// [SECTION] Format arguments, Abort and assertions
// [SECTION] UTF-8 decoding
// [SECTION] Case mapping
// [SECTION] Comparison and case
// [SECTION] Substrings, trimming, quoting and replacing
// [SECTION] UTF-8 and UTF-16
// [SECTION] Integers as text
// [SECTION] Floating point and currency from text
// [SECTION] Booleans as text
// [SECTION] File names and files
// [SECTION] Operating system errors

#include "rtl/SysUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

// [SECTION] Format settings and Currency ----------------------------------------------------------

namespace {
// Storage that is constant-initialised (no member is constructed), so the reference below is
// valid from the start; the first TFormatSettingsInit constructs the record in place. It is never
// destroyed, so conversions also work in static destructors.
union TFormatSettingsStorage {
  constexpr TFormatSettingsStorage() {}
  ~TFormatSettingsStorage() {}
  TFormatSettings Settings;
};
TFormatSettingsStorage SettingsStorage;
int SettingsInitCount = 0;
}  // namespace

const TFormatSettings& FormatSettings = SettingsStorage.Settings;

fw_detail::TFormatSettingsInit::TFormatSettingsInit() {
  if (SettingsInitCount++ == 0) new (&SettingsStorage.Settings) TFormatSettings();
}

namespace {
[[noreturn]] void RaiseCurrencyOverflow() { throw EOverflow("Floating point overflow"); }
}  // namespace

Currency Currency::FromExtended(Extended AValue) {
  if (std::isnan(AValue)) throw EInvalidOp("Invalid floating point operation");
  Extended X = AValue * Scale;
  // Ties go to the even neighbour, as the framework's float-to-integer store does.
  Extended Floor = std::floor(X);
  Extended Frac = X - Floor;
  Extended R = Floor;
  if (Frac > 0.5L || (Frac == 0.5L && std::fmod(Floor, 2.0L) != 0)) R = Floor + 1;
  // Both limits are exact in the 64-bit mantissa of Extended.
  if (!(R >= -9223372036854775808.0L && R <= 9223372036854775807.0L)) RaiseCurrencyOverflow();
  return Currency{static_cast<Int64>(R)};
}

Currency operator+(Currency A, Currency B) {
  Int64 R;
  if (__builtin_add_overflow(A.Value, B.Value, &R)) RaiseCurrencyOverflow();
  return Currency{R};
}

Currency operator-(Currency A, Currency B) {
  Int64 R;
  if (__builtin_sub_overflow(A.Value, B.Value, &R)) RaiseCurrencyOverflow();
  return Currency{R};
}

Currency operator-(Currency A) { return Currency{} - A; }

// [SECTION] Format arguments, Abort and assertions ------------------------------------------------

TVarRec::TVarRec(char16_t AValue) : Kind(vtChar), VString(WideToUTF8(WideString(1, AValue))) {}

void Abort() { throw EAbort("Operation aborted"); }

EAssertionFailed::EAssertionFailed(const String& AText, const String& AUnitName, Integer ALine)
    : Exception(Format("%s (%s, line %d)", {AText, AUnitName, ALine})),
      FText(AText),
      FUnitName(AUnitName),
      FLine(ALine) {}

void fw_detail::AssertFailed(const char* AFile, int ALine, const String& AText) {
  // The unit is the source file's base name without folders and extension.
  const char* Base = std::strrchr(AFile, '/');
  String Unit = Base ? Base + 1 : AFile;
  if (auto Dot = Unit.rfind('.'); Dot != String::npos) Unit.erase(Dot);
  throw EAssertionFailed(AText.empty() ? String("Assertion failure") : AText, Unit, ALine);
}

// [SECTION] UTF-8 decoding ------------------------------------------------------------------------

namespace {

struct TDecoded {
  char32_t Code;
  size_t Length;
  bool Valid;
};

// Decodes the sequence at P. An ill-formed sequence reports the length of its maximal ill-formed
// part (the longest prefix that could have started a valid sequence, at least one byte), so that
// one replacement character stands for it.
TDecoded DecodeUtf8(const unsigned char* P, size_t N) {
  unsigned char B0 = P[0];
  if (B0 < 0x80) return {B0, 1, true};
  size_t Need;
  unsigned char Lo = 0x80, Hi = 0xBF;
  char32_t Code;
  if (B0 >= 0xC2 && B0 <= 0xDF) {
    Need = 1;
    Code = B0 & 0x1F;
  } else if (B0 >= 0xE0 && B0 <= 0xEF) {
    Need = 2;
    Code = B0 & 0x0F;
    if (B0 == 0xE0) Lo = 0xA0;  // overlong below U+0800
    if (B0 == 0xED) Hi = 0x9F;  // surrogates
  } else if (B0 >= 0xF0 && B0 <= 0xF4) {
    Need = 3;
    Code = B0 & 0x07;
    if (B0 == 0xF0) Lo = 0x90;  // overlong below U+10000
    if (B0 == 0xF4) Hi = 0x8F;  // past U+10FFFF
  } else {
    return {0xFFFD, 1, false};
  }
  for (size_t K = 1; K <= Need; ++K) {
    if (K >= N) return {0xFFFD, K, false};
    unsigned char B = P[K];
    unsigned char L = K == 1 ? Lo : 0x80, H = K == 1 ? Hi : 0xBF;
    if (B < L || B > H) return {0xFFFD, K, false};
    Code = (Code << 6) | (B & 0x3F);
  }
  return {Code, Need + 1, true};
}

// A byte that is not UTF-8, kept as itself through case mapping and ordered after all text.
constexpr char32_t RawByteBase = 0x110000;

// The code points of S; each byte of an ill-formed part is one raw value.
std::vector<char32_t> CodePoints(const String& S) {
  std::vector<char32_t> R;
  R.reserve(S.size());
  const auto* P = reinterpret_cast<const unsigned char*>(S.data());
  size_t I = 0;
  while (I < S.size()) {
    TDecoded D = DecodeUtf8(P + I, S.size() - I);
    if (D.Valid) {
      R.push_back(D.Code);
      I += D.Length;
    } else {
      R.push_back(RawByteBase + P[I]);
      ++I;
    }
  }
  return R;
}

void AppendUtf8(String& R, char32_t C) {
  if (C >= RawByteBase) {
    R += static_cast<char>(C - RawByteBase);
  } else if (C < 0x80) {
    R += static_cast<char>(C);
  } else if (C < 0x800) {
    R += static_cast<char>(0xC0 | (C >> 6));
    R += static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    R += static_cast<char>(0xE0 | (C >> 12));
    R += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    R += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    R += static_cast<char>(0xF0 | (C >> 18));
    R += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    R += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    R += static_cast<char>(0x80 | (C & 0x3F));
  }
}

// [SECTION] Case mapping --------------------------------------------------------------------------

// Simple (one to one) case mappings of Unicode for Latin-1, Latin Extended-A, Greek and Cyrillic.
// In Latin Extended-A and the Cyrillic supplement, letters come in upper/lower pairs whose upper
// member sits on an even or an odd code point depending on the run.
bool InRun(char32_t C, char32_t First, char32_t Last) { return C >= First && C <= Last; }

char32_t UpperOf(char32_t C) {
  if (C < 0x80) return (C >= 'a' && C <= 'z') ? C - 32 : C;
  if (C < 0x100) {
    if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return C - 0x20;
    if (C == 0xFF) return 0x178;
    if (C == 0xB5) return 0x39C;
    return C;
  }
  if (C < 0x180) {
    if (InRun(C, 0x100, 0x12F) || InRun(C, 0x132, 0x137) || InRun(C, 0x14A, 0x177))
      return (C & 1) ? C - 1 : C;
    if (InRun(C, 0x139, 0x148) || InRun(C, 0x179, 0x17E)) return (C & 1) ? C : C - 1;
    if (C == 0x131) return 'I';
    if (C == 0x17F) return 'S';
    return C;
  }
  if (InRun(C, 0x370, 0x3FF)) {
    if (InRun(C, 0x3B1, 0x3CB)) return C == 0x3C2 ? 0x3A3 : C - 0x20;
    if (C == 0x3AC) return 0x386;
    if (InRun(C, 0x3AD, 0x3AF)) return C - 0x25;
    if (C == 0x3CC) return 0x38C;
    if (InRun(C, 0x3CD, 0x3CE)) return C - 0x3F;
    if (InRun(C, 0x370, 0x373) || InRun(C, 0x376, 0x377) || InRun(C, 0x3D8, 0x3EF) ||
        InRun(C, 0x3FA, 0x3FB))
      return (C & 1) ? C - 1 : C;
    if (C == 0x3F8) return 0x3F7;
    if (InRun(C, 0x37B, 0x37D)) return C + 0x82;
    switch (C) {
      // Letter variants written as symbols take the letter's capital.
      case 0x3D0:
        return 0x392;
      case 0x3D1:
        return 0x398;
      case 0x3D5:
        return 0x3A6;
      case 0x3D6:
        return 0x3A0;
      case 0x3D7:
        return 0x3CF;
      case 0x3F0:
        return 0x39A;
      case 0x3F1:
        return 0x3A1;
      case 0x3F2:
        return 0x3F9;
      case 0x3F3:
        return 0x37F;
      case 0x3F5:
        return 0x395;
      default:
        return C;
    }
  }
  if (InRun(C, 0x400, 0x52F)) {
    if (InRun(C, 0x430, 0x44F)) return C - 0x20;
    if (InRun(C, 0x450, 0x45F)) return C - 0x50;
    if (InRun(C, 0x460, 0x481) || InRun(C, 0x48A, 0x4BF) || InRun(C, 0x4D0, 0x52F))
      return (C & 1) ? C - 1 : C;
    if (InRun(C, 0x4C1, 0x4CE)) return (C & 1) ? C : C - 1;
    if (C == 0x4CF) return 0x4C0;
    return C;
  }
  return C;
}

char32_t LowerOf(char32_t C) {
  if (C < 0x80) return (C >= 'A' && C <= 'Z') ? C + 32 : C;
  if (C < 0x100) return (C >= 0xC0 && C <= 0xDE && C != 0xD7) ? C + 0x20 : C;
  if (C < 0x180) {
    if (InRun(C, 0x100, 0x12F) || InRun(C, 0x132, 0x137) || InRun(C, 0x14A, 0x177))
      return (C & 1) ? C : C + 1;
    if (InRun(C, 0x139, 0x148) || InRun(C, 0x179, 0x17E)) return (C & 1) ? C + 1 : C;
    if (C == 0x130) return 'i';
    if (C == 0x178) return 0xFF;
    return C;
  }
  if (InRun(C, 0x370, 0x3FF)) {
    if (InRun(C, 0x391, 0x3AB) && C != 0x3A2) return C + 0x20;
    if (C == 0x386) return 0x3AC;
    if (InRun(C, 0x388, 0x38A)) return C + 0x25;
    if (C == 0x38C) return 0x3CC;
    if (InRun(C, 0x38E, 0x38F)) return C + 0x3F;
    if (InRun(C, 0x370, 0x373) || InRun(C, 0x376, 0x377) || InRun(C, 0x3D8, 0x3EF) ||
        InRun(C, 0x3FA, 0x3FB))
      return (C & 1) ? C : C + 1;
    if (C == 0x3F7) return 0x3F8;
    if (InRun(C, 0x3FD, 0x3FF)) return C - 0x82;
    switch (C) {
      case 0x37F:
        return 0x3F3;
      case 0x3CF:
        return 0x3D7;
      case 0x3F4:
        return 0x3B8;
      case 0x3F9:
        return 0x3F2;
      default:
        return C;
    }
  }
  if (InRun(C, 0x400, 0x52F)) {
    if (InRun(C, 0x410, 0x42F)) return C + 0x20;
    if (InRun(C, 0x400, 0x40F)) return C + 0x50;
    if (InRun(C, 0x460, 0x481) || InRun(C, 0x48A, 0x4BF) || InRun(C, 0x4D0, 0x52F))
      return (C & 1) ? C : C + 1;
    if (InRun(C, 0x4C1, 0x4CE)) return (C & 1) ? C + 1 : C;
    if (C == 0x4C0) return 0x4CF;
    return C;
  }
  return C;
}

// The case-insensitive identity of a character. The dotted and dotless i of Turkish stay apart
// from i, as in Unicode's default folding.
char32_t FoldOf(char32_t C) {
  if (C == 0x130 || C == 0x131) return C;
  return LowerOf(UpperOf(C));
}

// The letter without its accent, for the first comparison step: Latin-1, Latin Extended-A
// (letters with a stroke count as accented) and Greek tonos and dialytika. Applied to folded
// characters; '.' marks a letter that is its own base.
char32_t BaseOf(char32_t C) {
  static const char LatinBase[] =
      "aaaaaa.ceeeeiiii.nooooo.ouuuuy..aaaaaa.ceeeeiiii.nooooo.ouuuuy.y"
      "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiii...jjkk.lllllll"
      "lllnnnnnn...oooooo..rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
  static_assert(sizeof(LatinBase) == 0x180 - 0xC0 + 1);
  if (C >= 0xC0 && C < 0x180) {
    char B = LatinBase[C - 0xC0];
    return B == '.' ? C : static_cast<char32_t>(B);
  }
  switch (C) {
    case 0x3AC:
      return 0x3B1;
    case 0x3AD:
      return 0x3B5;
    case 0x3AE:
      return 0x3B7;
    case 0x3AF:
    case 0x390:
    case 0x3CA:
      return 0x3B9;
    case 0x3CC:
      return 0x3BF;
    case 0x3CD:
    case 0x3B0:
    case 0x3CB:
      return 0x3C5;
    case 0x3CE:
      return 0x3C9;
    default:
      return C;
  }
}

String MapCase(const String& S, char32_t (*AMap)(char32_t)) {
  String R;
  R.reserve(S.size());
  for (char32_t C : CodePoints(S)) AppendUtf8(R, C >= RawByteBase ? C : AMap(C));
  return R;
}

int Sign(Int64 A) { return A < 0 ? -1 : A > 0 ? 1 : 0; }

// The three-step comparison of the Ansi functions (see SysUtils.h).
Integer CollateCompare(const String& S1, const String& S2, bool ACaseSensitive) {
  std::vector<char32_t> A = CodePoints(S1), B = CodePoints(S2);
  size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    char32_t X = BaseOf(FoldOf(A[I])), Y = BaseOf(FoldOf(B[I]));
    if (X != Y) return X < Y ? -1 : 1;
  }
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  for (size_t I = 0; I < N; ++I) {
    char32_t X = FoldOf(A[I]), Y = FoldOf(B[I]);
    if (X != Y) return X < Y ? -1 : 1;
  }
  if (!ACaseSensitive) return 0;
  for (size_t I = 0; I < N; ++I) {
    if (A[I] == B[I]) continue;
    // Same letter in another case: lower case first.
    bool XLower = LowerOf(A[I]) == A[I] && UpperOf(A[I]) != A[I];
    bool YLower = LowerOf(B[I]) == B[I] && UpperOf(B[I]) != B[I];
    if (XLower != YLower) return XLower ? -1 : 1;
    return A[I] < B[I] ? -1 : 1;
  }
  return 0;
}

char UpperAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 32) : C; }
char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C; }

}  // namespace

// [SECTION] Comparison and case -------------------------------------------------------------------

Integer CompareStr(const String& S1, const String& S2) {
  size_t N = std::min(S1.size(), S2.size());
  for (size_t I = 0; I < N; ++I) {
    int D = static_cast<unsigned char>(S1[I]) - static_cast<unsigned char>(S2[I]);
    if (D) return D;
  }
  return Sign(static_cast<Int64>(S1.size()) - static_cast<Int64>(S2.size()));
}

bool SameStr(const String& S1, const String& S2) { return S1 == S2; }

Integer CompareText(const String& S1, const String& S2) {
  size_t N = std::min(S1.size(), S2.size());
  for (size_t I = 0; I < N; ++I) {
    int D = static_cast<unsigned char>(UpperAscii(S1[I])) -
            static_cast<unsigned char>(UpperAscii(S2[I]));
    if (D) return D;
  }
  return Sign(static_cast<Int64>(S1.size()) - static_cast<Int64>(S2.size()));
}

bool SameText(const String& S1, const String& S2) {
  if (S1.size() != S2.size()) return false;
  for (size_t I = 0; I < S1.size(); ++I)
    if (UpperAscii(S1[I]) != UpperAscii(S2[I])) return false;
  return true;
}

String UpperCase(const String& S) {
  String R(S);
  for (char& C : R) C = UpperAscii(C);
  return R;
}

String LowerCase(const String& S) {
  String R(S);
  for (char& C : R) C = LowerAscii(C);
  return R;
}

Integer AnsiCompareStr(const String& S1, const String& S2) { return CollateCompare(S1, S2, true); }
bool AnsiSameStr(const String& S1, const String& S2) { return S1 == S2; }
Integer AnsiCompareText(const String& S1, const String& S2) {
  return CollateCompare(S1, S2, false);
}

bool AnsiSameText(const String& S1, const String& S2) {
  if (S1 == S2) return true;
  std::vector<char32_t> A = CodePoints(S1), B = CodePoints(S2);
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (FoldOf(A[I]) != FoldOf(B[I])) return false;
  return true;
}

String AnsiUpperCase(const String& S) { return MapCase(S, &UpperOf); }
String AnsiLowerCase(const String& S) { return MapCase(S, &LowerOf); }

// [SECTION] Substrings, trimming, quoting and replacing -------------------------------------------

Integer Pos(const String& SubStr, const String& S, Integer AOffset) {
  if (SubStr.empty() || AOffset < 1 || static_cast<size_t>(AOffset) > S.size()) return 0;
  size_t At = S.find(SubStr, static_cast<size_t>(AOffset - 1));
  return At == String::npos ? 0 : static_cast<Integer>(At + 1);
}

String Copy(const String& S, Integer AIndex, Integer ACount) {
  if (AIndex < 1) AIndex = 1;
  if (ACount <= 0 || static_cast<size_t>(AIndex) > S.size()) return String();
  return S.substr(static_cast<size_t>(AIndex - 1), static_cast<size_t>(ACount));
}

namespace {
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }
}  // namespace

String Trim(const String& S) { return TrimLeft(TrimRight(S)); }

String TrimLeft(const String& S) {
  size_t I = 0;
  while (I < S.size() && IsBlank(S[I])) ++I;
  return S.substr(I);
}

String TrimRight(const String& S) {
  size_t N = S.size();
  while (N > 0 && IsBlank(S[N - 1])) --N;
  return S.substr(0, N);
}

String QuotedStr(const String& S) { return AnsiQuotedStr(S, '\''); }

String AnsiQuotedStr(const String& S, char AQuote) {
  String R(1, AQuote);
  for (char C : S) {
    R += C;
    if (C == AQuote) R += C;
  }
  R += AQuote;
  return R;
}

String AnsiDequotedStr(const String& S, char AQuote) {
  if (S.empty() || S[0] != AQuote) return S;
  String R;
  for (size_t I = 1; I < S.size(); ++I) {
    if (S[I] != AQuote) {
      R += S[I];
    } else if (I + 1 < S.size() && S[I + 1] == AQuote) {
      R += AQuote;
      ++I;
    } else {
      break;  // the closing quote
    }
  }
  return R;
}

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern,
                     TReplaceFlags AFlags) {
  if (OldPattern.empty()) return S;
  bool All = AFlags.Contains(rfReplaceAll);
  if (!AFlags.Contains(rfIgnoreCase)) {
    String R;
    size_t From = 0;
    while (true) {
      size_t At = S.find(OldPattern, From);
      if (At == String::npos) break;
      R.append(S, From, At - From);
      R += NewPattern;
      From = At + OldPattern.size();
      if (!All) break;
    }
    R.append(S, From, String::npos);
    return R;
  }
  // Case-insensitive: search the folded text, whose characters may have other byte lengths than
  // the original's, and map match boundaries back through the character starts.
  String Folded;
  std::vector<size_t> OrigOf;  // folded offset -> original offset, npos inside a character
  const auto* P = reinterpret_cast<const unsigned char*>(S.data());
  size_t I = 0;
  while (I < S.size()) {
    TDecoded D = DecodeUtf8(P + I, S.size() - I);
    size_t Len = D.Valid ? D.Length : 1;
    char32_t C = D.Valid ? FoldOf(D.Code) : RawByteBase + P[I];
    size_t Start = Folded.size();
    AppendUtf8(Folded, C);
    OrigOf.resize(Folded.size(), String::npos);
    OrigOf[Start] = I;
    I += Len;
  }
  OrigOf.push_back(S.size());
  String Needle = MapCase(OldPattern, &FoldOf);
  String R;
  size_t From = 0, FoldFrom = 0;
  while (FoldFrom < Folded.size()) {
    size_t At = Folded.find(Needle, FoldFrom);
    if (At == String::npos) break;
    size_t End = At + Needle.size();
    if (OrigOf[At] == String::npos || OrigOf[End] == String::npos) {
      FoldFrom = At + 1;
      continue;
    }
    R.append(S, From, OrigOf[At] - From);
    R += NewPattern;
    From = OrigOf[End];
    FoldFrom = End;
    if (!All) break;
  }
  R.append(S, From, String::npos);
  return R;
}

bool IsValidIdent(const String& Ident, bool AAllowDots) {
  auto IsAlpha = [](char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
  };
  auto IsAlnum = [&](char C) { return IsAlpha(C) || (C >= '0' && C <= '9'); };
  bool AtStart = true;
  for (char C : Ident) {
    if (AtStart) {
      if (!IsAlpha(C)) return false;
      AtStart = false;
    } else if (C == '.' && AAllowDots) {
      AtStart = true;
    } else if (!IsAlnum(C)) {
      return false;
    }
  }
  return !AtStart;
}

// [SECTION] UTF-8 and UTF-16 ----------------------------------------------------------------------

WideString UTF8ToWide(const String& AText) {
  WideString R;
  R.reserve(AText.size());
  const auto* P = reinterpret_cast<const unsigned char*>(AText.data());
  size_t I = 0;
  while (I < AText.size()) {
    TDecoded D = DecodeUtf8(P + I, AText.size() - I);
    I += D.Length;
    char32_t C = D.Code;
    if (C >= 0x10000) {
      C -= 0x10000;
      R += static_cast<char16_t>(0xD800 + (C >> 10));
      R += static_cast<char16_t>(0xDC00 + (C & 0x3FF));
    } else {
      R += static_cast<char16_t>(C);
    }
  }
  return R;
}

String WideToUTF8(const WideString& AText) {
  String R;
  R.reserve(AText.size());
  for (size_t I = 0; I < AText.size(); ++I) {
    char32_t C = AText[I];
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < AText.size() && AText[I + 1] >= 0xDC00 &&
        AText[I + 1] <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (AText[I + 1] - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C <= 0xDFFF) {
      C = 0xFFFD;
    }
    AppendUtf8(R, C);
  }
  return R;
}

Integer Utf16Length(const String& AText) {
  Integer N = 0;
  const auto* P = reinterpret_cast<const unsigned char*>(AText.data());
  size_t I = 0;
  while (I < AText.size()) {
    TDecoded D = DecodeUtf8(P + I, AText.size() - I);
    I += D.Length;
    N += D.Code >= 0x10000 ? 2 : 1;
  }
  return N;
}

// [SECTION] Integers as text ----------------------------------------------------------------------

namespace {

template <class T>
String DecimalText(T AValue) {
  char Buf[24];
  auto R = std::to_chars(Buf, Buf + sizeof(Buf), AValue);
  return String(Buf, R.ptr);
}

String HexText(UInt64 AValue, Integer ADigits) {
  static const char Hex[] = "0123456789ABCDEF";
  String R;
  do {
    R.insert(R.begin(), Hex[AValue & 15]);
    AValue >>= 4;
  } while (AValue);
  if (ADigits > 32) ADigits = 32;
  if (static_cast<Integer>(R.size()) < ADigits) R.insert(0, ADigits - R.size(), '0');
  return R;
}

// The integer syntax of StrToInt: blanks, sign, decimal or "$"/"0x" hexadecimal digits.
// Decimal values must lie in AMin..AMax; hexadecimal ones may use AHexBits unsigned bits and
// wrap into the signed type.
bool ParseInteger(const String& S, Int64 AMin, Int64 AMax, int AHexBits, Int64& AValue) {
  size_t I = 0, N = S.size();
  while (I < N && (S[I] == ' ' || S[I] == '\t')) ++I;
  bool Negative = false;
  if (I < N && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  bool Hex = false;
  if (I < N && S[I] == '$') {
    Hex = true;
    ++I;
  } else if (I + 1 < N && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
    Hex = true;
    I += 2;
  }
  if (I >= N) return false;
  UInt64 Mag = 0;
  UInt64 Limit =
      Hex ? (AHexBits == 64 ? ~UInt64(0) : (UInt64(1) << AHexBits) - 1)
          : (Negative ? UInt64(0) - static_cast<UInt64>(AMin) : static_cast<UInt64>(AMax));
  unsigned Base = Hex ? 16 : 10;
  for (; I < N; ++I) {
    char C = S[I];
    unsigned D;
    if (C >= '0' && C <= '9')
      D = C - '0';
    else if (Hex && C >= 'a' && C <= 'f')
      D = C - 'a' + 10;
    else if (Hex && C >= 'A' && C <= 'F')
      D = C - 'A' + 10;
    else
      return false;
    if (Mag > (Limit - D) / Base) return false;
    Mag = Mag * Base + D;
  }
  UInt64 Bits = Negative ? UInt64(0) - Mag : Mag;
  if (Hex && AHexBits == 32) {
    AValue = static_cast<int32_t>(static_cast<uint32_t>(Bits));
  } else {
    AValue = static_cast<Int64>(Bits);
  }
  return true;
}

[[noreturn]] void RaiseInteger(const String& S) {
  throw EConvertError::CreateFmt("'%s' is not a valid integer value", {S});
}

}  // namespace

String IntToStr(Integer AValue) { return DecimalText(AValue); }
String IntToStr(Int64 AValue) { return DecimalText(AValue); }
String IntToStr(Cardinal AValue) { return DecimalText(AValue); }
String IntToStr(UInt64 AValue) { return DecimalText(AValue); }

String IntToHex(Integer AValue, Integer ADigits) {
  return HexText(static_cast<uint32_t>(AValue), ADigits);
}
String IntToHex(Int64 AValue, Integer ADigits) {
  return HexText(static_cast<UInt64>(AValue), ADigits);
}
String IntToHex(Cardinal AValue, Integer ADigits) { return HexText(AValue, ADigits); }
String IntToHex(UInt64 AValue, Integer ADigits) { return HexText(AValue, ADigits); }

bool TryStrToInt(const String& S, Integer& AValue) {
  Int64 V;
  if (!ParseInteger(S, INT32_MIN, INT32_MAX, 32, V)) return false;
  AValue = static_cast<Integer>(V);
  return true;
}

bool TryStrToInt64(const String& S, Int64& AValue) {
  return ParseInteger(S, INT64_MIN, INT64_MAX, 64, AValue);
}

Integer StrToInt(const String& S) {
  Integer V;
  if (!TryStrToInt(S, V)) RaiseInteger(S);
  return V;
}

Int64 StrToInt64(const String& S) {
  Int64 V;
  if (!TryStrToInt64(S, V)) RaiseInteger(S);
  return V;
}

Integer StrToIntDef(const String& S, Integer ADefault) {
  Integer V;
  return TryStrToInt(S, V) ? V : ADefault;
}

Int64 StrToInt64Def(const String& S, Int64 ADefault) {
  Int64 V;
  return TryStrToInt64(S, V) ? V : ADefault;
}

// [SECTION] Floating point and currency from text -------------------------------------------------

namespace {

// A decimal number as written: its digits (leading zeros of the integer part removed), the
// number of them before the decimal point, and the exponent after "E".
struct TScannedNumber {
  bool Negative = false;
  String Digits;
  Int64 PointPos = 0;
  Int64 Exponent = 0;
  enum { nkNumber, nkNaN, nkInf } Kind = nkNumber;
};

bool ScanNumber(const String& AText, char ADecimal, bool ASpecials, TScannedNumber& R) {
  String S = Trim(AText);
  size_t I = 0, N = S.size();
  if (I < N && (S[I] == '+' || S[I] == '-')) R.Negative = S[I++] == '-';
  if (ASpecials) {
    String Rest = S.substr(I);
    if (SameText(Rest, "INF") || SameText(Rest, "INFINITY")) {
      R.Kind = TScannedNumber::nkInf;
      return true;
    }
    if (SameText(Rest, "NAN") && I == 0) {
      R.Kind = TScannedNumber::nkNaN;
      return true;
    }
  }
  bool AnyDigit = false, SeenPoint = false;
  for (; I < N; ++I) {
    char C = S[I];
    if (C >= '0' && C <= '9') {
      AnyDigit = true;
      if (R.Digits.empty() && C == '0' && !SeenPoint) continue;
      R.Digits += C;
      if (!SeenPoint) ++R.PointPos;
    } else if (C == ADecimal && !SeenPoint) {
      SeenPoint = true;
    } else {
      break;
    }
  }
  if (!AnyDigit) return false;
  if (I < N && (S[I] == 'e' || S[I] == 'E')) {
    ++I;
    bool ENeg = false;
    if (I < N && (S[I] == '+' || S[I] == '-')) ENeg = S[I++] == '-';
    if (I >= N) return false;
    Int64 E = 0;
    for (; I < N && S[I] >= '0' && S[I] <= '9'; ++I)
      if (E < 100000000) E = E * 10 + (S[I] - '0');  // saturates far beyond any range
    R.Exponent = ENeg ? -E : E;
  }
  return I == N;
}

bool ScannedToExtended(const TScannedNumber& A, Extended& AValue) {
  if (A.Kind == TScannedNumber::nkNaN) {
    AValue = std::numeric_limits<Extended>::quiet_NaN();
    return true;
  }
  if (A.Kind == TScannedNumber::nkInf) {
    AValue = A.Negative ? -std::numeric_limits<Extended>::infinity()
                        : std::numeric_limits<Extended>::infinity();
    return true;
  }
  size_t First = A.Digits.find_first_not_of('0');
  if (First == String::npos) {
    AValue = A.Negative ? -0.0L : 0.0L;
    return true;
  }
  // Rebuild the number for from_chars, which reads the C form whatever the locale.
  String Text = "0." + A.Digits + "e" + std::to_string(A.PointPos + A.Exponent);
  Extended V;
  auto Res = std::from_chars(Text.data(), Text.data() + Text.size(), V);
  if (Res.ec == std::errc::result_out_of_range) {
    // The value's magnitude is 10^(PointPos - First + Exponent) in round figures.
    if (A.PointPos - static_cast<Int64>(First) + A.Exponent > 0) return false;
    V = 0;  // too small: reads as zero
  } else if (Res.ec != std::errc() || Res.ptr != Text.data() + Text.size()) {
    return false;
  }
  AValue = A.Negative ? -V : V;
  return true;
}

[[noreturn]] void RaiseFloat(const String& S) {
  throw EConvertError::CreateFmt("'%s' is not a valid floating point value", {S});
}

// The exact scaled value of a decimal number, rounded at the fifth decimal to the nearest with
// ties to even.
bool ScannedToCurrency(const TScannedNumber& A, Currency& AValue) {
  if (A.Kind != TScannedNumber::nkNumber) return false;
  if (A.Digits.find_first_not_of('0') == String::npos) {
    AValue = Currency{};
    return true;
  }
  // Digits[0..Keep) form the integer of the scaled value; the digits after it decide rounding.
  const Int64 Keep = A.PointPos + A.Exponent + 4;
  const Int64 Len = static_cast<Int64>(A.Digits.size());
  const unsigned __int128 Limit = static_cast<unsigned __int128>(INT64_MAX) + (A.Negative ? 1 : 0);
  unsigned __int128 Mag = 0;
  for (Int64 I = 0; I < Keep; ++I) {
    Mag = Mag * 10 + (I < Len ? A.Digits[static_cast<size_t>(I)] - '0' : 0);
    if (Mag > Limit) return false;
  }
  // With Keep < 0 the first dropped place holds an implied zero: less than half a unit.
  if (Keep >= 0 && Keep < Len) {
    unsigned First = A.Digits[static_cast<size_t>(Keep)] - '0';
    bool RestNonZero =
        A.Digits.find_first_not_of('0', static_cast<size_t>(Keep) + 1) != String::npos;
    if (First > 5 || (First == 5 && (RestNonZero || (Mag & 1)))) ++Mag;
    if (Mag > Limit) return false;
  }
  UInt64 Bits = static_cast<UInt64>(Mag);
  AValue.Value = static_cast<Int64>(A.Negative ? UInt64(0) - Bits : Bits);
  return true;
}

}  // namespace

bool TryStrToFloat(const String& S, Extended& AValue, const TFormatSettings& AFormatSettings) {
  TScannedNumber N;
  Extended V;
  if (!ScanNumber(S, AFormatSettings.DecimalSeparator, true, N) || !ScannedToExtended(N, V))
    return false;
  AValue = V;
  return true;
}

bool TryStrToFloat(const String& S, Double& AValue, const TFormatSettings& AFormatSettings) {
  Extended V;
  if (!TryStrToFloat(S, V, AFormatSettings)) return false;
  if (std::isfinite(V) && std::fabs(V) > std::numeric_limits<Double>::max()) return false;
  AValue = static_cast<Double>(V);
  return true;
}

Extended StrToFloat(const String& S, const TFormatSettings& AFormatSettings) {
  Extended V;
  if (!TryStrToFloat(S, V, AFormatSettings)) RaiseFloat(S);
  return V;
}

Extended StrToFloatDef(const String& S, Extended ADefault, const TFormatSettings& AFormatSettings) {
  Extended V;
  return TryStrToFloat(S, V, AFormatSettings) ? V : ADefault;
}

bool TryStrToCurr(const String& S, Currency& AValue, const TFormatSettings& AFormatSettings) {
  TScannedNumber N;
  Currency V;
  if (!ScanNumber(S, AFormatSettings.DecimalSeparator, false, N) || !ScannedToCurrency(N, V))
    return false;
  AValue = V;
  return true;
}

Currency StrToCurr(const String& S, const TFormatSettings& AFormatSettings) {
  Currency V;
  if (!TryStrToCurr(S, V, AFormatSettings)) RaiseFloat(S);
  return V;
}

Currency StrToCurrDef(const String& S, Currency ADefault, const TFormatSettings& AFormatSettings) {
  Currency V;
  return TryStrToCurr(S, V, AFormatSettings) ? V : ADefault;
}

// [SECTION] Booleans as text ----------------------------------------------------------------------

String BoolToStr(bool B, bool AUseBoolStrs) {
  if (AUseBoolStrs) return B ? "True" : "False";
  return B ? "-1" : "0";
}

bool TryStrToBool(const String& S, bool& AValue) {
  if (SameText(S, "True")) {
    AValue = true;
    return true;
  }
  if (SameText(S, "False")) {
    AValue = false;
    return true;
  }
  Extended V;
  if (!TryStrToFloat(S, V) || std::isnan(V)) return false;
  AValue = V != 0;
  return true;
}

bool StrToBool(const String& S) {
  bool B;
  if (!TryStrToBool(S, B)) throw EConvertError::CreateFmt("'%s' is not a valid boolean value", {S});
  return B;
}

bool StrToBoolDef(const String& S, bool ADefault) {
  bool B;
  return TryStrToBool(S, B) ? B : ADefault;
}

// [SECTION] File names and files ------------------------------------------------------------------

String ExtractFileName(const String& AFileName) {
  size_t Slash = AFileName.rfind(PathDelim);
  return Slash == String::npos ? AFileName : AFileName.substr(Slash + 1);
}

String ExtractFilePath(const String& AFileName) {
  size_t Slash = AFileName.rfind(PathDelim);
  return Slash == String::npos ? String() : AFileName.substr(0, Slash + 1);
}

String ExtractFileDir(const String& AFileName) {
  String Path = ExtractFilePath(AFileName);
  // The root keeps its delimiter: it is the directory's whole name.
  return Path.size() > 1 ? ExcludeTrailingPathDelimiter(Path) : Path;
}

String ExtractFileExt(const String& AFileName) {
  size_t Dot = AFileName.rfind('.');
  size_t Slash = AFileName.rfind(PathDelim);
  if (Dot == String::npos || (Slash != String::npos && Dot < Slash)) return String();
  return AFileName.substr(Dot);
}

String ChangeFileExt(const String& AFileName, const String& AExtension) {
  String Ext = ExtractFileExt(AFileName);
  return AFileName.substr(0, AFileName.size() - Ext.size()) + AExtension;
}

String IncludeTrailingPathDelimiter(const String& S) {
  return (!S.empty() && S.back() == PathDelim) ? S : S + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& S) {
  return (!S.empty() && S.back() == PathDelim) ? S.substr(0, S.size() - 1) : S;
}

String ExpandFileName(const String& AFileName) {
  if (AFileName.empty()) return String();
  String Full = AFileName;
  if (Full[0] != PathDelim) {
    std::vector<char> Buf(4096);
    while (!getcwd(Buf.data(), Buf.size())) {
      if (errno != ERANGE) return AFileName;
      Buf.resize(Buf.size() * 2);
    }
    Full = IncludeTrailingPathDelimiter(String(Buf.data())) + Full;
  }
  std::vector<String> Parts;
  size_t Start = 1;
  while (Start <= Full.size()) {
    size_t End = Full.find(PathDelim, Start);
    if (End == String::npos) End = Full.size();
    String Part = Full.substr(Start, End - Start);
    if (Part == "..") {
      if (!Parts.empty()) Parts.pop_back();
    } else if (!Part.empty() && Part != ".") {
      Parts.push_back(Part);
    }
    Start = End + 1;
  }
  String R;
  for (const String& P : Parts) R += PathDelim + P;
  if (R.empty() || Full.back() == PathDelim) R += PathDelim;
  return R;
}

bool FileExists(const String& AFileName) {
  struct stat St;
  return !AFileName.empty() && stat(AFileName.c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

bool DirectoryExists(const String& ADirectory) {
  struct stat St;
  return !ADirectory.empty() && stat(ADirectory.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool DeleteFile(const String& AFileName) { return unlink(AFileName.c_str()) == 0; }

bool RenameFile(const String& AOldName, const String& ANewName) {
  // The framework's rename never replaces an existing file.
  if (renameat2(AT_FDCWD, AOldName.c_str(), AT_FDCWD, ANewName.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse to replace by itself.
  struct stat St;
  if (lstat(ANewName.c_str(), &St) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(AOldName.c_str(), ANewName.c_str()) == 0;
}

// [SECTION] Operating system errors ---------------------------------------------------------------

String SysErrorMessage(Integer AErrorCode) {
  char Buf[256];
  // The GNU strerror_r returns the text, which may or may not be in Buf.
  return String(strerror_r(AErrorCode, Buf, sizeof(Buf)));
}

Integer GetLastError() { return errno; }

void RaiseLastOSError() { RaiseLastOSError(errno); }

void RaiseLastOSError(Integer AErrorCode) {
  if (AErrorCode == 0) throw EOSError("A call to an OS function failed");
  throw EOSError(Format("System Error.  Code: %d.\n%s", {AErrorCode, SysErrorMessage(AErrorCode)}),
                 static_cast<Cardinal>(AErrorCode));
}
