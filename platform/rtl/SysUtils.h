// Exceptions and assertions, Format, and the string, number and file-name helpers of the framework.
//
// [SECTION] Format settings
// [SECTION] Currency
// [SECTION] Format arguments and Format
// [SECTION] Exceptions
// [SECTION] Assertions
// [SECTION] Text comparison and case
// [SECTION] Substrings, trimming, quoting and replacing
// [SECTION] UTF-8 and UTF-16
// [SECTION] Integers as text
// [SECTION] Floating point and currency as text
// [SECTION] Booleans as text
// [SECTION] File names and files
// [SECTION] Operating system errors
#pragma once

#include "rtl/System.h"

#include <array>
#include <compare>
#include <exception>
#include <initializer_list>

// [SECTION] Format settings -----------------------------------------------------------------------

// The one settings record that every number, currency and date conversion reads. It is fixed and
// never taken from the environment or the C library's locale, so text written on one machine reads
// back the same on every other. The values are the framework's English defaults with day-month-
// year dates:
//
//   DecimalSeparator '.'   ThousandSeparator ','   ListSeparator ','
//   CurrencyString "$"     CurrencyFormat 0 ("$1") NegCurrFormat 0 ("($1)")  CurrencyDecimals 2
//   DateSeparator '/'      TimeSeparator ':'
//   ShortDateFormat "dd/mm/yyyy"   LongDateFormat "dddd, d mmmm yyyy"
//   ShortTimeFormat "hh:nn"        LongTimeFormat "hh:nn:ss"   TimeAMString "AM" TimePMString "PM"
//   TwoDigitYearCenturyWindow 50   month and day names in English
//
// Day names are indexed from Sunday (0) to Saturday (6), month names from January (0).
// Functions that take a TFormatSettings default to this record; pass a modified copy to format
// with other separators.
struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char ListSeparator = ',';
  String CurrencyString = "$";
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  Byte CurrencyFormat = 0;
  // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $",
  // 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
  Byte NegCurrFormat = 0;
  Byte CurrencyDecimals = 2;
  char DateSeparator = '/';
  char TimeSeparator = ':';
  String ShortDateFormat = "dd/mm/yyyy";
  String LongDateFormat = "dddd, d mmmm yyyy";
  String ShortTimeFormat = "hh:nn";
  String LongTimeFormat = "hh:nn:ss";
  String TimeAMString = "AM";
  String TimePMString = "PM";
  // A two-digit year is placed in the hundred years that start this many years before the
  // current year.
  Word TwoDigitYearCenturyWindow = 50;
  std::array<String, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<String, 12> LongMonthNames{"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  std::array<String, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<String, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
};

// The fixed settings. Every unit that includes this header constructs the record (once) before
// its own static objects, so conversions work in static initialisers too, as with std::cout.
extern const TFormatSettings& FormatSettings;

namespace fw_detail {
struct TFormatSettingsInit {
  TFormatSettingsInit();
};
static const TFormatSettingsInit FormatSettingsInit;
}  // namespace fw_detail

// [SECTION] Currency ------------------------------------------------------------------------------

// The framework's Currency: a fixed-point number with four decimals, held as an Int64 scaled by
// 10,000 (Value 15000 is 1.5). The range is -922337203685477.5808 .. 922337203685477.5807.
struct Currency {
  Int64 Value = 0;

  static constexpr Int64 Scale = 10000;

  Extended ToExtended() const { return static_cast<Extended>(Value) / Scale; }
  // Rounds to four decimals to the nearest, ties to even (banker's rounding), as the framework's
  // floating-point to currency conversion does. Raises EOverflow outside the range and EInvalidOp
  // for a NaN.
  static Currency FromExtended(Extended AValue);
  static constexpr Currency FromValue(Int64 AScaled) { return Currency{AScaled}; }

  friend constexpr bool operator==(Currency A, Currency B) = default;
  friend constexpr auto operator<=>(Currency A, Currency B) = default;
  // Sums and differences are exact; a result outside the range raises EOverflow.
  friend Currency operator+(Currency A, Currency B);
  friend Currency operator-(Currency A, Currency B);
  friend Currency operator-(Currency A);
  Currency& operator+=(Currency B) { return *this = *this + B; }
  Currency& operator-=(Currency B) { return *this = *this - B; }
};

// [SECTION] Format arguments and Format -----------------------------------------------------------

String WideToUTF8(const WideString& AText);

// One argument of Format (the framework's `array of const` element).
struct TVarRec {
  enum TKind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtPointer, vtBoolean, vtCurrency };
  TKind Kind = vtInteger;
  // vtInteger, vtInt64, vtBoolean; vtCurrency: the scaled value (Currency::Value).
  Int64 VInteger = 0;
  // vtExtended; vtCurrency: the value as a float.
  Extended VExtended = 0;
  // vtString, vtChar: UTF-8 text.
  String VString;
  const void* VPointer = nullptr;

  TVarRec(int AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(unsigned AValue) : Kind(vtInt64), VInteger(AValue) {}
  TVarRec(long AValue) : Kind(vtInt64), VInteger(AValue) {}
  TVarRec(unsigned long AValue) : Kind(vtInt64), VInteger(static_cast<Int64>(AValue)) {}
  TVarRec(long long AValue) : Kind(vtInt64), VInteger(AValue) {}
  TVarRec(unsigned long long AValue) : Kind(vtInt64), VInteger(static_cast<Int64>(AValue)) {}
  TVarRec(short AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(unsigned short AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(signed char AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(unsigned char AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(bool AValue) : Kind(vtBoolean), VInteger(AValue) {}
  TVarRec(double AValue) : Kind(vtExtended), VExtended(AValue) {}
  TVarRec(float AValue) : Kind(vtExtended), VExtended(AValue) {}
  TVarRec(long double AValue) : Kind(vtExtended), VExtended(AValue) {}
  TVarRec(Currency AValue)
      : Kind(vtCurrency), VInteger(AValue.Value), VExtended(AValue.ToExtended()) {}
  TVarRec(const String& AValue) : Kind(vtString), VString(AValue) {}
  TVarRec(String&& AValue) : Kind(vtString), VString(std::move(AValue)) {}
  TVarRec(const char* AValue) : Kind(vtString), VString(AValue ? AValue : "") {}
  TVarRec(const WideString& AValue) : Kind(vtString), VString(WideToUTF8(AValue)) {}
  TVarRec(const char16_t* AValue)
      : Kind(vtString), VString(AValue ? WideToUTF8(AValue) : String()) {}
  TVarRec(char AValue) : Kind(vtChar), VString(1, AValue) {}
  TVarRec(char16_t AValue);
  TVarRec(const void* AValue) : Kind(vtPointer), VPointer(AValue) {}
  TVarRec(std::nullptr_t) : Kind(vtPointer), VPointer(nullptr) {}
};

// The framework's Format. A specifier is `%[index:][-][width][.precision]type`; index, width and
// precision may be `*`, taken from the next argument. Types (upper or lower case, the same result):
//   d  integer in decimal; the precision is the minimum number of digits (zero-padded)
//   u  integer in decimal without sign (a negative Integer reads as 32 bits, an Int64 as 64)
//   x  integer in upper-case hexadecimal (for %x and %X alike); the precision as for d
//   e  float, scientific "-d.ddd...E+ddd": precision digits in all (default 15), exponent of at
//      least three digits
//   f  float, fixed: precision decimals (default 2)
//   g  float, general: the shortest of fixed and scientific with precision significant digits
//      (default 15), as FloatToStr
//   n  as f with thousand separators
//   m  money: CurrencyString, CurrencyFormat/NegCurrFormat, precision default CurrencyDecimals
//   p  pointer, 16 upper-case hexadecimal digits
//   s  string or character; the precision is the maximum length
// e f g n m take floats and Currency only, d u x integers only (not Booleans), s strings and
// characters; widths and lengths count UTF-16 units. `%1:s` makes argument 1 the next one used,
// and the specifiers after it continue from there. `%%` is a percent sign. A missing argument,
// a type mismatch or a malformed specifier raises EConvertError ("Format '%s' invalid or
// incompatible with argument").
String Format(const String& AFormat, std::initializer_list<TVarRec> AArgs,
              const TFormatSettings& AFormatSettings = FormatSettings);

// [SECTION] Exceptions ----------------------------------------------------------------------------

// The base of every failure: a message text. Thrown by value, caught by reference.
class Exception : public std::exception {
 public:
  explicit Exception(const String& AMessage) : FMessage(AMessage) {}
  static Exception CreateFmt(const String& AFormat, std::initializer_list<TVarRec> AArgs) {
    return Exception(Format(AFormat, AArgs));
  }
  const String& Message() const { return FMessage; }
  void SetMessage(const String& AMessage) { FMessage = AMessage; }
  virtual const char* ClassName() const { return "Exception"; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  String FMessage;
};

// Declares an exception class E derived from Base, with the constructors of Base, CreateFmt and
// ClassName. One line per class: `DECLARE_EXCEPTION(EConvertError, Exception);`
#define DECLARE_EXCEPTION(E, Base)                                                    \
  class E : public Base {                                                             \
   public:                                                                            \
    using Base::Base;                                                                 \
    static E CreateFmt(const String& AFormat, std::initializer_list<TVarRec> AArgs) { \
      return E(Format(AFormat, AArgs));                                               \
    }                                                                                 \
    const char* ClassName() const override { return #E; }                             \
  }

// The silent exception: handlers that show errors ignore it.
DECLARE_EXCEPTION(EAbort, Exception);
DECLARE_EXCEPTION(EConvertError, Exception);
DECLARE_EXCEPTION(EListError, Exception);
DECLARE_EXCEPTION(EInvalidCast, Exception);
DECLARE_EXCEPTION(EInvalidOperation, Exception);
DECLARE_EXCEPTION(EOutOfMemory, Exception);
DECLARE_EXCEPTION(EInOutError, Exception);
DECLARE_EXCEPTION(EIntError, Exception);
DECLARE_EXCEPTION(ERangeError, EIntError);
DECLARE_EXCEPTION(EMathError, Exception);
DECLARE_EXCEPTION(EInvalidOp, EMathError);
DECLARE_EXCEPTION(EOverflow, EMathError);
DECLARE_EXCEPTION(EZeroDivide, EMathError);
DECLARE_EXCEPTION(EVariantError, Exception);
DECLARE_EXCEPTION(EPropertyError, Exception);
DECLARE_EXCEPTION(EPropertyConvertError, Exception);
DECLARE_EXCEPTION(EStreamError, Exception);
DECLARE_EXCEPTION(EFCreateError, EStreamError);
DECLARE_EXCEPTION(EFOpenError, EStreamError);
DECLARE_EXCEPTION(EFilerError, EStreamError);
DECLARE_EXCEPTION(EReadError, EFilerError);
DECLARE_EXCEPTION(EWriteError, EFilerError);
DECLARE_EXCEPTION(EClassNotFound, EFilerError);
DECLARE_EXCEPTION(EMethodNotFound, EFilerError);
DECLARE_EXCEPTION(EInvalidImage, EFilerError);
DECLARE_EXCEPTION(EResNotFound, Exception);
DECLARE_EXCEPTION(EParserError, Exception);

// A failed operating-system call: the message and the errno value (0 when none is known).
class EOSError : public Exception {
 public:
  using Exception::Exception;
  EOSError(const String& AMessage, Cardinal AErrorCode)
      : Exception(AMessage), ErrorCode(AErrorCode) {}
  static EOSError CreateFmt(const String& AFormat, std::initializer_list<TVarRec> AArgs) {
    return EOSError(Format(AFormat, AArgs));
  }
  const char* ClassName() const override { return "EOSError"; }
  Cardinal ErrorCode = 0;
};

// Raises EAbort, the exception that unwinds without a message box.
[[noreturn]] void Abort();

// [SECTION] Assertions ----------------------------------------------------------------------------

// An assertion failure: the text, the unit (the source file's base name) and the line.
class EAssertionFailed : public Exception {
 public:
  EAssertionFailed(const String& AText, const String& AUnitName, Integer ALine);
  const char* ClassName() const override { return "EAssertionFailed"; }
  const String& Text() const { return FText; }
  const String& UnitName() const { return FUnitName; }
  Integer Line() const { return FLine; }

 private:
  String FText;
  String FUnitName;
  Integer FLine;
};

namespace fw_detail {
void AssertFailed(const char* AFile, int ALine, const String& AText);
inline void AssertImpl(const char* AFile, int ALine, bool ACondition, const String& AText = {}) {
  if (!ACondition) AssertFailed(AFile, ALine, AText);
}
}  // namespace fw_detail

// Assert(Condition) or Assert(Condition, "Text."): raises EAssertionFailed naming this unit and
// line; without a text the message is "Assertion failure".
#define Assert(...) ::fw_detail::AssertImpl(__FILE__, __LINE__, __VA_ARGS__)

// [SECTION] Text comparison and case --------------------------------------------------------------

// The plain forms look at ASCII only: letters a..z and A..Z are folded, every other byte compares
// by its value. Results are < 0, 0 or > 0.
Integer CompareStr(const String& S1, const String& S2);
bool SameStr(const String& S1, const String& S2);
Integer CompareText(const String& S1, const String& S2);
bool SameText(const String& S1, const String& S2);
String UpperCase(const String& S);
String LowerCase(const String& S);

// The Ansi forms know the letters of Latin-1, Latin Extended-A, Greek and Cyrillic, with the same
// rules on every machine (no locale is consulted). Comparison is in three steps: letters without
// their accents and case, then accents, then (AnsiCompareStr only) case with lower case first, so
// "a" < "A" < "b" and "e" < "é" < "f". Other characters compare by code point; bytes that are not
// UTF-8 compare after all text and are kept unchanged by the case functions.
Integer AnsiCompareStr(const String& S1, const String& S2);
bool AnsiSameStr(const String& S1, const String& S2);
Integer AnsiCompareText(const String& S1, const String& S2);
bool AnsiSameText(const String& S1, const String& S2);
String AnsiUpperCase(const String& S);
String AnsiLowerCase(const String& S);

// [SECTION] Substrings, trimming, quoting and replacing -------------------------------------------

// Pos and Copy count bytes of the UTF-8 text, 1-based, as Length(S) is S.size().
// Pos: the position of the first SubStr at or after AOffset, 0 when there is none or SubStr is
// empty. Copy: clamped like the framework's (an index below 1 counts as 1, a count past the end
// stops at the end, a negative count or an index past the end gives "").
Integer Pos(const String& SubStr, const String& S, Integer AOffset = 1);
String Copy(const String& S, Integer AIndex, Integer ACount);

// Removes leading and/or trailing characters <= ' ' (blanks and control characters).
String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);

// QuotedStr("It's") is "'It''s'"; AnsiQuotedStr doubles AQuote the same way.
String QuotedStr(const String& S);
String AnsiQuotedStr(const String& S, char AQuote);
// Undoes AnsiQuotedStr: when S starts with AQuote, the text up to the closing quote with doubled
// quotes made single (text after the closing quote is dropped; without one, the rest is taken);
// otherwise S unchanged.
String AnsiDequotedStr(const String& S, char AQuote);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
// Replaces the first (or with rfReplaceAll every) OldPattern by NewPattern; rfIgnoreCase matches
// as AnsiSameText does. An empty OldPattern replaces nothing.
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern,
                     TReplaceFlags AFlags = {});

// A Pascal identifier: a letter or '_' then letters, digits or '_' (ASCII letters only). With
// AAllowDots, identifiers joined by single dots ("Unit.Type"), no dot at either end.
bool IsValidIdent(const String& Ident, bool AAllowDots = false);

// [SECTION] UTF-8 and UTF-16 ----------------------------------------------------------------------

// Malformed input (bytes that are not UTF-8, overlong forms, surrogates, lone surrogate units)
// becomes U+FFFD, one for each maximal ill-formed part.
WideString UTF8ToWide(const String& AText);
String WideToUTF8(const WideString& AText);
// The length of the text in UTF-16 units, the unit that the framework's text positions count.
Integer Utf16Length(const String& AText);

// [SECTION] Integers as text ----------------------------------------------------------------------

String IntToStr(Integer AValue);
String IntToStr(Int64 AValue);
String IntToStr(Cardinal AValue);
String IntToStr(UInt64 AValue);
// Upper-case hexadecimal, at least ADigits digits; negative values show their two's complement
// in the width of their type.
String IntToHex(Integer AValue, Integer ADigits);
String IntToHex(Int64 AValue, Integer ADigits);
String IntToHex(Cardinal AValue, Integer ADigits);
String IntToHex(UInt64 AValue, Integer ADigits);

// Leading blanks, a sign, then decimal digits or hexadecimal after "$" or "0x". Trailing text
// and values outside the type are errors; hexadecimal may use the full unsigned width, so
// "$FFFFFFFF" is -1 as an Integer. Raises EConvertError ("'%s' is not a valid integer value").
Integer StrToInt(const String& S);
Int64 StrToInt64(const String& S);
Integer StrToIntDef(const String& S, Integer ADefault);
Int64 StrToInt64Def(const String& S, Int64 ADefault);
bool TryStrToInt(const String& S, Integer& AValue);
bool TryStrToInt64(const String& S, Int64& AValue);

// [SECTION] Floating point and currency as text ---------------------------------------------------

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Rounding is half away from zero, applied to the shortest decimal form that reads back as the
// same binary value: 2.675 gives "2.68" and 0.125 gives "0.13" at two decimals. A result that
// rounds to zero has no minus sign. NaN and infinities are "NAN", "INF" and "-INF".
//
// FloatToStr: general format, 15 significant digits: 1.5 "1.5", 1e20 "1E20", 0.1+0.2 "0.3",
// 0.00001 "1E-5" (values below 0.0001 and values with more integer digits than the precision
// use scientific form).
String FloatToStr(Extended AValue, const TFormatSettings& AFormatSettings = FormatSettings);
// APrecision is the number of significant digits (1..18). ADigits: ffGeneral, ffExponent: the
// minimum number of exponent digits (0..4); ffFixed, ffNumber, ffCurrency: decimals (0..18).
// ffFixed, ffNumber and ffCurrency switch to ffExponent when the value has more than APrecision
// integer digits.
String FloatToStrF(Extended AValue, TFloatFormat AFormat, Integer APrecision, Integer ADigits,
                   const TFormatSettings& AFormatSettings = FormatSettings);
// Picture formats: sections "positive;negative;zero" (an empty or missing section uses the
// positive one, which then gets a minus sign for negative values); "0" a digit, "#" a digit only
// when needed, "." the decimal point, "," anywhere: thousand separators, "E+" "E-" "e+" "e-" an
// exponent with as many digits as "0"s follow (the "+" form always shows the sign), 'text' and
// "text" literal, any other character literal. An empty format is FloatToStr's. Values of 1E18
// and more without an exponent in the format use FloatToStr's form.
String FormatFloat(const String& AFormat, Extended AValue,
                   const TFormatSettings& AFormatSettings = FormatSettings);

// Decimal text: leading and trailing blanks, a sign, digits with at most one DecimalSeparator,
// an optional exponent ("1.5E-3"), or "INF", "-INF", "NAN". Raises EConvertError ("'%s' is not
// a valid floating point value"). Values too small for the type read as zero.
Extended StrToFloat(const String& S, const TFormatSettings& AFormatSettings = FormatSettings);
Extended StrToFloatDef(const String& S, Extended ADefault,
                       const TFormatSettings& AFormatSettings = FormatSettings);
bool TryStrToFloat(const String& S, Extended& AValue,
                   const TFormatSettings& AFormatSettings = FormatSettings);
// False also when the value does not fit a Double.
bool TryStrToFloat(const String& S, Double& AValue,
                   const TFormatSettings& AFormatSettings = FormatSettings);

// Currency text is exact: "1.5" gives Value 15000, with no binary rounding in between. The
// fifth decimal rounds to the nearest, ties to even. CurrToStr is the general format ("1.5",
// "-922337203685477.5808"); CurrToStrF works as FloatToStrF with 19 significant digits.
String CurrToStr(Currency AValue, const TFormatSettings& AFormatSettings = FormatSettings);
String CurrToStrF(Currency AValue, TFloatFormat AFormat, Integer ADigits,
                  const TFormatSettings& AFormatSettings = FormatSettings);
// Float syntax as StrToFloat (no INF or NAN); raises EConvertError ("'%s' is not a valid
// floating point value") also for values outside the Currency range.
Currency StrToCurr(const String& S, const TFormatSettings& AFormatSettings = FormatSettings);
Currency StrToCurrDef(const String& S, Currency ADefault,
                      const TFormatSettings& AFormatSettings = FormatSettings);
bool TryStrToCurr(const String& S, Currency& AValue,
                  const TFormatSettings& AFormatSettings = FormatSettings);

// [SECTION] Booleans as text ----------------------------------------------------------------------

// "-1" and "0", or with AUseBoolStrs "True" and "False".
String BoolToStr(bool B, bool AUseBoolStrs = false);
// "True" and "False" in any case, or a number (zero is False). Raises EConvertError ("'%s' is
// not a valid boolean value").
bool StrToBool(const String& S);
bool StrToBoolDef(const String& S, bool ADefault);
bool TryStrToBool(const String& S, bool& AValue);

// [SECTION] File names and files ------------------------------------------------------------------

constexpr char PathDelim = '/';

// "/a/b.txt": name "b.txt", path "/a/", extension ".txt" (from the last dot of the name; "" when
// there is none).
String ExtractFileName(const String& AFileName);
String ExtractFilePath(const String& AFileName);
String ExtractFileDir(const String& AFileName);
String ExtractFileExt(const String& AFileName);
// Replaces the extension, or appends AExtension when there is none; AExtension includes its dot.
String ChangeFileExt(const String& AFileName, const String& AExtension);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);
// An absolute name with "." and ".." resolved and doubled delimiters removed (relative names are
// taken from the current directory; symbolic links are left as they are).
String ExpandFileName(const String& AFileName);

// FileExists is true for files that are not directories.
bool FileExists(const String& AFileName);
bool DirectoryExists(const String& ADirectory);
bool DeleteFile(const String& AFileName);
bool RenameFile(const String& AOldName, const String& ANewName);

// [SECTION] Operating system errors ---------------------------------------------------------------

// The system's text for an errno value.
String SysErrorMessage(Integer AErrorCode);
// The last error of the thread: errno (the window system sets it with SetLastError).
Integer GetLastError();
// Raises EOSError for errno ("System Error.  Code: %d.\n%s"; "A call to an OS function failed"
// when errno is 0).
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(Integer AErrorCode);
