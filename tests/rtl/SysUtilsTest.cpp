// String, number, Boolean and file-name helpers of SysUtils, Currency, and operating-system errors.

#include <gtest/gtest.h>

#include "rtl/SysUtils.h"

#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Reduces a comparison result to -1, 0 or 1, so that the tables state only the order and a return
// of 32 passes just as 1 does.
int SignOf(Integer V) { return V < 0 ? -1 : V > 0 ? 1 : 0; }

// E has to be named by the caller, while F is deduced from the lambda. Descendants of E are caught
// as well, since the handler takes a reference; an exception of an unrelated type passes through
// and GoogleTest reports it as a failure.
template <class E, class F>
void ExpectRaises(F AFunc, const String& AMessage) {
  try {
    AFunc();
    ADD_FAILURE() << "no exception; expected: " << AMessage;
  } catch (const E& Ex) {
    EXPECT_EQ(Ex.Message(), AMessage);
  }
}

// [SECTION] Comparison and case -------------------------------------------------------------------

TEST(SysUtilsText, PlainComparisonsFoldAsciiOnly) {
  struct TCase {
    const char *A, *B;
    int Text, Str;
  };
  // Text and Str are the expected signs without and with regard to case. For "B" and "a", folding
  // up compares 0x42 with 0x41 and gives 1, while the raw bytes 0x42 and 0x61 give -1. The
  // accented pair is C3 A9 against C3 89 and is not folded, so it gives 1 both times.
  const TCase Cases[] = {
      {"abc", "ABC", 0, 1},
      {"a", "b", -1, -1},
      {"B", "a", 1, -1},
      {"ab", "abc", -1, -1},
      {"", "", 0, 0},
      {"", "a", -1, -1},
      // '_' lies between the upper- and lower-case letters: after them once folded up.
      {"_", "a", 1, -1},
      {"\u00E9", "\u00C9", 1, 1},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(SignOf(CompareText(C.A, C.B)), C.Text) << C.A << " " << C.B;
    EXPECT_EQ(SignOf(CompareStr(C.A, C.B)), C.Str) << C.A << " " << C.B;
    EXPECT_EQ(SameText(C.A, C.B), C.Text == 0);
    EXPECT_EQ(SameStr(C.A, C.B), C.Str == 0);
  }
  EXPECT_EQ(UpperCase("abc\u00E9z"), "ABC\u00E9Z");
  EXPECT_EQ(LowerCase("ABC\u00C9Z"), "abc\u00C9z");
}

TEST(SysUtilsText, AnsiCaseMapsLatinGreekAndCyrillic) {
  struct TCase {
    const char *Lower, *Upper;
  };
  // Each row must convert exactly both ways, so mappings that lose information are checked
  // separately below. U+0149 has no single upper-case character and stands the same in both
  // columns. No fixed offset would do: U+00FF goes to U+0178, but U+04CF to U+04C0.
  const TCase RoundTrip[] = {
      {"\u00E0\u00E9\u00EE\u00F5\u00FC\u00E7\u00F1\u00F8\u00FE",
       "\u00C0\u00C9\u00CE\u00D5\u00DC\u00C7\u00D1\u00D8\u00DE"},
      {"\u0142\u00F3d\u017A \u0101\u010D\u0113\u0123\u0149x",
       "\u0141\u00D3D\u0179 \u0100\u010C\u0112\u0122\u0149X"},
      {"\u00FF", "\u0178"},
      {"\u03B1\u03B2\u03B3 \u03AC\u03AD\u03AE\u03AF\u03CC\u03CD\u03CE",
       "\u0391\u0392\u0393 \u0386\u0388\u0389\u038A\u038C\u038E\u038F"},
      {"\u043F\u0440\u0438\u0432\u0435\u0442 \u0451\u0436 \u0457\u045F",
       "\u041F\u0420\u0418\u0412\u0415\u0422 \u0401\u0416 \u0407\u040F"},
      {"\u0463\u04D1\u04C2\u04CF", "\u0462\u04D0\u04C1\u04C0"},
  };
  for (const TCase& C : RoundTrip) {
    EXPECT_EQ(AnsiUpperCase(C.Lower), C.Upper);
    EXPECT_EQ(AnsiLowerCase(C.Upper), C.Lower);
  }
  // One-way mappings: final sigma, dotless i, long s; sharp s has no single upper case.
  EXPECT_EQ(AnsiUpperCase("\u03C2\u0131\u017F\u00DF"), "\u03A3IS\u00DF");
  EXPECT_EQ(AnsiLowerCase("\u0130"), "i");
  // Bytes that are not UTF-8 stay as they are.
  EXPECT_EQ(AnsiUpperCase("a\xFF"
                          "b\xC3"),
            "A\xFF"
            "B\xC3");
}

TEST(SysUtilsText, AnsiComparisonOrdersLettersThenAccentsThenCase) {
  struct TCase {
    const char *A, *B;
    int Text, Str;
  };
  // Base letters decide first: the accented word comes before "resumf" because e is before f.
  // Against "RESUME" the letters are equal, so the accents decide and give 1. Case counts last and
  // only in Str, with lower before upper. A final sigma equals an ordinary one in Text.
  const TCase Cases[] = {
      {"a", "B", -1, -1},
      {"a", "A", 0, -1},
      {"A", "a", 0, 1},
      {"e", "\u00E9", -1, -1},
      {"\u00E9", "f", -1, -1},
      {"r\u00E9sum\u00E9", "RESUME", 1, 1},
      {"r\u00E9sum\u00E9", "resumf", -1, -1},
      {"\u00C9cole", "\u00E9cole", 0, 1},
      {"\u041F\u0420\u0418\u0412\u0415\u0422", "\u043F\u0440\u0438\u0432\u0435\u0442", 0, 1},
      {"\u03C3\u03BF\u03C6\u03CC\u03C2", "\u03A3\u039F\u03A6\u038C\u03A3", 0, -1},
      {"abc", "abcd", -1, -1},
      {"", "", 0, 0},
      {"z", "\xFF", -1, -1},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(SignOf(AnsiCompareText(C.A, C.B)), C.Text) << C.A << " " << C.B;
    EXPECT_EQ(SignOf(AnsiCompareStr(C.A, C.B)), C.Str) << C.A << " " << C.B;
    EXPECT_EQ(SignOf(AnsiCompareText(C.B, C.A)), -C.Text) << C.A << " " << C.B;
    EXPECT_EQ(AnsiSameText(C.A, C.B), C.Text == 0) << C.A << " " << C.B;
  }
  // Dotless i has the upper case I, just as plain i does, so comparing upper-cased copies would
  // make these two equal.
  EXPECT_FALSE(AnsiSameText("i", "\u0131"));
  EXPECT_FALSE(AnsiSameText("e", "\u00E9"));
}

// [SECTION] Substrings, trimming, quoting and replacing -------------------------------------------

TEST(SysUtilsText, TrimRemovesBlanksAndControlCharacters) {
  struct TCase {
    const char *S, *Both, *Left, *Right;
  };
  // Blanks inside the text stay. Text of nothing but blanks must come out empty from all three
  // functions, so the scan has to stop at the end of the string.
  const TCase Cases[] = {
      {"  a b \t\n", "a b", "a b \t\n", "  a b"},
      {"", "", "", ""},
      {" \t ", "", "", ""},
      {"\x01x\x1F", "x", "x\x1F", "\x01x"},
      // A no-break space is text, not a blank.
      {"\u00A0x\u00A0", "\u00A0x\u00A0", "\u00A0x\u00A0", "\u00A0x\u00A0"},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(Trim(C.S), C.Both);
    EXPECT_EQ(TrimLeft(C.S), C.Left);
    EXPECT_EQ(TrimRight(C.S), C.Right);
  }
}

TEST(SysUtilsText, PosAndCopyAreOneBasedAndClamped) {
  EXPECT_EQ(Pos("b", "abc"), 2);
  EXPECT_EQ(Pos("abc", "abc"), 1);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  // The third argument says where the search starts, but the result still counts from the
  // beginning of the string: 6, not 3.
  EXPECT_EQ(Pos("c", "abcabc", 4), 6);
  EXPECT_EQ(Pos("a", "abc", 0), 0);
  EXPECT_EQ(Pos("a", "abc", 4), 0);
  struct TCase {
    const char* S;
    Integer Index, Count;
    const char* Expected;
  };
  // An index below 1 is taken as 1 without shortening the count, so index 0 with count 2 gives
  // "ab" and not "a". With INT32_MAX the sum of index and count does not fit an Integer, so the
  // end cannot be found by plain addition.
  const TCase Cases[] = {
      {"abcdef", 2, 3, "bcd"}, {"abcdef", 0, 2, "ab"}, {"abcdef", -5, 2, "ab"},
      {"abcdef", 5, 10, "ef"}, {"abcdef", 7, 1, ""},   {"abcdef", 6, 1, "f"},
      {"abc", 1, -1, ""},      {"", 1, 1, ""},         {"abc", 1, INT32_MAX, "abc"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Copy(C.S, C.Index, C.Count), C.Expected);
}

TEST(SysUtilsText, QuotingDoublesTheQuoteAndUndoesIt) {
  EXPECT_EQ(QuotedStr("It's"), "'It''s'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
  struct TCase {
    const char *S, *Expected;
  };
  // Text that does not begin with the quote is returned unchanged. A missing closing quote is
  // tolerated, and what follows the closing one is dropped, as the b in "'a'b". In "''''" the
  // outer pair encloses a doubled quote, which gives a single one.
  const TCase Cases[] = {
      {"'It''s'", "It's"}, {"abc", "abc"}, {"'abc", "abc"}, {"'a'b", "a"},
      {"''", ""},          {"", ""},       {"''''", "'"},   {"x'y'", "x'y'"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(AnsiDequotedStr(C.S, '\''), C.Expected) << C.S;
  for (const char* S : {"", "a", "it's", "''", "'x'"})
    EXPECT_EQ(AnsiDequotedStr(QuotedStr(S), '\''), S);
}

TEST(SysUtilsText, StringReplaceFlags) {
  struct TCase {
    const char *S, *Old, *New;
    TReplaceFlags Flags;
    const char* Expected;
  };
  const TCase Cases[] = {
      {"aXbXc", "X", "-", {}, "a-bXc"},
      {"aXbXc", "X", "-", {rfReplaceAll}, "a-b-c"},
      {"aXbxc", "x", "-", {rfReplaceAll}, "aXb-c"},
      {"aXbxc", "x", "-", {rfReplaceAll, rfIgnoreCase}, "a-b-c"},
      {"aaa", "aa", "b", {rfReplaceAll}, "ba"},
      {"abc", "", "z", {rfReplaceAll}, "abc"},
      {"abc", "abc", "", {}, ""},
      {"\u00C4\u00D6 \u00E4\u00F6",
       "\u00E4",
       "ae",
       {rfReplaceAll, rfIgnoreCase},
       "ae\u00D6 ae\u00F6"},
      // The long s folds to a one-byte s: the match maps back to the two-byte original.
      {"a\u017Fb\u017F", "S", "-", {rfReplaceAll, rfIgnoreCase}, "a-b-"},
      {"\u0131I", "i", "x", {rfReplaceAll, rfIgnoreCase}, "\u0131x"},
      {"\u041C\u0418\u0420 \u043C\u0438\u0440",
       "\u043C\u0438\u0440",
       "1",
       {rfReplaceAll, rfIgnoreCase},
       "1 1"},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(StringReplace(C.S, C.Old, C.New, C.Flags), C.Expected) << C.S << " " << C.Old;
}

TEST(SysUtilsText, IsValidIdent) {
  struct TCase {
    const char* Ident;
    bool Plain, Dotted;
  };
  // With dots allowed, the parts between them must be valid identifiers themselves: "a..b" fails
  // on its empty part and "a.1b" on the leading digit.
  const TCase Cases[] = {
      {"Button1", true, true},    {"_x", true, true},
      {"a_1_b", true, true},      {"1a", false, false},
      {"", false, false},         {"a b", false, false},
      {"a-b", false, false},      {"\u00E9t\u00E9", false, false},
      {"Unit.Type", false, true}, {"a.b.c", false, true},
      {".a", false, false},       {"a.", false, false},
      {"a..b", false, false},     {"a.1b", false, false},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(IsValidIdent(C.Ident), C.Plain) << C.Ident;
    EXPECT_EQ(IsValidIdent(C.Ident, true), C.Dotted) << C.Ident;
  }
}

// [SECTION] UTF-8 and UTF-16 ----------------------------------------------------------------------

TEST(SysUtilsText, Utf8AndUtf16ConvertBothWays) {
  // The four characters take 1, 2, 3 and 4 bytes in UTF-8. The last one needs a surrogate pair, so
  // the UTF-16 length is 1 + 1 + 1 + 2 = 5.
  const String Text = "a\u00E9\u20AC\U0001F600";
  const WideString Wide = u"a\u00E9\u20AC\U0001F600";
  EXPECT_EQ(UTF8ToWide(Text), Wide);
  EXPECT_EQ(WideToUTF8(Wide), Text);
  EXPECT_EQ(Utf16Length(Text), 5);
  EXPECT_EQ(Utf16Length(""), 0);
}

TEST(SysUtilsText, MalformedTextBecomesReplacementCharacters) {
  struct TCase {
    const char* Utf8;
    const char16_t* Wide;
  };
  // E2 82 is a valid start cut short and becomes one replacement character. Where the bytes cannot
  // start a valid sequence together, they are replaced one by one, so F4 90 80 80 gives four. The
  // b is a separate literal because the hexadecimal escape before it would take it in as a digit.
  const TCase Cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\xE2\x82", u"a\uFFFD"},  // a truncated sequence is one
      {"\xE2\x82"
       "b",
       u"\uFFFD"
       "b"},
      {"\xC0\x80", u"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\x80x", u"\uFFFDx"},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(UTF8ToWide(C.Utf8), C.Wide) << C.Utf8;
    EXPECT_EQ(Utf16Length(C.Utf8),
              static_cast<Integer>(std::char_traits<char16_t>::length(C.Wide)));
  }
  EXPECT_EQ(WideToUTF8(WideString(u"x") + char16_t(0xD800) + u"y" + char16_t(0xDC00)),
            "x\uFFFDy\uFFFD");
}

// [SECTION] Integers ------------------------------------------------------------------------------

TEST(SysUtilsNumbers, IntegersToText) {
  // The casts choose the overload. The magnitude of a minimum value does not fit its own signed
  // type, so plain negation would overflow.
  EXPECT_EQ(IntToStr(Integer(INT32_MIN)), "-2147483648");
  EXPECT_EQ(IntToStr(Int64(INT64_MIN)), "-9223372036854775808");
  EXPECT_EQ(IntToStr(UInt64(UINT64_MAX)), "18446744073709551615");
  // The digit count is a minimum: 255 is padded to "00FF", while -1 with 2 still shows all eight
  // digits of its 32 bits.
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0, 0), "0");
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(IntToHex(Int64(-1), 0), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(0xABCDEFu, 8), "00ABCDEF");
}

TEST(SysUtilsNumbers, StrToIntSyntaxAndRange) {
  struct TCase {
    const char* S;
    bool Ok32, Ok64;
    Int64 Value;
  };
  // Leading blanks are skipped, but a trailing one is refused. Decimal text must fit the signed
  // range, whereas hexadecimal may fill the bits: "$8000000000000000" gives INT64_MIN.
  // "$100000000" needs 33 bits, so only the 64-bit function takes it.
  const TCase Cases[] = {
      {"123", true, true, 123},
      {"  -42", true, true, -42},
      {"+7", true, true, 7},
      {"007", true, true, 7},
      {"$FF", true, true, 255},
      {"0x1f", true, true, 31},
      {"0X1F", true, true, 31},
      {"-$10", true, true, -16},
      {"2147483647", true, true, 2147483647},
      {"-2147483648", true, true, -2147483648LL},
      {"2147483648", false, true, 2147483648LL},
      {"-2147483649", false, true, -2147483649LL},
      {"9223372036854775807", false, true, INT64_MAX},
      {"-9223372036854775808", false, true, INT64_MIN},
      {"9223372036854775808", false, false, 0},
      {"99999999999999999999", false, false, 0},
      {"$100000000", false, true, 0x100000000LL},
      {"$8000000000000000", false, true, INT64_MIN},
      {"$10000000000000000", false, false, 0},
      {"12 ", false, false, 0},
      {"", false, false, 0},
      {" ", false, false, 0},
      {"-", false, false, 0},
      {"1.5", false, false, 0},
      {"$", false, false, 0},
      {"0x", false, false, 0},
      {"abc", false, false, 0},
      {"--1", false, false, 0},
      {"1e3", false, false, 0},
  };
  for (const TCase& C : Cases) {
    // The 99 shows whether a failed call wrote its result. The 64-bit function must leave it
    // alone; the 32-bit value is compared only after success.
    Integer I = 99;
    Int64 L = 99;
    EXPECT_EQ(TryStrToInt(C.S, I), C.Ok32) << C.S;
    if (C.Ok32) {
      EXPECT_EQ(I, C.Value) << C.S;
    }
    EXPECT_EQ(TryStrToInt64(C.S, L), C.Ok64) << C.S;
    EXPECT_EQ(L, C.Ok64 ? C.Value : 99) << C.S;
  }
  // Hexadecimal uses the whole unsigned width of the type.
  EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToIntDef("x", 5), 5);
  EXPECT_EQ(StrToInt64Def("12", 5), 12);
  ExpectRaises<EConvertError>([] { StrToInt("12x"); }, "'12x' is not a valid integer value");
  ExpectRaises<EConvertError>([] { StrToInt64(""); }, "'' is not a valid integer value");
}

// [SECTION] Floating point ------------------------------------------------------------------------

TEST(SysUtilsNumbers, StrToFloatSyntax) {
  struct TCase {
    const char* S;
    bool Ok;
    Extended Value;
  };
  const Extended Inf = std::numeric_limits<Extended>::infinity();
  // Blanks are allowed at both ends here, unlike in StrToInt, and one side of the point may be
  // empty but not both. 1e-5000 is too small and becomes a valid 0, while 1e5000 is refused.
  const TCase Cases[] = {
      {"1.5", true, 1.5L},    {" -2.5e3 ", true, -2500}, {".5", true, 0.5L},   {"5.", true, 5},
      {"1E-3", true, 0.001L}, {"+1", true, 1},           {"0", true, 0},       {"INF", true, Inf},
      {"-inf", true, -Inf},   {"1e-5000", true, 0},      {"1,5", false, 0},    {"1.2.3", false, 0},
      {"", false, 0},         {".", false, 0},           {"e5", false, 0},     {"1e", false, 0},
      {"1e+", false, 0},      {"1 000", false, 0},       {"1e5000", false, 0}, {"0x10", false, 0},
      {"--1", false, 0},
  };
  for (const TCase& C : Cases) {
    Extended V = 99;
    EXPECT_EQ(TryStrToFloat(C.S, V), C.Ok) << C.S;
    EXPECT_EQ(V, C.Ok ? C.Value : 99) << C.S;
  }
  // NaN compares unequal to everything, itself included, so it cannot be a row of the table, where
  // EXPECT_EQ checks the value.
  Extended N;
  EXPECT_TRUE(TryStrToFloat("nan", N));
  EXPECT_TRUE(std::isnan(N));
  EXPECT_EQ(StrToFloat("0.1"), 0.1L);  // the nearest Extended, not the nearest Double
  Double D = 0;
  // 1e400 is past the largest Double, about 1.8e308, so this overload has to check the range of
  // its own type.
  EXPECT_FALSE(TryStrToFloat("1e400", D));
  EXPECT_TRUE(TryStrToFloat("1e300", D));
  EXPECT_EQ(D, 1e300);
  EXPECT_EQ(StrToFloatDef("x", 2.5), 2.5L);
  ExpectRaises<EConvertError>([] { StrToFloat("abc"); },
                              "'abc' is not a valid floating point value");
}

TEST(SysUtilsNumbers, FloatTextRoundTrips) {
  // The cast is needed because the text is read back as an Extended, which for 0.1 is not the same
  // number. FloatToStr must give enough digits for the cast to reach the same Double.
  for (double V : {0.1, 1.5, -2.25, 1e20, 123456.789, 1e-10, 0.3})
    EXPECT_EQ(static_cast<double>(StrToFloat(FloatToStr(V))), V) << V;
}

// [SECTION] Currency ------------------------------------------------------------------------------

TEST(SysUtilsCurrency, TextIsExactAndRoundsTiesToEven) {
  struct TCase {
    const char* S;
    bool Ok;
    Int64 Scaled;
  };
  // Scaled is the amount times 10000. 0.00015 scales to 1.5 and 0.00025 to 2.5, ties that both go
  // to the even 2; 1.234651 scales to 12346.51, no tie, and gives 12347. Ties must be judged on
  // the decimal digits, as 0.00015 has no exact binary form. 922337203685477.58075 is a tie whose
  // even neighbour is one above INT64_MAX, so it is refused.
  const TCase Cases[] = {
      {"1.5", true, 15000},
      {"-0.0001", true, -1},
      {"0.00005", true, 0},
      {"0.00015", true, 2},
      {"0.00025", true, 2},
      {"-0.00015", true, -2},
      {"1.23455", true, 12346},
      {"1.23465", true, 12346},
      {"1.234651", true, 12347},
      {"0.000049999", true, 0},
      {"1e3", true, 10000000},
      {"1.5e-4", true, 2},
      {"1e-30", true, 0},
      {"  12.00  ", true, 120000},
      {"922337203685477.5807", true, INT64_MAX},
      {"-922337203685477.5808", true, INT64_MIN},
      {"922337203685477.5808", false, 0},
      {"922337203685477.58075", false, 0},
      {"1e20", false, 0},
      {"INF", false, 0},
      {"1,5", false, 0},
      {"", false, 0},
  };
  for (const TCase& C : Cases) {
    Currency V{99};
    EXPECT_EQ(TryStrToCurr(C.S, V), C.Ok) << C.S;
    EXPECT_EQ(V.Value, C.Ok ? C.Scaled : 99) << C.S;
  }
  ExpectRaises<EConvertError>([] { StrToCurr("1e20"); },
                              "'1e20' is not a valid floating point value");
  EXPECT_EQ(StrToCurrDef("x", Currency{7}), Currency{7});
}

TEST(SysUtilsCurrency, FromExtendedRoundsAndChecksTheRange) {
  EXPECT_EQ(Currency::FromExtended(1.5).Value, 15000);
  EXPECT_EQ(Currency::FromExtended(1.23456).Value, 12346);
  EXPECT_EQ(Currency::FromExtended(-1.23456).Value, -12346);
  EXPECT_EQ(Currency::FromExtended(1.23454).Value, 12345);
  // Ties of the scaled value go to the even neighbour.
  EXPECT_EQ(Currency::FromExtended(2.5L / 10000).Value, 2);
  EXPECT_EQ(Currency::FromExtended(3.5L / 10000).Value, 4);
  EXPECT_EQ(Currency::FromExtended(-2.5L / 10000).Value, -2);
  // The scaled value is divisible by 16 but not by 1024, the distance between Doubles just below
  // 2^63, so the multiplication needs the precision of Extended to stay exact.
  EXPECT_EQ(Currency::FromExtended(922337203685477.0L).Value, 9223372036854770000LL);
  EXPECT_EQ(Currency::FromExtended(Currency{INT64_MIN}.ToExtended()).Value, INT64_MIN);
  ExpectRaises<EOverflow>([] { Currency::FromExtended(1e15); }, "Floating point overflow");
  ExpectRaises<EInvalidOp>([] { Currency::FromExtended(std::nan("")); },
                           "Invalid floating point operation");
}

TEST(SysUtilsCurrency, ArithmeticIsExact) {
  Currency A = StrToCurr("0.1"), B = StrToCurr("0.2");
  EXPECT_EQ(A + B, StrToCurr("0.3"));
  EXPECT_EQ(B - A, A);
  EXPECT_EQ(-A, StrToCurr("-0.1"));
  EXPECT_LT(A, B);
  Currency C = A;
  C += B;
  C -= A;
  EXPECT_EQ(C, B);
  ExpectRaises<EOverflow>([] { Currency{INT64_MAX} + Currency{1}; }, "Floating point overflow");
  ExpectRaises<EOverflow>([] { Currency{INT64_MIN} - Currency{1}; }, "Floating point overflow");
  // INT64_MIN has no positive counterpart: its magnitude is one more than INT64_MAX.
  ExpectRaises<EOverflow>([] { -Currency{INT64_MIN}; }, "Floating point overflow");
}

// [SECTION] Booleans ------------------------------------------------------------------------------

TEST(SysUtilsBooleans, TextBothWays) {
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_EQ(BoolToStr(false), "0");
  EXPECT_EQ(BoolToStr(true, true), "True");
  EXPECT_EQ(BoolToStr(false, true), "False");
  struct TCase {
    const char* S;
    bool Ok, Value;
  };
  // Text that is a number counts as true unless it is zero, so "2" is true and "0.0" false. NAN is
  // refused, although TryStrToFloat accepts it. The words must match whole, in either case.
  const TCase Cases[] = {
      {"True", true, true}, {"false", true, false}, {"TRUE", true, true},    {"0", true, false},
      {"-1", true, true},   {"2", true, true},      {"0.0", true, false},    {"yes", false, false},
      {"", false, false},   {"NAN", false, false},  {"Truex", false, false},
  };
  for (const TCase& C : Cases) {
    // Starting from the opposite of the expected value shows that success writes B and that
    // failure leaves it alone.
    bool B = !C.Value;
    EXPECT_EQ(TryStrToBool(C.S, B), C.Ok) << C.S;
    EXPECT_EQ(B, C.Ok ? C.Value : !C.Value) << C.S;
  }
  EXPECT_TRUE(StrToBoolDef("x", true));
  ExpectRaises<EConvertError>([] { StrToBool("yes"); }, "'yes' is not a valid boolean value");
}

// [SECTION] File names and files ------------------------------------------------------------------

TEST(SysUtilsFiles, NameParts) {
  struct TCase {
    const char *Name, *FileName, *Path, *Dir, *Ext;
  };
  // Path keeps the last delimiter and Dir drops it, except that the root stays "/". The extension
  // runs from the last dot of the file name; the dot in the directory of "/a.d/b" does not count,
  // the leading dot of ".bashrc" does.
  const TCase Cases[] = {
      {"/a/b.txt", "b.txt", "/a/", "/a", ".txt"},
      {"b.txt", "b.txt", "", "", ".txt"},
      {"/a.d/b", "b", "/a.d/", "/a.d", ""},
      {"/", "", "/", "/", ""},
      {"/b", "b", "/", "/", ""},
      {".bashrc", ".bashrc", "", "", ".bashrc"},
      {"a.tar.gz", "a.tar.gz", "", "", ".gz"},
      {"/x/file.", "file.", "/x/", "/x", "."},
      {"", "", "", "", ""},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(ExtractFileName(C.Name), C.FileName) << C.Name;
    EXPECT_EQ(ExtractFilePath(C.Name), C.Path) << C.Name;
    EXPECT_EQ(ExtractFileDir(C.Name), C.Dir) << C.Name;
    EXPECT_EQ(ExtractFileExt(C.Name), C.Ext) << C.Name;
  }
  EXPECT_EQ(ChangeFileExt("/a/b.txt", ".bak"), "/a/b.bak");
  EXPECT_EQ(ChangeFileExt("/a.d/b", ".c"), "/a.d/b.c");
  EXPECT_EQ(ChangeFileExt("x.txt", ""), "x");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
  // The root is not spared here and becomes empty, whereas ExtractFileDir keeps it as "/".
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("a"), "a");
}

TEST(SysUtilsFiles, ExpandFileNameResolvesDotsAgainstTheCurrentDirectory) {
  EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
  EXPECT_EQ(ExpandFileName("/a//b/"), "/a/b/");
  EXPECT_EQ(ExpandFileName("/.."), "/");
  EXPECT_EQ(ExpandFileName("/a/b/.."), "/a");
  EXPECT_EQ(ExpandFileName(""), "");
  char Cwd[4096];
  ASSERT_NE(getcwd(Cwd, sizeof(Cwd)), nullptr);
  // With the root as current directory Base must be empty, or the expected text would start with
  // two delimiters.
  String Base = String(Cwd) == "/" ? String() : String(Cwd);
  EXPECT_EQ(ExpandFileName("rel/./x"), Base + "/rel/x");
}

class SysUtilsFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable array and not a
    // pointer to a literal.
    char Template[] = "/tmp/fw_sysutils_XXXXXX";
    ASSERT_NE(mkdtemp(Template), nullptr);
    Dir = Template;
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so the files go first. A name the test did not leave
    // behind just makes unlink fail, which is ignored. A test that writes another name has to add
    // it here.
    for (const char* N : {"a.txt", "b.txt", "c.txt"}) unlink((Dir + "/" + N).c_str());
    rmdir(Dir.c_str());
  }
  // ASSERT_NE needs a function that returns void, and it leaves only Write: the calling test goes
  // on after a failure.
  void Write(const String& AName, const String& AText) {
    FILE* F = std::fopen((Dir + "/" + AName).c_str(), "w");
    ASSERT_NE(F, nullptr);
    std::fputs(AText.c_str(), F);
    std::fclose(F);
  }
  String Read(const String& AName) {
    FILE* F = std::fopen((Dir + "/" + AName).c_str(), "r");
    if (!F) return "<none>";
    char Buf[64] = {};
    size_t N = std::fread(Buf, 1, sizeof(Buf) - 1, F);
    std::fclose(F);
    return String(Buf, N);
  }
  String Dir;
};

TEST_F(SysUtilsFileSystem, ExistsRenameAndDelete) {
  const String A = Dir + "/a.txt", B = Dir + "/b.txt", C = Dir + "/c.txt";
  Write("a.txt", "first");
  EXPECT_TRUE(FileExists(A));
  EXPECT_FALSE(FileExists(Dir));
  EXPECT_TRUE(DirectoryExists(Dir));
  EXPECT_FALSE(DirectoryExists(A));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(DirectoryExists(""));

  EXPECT_TRUE(RenameFile(A, B));
  EXPECT_FALSE(FileExists(A));
  EXPECT_EQ(Read("b.txt"), "first");

  // Renaming onto an existing file fails and changes neither.
  Write("c.txt", "second");
  // The POSIX rename call replaces an existing target without asking, so RenameFile has to rule
  // that out itself.
  EXPECT_FALSE(RenameFile(B, C));
  EXPECT_EQ(Read("b.txt"), "first");
  EXPECT_EQ(Read("c.txt"), "second");

  EXPECT_TRUE(DeleteFile(B));
  EXPECT_FALSE(DeleteFile(B));
  EXPECT_FALSE(DeleteFile(Dir));
  EXPECT_TRUE(DirectoryExists(Dir));
}

// [SECTION] Operating system errors ---------------------------------------------------------------

TEST(SysUtilsErrors, RaiseLastOSErrorNamesTheCodeAndItsText) {
  EXPECT_FALSE(SysErrorMessage(ENOENT).empty());
  EXPECT_NE(SysErrorMessage(ENOENT), SysErrorMessage(EACCES));
  // Cleared so that the code seen below comes from fopen, which fails with ENOENT because the
  // parent directory does not exist.
  errno = 0;
  EXPECT_EQ(std::fopen("/nonexistent-dir-fw/x", "r"), nullptr);
  try {
    RaiseLastOSError();
    ADD_FAILURE();
  } catch (const EOSError& E) {
    EXPECT_EQ(E.ErrorCode, Cardinal(ENOENT));
    EXPECT_EQ(E.Message(), "System Error.  Code: 2.\n" + SysErrorMessage(ENOENT));
    EXPECT_STREQ(E.ClassName(), "EOSError");
  }
  // With no error code set, the message is a general one, without number or system text.
  errno = 0;
  ExpectRaises<EOSError>([] { RaiseLastOSError(); }, "A call to an OS function failed");
}

}  // namespace
