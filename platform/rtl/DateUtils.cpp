// Dates and times: TDateTime, encoding and decoding, the clock, and dates as text.

#include "rtl/DateUtils.h"

#include <cmath>
#include <ctime>

namespace {

// [SECTION] Calendar ------------------------------------------------------------------------------

// Days before each month, in common and in leap years.
const int DaysBefore[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                               {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// TDateTime day numbers of 0001-01-01 and 9999-12-31.
constexpr Int64 FirstDay = -693593;
constexpr Int64 LastDay = 2958465;

// The leap-day terms use the year before AYear, because AYear's own leap day is already in
// DaysBefore. For 1900-01-01, Y is 1899 and Days is 693135 + 474 - 18 + 4 = 693595, which gives
// day 2. AMonth indexes the table unchecked, so callers must pass 1 to 12; TryEncodeDate checks
// this first.
Int64 DayNumber(int AYear, int AMonth, int ADay) {
  Int64 Y = AYear - 1;
  Int64 Days =
      Y * 365 + Y / 4 - Y / 100 + Y / 400 + DaysBefore[IsLeapYear(AYear)][AMonth - 1] + ADay - 1;
  return Days - DateDelta + 1;  // day 0 is 1899-12-30
}

// The inverse of DayNumber. A day outside years 1 to 9999 yields 0 for all three parts instead of
// an error, and the formatting code has to cope with a month of 0.
void CivilDate(Int64 ADayNumber, Word& AYear, Word& AMonth, Word& ADay) {
  if (ADayNumber < FirstDay || ADayNumber > LastDay) {
    AYear = AMonth = ADay = 0;
    return;
  }
  // Days since 0001-01-01, taken apart by 400-, 100-, 4- and 1-year cycles of the Gregorian
  // calendar; the last day of a long cycle belongs to its last short one.
  Int64 N = ADayNumber + DateDelta - 1;
  Int64 Y400 = N / 146097;
  N %= 146097;
  // The cap matters on the last day of a 400-year cycle. For 0400-12-31, N is 146096 and 146096 /
  // 36524 is 4, which would start a fifth century; capped at 3 it leaves N = 36524 for the steps
  // below.
  Int64 Y100 = std::min<Int64>(N / 36524, 3);
  N -= Y100 * 36524;
  Int64 Y4 = N / 1461;
  N %= 1461;
  // The same cap for the last day of a leap year: N = 1460 would give 4 years, but capped at 3 it
  // leaves N = 365, the 366th day of the fourth year.
  Int64 Y1 = std::min<Int64>(N / 365, 3);
  N -= Y1 * 365;
  int Year = static_cast<int>(Y400 * 400 + Y100 * 100 + Y4 * 4 + Y1 + 1);
  const int* Before = DaysBefore[IsLeapYear(static_cast<Word>(Year))];
  // N is now the zero-based day of the year. It reaches 365 in leap years alone, where Before[12]
  // is 366, so the search stops at month 12 at the latest.
  int Month = 1;
  while (N >= Before[Month]) ++Month;
  AYear = static_cast<Word>(Year);
  AMonth = static_cast<Word>(Month);
  ADay = static_cast<Word>(N - Before[Month - 1] + 1);
}

// A TDateTime as a day number and the milliseconds since that day's midnight, rounded to the
// nearest millisecond (which may carry into the next day). Valid is false for NaN and values
// far outside the calendar.
struct TStamp {
  // Negative for days before 1899-12-30.
  Int64 Day = 0;
  // Counts forward from midnight, 0 to 86399999, also when Day is negative.
  Int64 MSec = 0;
  bool Valid = false;
};

// Both the date and the time decoders go through here, so they agree on the rounding. An invalid
// value returns Day 0 and MSec 0 with Valid false; callers that don't test Valid see midnight of
// day 0. The 1e7 limit also keeps the millisecond count well inside Int64.
TStamp StampOf(TDateTime AValue) {
  TStamp S;
  if (!std::isfinite(AValue) || std::fabs(AValue) > 1e7) return S;
  // The time of day runs forward from midnight on both sides of day 0, so the magnitude
  // carries the time and the sign the day.
  long double Total = std::fabs(static_cast<long double>(AValue)) * MSecsPerDay;
  // For -1.25 the total is 108000000 ms: one whole day, negated to day -1, and 21600000 ms left,
  // which is 06:00 on 1899-12-29. Because day 0 has no sign, -0.25 and 0.25 both read as 06:00 on
  // 1899-12-30.
  Int64 MSecs = static_cast<Int64>(std::llround(Total));
  S.Day = MSecs / MSecsPerDay;
  if (AValue < 0) S.Day = -S.Day;
  S.MSec = MSecs % MSecsPerDay;
  S.Valid = true;
  return S;
}

// Joins a whole day and a time of day so that StampOf can take them apart again. Before day 0 the
// time must be subtracted: day -1 at 06:00 is -1.25, whereas adding would give -0.75, a time on
// day 0.
TDateTime Compose(TDateTime ADate, TTime ATime) {
  return ADate < 0 ? ADate - ATime : ADate + ATime;
}

}  // namespace

// [SECTION] Encoding and decoding -----------------------------------------------------------------

bool IsLeapYear(Word AYear) { return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0); }

// Subtracts neighbouring running totals, which is why the table has a 13th entry: December is 365
// - 334 = 31. A month outside 1 to 12 gives 0.
Word DaysInAMonth(Word AYear, Word AMonth) {
  if (AMonth < 1 || AMonth > 12) return 0;
  const int* Before = DaysBefore[IsLeapYear(AYear)];
  return static_cast<Word>(Before[AMonth] - Before[AMonth - 1]);
}

// ADate is written on success alone; TryStrToDateTime relies on that to keep its zero date. The
// month test comes before DaysInAMonth in the chain, and DayNumber runs after all parts are known
// to be valid.
bool TryEncodeDate(Word AYear, Word AMonth, Word ADay, TDateTime& ADate) {
  if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12 || ADay < 1 ||
      ADay > DaysInAMonth(AYear, AMonth))
    return false;
  ADate = static_cast<TDateTime>(DayNumber(AYear, AMonth, ADay));
  return true;
}

TDateTime EncodeDate(Word AYear, Word AMonth, Word ADay) {
  TDateTime R;
  if (!TryEncodeDate(AYear, AMonth, ADay, R))
    throw EConvertError("Invalid argument to date encode");
  return R;
}

// Accepts 00:00:00.000 to 23:59:59.999, so neither hour 24 nor a leap second 60 passes. ATime is
// left alone on failure.
bool TryEncodeTime(Word AHour, Word AMin, Word ASec, Word AMSec, TTime& ATime) {
  if (AHour >= 24 || AMin >= 60 || ASec >= 60 || AMSec >= 1000) return false;
  Int64 MSecs = ((AHour * 60 + AMin) * 60 + ASec) * Int64(1000) + AMSec;
  // The cast precedes the division so that it isn't done in integers: noon is 43200000 / 86400000
  // = 0.5.
  ATime = static_cast<TTime>(MSecs) / MSecsPerDay;
  return true;
}

TTime EncodeTime(Word AHour, Word AMin, Word ASec, Word AMSec) {
  TTime R;
  if (!TryEncodeTime(AHour, AMin, ASec, AMSec, R))
    throw EConvertError("Invalid argument to time encode");
  return R;
}

bool TryEncodeDateTime(Word AYear, Word AMonth, Word ADay, Word AHour, Word AMin, Word ASec,
                       Word AMSec, TDateTime& AValue) {
  TDateTime D;
  TTime T;
  if (!TryEncodeDate(AYear, AMonth, ADay, D) || !TryEncodeTime(AHour, AMin, ASec, AMSec, T))
    return false;
  // Reached after both halves have passed, so a bad time never leaves AValue holding a bare date.
  AValue = Compose(D, T);
  return true;
}

TDateTime EncodeDateTime(Word AYear, Word AMonth, Word ADay, Word AHour, Word AMin, Word ASec,
                         Word AMSec) {
  return Compose(EncodeDate(AYear, AMonth, ADay), EncodeTime(AHour, AMin, ASec, AMSec));
}

// A NaN, an infinity or a date outside the calendar gives zeros, not an exception.
void DecodeDate(TDateTime AValue, Word& AYear, Word& AMonth, Word& ADay) {
  TStamp S = StampOf(AValue);
  if (!S.Valid) {
    AYear = AMonth = ADay = 0;
    return;
  }
  CivilDate(S.Day, AYear, AMonth, ADay);
}

void DecodeTime(TDateTime AValue, Word& AHour, Word& AMin, Word& ASec, Word& AMSec) {
  TStamp S = StampOf(AValue);
  // Peels units off from the smallest up. 45296789 ms leaves 789, then 45296 s leaves 56, then 754
  // min leaves 34, and 12 hours remain: 12:34:56.789.
  Int64 M = S.MSec;
  AMSec = static_cast<Word>(M % 1000);
  M /= 1000;
  ASec = static_cast<Word>(M % 60);
  M /= 60;
  AMin = static_cast<Word>(M % 60);
  AHour = static_cast<Word>(M / 60);
}

// Each call rounds the same value in the same way, so a time within half a millisecond of midnight
// shows as 00:00 together with the next date, not with the old one.
void DecodeDateTime(TDateTime AValue, Word& AYear, Word& AMonth, Word& ADay, Word& AHour,
                    Word& AMin, Word& ASec, Word& AMSec) {
  DecodeDate(AValue, AYear, AMonth, ADay);
  DecodeTime(AValue, AHour, AMin, ASec, AMSec);
}

// [SECTION] The clock -----------------------------------------------------------------------------

TDateTime Now() {
  timespec Ts;
  clock_gettime(CLOCK_REALTIME, &Ts);
  std::tm Local;
  localtime_r(&Ts.tv_sec, &Local);
  // tm_year counts from 1900 and tm_mon from 0. The seconds are held at 59 because tm_sec may be
  // 60 in a leap second, which EncodeTime would refuse with an exception.
  return EncodeDateTime(static_cast<Word>(Local.tm_year + 1900),
                        static_cast<Word>(Local.tm_mon + 1), static_cast<Word>(Local.tm_mday),
                        static_cast<Word>(Local.tm_hour), static_cast<Word>(Local.tm_min),
                        static_cast<Word>(std::min(Local.tm_sec, 59)),
                        static_cast<Word>(Ts.tv_nsec / 1000000));
}

TDateTime Date() { return std::trunc(Now()); }

// Reads the clock once and subtracts the day from that same value; two readings could fall on
// either side of midnight.
TDateTime Time() {
  TDateTime N = Now();
  return N - std::trunc(N);
}

Word DayOfWeek(TDateTime AValue) {
  // Day 0, 1899-12-30, was a Saturday.
  Int64 Day = StampOf(AValue).Day;
  // Gives 1 for Sunday to 7 for Saturday. The inner remainder is negative for early days, hence
  // the + 7 and second % 7: day 0 gives -1, then 6, then 7, and day 1 gives 1.
  return static_cast<Word>(((Day - 1) % 7 + 7) % 7 + 1);
}

// [SECTION] Dates as text -------------------------------------------------------------------------

namespace {

// A value decoded once, so that nested formats such as c and t print the same moment. Year, Month
// and Day are 0 for a value outside the calendar, while DayOfWeek stays within 1 to 7 and can
// index the name arrays.
struct TParts {
  Word Year, Month, Day, Hour, Min, Sec, MSec, DayOfWeek;
  bool Midnight;
};

char UpperAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 32) : C; }

// AWord must be given in upper case, since S alone is folded. Text that ends early is no match.
bool StartsWithText(const String& S, size_t I, const char* AWord) {
  for (size_t K = 0; AWord[K]; ++K)
    if (I + K >= S.size() || UpperAscii(S[I + K]) != AWord[K]) return false;
  return true;
}

String TwoDigits(int V) { return (V < 10 ? "0" : "") + std::to_string(V); }

// Fills with zeros on the left and never shortens: 7 at width 3 gives 007, 12345 at width 4 stays
// whole.
String Padded(int V, size_t AWidth) {
  String R = std::to_string(V);
  if (R.size() < AWidth) R.insert(0, AWidth - R.size(), '0');
  return R;
}

// Whether an am/pm, a/p or ampm specifier follows position I (outside quotes).
bool TwelveHourAhead(const String& F, size_t I) {
  // Searches just the format string at hand. An am/pm inside LongTimeFormat therefore doesn't turn
  // an hour in the format that refers to it into a 12-hour one.
  for (; I < F.size(); ++I) {
    char C = F[I];
    if (C == '\'' || C == '"') {
      size_t End = F.find(C, I + 1);
      // An unclosed quote makes the rest literal text, so no specifier can follow.
      if (End == String::npos) return false;
      I = End;
    } else if (StartsWithText(F, I, "AM/PM") || StartsWithText(F, I, "A/P") ||
               StartsWithText(F, I, "AMPM")) {
      return true;
    }
  }
  return false;
}

void AppendFormatted(String& R, const String& F, const TParts& P, const TFormatSettings& S,
                     int ADepth) {
  // The formats that stand for other formats (c, ddddd, t...) may not nest without end.
  if (ADepth > 3) return;
  // Decides whether m means minutes or month. An hour sets it and the next date or time specifier
  // clears it, while separators, quoted and other literal text leave it. So "hh:mm dd/mm" prints
  // minutes first and the month second.
  bool AfterHour = false;
  size_t I = 0;
  while (I < F.size()) {
    char C = F[I];
    char U = UpperAscii(C);
    size_t Count = 1;
    if (U >= 'A' && U <= 'Z')
      while (I + Count < F.size() && UpperAscii(F[I + Count]) == U) ++Count;
    switch (U) {
      case '\'':
      case '"': {
        size_t End = F.find(C, I + 1);
        if (End == String::npos) End = F.size();
        R += F.substr(I + 1, End - I - 1);
        I = End + 1;
        continue;
      }
      case '/':
        R += S.DateSeparator;
        break;
      case ':':
        R += S.TimeSeparator;
        break;
      case 'C':
        // A format that refers to itself, such as a ShortDateFormat of "c", stops at the depth
        // limit instead of recursing forever. At midnight the time and its leading blank are
        // dropped.
        AppendFormatted(R, S.ShortDateFormat, P, S, ADepth + 1);
        if (!P.Midnight) {
          R += ' ';
          AppendFormatted(R, S.LongTimeFormat, P, S, ADepth + 1);
        }
        AfterHour = false;
        break;
      case 'D':
        // The run length picks the form: number, two digits, short name, long name, short date,
        // long date. The name arrays are indexed from Sunday at 0.
        if (Count == 1)
          R += std::to_string(P.Day);
        else if (Count == 2)
          R += TwoDigits(P.Day);
        else if (Count == 3)
          R += S.ShortDayNames[P.DayOfWeek - 1u];
        else if (Count == 4)
          R += S.LongDayNames[P.DayOfWeek - 1u];
        else if (Count == 5)
          AppendFormatted(R, S.ShortDateFormat, P, S, ADepth + 1);
        else
          AppendFormatted(R, S.LongDateFormat, P, S, ADepth + 1);
        AfterHour = false;
        break;
      case 'M':
        // Names have three letters or more, so mmm is a month even right after an hour. A month of
        // 0 prints no name, as it would index before the array.
        if (AfterHour && Count <= 2)
          R += Count == 1 ? std::to_string(P.Min) : TwoDigits(P.Min);
        else if (Count == 1)
          R += std::to_string(P.Month);
        else if (Count == 2)
          R += TwoDigits(P.Month);
        else if (P.Month >= 1)
          R += Count == 3 ? S.ShortMonthNames[P.Month - 1u] : S.LongMonthNames[P.Month - 1u];
        AfterHour = false;
        break;
      case 'Y':
        // 2024 gives 24 for y or yy; three or more letters give four digits, so 987 becomes 0987.
        R += Count <= 2 ? TwoDigits(P.Year % 100) : Padded(P.Year, 4);
        AfterHour = false;
        break;
      case 'H': {
        int Hour = P.Hour;
        // On the 12-hour clock 0 and 12 both print as 12, and 13 prints as 1.
        if (TwelveHourAhead(F, I + Count)) {
          Hour %= 12;
          if (Hour == 0) Hour = 12;
        }
        R += Count == 1 ? std::to_string(Hour) : TwoDigits(Hour);
        AfterHour = true;
        I += Count;
        continue;
      }
      case 'N':
        R += Count == 1 ? std::to_string(P.Min) : TwoDigits(P.Min);
        AfterHour = false;
        break;
      case 'S':
        R += Count == 1 ? std::to_string(P.Sec) : TwoDigits(P.Sec);
        AfterHour = false;
        break;
      case 'Z':
        // 5 ms prints as 5 for z or zz and as 005 for zzz.
        R += Count >= 3 ? Padded(P.MSec, 3) : std::to_string(P.MSec);
        AfterHour = false;
        break;
      case 'T':
        AppendFormatted(R, Count == 1 ? S.ShortTimeFormat : S.LongTimeFormat, P, S, ADepth + 1);
        AfterHour = false;
        break;
      case 'A': {
        bool Pm = P.Hour >= 12;
        if (StartsWithText(F, I, "AM/PM")) {
          // The marker is cut from the format itself, which keeps its letter case: "am/pm" prints
          // am, or from offset 3, pm. Noon counts as PM.
          R += F.substr(Pm ? I + 3 : I, 2);
          I += 5;
        } else if (StartsWithText(F, I, "A/P")) {
          R += F[Pm ? I + 2 : I];
          I += 3;
        } else if (StartsWithText(F, I, "AMPM")) {
          R += Pm ? S.TimePMString : S.TimeAMString;
          I += 4;
        } else {
          // Steps over a single letter, not the whole run, so that in "aa/p" the second a still
          // starts a specifier.
          R += C;
          ++I;
        }
        AfterHour = false;
        continue;
      }
      default:
        R.append(F, I, Count);
        break;
    }
    I += Count;
  }
}

TParts PartsOf(TDateTime AValue) {
  TParts P;
  DecodeDateTime(AValue, P.Year, P.Month, P.Day, P.Hour, P.Min, P.Sec, P.MSec);
  P.DayOfWeek = DayOfWeek(AValue);
  // Tests the rounded time, in line with the decoded parts: a value that rounds up to midnight
  // counts as midnight.
  P.Midnight = StampOf(AValue).MSec == 0;
  return P;
}

}  // namespace

String FormatDateTime(const String& AFormat, TDateTime AValue,
                      const TFormatSettings& AFormatSettings) {
  String R;
  AppendFormatted(R, AFormat.empty() ? String("c") : AFormat, PartsOf(AValue), AFormatSettings, 0);
  return R;
}

String DateToStr(TDateTime AValue, const TFormatSettings& AFormatSettings) {
  return FormatDateTime(AFormatSettings.ShortDateFormat, AValue, AFormatSettings);
}

// Prints the time at midnight too, unlike DateTimeToStr, whose c format leaves it out.
String TimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings) {
  return FormatDateTime(AFormatSettings.LongTimeFormat, AValue, AFormatSettings);
}

String DateTimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings) {
  return FormatDateTime("c", AValue, AFormatSettings);
}

// [SECTION] Dates from text -----------------------------------------------------------------------

namespace {

// A cursor over the text. Date and Time either move it past what they read or put it back where
// they started, so a caller can try one after the other fails. It keeps references, so the text
// and the settings must outlive it.
class TDateScanner {
 public:
  TDateScanner(const String& AText, const TFormatSettings& S) : T(AText), FS(S) {}

  bool AtEnd() {
    SkipBlanks();
    return I == T.size();
  }

  bool Date(TDateTime& AValue) {
    size_t Start = I;
    int N[3], Digits[3];
    int Count = 0;
    // Two numbers are enough. In "3/4 10:30" the blank is skipped, 1 is no date separator, and the
    // loop ends with Count 2, leaving the time for the caller.
    while (Count < 3) {
      if (Count > 0) {
        SkipBlanks();
        if (I >= T.size() || T[I] != FS.DateSeparator) break;
        ++I;
      }
      if (!Number(N[Count], Digits[Count])) return Fail(Start);
      ++Count;
    }
    if (Count < 2) return Fail(Start);
    int Year, Month, Day, YearDigits = 4;
    Word CurrentYear, CurrentMonth, CurrentDay;
    // The :: is needed, as the member Date hides the clock function here. Today's year fills in a
    // missing year and anchors two-digit ones.
    DecodeDate(::Date(), CurrentYear, CurrentMonth, CurrentDay);
    char Order = DateOrder();
    if (Count == 2) {
      Year = CurrentYear;
      Month = Order == 'D' ? N[1] : N[0];
      Day = Order == 'D' ? N[0] : N[1];
    } else if (Order == 'Y') {
      Year = N[0], Month = N[1], Day = N[2], YearDigits = Digits[0];
    } else if (Order == 'M') {
      Month = N[0], Day = N[1], Year = N[2], YearDigits = Digits[2];
    } else {
      Day = N[0], Month = N[1], Year = N[2], YearDigits = Digits[2];
    }
    // With the current year 2025 and a window of 50 the pivot is 1975: 80 becomes 1980, while 30
    // becomes 1930, lies below the pivot and moves to 2030. The digits typed decide, not the
    // value, so 0030 stays the year 30.
    if (YearDigits <= 2) {
      int Pivot = CurrentYear - FS.TwoDigitYearCenturyWindow;
      Year += Pivot / 100 * 100;
      if (FS.TwoDigitYearCenturyWindow > 0 && Year < Pivot) Year += 100;
    }
    // Checked as int before the casts, since Number allows up to 99999 and a Word would wrap 65537
    // to 1.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > 31)
      return Fail(Start);
    if (!TryEncodeDate(static_cast<Word>(Year), static_cast<Word>(Month), static_cast<Word>(Day),
                       AValue))
      return Fail(Start);
    return true;
  }

  bool Time(TTime& AValue) {
    size_t Start = I;
    int Hour = 0, Min = 0, Sec = 0, MSec = 0, Digits;
    if (!Number(Hour, Digits)) return Fail(Start);
    // A lone number is a time if an AM or PM follows: "7 pm" is 19:00, but "7" fails.
    bool HaveMinutes = false;
    if (Separator(FS.TimeSeparator)) {
      if (!Number(Min, Digits)) return Fail(Start);
      HaveMinutes = true;
      if (Separator(FS.TimeSeparator)) {
        if (!Number(Sec, Digits)) return Fail(Start);
        if (I < T.size() && T[I] == FS.DecimalSeparator) {
          ++I;
          // A fraction of a second: ".5" is 500 ms.
          if (!Number(MSec, Digits) || Digits > 3) return Fail(Start);
          // Digits includes leading zeros, so ".05" has two and is scaled once, to 50 ms.
          for (int K = Digits; K < 3; ++K) MSec *= 10;
        }
      }
    }
    SkipBlanks();
    int Half = -1;  // 0 AM, 1 PM
    if (MatchWord(FS.TimeAMString) || MatchWord("AM"))
      Half = 0;
    else if (MatchWord(FS.TimePMString) || MatchWord("PM"))
      Half = 1;
    if (!HaveMinutes && Half < 0) return Fail(Start);
    if (Half >= 0) {
      if (Hour > 12) return Fail(Start);
      // 12 AM becomes 0 and 12 PM becomes 12; 7 PM becomes 19.
      Hour = Hour % 12 + (Half ? 12 : 0);
    }
    if (Hour > 23 || Min > 59 || Sec > 59 ||
        !TryEncodeTime(static_cast<Word>(Hour), static_cast<Word>(Min), static_cast<Word>(Sec),
                       static_cast<Word>(MSec), AValue))
      return Fail(Start);
    return true;
  }

 private:
  void SkipBlanks() {
    while (I < T.size() && static_cast<unsigned char>(T[I]) <= ' ') ++I;
  }

  bool Fail(size_t AStart) {
    I = AStart;
    return false;
  }

  // Up to five decimal digits after blanks.
  bool Number(int& AValue, int& ADigits) {
    SkipBlanks();
    AValue = 0;
    ADigits = 0;
    while (I < T.size() && T[I] >= '0' && T[I] <= '9') {
      // Stops here with the cursor inside the number; callers rewind through Fail.
      if (++ADigits > 5) return false;
      AValue = AValue * 10 + (T[I++] - '0');
    }
    return ADigits > 0;
  }

  bool Separator(char ASeparator) {
    // Blanks before a separator are allowed, but if none follows the cursor returns to where it
    // was.
    size_t Save = I;
    SkipBlanks();
    if (I < T.size() && T[I] == ASeparator) {
      ++I;
      return true;
    }
    I = Save;
    return false;
  }

  bool MatchWord(const String& AWord) {
    // An empty word never matches; otherwise it would succeed without reading anything. What
    // follows the word isn't checked here, so "7 amx" is turned down by the caller's AtEnd.
    if (AWord.empty() || I + AWord.size() > T.size() || !SameText(T.substr(I, AWord.size()), AWord))
      return false;
    I += AWord.size();
    return true;
  }

  // 'D', 'M' or 'Y': the part that comes first in ShortDateFormat.
  char DateOrder() const {
    // The first d, m or y decides, so "yyyy-mm-dd" gives Y; a format with none of them counts as
    // day first.
    for (char C : FS.ShortDateFormat) {
      char U = UpperAscii(C);
      if (U == 'D' || U == 'M' || U == 'Y') return U;
    }
    return 'D';
  }

  const String& T;
  const TFormatSettings& FS;
  size_t I = 0;
};

}  // namespace

bool TryStrToDate(const String& S, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  TDateScanner Scan(S, AFormatSettings);
  TDateTime D;
  // AtEnd makes trailing text an error, and AValue keeps its old value on failure.
  if (!Scan.Date(D) || !Scan.AtEnd()) return false;
  AValue = D;
  return true;
}

bool TryStrToTime(const String& S, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  TDateScanner Scan(S, AFormatSettings);
  TTime T;
  if (!Scan.Time(T) || !Scan.AtEnd()) return false;
  AValue = T;
  return true;
}

bool TryStrToDateTime(const String& S, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  TDateScanner Scan(S, AFormatSettings);
  // These zeros stand for the half that is absent: a date alone means midnight, a time alone falls
  // on day 0. When Date fails it has rewound the cursor, so Time reads from the start.
  TDateTime D = 0;
  TTime T = 0;
  if (Scan.Date(D)) {
    if (!Scan.AtEnd() && (!Scan.Time(T) || !Scan.AtEnd())) return false;
  } else if (!Scan.Time(T) || !Scan.AtEnd()) {
    return false;
  }
  AValue = Compose(D, T);
  return true;
}

TDateTime StrToDate(const String& S, const TFormatSettings& AFormatSettings) {
  TDateTime V;
  if (!TryStrToDate(S, V, AFormatSettings))
    throw EConvertError::CreateFmt("'%s' is not a valid date", {S});
  return V;
}

TDateTime StrToTime(const String& S, const TFormatSettings& AFormatSettings) {
  TDateTime V;
  if (!TryStrToTime(S, V, AFormatSettings))
    throw EConvertError::CreateFmt("'%s' is not a valid time", {S});
  return V;
}

TDateTime StrToDateTime(const String& S, const TFormatSettings& AFormatSettings) {
  TDateTime V;
  if (!TryStrToDateTime(S, V, AFormatSettings))
    throw EConvertError::CreateFmt("'%s' is not a valid date and time", {S});
  return V;
}

// The default covers malformed text and impossible dates such as 30 February alike; nothing is
// thrown for them.
TDateTime StrToDateDef(const String& S, TDateTime ADefault,
                       const TFormatSettings& AFormatSettings) {
  TDateTime V;
  return TryStrToDate(S, V, AFormatSettings) ? V : ADefault;
}

TDateTime StrToTimeDef(const String& S, TDateTime ADefault,
                       const TFormatSettings& AFormatSettings) {
  TDateTime V;
  return TryStrToTime(S, V, AFormatSettings) ? V : ADefault;
}

TDateTime StrToDateTimeDef(const String& S, TDateTime ADefault,
                           const TFormatSettings& AFormatSettings) {
  TDateTime V;
  return TryStrToDateTime(S, V, AFormatSettings) ? V : ADefault;
}
