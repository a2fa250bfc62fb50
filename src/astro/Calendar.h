#pragma once
// Calendar dates and clock times to Julian Days and back, and the subject's stored
// date-time field ("BirthStamp": year, month, day, hour, minute, then the time correction).
#include "chart/ChartState.h"

#include <string>

namespace exo {

// Julian Day of a date and time; flag 1 applies the Gregorian rules (for any date: there is
// no switch-over), anything else the Julian ones.
long double JulianDayOf(int calendarFlag, long double minute, long double hour, long double year,
                        long double month, long double day);

// Whether day/month/year names a day the calendar has: the day within its month, with a leap
// year every fourth year in the Julian calendar and without the century years that 400 does
// not divide in the Gregorian one, and in the Gregorian calendar none of 5-14 October 1582,
// which the reform skipped. Years are astronomical (year 0 is 1 BC). JulianDayOf takes any
// numbers and would count 31/02 on into March.
bool IsCalendarDay(bool gregorian, int year, int month, int day);

// "DD/MM/YYYY hh:mm" of a Julian Day; the Gregorian rules apply when the day number exceeds
// 2299160. Raises ConvertError for a value no calendar date has (not finite, or beyond
// ±10^11 days).
std::string DateTextOfJulianDay(long double jd);
// The same, with the Gregorian rules chosen by the flag whatever the date.
std::string DateTextOfJulianDayByFlag(long double jd, bool gregorian);
// The same, with the flag of the current chart.
std::string DateTextOfJulianDayByFlag(long double jd);

// Whether a Julian Day has a date in the years the date texts are written for, -4712 to
// 9999: from the start of 1 January 4713 BC, Julian (JD −0.5, where the day count of the
// date text begins), up to the half minute before 1 January 10000, Gregorian
// (JD 5373484.5), from which the text would round up into year 10000.
bool WithinCalendar(long double jd);

struct SplitStamp {
    std::string dateText;       // "DD/MM/YYYY hh:mm"
    std::string correctionText; // characters 13-17 of the stamp
};
// Splits a stored date-time field and sets chart.TimeCorrection from its correction text,
// read with "." as separator and, failing that, with the decimal comma. Raises ConvertError
// when neither reads it.
SplitStamp SplitBirthStamp(const std::string& stamp, ChartState& chart = GlobalChart());

// The 12 characters year, month, day, hour, minute of a date text.
std::string StampFromDateText(const std::string& dateText);

// BirthDay, BirthMonth, BirthYear, BirthHour, BirthMinute of chart from BirthDateText; a
// field that does not convert gives 0.
void BirthFieldsOf(ChartState& chart = GlobalChart());

// Every "." of the stamp becomes "," (capacity 80).
void DotToComma(ShortString<80>& stamp);

} // namespace exo
