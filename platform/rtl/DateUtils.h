// Dates and times: TDateTime, encoding and decoding, the clock, and dates as text.
#pragma once

#include "rtl/SysUtils.h"

// A date and time as days since 1899-12-30 00:00; the fraction is the time of day. Before that
// day the integral part counts back and the fraction still runs forward from midnight, as the
// framework defines it: -1.25 is 1899-12-29 06:00. TDate and TTime are named types of their own
// in the type information, with the same representation.
using TDateTime = double;
using TDate = double;
using TTime = double;

constexpr Integer HoursPerDay = 24;
constexpr Integer MinsPerDay = 24 * 60;
constexpr Integer SecsPerDay = 24 * 60 * 60;
constexpr Integer MSecsPerDay = SecsPerDay * 1000;
// Days from 0001-01-01 to 1899-12-31.
constexpr Integer DateDelta = 693594;

bool IsLeapYear(Word AYear);
// 0 for a month outside 1..12.
Word DaysInAMonth(Word AYear, Word AMonth);

// Years 1..9999. EncodeDate raises EConvertError ("Invalid argument to date encode").
bool TryEncodeDate(Word AYear, Word AMonth, Word ADay, TDateTime& ADate);
TDateTime EncodeDate(Word AYear, Word AMonth, Word ADay);
// Hours 0..23, minutes and seconds 0..59, milliseconds 0..999. EncodeTime raises EConvertError
// ("Invalid argument to time encode").
bool TryEncodeTime(Word AHour, Word AMin, Word ASec, Word AMSec, TTime& ATime);
TTime EncodeTime(Word AHour, Word AMin, Word ASec, Word AMSec);
// The date and the time together, the time running forward from midnight also before 1899-12-30.
bool TryEncodeDateTime(Word AYear, Word AMonth, Word ADay, Word AHour, Word AMin, Word ASec,
                       Word AMSec, TDateTime& AValue);
TDateTime EncodeDateTime(Word AYear, Word AMonth, Word ADay, Word AHour, Word AMin, Word ASec,
                         Word AMSec);
// The date and time rounded to the nearest millisecond, so 23:59:59.9996 is the next day's
// midnight. Values outside years 1..9999 (and NaN) decode as year, month and day 0.
void DecodeDate(TDateTime AValue, Word& AYear, Word& AMonth, Word& ADay);
void DecodeTime(TDateTime AValue, Word& AHour, Word& AMin, Word& ASec, Word& AMSec);
void DecodeDateTime(TDateTime AValue, Word& AYear, Word& AMonth, Word& ADay, Word& AHour,
                    Word& AMin, Word& ASec, Word& AMSec);

// The local clock, to the millisecond.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// 1 for Sunday .. 7 for Saturday.
Word DayOfWeek(TDateTime AValue);

// FormatDateTime specifiers, in any case except where noted:
//   c       ShortDateFormat, then " " and LongTimeFormat unless the time is exactly midnight
//   d dd    day 1..31, without / with a leading zero; ddd dddd short / long day name;
//           ddddd ShortDateFormat; dddddd LongDateFormat
//   m mm    month (or minute right after an h or hh); mmm mmmm short / long month name
//   yy yyyy two-digit / four-digit year
//   h hh    hour; n nn minute; s ss second; z zzz millisecond (zzz with three digits)
//   t tt    ShortTimeFormat / LongTimeFormat
//   am/pm a/p  12-hour clock for the h before them, written in the specifier's own case
//   ampm    12-hour clock with TimeAMString / TimePMString
//   /  :    DateSeparator / TimeSeparator
//   'x' "x" literal text; any other character is copied
// An empty format is "c".
String FormatDateTime(const String& AFormat, TDateTime AValue,
                      const TFormatSettings& AFormatSettings = FormatSettings);
String DateToStr(TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings);
String TimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings);
// The date, and the time after a blank unless the time is exactly midnight.
String DateTimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings);

// Dates: two or three numbers separated by DateSeparator in the order of ShortDateFormat (day,
// month, year); two numbers are a day and month of the current year; a year of one or two digits
// falls in the hundred years that start TwoDigitYearCenturyWindow years before the current one.
// Times: hour and minute, optional seconds and a fraction of a second after DecimalSeparator (up
// to three digits: ".5" is 500 ms), separated by TimeSeparator, optionally followed by
// TimeAMString / TimePMString (then the hour alone is enough: "10 PM"). Date and time: a date, a
// time, or a date, blanks and a time. Blanks around the text are ignored.
// Raise EConvertError: "'%s' is not a valid date", "'%s' is not a valid time",
// "'%s' is not a valid date and time".
bool TryStrToDate(const String& S, TDateTime& AValue,
                  const TFormatSettings& AFormatSettings = FormatSettings);
TDateTime StrToDate(const String& S, const TFormatSettings& AFormatSettings = FormatSettings);
TDateTime StrToDateDef(const String& S, TDateTime ADefault,
                       const TFormatSettings& AFormatSettings = FormatSettings);
bool TryStrToTime(const String& S, TDateTime& AValue,
                  const TFormatSettings& AFormatSettings = FormatSettings);
TDateTime StrToTime(const String& S, const TFormatSettings& AFormatSettings = FormatSettings);
TDateTime StrToTimeDef(const String& S, TDateTime ADefault,
                       const TFormatSettings& AFormatSettings = FormatSettings);
bool TryStrToDateTime(const String& S, TDateTime& AValue,
                      const TFormatSettings& AFormatSettings = FormatSettings);
TDateTime StrToDateTime(const String& S, const TFormatSettings& AFormatSettings = FormatSettings);
TDateTime StrToDateTimeDef(const String& S, TDateTime ADefault,
                           const TFormatSettings& AFormatSettings = FormatSettings);
