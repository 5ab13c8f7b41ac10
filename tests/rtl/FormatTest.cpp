// Format and the number formatting it shares: FloatToStr, FloatToStrF, FormatFloat, CurrToStr.

#include <gtest/gtest.h>

#include "rtl/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

// Compares number and text formatting with exact expected strings, one table row per case. Format
// has one table of accepted calls and one of refused calls, both built from this row type; the
// other functions use rows of a value, its format or precision where needed, and the text. The
// same rules recur throughout: halves round away from zero on the decimal digits, and a value that
// rounds to zero loses its minus sign in fixed form. Tests that need other separators or currency
// layouts edit a copy of FormatSettings, so the plain rows, which rely on '.', ',' and '$', do not
// depend on test order.
struct TFormatCase {
  const char* Format;
  // An initializer_list does not own its elements. Rows written in braces inside a local table
  // keep their arguments alive as long as that table, but a row copied out to live longer would be
  // left dangling.
  std::initializer_list<TVarRec> Args;
  const char* Expected;
};

// Only the address value is printed; nothing reads through this pointer.
const void* const SomePointer = reinterpret_cast<const void*>(uintptr_t(0x1234ABCD));

// Rounding works on the decimal digits, not on the binary value: the double nearest 2.675 lies
// slightly below it, yet "%.2f" gives 2.68. For "%e" the precision counts all digits, so "%.3e"
// turns 1235 into 1.24E+003. "%.20f" stops short of the twenty decimals asked for.
TEST(Format, Specifiers) {
  // Currency::FromValue takes ten-thousandths, so 123456789 is 12345.6789, and the INT64_MAX row
  // needs more digits than a double can hold. A character outside the basic plane is two UTF-16
  // units: "%3s" pads it with one space, and "%.1s" writes nothing because one unit would split
  // the pair. In the last row the first "NaN" is plain text from the picture.
  const TFormatCase Cases[] = {
      // d: minimum digits from the precision, the sign in front of them
      {"%d", {42}, "42"},
      {"%d", {-42}, "-42"},
      {"%5d|", {42}, "   42|"},
      {"%-5d|", {42}, "42   |"},
      {"%.5d", {-12}, "-00012"},
      {"%8.3d", {5}, "     005"},
      {"%d", {Int64(INT64_MAX)}, "9223372036854775807"},
      {"%d", {Int64(INT64_MIN)}, "-9223372036854775808"},
      {"%d", {Byte(200)}, "200"},
      // u: an Integer shows 32 bits, an Int64 64
      {"%u", {-1}, "4294967295"},
      {"%u", {Int64(-1)}, "18446744073709551615"},
      {"%.4u", {7}, "0007"},
      // x and X both write upper-case digits
      {"%x", {255}, "FF"},
      {"%X", {255}, "FF"},
      {"%.8X", {255}, "000000FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {Int64(-1)}, "FFFFFFFFFFFFFFFF"},
      {"%4x|", {10}, "   A|"},
      {"%x", {UInt64(0xDEADBEEFCAFEull)}, "DEADBEEFCAFE"},
      // e: precision digits in all, exponent sign and three digits
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%e", {-0.000123}, "-1.23000000000000E-004"},
      {"%.3e", {1234.5}, "1.23E+003"},
      {"%.3e", {1235.0}, "1.24E+003"},
      {"%.2e", {0.0}, "0.0E+000"},
      {"%e", {1e100}, "1.00000000000000E+100"},
      {"%.1e", {9.96}, "1E+001"},
      // f: decimals from the precision, rounding half away from zero as written
      {"%f", {3.14159}, "3.14"},
      {"%.0f", {2.5}, "3"},
      {"%.0f", {-2.5}, "-3"},
      {"%.2f", {2.675}, "2.68"},
      {"%.2f", {0.125}, "0.13"},
      {"%.3f", {1.0005}, "1.001"},
      {"%.2f", {-0.001}, "0.00"},
      {"%.2f", {0.995}, "1.00"},
      {"%10.2f|", {-3.14159}, "     -3.14|"},
      {"%f", {1e15}, "1000000000000000.00"},
      {"%.1f", {1.0f / 3}, "0.3"},
      {"%.20f", {0.5}, "0.500000000000000000"},
      // g: FloatToStr's form
      {"%g", {1.5}, "1.5"},
      {"%g", {1e20}, "1E20"},
      {"%g", {0.1 + 0.2}, "0.3"},
      {"%g", {0.0001}, "0.0001"},
      {"%g", {0.00001}, "1E-5"},
      {"%g", {123456789012345.0}, "123456789012345"},
      {"%g", {1234567890123456.0}, "1.23456789012346E15"},
      {"%.3g", {1234.5}, "1.23E3"},
      {"%g", {0.0}, "0"},
      {"%g", {-0.0}, "0"},
      {"%g", {-1.25e-7}, "-1.25E-7"},
      // n: thousand separators
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%.0n", {999.5}, "1,000"},
      {"%12.2n", {1234563327.226}, "1,234,563,327.23"},
      {"%n", {-1234.5}, "-1,234.50"},
      {"%n", {123.0}, "123.00"},
      // m: CurrencyString and the currency formats; Currency arguments are exact
      {"%m", {1234.5}, "$1,234.50"},
      {"%m", {-1234.5}, "($1,234.50)"},
      {"%.0m", {5.0}, "$5"},
      {"%m", {Currency::FromValue(123456789)}, "$12,345.68"},
      {"%.4m", {Currency::FromValue(-1)}, "($0.0001)"},
      {"%f", {Currency::FromValue(123456789)}, "12345.68"},
      {"%.4f", {Currency::FromValue(INT64_MAX)}, "922337203685477.5807"},
      {"%g", {Currency::FromValue(15000)}, "1.5"},
      {"%e", {Currency::FromValue(15000)}, "1.50000000000000E+000"},
      // p: 16 digits of a 64-bit address
      {"%p", {SomePointer}, "000000001234ABCD"},
      {"%p", {nullptr}, "0000000000000000"},
      // s: strings and characters; widths and precisions count UTF-16 units
      {"%s", {"abc"}, "abc"},
      {"%5s|", {"ab"}, "   ab|"},
      {"%-5s|", {"ab"}, "ab   |"},
      {"%.2s", {"abcdef"}, "ab"},
      {"%s", {'x'}, "x"},
      {"%s", {u'\u00E9'}, "\u00E9"},
      {"%4s|", {"\u00E9"}, "   \u00E9|"},
      {"%.1s", {"\u00E9a"}, "\u00E9"},
      {"%3s|", {"\U0001F600"}, " \U0001F600|"},
      {"%.1s|", {"\U0001F600a"}, "|"},
      {"%s", {WideString(u"wide")}, "wide"},
      {"%s", {String()}, ""},
      // argument order: an index makes that argument the next one
      {"%s %s", {"a", "b"}, "a b"},
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"%d %d %0:d %d", {10, 20}, "10 20 10 20"},
      {"%1:s-%s", {"a", "b", "c"}, "b-c"},
      // width and precision from the arguments; a negative width left-justifies
      {"%*d", {5, 42}, "   42"},
      {"%-*d|", {5, 42}, "42   |"},
      {"%*d|", {-5, 42}, "42   |"},
      {"%.*f", {3, 3.14159}, "3.142"},
      {"%*.*f", {8, 2, 123.456}, "  123.46"},
      // percent signs, plain text and case of the type letter
      {"100%%", {}, "100%"},
      {"%%%d%%", {5}, "%5%"},
      {"", {}, ""},
      {"plain text", {1}, "plain text"},
      {"%D %S %F %G", {1, "a", 1.5, 2.0}, "1 a 1.50 2"},
      {"NaN %g, %f, %e",
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()},
       "NaN NAN, INF, -INF"},
  };
  for (const TFormatCase& C : Cases) EXPECT_EQ(Format(C.Format, C.Args), C.Expected) << C.Format;
}

TEST(Format, BadSpecifierOrArgumentRaisesWithTheFormatInTheMessage) {
  // Expected stays null because the message is built from the picture. The rows cover arguments of
  // the wrong type (an integer is not accepted for "%f", nor a bool for "%d" or "%s"), too few
  // arguments, a missing or unknown type letter, an excessive width, and "%2:d", whose zero-based
  // index points past two arguments.
  const TFormatCase Cases[] = {
      {"%d", {"x"}, nullptr},       {"%d", {}, nullptr},        {"%s", {1}, nullptr},
      {"%f", {1}, nullptr},         {"%d", {1.5}, nullptr},     {"%d", {true}, nullptr},
      {"%s", {true}, nullptr},      {"%k", {1}, nullptr},       {"%", {}, nullptr},
      {"100%", {}, nullptr},        {"%5", {1}, nullptr},       {"%p", {1}, nullptr},
      {"%x", {"a"}, nullptr},       {"%*d", {"a", 1}, nullptr}, {"%2:d", {1, 2}, nullptr},
      {"%m", {"a"}, nullptr},       {"%d %d", {1}, nullptr},    {"%d", {Currency()}, nullptr},
      {"%99999999d", {1}, nullptr},
  };
  for (const TFormatCase& C : Cases) {
    try {
      Format(C.Format, C.Args);
      ADD_FAILURE() << C.Format << " did not raise";
    } catch (const EConvertError& E) {
      // The whole picture is quoted, not just the specifier that failed.
      EXPECT_EQ(E.Message(),
                String("Format '") + C.Format + "' invalid or incompatible with argument");
    }
  }
}

TEST(Format, OtherSettingsRecordChangesSeparatorsAndCurrency) {
  TFormatSettings FS = FormatSettings;
  FS.DecimalSeparator = ',';
  FS.ThousandSeparator = '.';
  FS.CurrencyString = "EUR";
  // Layout 3 puts the symbol after the amount with a space between; negative layout 8 does the
  // same with a leading minus.
  FS.CurrencyFormat = 3;
  FS.NegCurrFormat = 8;
  // "%g" takes the decimal separator from the record but does no grouping.
  EXPECT_EQ(Format("%n|%m|%m|%g", {1234.5, 1234.5, -2.0, 0.25}, FS),
            "1.234,50|1.234,50 EUR|-2,00 EUR|0,25");
  EXPECT_EQ(FloatToStr(1.5, FS), "1,5");
  // In a picture ',' and '.' keep their fixed roles of grouping and decimal point; only the output
  // uses the configured characters.
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, FS), "1.234,50");
  // The shared record is untouched.
  EXPECT_EQ(FloatToStr(1.5), "1.5");
}

TEST(Format, EveryNegativeCurrencyFormat) {
  // The position in this array is the NegCurrFormat value, so the order of the entries is part of
  // the test. Entry 5, for example, is "-1$".
  const char* Expected[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                            "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
  TFormatSettings FS = FormatSettings;
  for (Byte F = 0; F < 16; ++F) {
    FS.NegCurrFormat = F;
    // Zero decimals reduce the amount to a single 1, which leaves only the placing of sign, symbol
    // and space to compare. The cast prints the layout as a number when a check fails.
    EXPECT_EQ(FloatToStrF(-1, ffCurrency, 15, 0, FS), Expected[F]) << int(F);
  }
  const char* Positive[] = {"$1", "1$", "$ 1", "1 $"};
  for (Byte F = 0; F < 4; ++F) {
    FS.CurrencyFormat = F;
    EXPECT_EQ(FloatToStrF(1, ffCurrency, 15, 0, FS), Positive[F]) << int(F);
  }
}

struct TFloatCase {
  Extended Value;
  const char* Expected;
};

TEST(FloatToStr, FifteenSignificantDigitsInGeneralForm) {
  // Rounding to 15 digits comes before the choice of form: 999999999999999.9 becomes 1E15, while
  // 1e14 still fits in 15 digits and is written out. At the small end 0.0001 is plain and 0.00009
  // turns into 9E-5. The long double third gives the same text as the double one, as they differ
  // only beyond the 15th digit.
  const TFloatCase Cases[] = {
      {1.5, "1.5"},
      {1e20, "1E20"},
      {0.1 + 0.2, "0.3"},
      {1 / 3.0, "0.333333333333333"},
      {2 / 3.0, "0.666666666666667"},
      {1.0L / 3, "0.333333333333333"},
      {100, "100"},
      {-42.25, "-42.25"},
      {1e15, "1E15"},
      {1e14, "100000000000000"},
      {999999999999999.9, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {1234567890.123456789, "1234567890.12346"},
      {0.0001, "0.0001"},
      {0.00009, "9E-5"},
      {1.5e-10, "1.5E-10"},
      {1e-320, "1E-320"},
      {1e100, "1E100"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {0, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const TFloatCase& C : Cases) EXPECT_EQ(FloatToStr(C.Value), C.Expected) << C.Expected;
}

TEST(FloatToStrF, EachFormat) {
  struct TCase {
    Extended Value;
    TFloatFormat Format;
    // Precision counts significant digits. Digits means decimals for the fixed, number and
    // currency forms, but the minimum number of exponent digits for the exponent and general
    // forms.
    Integer Precision, Digits;
    const char* Expected;
  };
  // With precision 4 the general form writes 1234.5678 as 1235, but 12345.678 has five integer
  // digits and moves to 1.235E4. ffFixed gives up on 1e20 and falls back to exponent form with all
  // 15 digits.
  const TCase Cases[] = {
      {1234.5678, ffFixed, 15, 2, "1234.57"},
      {1234.5678, ffNumber, 15, 2, "1,234.57"},
      {1234.5678, ffExponent, 4, 2, "1.235E+03"},
      {1234.5678, ffExponent, 4, 0, "1.235E+3"},
      {1234.5678, ffGeneral, 4, 0, "1235"},
      {12345.678, ffGeneral, 4, 0, "1.235E4"},
      {12345.678, ffGeneral, 4, 2, "1.235E04"},
      {-1234.5678, ffCurrency, 15, 2, "($1,234.57)"},
      {1e20, ffFixed, 15, 2, "1.00000000000000E+020"},
      {0.5, ffFixed, 15, 0, "1"},
      {-0.4, ffFixed, 15, 0, "0"},
      {999.999, ffFixed, 15, 2, "1000.00"},
      {0, ffExponent, 3, 2, "0.00E+00"},
      {123456789.0, ffNumber, 15, 0, "123,456,789"},
      {0.0000123, ffFixed, 15, 4, "0.0000"},
      {0.00005, ffFixed, 15, 4, "0.0001"},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(FloatToStrF(C.Value, C.Format, C.Precision, C.Digits), C.Expected) << C.Expected;
}

// Semicolons split a picture into positive, negative and zero sections, except inside quotes
// ("a;b" stays text). An empty negative section falls back to the first one with a minus sign, so
// -1.5 gives -1.50; a filled one supplies its own sign or brackets.
TEST(FormatFloat, PictureFormats) {
  struct TCase {
    const char* Format;
    Extended Value;
    const char* Expected;
  };
  // '0' forces a digit and '#' writes one only if needed, so 0.5 in "#.##" is ".5". Integer digits
  // beyond the picture are kept: ".00" gives 12.50. "E-" shows a sign only on negative exponents,
  // and two zeros before the point make 1234.5 into 12.35E+02. '%' is plain text and does not
  // multiply by 100. 1e17 still follows its picture, while 1e18 switches to general form.
  const TCase Cases[] = {
      {"0.00", 1234.567, "1234.57"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", 0, "0.00"},
      {"#,##0", 1234567, "1,234,567"},
      {"000,000", 12, "000,012"},
      {"#.##", 0.5, ".5"},
      {"#.##", 0, "0"},
      {".00", 12.5, "12.50"},
      {"#,##0.00", 1e17, "100,000,000,000,000,000.00"},
      {"0.##", 1, "1"},
      {"0.0#", 1.5, "1.5"},
      {"0.0#", 1.256, "1.26"},
      {"000", 7, "007"},
      {"#", 1234, "1234"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0.00", 0.125, "0.13"},
      {"0.00", -0.001, "0.00"},
      {"$#,##0.00;($#,##0.00)", -1234.5, "($1,234.50)"},
      {"$#,##0.00;($#,##0.00)", 1234.5, "$1,234.50"},
      {"0.00;(0.00);'zero'", 0, "zero"},
      {"0.00;;'zero'", -1.5, "-1.50"},
      {"#,##0.00;-#,##0.00", -1234567.891, "-1,234,567.89"},
      {"0.00E+00", 1234.5, "1.23E+03"},
      {"0.00E-00", 1234.5, "1.23E03"},
      {"0.00E-00", 0.0012345, "1.23E-03"},
      {"0.00e+0", 1234.5, "1.23e+3"},
      {"00.00E+00", 1234.5, "12.35E+02"},
      {"0.###E+0", 0, "0E+0"},
      {"'Total: '0.0", 5, "Total: 5.0"},
      {"\"a;b\" 0", 5, "a;b 5"},
      {"0.00%", 12.345, "12.35%"},
      {"0.0", 1e18, "1E18"},
      {"", 1.5, "1.5"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(FormatFloat(C.Format, C.Value), C.Expected) << C.Format;
}

TEST(CurrToStr, ExactDecimals) {
  struct TCase {
    // The raw amount in ten-thousandths: 15000 is 1.5.
    Int64 Scaled;
    const char* Expected;
  };
  // INT64_MIN has no positive counterpart in Int64, so its digits cannot be had by simply negating
  // it; its text ends in 5808 where the maximum ends in 5807. Trailing zeros are dropped, along
  // with the point when no decimals remain.
  const TCase Cases[] = {
      {15000, "1.5"},
      {0, "0"},
      {-1, "-0.0001"},
      {10000000, "1000"},
      {INT64_MAX, "922337203685477.5807"},
      {INT64_MIN, "-922337203685477.5808"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(CurrToStr(Currency{C.Scaled}), C.Expected);
  // 12345678 is 1234.5678, so two decimals force a rounding to .57; the four decimals in the last
  // check show each stored digit.
  EXPECT_EQ(CurrToStrF(Currency{12345678}, ffNumber, 2), "1,234.57");
  EXPECT_EQ(CurrToStrF(Currency{-12345678}, ffCurrency, 2), "($1,234.57)");
  EXPECT_EQ(CurrToStrF(Currency{12345}, ffFixed, 4), "1.2345");
}

}  // namespace
