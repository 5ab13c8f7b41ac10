// Dates and times: encoding and decoding, the calendar, FormatDateTime and reading dates back.

#include <gtest/gtest.h>

#include "rtl/DateUtils.h"

#include <cmath>
#include <ctime>

namespace {

// Checks date and time routines against tables of hand-written values and against each other, so
// that an error in encoding, decoding or text form shows up as a mismatch. A TDateTime counts days
// from 1899-12-30 and carries the time as a fraction, and many rows sit on the negative side,
// where that fraction counts away from zero. Text tests expect day/month/year order with '/' and
// ':', and the test that needs other settings edits a copy. Outputs of the Try functions are
// preset to 123 to show that a refused input leaves them alone. Refusals by exception go through
// this helper, which compares the exact message.
template <class F>
void ExpectConvertError(F AFunc, const String& AMessage) {
  try {
    AFunc();
    // Reached only when AFunc returns normally. ADD_FAILURE records the failure without throwing,
    // so control does not pass into the handler below.
    ADD_FAILURE() << "no exception; expected: " << AMessage;
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), AMessage);
  }
}

// Lets the rows with a missing or two-digit year be computed from today, so their expected values
// do not go stale as years pass.
Word CurrentYear() {
  Word Y, M, D;
  DecodeDate(Date(), Y, M, D);
  return Y;
}

// [SECTION] Calendar ------------------------------------------------------------------------------

TEST(DateUtilsCalendar, DayNumbersAndWeekdays) {
  struct TCase {
    Word Year, Month, Day;
    Integer Serial;
    Word DayOfWeek;  // 1 Sunday .. 7 Saturday
  };
  // The 1900-03-01 row fixes 1900 as a common year: January 1 is day 2, and 31 + 28 days later is
  // day 61. The rows for years 1 and 9999 are the two ends of the accepted range.
  const TCase Cases[] = {
      {1899, 12, 30, 0, 7},   {1899, 12, 31, 1, 1},    {1900, 1, 1, 2, 2},
      {1899, 12, 29, -1, 6},  {1900, 3, 1, 61, 5},     {1970, 1, 1, 25569, 5},
      {2000, 1, 1, 36526, 7}, {2000, 2, 29, 36585, 3}, {2024, 2, 29, 45351, 5},
      {2024, 3, 1, 45352, 6}, {1, 1, 1, -693593, 2},   {9999, 12, 31, 2958465, 6},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(EncodeDate(C.Year, C.Month, C.Day), C.Serial)
        << C.Year << "-" << C.Month << "-" << C.Day;
    Word Y, M, D;
    DecodeDate(C.Serial, Y, M, D);
    EXPECT_EQ(Y, C.Year);
    EXPECT_EQ(M, C.Month);
    EXPECT_EQ(D, C.Day);
    // Day -1 must give 6, a Friday, so a plain C++ remainder, which goes negative below zero, is
    // not enough. The check after this one uses -1.75 for that row, which is still 1899-12-29, at
    // 18:00.
    EXPECT_EQ(DayOfWeek(C.Serial), C.DayOfWeek) << C.Serial;
    // The time of day leaves the day alone (before day 0 it counts away from zero).
    EXPECT_EQ(DayOfWeek(C.Serial < 0 ? C.Serial - 0.75 : C.Serial + 0.75), C.DayOfWeek) << C.Serial;
  }
}

// Compares each decoded date with the one before it, so no second calendar formula is needed to
// know the right answer, then encodes it back to the same number.
TEST(DateUtilsCalendar, EveryDayOfFourCenturiesRoundTrips) {
  // Covers the 400-, 100- and 4-year cycle boundaries, the long cycle's last day included.
  TDateTime First = EncodeDate(1600, 1, 1), Last = EncodeDate(2400, 12, 31);
  // The day before the first one, so the first pass is accepted through the change-of-year branch.
  Word PrevY = 1599, PrevM = 12, PrevD = 31;
  // The range starts far below day 0 and crosses it, so decoding of negative day numbers is walked
  // through as well.
  for (Integer Day = static_cast<Integer>(First); Day <= Last; ++Day) {
    Word Y, M, D;
    DecodeDate(Day, Y, M, D);
    // A step is right within a month, from a month's last day to the 1st of the next, or from
    // December 31 to January 1. DaysInAMonth is cross-checked on the way: 1900-02-28 may be
    // followed by 1900-03-01 only because it returns 28.
    bool NextDay =
        (Y == PrevY && M == PrevM && D == PrevD + 1) ||
        (Y == PrevY && M == PrevM + 1 && D == 1 && PrevD == DaysInAMonth(PrevY, PrevM)) ||
        (Y == PrevY + 1 && M == 1 && D == 1 && PrevM == 12 && PrevD == 31);
    // ASSERT ends the test at the first bad day; with EXPECT one slip could repeat over some
    // 290,000 days.
    ASSERT_TRUE(NextDay) << Day << ": " << Y << "-" << M << "-" << D;
    TDateTime Back;
    // Back has no initial value, so success has to be asserted before it is compared.
    ASSERT_TRUE(TryEncodeDate(Y, M, D, Back));
    ASSERT_EQ(Back, Day);
    PrevY = Y, PrevM = M, PrevD = D;
  }
}

TEST(DateUtilsCalendar, InvalidDatesAndTimesAreRefused) {
  struct TDateCase {
    Word Year, Month, Day;
  };
  // Each row breaks one rule: February 29 in a common year and in a century year, years just
  // outside 1 to 9999, months 13 and 0, a 31st of April, and day 0.
  const TDateCase Dates[] = {{2023, 2, 29}, {1900, 2, 29}, {0, 1, 1},     {10000, 1, 1},
                             {2024, 13, 1}, {2024, 0, 1},  {2024, 4, 31}, {2024, 1, 0}};
  for (const TDateCase& C : Dates) {
    TDateTime V = 123;
    EXPECT_FALSE(TryEncodeDate(C.Year, C.Month, C.Day, V))
        << C.Year << "-" << C.Month << "-" << C.Day;
    EXPECT_EQ(V, 123);
    ExpectConvertError([&] { EncodeDate(C.Year, C.Month, C.Day); },
                       "Invalid argument to date encode");
  }
  struct TTimeCase {
    Word Hour, Min, Sec, MSec;
  };
  // Each field in turn is one past its maximum with the rest zero. 24:00 is refused, not carried
  // into the next day.
  const TTimeCase Times[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
  for (const TTimeCase& C : Times) {
    TTime T = 123;
    EXPECT_FALSE(TryEncodeTime(C.Hour, C.Min, C.Sec, C.MSec, T));
    EXPECT_EQ(T, 123);
    ExpectConvertError([&] { EncodeTime(C.Hour, C.Min, C.Sec, C.MSec); },
                       "Invalid argument to time encode");
  }
}

TEST(DateUtilsCalendar, LeapYearsAndMonthLengths) {
  struct TCase {
    Word Year;
    bool Leap;
  };
  // Only the first row names TCase: the element type of the braced list is deduced from it, and
  // the other rows convert to that type. 1900 and 2100 divide by 100 but not by 400, so they are
  // common years.
  for (TCase C : {TCase{2000, true},
                  {1900, false},
                  {2024, true},
                  {2023, false},
                  {2100, false},
                  {2400, true},
                  {4, true},
                  {1, false}}) {
    EXPECT_EQ(IsLeapYear(C.Year), C.Leap) << C.Year;
    EXPECT_EQ(DaysInAMonth(C.Year, 2), C.Leap ? 29 : 28) << C.Year;
  }
  EXPECT_EQ(DaysInAMonth(2023, 4), 30);
  EXPECT_EQ(DaysInAMonth(2023, 12), 31);
  // A month outside the calendar yields 0 instead of an exception.
  EXPECT_EQ(DaysInAMonth(2023, 13), 0);
}

// [SECTION] Times ---------------------------------------------------------------------------------

TEST(DateUtilsTime, TimesAreFractionsRoundedToTheMillisecond) {
  // Exact comparison is sound here because 0.5 and 0.25 have exact binary forms.
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  struct TCase {
    TDateTime Value;
    Word Hour, Min, Sec, MSec;
  };
  // 0.4 ms past noon rounds down to 12:00:00.000 and 0.6 ms rounds up to .001. One third has no
  // exact binary form and reads as 08:00 only through that rounding. In the negative rows the size
  // of the fraction gives the time: -1.25 has 0.25, which is 06:00.
  const TCase Cases[] = {
      {EncodeTime(23, 59, 59, 999), 23, 59, 59, 999},
      {0.5 + 0.4 / MSecsPerDay, 12, 0, 0, 0},
      {0.5 + 0.6 / MSecsPerDay, 12, 0, 0, 1},
      {1.0 / 3, 8, 0, 0, 0},
      {45351.75, 18, 0, 0, 0},
      {-1.25, 6, 0, 0, 0},
      {-0.5, 12, 0, 0, 0},
  };
  for (const TCase& C : Cases) {
    Word H, N, S, MS;
    DecodeTime(C.Value, H, N, S, MS);
    EXPECT_EQ(H, C.Hour) << C.Value;
    EXPECT_EQ(N, C.Min) << C.Value;
    EXPECT_EQ(S, C.Sec) << C.Value;
    EXPECT_EQ(MS, C.MSec) << C.Value;
  }
}

TEST(DateUtilsTime, BeforeDayZeroTheTimeStillRunsForward) {
  // -1.25 is 1899-12-29 06:00, not 18:00.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  Word Y, M, D, H, N, S, MS;
  DecodeDateTime(-1.25, Y, M, D, H, N, S, MS);
  // Packs the date into one number, so a single check covers all three parts.
  EXPECT_EQ(Y * 10000 + M * 100 + D, 18991229);
  EXPECT_EQ(H, 6);
  // -0.5 has no whole day to subtract, so it means noon on 1899-12-30, the same moment as 0.5.
  DecodeDateTime(-0.5, Y, M, D, H, N, S, MS);
  EXPECT_EQ(Y * 10000 + M * 100 + D, 18991230);
  EXPECT_EQ(H, 12);
}

TEST(DateUtilsTime, JustBeforeMidnightRoundsIntoTheNextDay) {
  // A tenth of a millisecond before midnight. The day has to follow the rounded time: a day taken
  // before rounding would give 2024-12-31 00:00, a whole day early.
  TDateTime V = EncodeDate(2024, 12, 31) + 1 - 0.0001 / SecsPerDay;
  Word Y, M, D, H, N, S, MS;
  DecodeDateTime(V, Y, M, D, H, N, S, MS);
  EXPECT_EQ(Y * 10000 + M * 100 + D, 20250101);
  // The parts are unsigned, so a zero sum means that each one is zero.
  EXPECT_EQ(H + N + S + MS, 0);
  EXPECT_EQ(DateTimeToStr(V), "01/01/2025");
}

TEST(DateUtilsTime, TheClockAgreesWithTheSystem) {
  std::time_t T = std::time(nullptr);
  std::tm Local;
  localtime_r(&T, &Local);
  TDateTime N = Now();
  Word Y, M, D;
  DecodeDate(N, Y, M, D);
  // Around midnight the two readings may straddle the change of day.
  if (Local.tm_hour != 23 || Local.tm_min != 59) {
    // std::tm counts years from 1900 and months from 0.
    EXPECT_EQ(Y, Local.tm_year + 1900);
    EXPECT_EQ(M, Local.tm_mon + 1);
    EXPECT_EQ(D, Local.tm_mday);
  }
  EXPECT_EQ(Date(), std::trunc(Date()));
  TDateTime Tm = Time();
  EXPECT_TRUE(Tm >= 0 && Tm < 1) << Tm;
}

// [SECTION] FormatDateTime ------------------------------------------------------------------------

TEST(DateUtilsText, FormatDateTimeSpecifiers) {
  // Day, month, minute and second have one digit and the milliseconds two, so padded and unpadded
  // specifiers give different text.
  const TDateTime V = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);  // a Tuesday
  const TDateTime Morning = EncodeDateTime(2024, 3, 5, 0, 30, 0, 0);
  const TDateTime Noon = EncodeDateTime(2024, 3, 5, 12, 0, 0, 0);
  struct TCase {
    const char* Format;
    TDateTime Value;
    const char* Expected;
  };
  // "mm" means minutes once an hour specifier has come before it, even with quoted text between
  // ("hh 'x' mm" gives 14 x 07), and months otherwise ("mm hh" gives 03 14). An am/pm mark further
  // right still turns the earlier hour into 12-hour form, so "h" writes 2 for 14 and 12 for
  // midnight. "c" leaves the time out when it is exactly midnight.
  const TCase Cases[] = {
      {"c", V, "05/03/2024 14:07:09"},
      {"", V, "05/03/2024 14:07:09"},
      {"d/m/yy", V, "5/3/24"},
      {"dd/mm/yyyy", V, "05/03/2024"},
      {"DD/MM/YYYY", V, "05/03/2024"},
      {"yyyy-mm-dd", V, "2024-03-05"},
      {"ddd dddd", V, "Tue Tuesday"},
      {"ddddd", V, "05/03/2024"},
      {"dddddd", V, "Tuesday, 5 March 2024"},
      {"mmm mmmm", V, "Mar March"},
      {"h:n:s", V, "14:7:9"},
      {"hh:nn:ss.zzz", V, "14:07:09.045"},
      {"z", V, "45"},
      {"hh:mm", V, "14:07"},
      {"hh 'x' mm", V, "14 x 07"},
      {"mm hh", V, "03 14"},
      {"h:mm am/pm", V, "2:07 pm"},
      {"h:mm AM/PM", V, "2:07 PM"},
      {"h:mm Am/Pm", V, "2:07 Pm"},
      {"hh a/p", V, "02 p"},
      {"h ampm", V, "2 PM"},
      {"h am/pm", Morning, "12 am"},
      {"h am/pm", Noon, "12 pm"},
      {"hh", Morning, "00"},
      {"t", V, "14:07"},
      {"tt", V, "14:07:09"},
      {"'d' \"m\" d", V, "d m 5"},
      {"x-q", V, "x-q"},
      {"yy", EncodeDate(2005, 1, 1), "05"},
      {"yyyy", EncodeDate(33, 1, 1), "0033"},
      {"c", EncodeDate(2024, 3, 5), "05/03/2024"},
      {"c", 0.5, "30/12/1899 12:00:00"},
      {"c", -1.25, "29/12/1899 06:00:00"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(FormatDateTime(C.Format, C.Value), C.Expected) << C.Format;

  EXPECT_EQ(DateToStr(V), "05/03/2024");
  EXPECT_EQ(TimeToStr(V), "14:07:09");
  EXPECT_EQ(DateTimeToStr(V), "05/03/2024 14:07:09");
  EXPECT_EQ(DateTimeToStr(0), "30/12/1899");
}

TEST(DateUtilsText, SeparatorsAndNamesComeFromTheSettings) {
  TFormatSettings FS = FormatSettings;
  FS.DateSeparator = '-';
  FS.TimeSeparator = '.';
  // The name arrays start at 0, so index 2 is March.
  FS.LongMonthNames[2] = "Maerz";
  FS.ShortDateFormat = "yyyy/mm/dd";
  const TDateTime V = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  // '/' and ':' in a picture stand for the configured separators, which is why they come out as
  // '-' and '.'.
  EXPECT_EQ(FormatDateTime("dd/mm hh:nn mmmm", V, FS), "05-03 14.07 Maerz");
  EXPECT_EQ(DateTimeToStr(V, FS), "2024-03-05 14.07.09");
  // The order of ShortDateFormat decides how a date is read.
  EXPECT_EQ(StrToDateTime("2024-3-5 14.07", FS), EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
  FS.ShortDateFormat = "m/d/yyyy";
  // The reader accepts only the configured separator, so this must match the text below. With the
  // month first, "3/5/2024" is 5 March, not 3 May.
  FS.DateSeparator = '/';
  EXPECT_EQ(StrToDate("3/5/2024", FS), EncodeDate(2024, 3, 5));
}

// [SECTION] Reading dates -------------------------------------------------------------------------

TEST(DateUtilsText, StrToDateReadsDayMonthYear) {
  const Word CY = CurrentYear();
  struct TCase {
    // A String, since some rows are put together at run time from the current year.
    String S;
    bool Ok;
    Word Year, Month, Day;
  };
  // If CY were 2040, the window would run from 1990 to 2089: "90" reads as 1990 and "89" as 2089.
  // The count of digits decides, not the value, so "0001" is year 1 and "100" is year 100.
  const TCase Cases[] = {
      {"5/3/2024", true, 2024, 3, 5},
      {"05/03/2024", true, 2024, 3, 5},
      {" 29/2/2024 ", true, 2024, 2, 29},
      {"1/1/0001", true, 1, 1, 1},
      {"31/12/9999", true, 9999, 12, 31},
      {"5/3", true, CY, 3, 5},
      {"5 / 3 / 2024", true, 2024, 3, 5},
      // Two-digit years fall in the hundred years starting 50 years back.
      {"1/1/" + IntToStr(CY % 100), true, CY, 1, 1},
      {"1/1/" + IntToStr((CY - 50) % 100), true, static_cast<Word>(CY - 50), 1, 1},
      {"1/1/" + IntToStr((CY - 51) % 100), true, static_cast<Word>(CY + 49), 1, 1},
      {"1/1/100", true, 100, 1, 1},
      {"29/2/2023", false, 0, 0, 0},
      {"32/1/2024", false, 0, 0, 0},
      {"1/13/2024", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"5", false, 0, 0, 0},
      {"5/3/2024/1", false, 0, 0, 0},
      {"a/b/c", false, 0, 0, 0},
      {"5-3-2024", false, 0, 0, 0},
      {"5/3/2024 10:00", false, 0, 0, 0},
      {"5/3/", false, 0, 0, 0},
      {"5/3/123456", false, 0, 0, 0},
  };
  for (const TCase& C : Cases) {
    TDateTime V = 123;
    EXPECT_EQ(TryStrToDate(C.S, V), C.Ok) << C.S;
    // EncodeDate runs only for accepted rows; the zeros in a refused row would make it throw.
    EXPECT_EQ(V, C.Ok ? EncodeDate(C.Year, C.Month, C.Day) : 123) << C.S;
  }
  ExpectConvertError([] { StrToDate("29/2/2023"); }, "'29/2/2023' is not a valid date");
  EXPECT_EQ(StrToDateDef("x", 1.5), 1.5);
}

TEST(DateUtilsText, StrToTimeReadsHoursMinutesSecondsAndHalfDays) {
  struct TCase {
    const char* S;
    bool Ok;
    Word Hour, Min, Sec, MSec;
  };
  // An hour alone is a time only with a half-day mark: "10 PM" is read, "10" is not. Digits after
  // the point are a decimal fraction, so ".5" is 500 ms and ".045" is 45 ms, and a fourth digit is
  // refused. With a mark the hour cannot exceed 12, and 12 AM is hour 0.
  const TCase Cases[] = {
      {"14:07", true, 14, 7, 0, 0},
      {"14:07:09", true, 14, 7, 9, 0},
      {"14:07:09.045", true, 14, 7, 9, 45},
      {"14:07:09.5", true, 14, 7, 9, 500},
      {"2:07 PM", true, 14, 7, 0, 0},
      {"2:07pm", true, 14, 7, 0, 0},
      {"12:00 AM", true, 0, 0, 0, 0},
      {"12:30 pm", true, 12, 30, 0, 0},
      {"10 PM", true, 22, 0, 0, 0},
      {" 9:05 ", true, 9, 5, 0, 0},
      {"0:00", true, 0, 0, 0, 0},
      {"24:00", false, 0, 0, 0, 0},
      {"10", false, 0, 0, 0, 0},
      {"10:60", false, 0, 0, 0, 0},
      {"13:00 PM", false, 0, 0, 0, 0},
      {"10:00:00.1234", false, 0, 0, 0, 0},
      {"10:00 XM", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
      {"10:", false, 0, 0, 0, 0},
      {"10:00:61", false, 0, 0, 0, 0},
  };
  for (const TCase& C : Cases) {
    TDateTime V = 123;
    EXPECT_EQ(TryStrToTime(C.S, V), C.Ok) << C.S;
    // The zeros of a refused row would encode to a valid midnight, so the untouched 123 is
    // expected instead.
    EXPECT_EQ(V, C.Ok ? EncodeTime(C.Hour, C.Min, C.Sec, C.MSec) : 123) << C.S;
  }
  ExpectConvertError([] { StrToTime("10"); }, "'10' is not a valid time");
  EXPECT_EQ(StrToTimeDef("x", 0.25), 0.25);
}

TEST(DateUtilsText, StrToDateTimeTakesADateATimeOrBoth) {
  struct TCase {
    const char* S;
    bool Ok;
    TDateTime Value;
  };
  // A time alone lands on day 0 and a date alone on midnight. One unreadable half refuses the
  // whole text, even when the other half is good.
  const TCase Cases[] = {
      {"5/3/2024 14:07:09", true, EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
      {"5/3/2024", true, EncodeDate(2024, 3, 5)},
      {"14:07", true, EncodeTime(14, 7, 0, 0)},
      {"29/12/1899 06:00", true, -1.25},
      {"5/3/2024   2:00 pm", true, EncodeDateTime(2024, 3, 5, 14, 0, 0, 0)},
      {"5/3/2024 25:00", false, 0},
      {"5/3/2024 x", false, 0},
      {"x 14:07", false, 0},
      {"", false, 0},
  };
  for (const TCase& C : Cases) {
    TDateTime V = 123;
    EXPECT_EQ(TryStrToDateTime(C.S, V), C.Ok) << C.S;
    EXPECT_EQ(V, C.Ok ? C.Value : 123) << C.S;
  }
  ExpectConvertError([] { StrToDateTime("5/3/2024 x"); },
                     "'5/3/2024 x' is not a valid date and time");
  EXPECT_EQ(StrToDateTimeDef("x", 2.5), 2.5);
}

TEST(DateUtilsText, WrittenDatesReadBack) {
  // The values have whole seconds because DateTimeToStr writes no milliseconds. The 1899 row needs
  // the time subtracted from a negative day to come back as -1.25.
  for (TDateTime V :
       {EncodeDateTime(2024, 3, 5, 14, 7, 9, 0), EncodeDate(2000, 2, 29),
        EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), EncodeDateTime(1, 1, 1, 23, 59, 59, 0),
        EncodeDateTime(9999, 12, 31, 0, 0, 1, 0)})
    EXPECT_EQ(StrToDateTime(DateTimeToStr(V)), V) << DateTimeToStr(V);
}

}  // namespace
