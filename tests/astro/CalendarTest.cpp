/*
 * Checks the calendar conversions in both directions. JulianDayOf takes a flag, minute, hour,
 * year, month and day and returns a Julian day, using the Gregorian rules when the flag is 1 and
 * the Julian rules otherwise. DateTextOfJulianDay and DateTextOfJulianDayByFlag turn a Julian day
 * back into "dd/mm/yyyy hh:mm" text; the flagged form without a flag reads the calendar choice
 * from the shared GlobalChart(). The rest covers the limits of WithinCalendar, which days
 * IsCalendarDay accepts, and how a birth stamp of twelve date digits plus a time correction is
 * split, rebuilt and read into ChartState fields.
 */
#include "astro/Calendar.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <tuple>

namespace exo {
namespace {

// One row of known results, with the fields in the order JulianDayOf takes them and jd as the
// expected Julian day.
struct JulianDayCase {
    int flag;
    int minute, hour, year, month, day;
    long double jd;
};

TEST(JulianDayOf, KnownDates) {
    const JulianDayCase cases[] = {
        {1, 0, 0, 2000, 1, 1, 2451544.5L},
        {1, 0, 12, 2000, 1, 1, 2451545.0L},
        {0, 0, 0, 1582, 10, 4, 2299159.5L},  // last Julian day
        {1, 0, 0, 1582, 10, 15, 2299160.5L}, // first Gregorian day
        {1, 0, 0, 1899, 12, 30, 2415018.5L},
        {1, 30, 18, 1987, 4, 10, 2446896.2708333333L}, // 18:30 of a mid-year date
        {0, 0, 12, -4712, 1, 1, 0.0L},                 // the epoch, Julian calendar
        {0, 0, 0, 333, 1, 27, 1842713.0L - 0.5L},      // a Julian date in late antiquity
        {1, 0, 0, 1900, 3, 1, 2415079.5L},             // after the skipped 29 February 1900
        {1, 0, 0, 2000, 2, 29, 2451603.5L},            // 2000 is a leap year
    };
    for (const JulianDayCase& c : cases) {
        // The values are compared as doubles with a 1e-8 day margin, which is under a millisecond,
        // so a wrong minute cannot pass.
        EXPECT_NEAR(
            static_cast<double>(JulianDayOf(c.flag, c.minute, c.hour, c.year, c.month, c.day)),
            static_cast<double>(c.jd), 1e-8)
            << c.day << "/" << c.month << "/" << c.year << " flag " << c.flag;
    }
}

// Astronomical year numbers are used below year one, so year 0 exists and -100 is the
// hundred-and-first year before it.
TEST(JulianDayOf, DaysAreCountedRightBeforeTheYearOne) {
    // March of a negative leap year: 365.25 × year is a whole number there.
    EXPECT_EQ(JulianDayOf(0, 0, 0, -100, 3, 1), 1684592.5L);
    EXPECT_EQ(JulianDayOf(0, 0, 0, -100, 3, 1) - JulianDayOf(0, 0, 0, -100, 2, 28), 2.0L)
        << "-100 is a Julian leap year";
}

// A Gregorian Julian day built by JulianDayOf must read back as the same date text when the
// Gregorian rules are forced, even in early and negative years.
TEST(DateTextOfJulianDayByFlag, GregorianDatesBeforeTheYear400ReadBack) {
    for (const auto& [year, month, day] : {std::tuple{300, 3, 1}, {300, 2, 28}, {-100, 3, 1}}) {
        const long double jd = JulianDayOf(1, 0, 0, year, month, day);
        char expected[32];
        // %04d writes -100 as "-100", the same width as a four-digit year, so negative years need
        // no special layout.
        std::snprintf(expected, sizeof expected, "%02d/%02d/%04d 00:00", day, month, year);
        EXPECT_EQ(DateTextOfJulianDayByFlag(jd, true), expected);
    }
}

TEST(JulianDayOf, GregorianFlagAppliesToAnyDate) {
    // No switch-over date: flag 1 on a date of 1000 still applies the Gregorian correction.
    EXPECT_EQ(JulianDayOf(0, 0, 0, 1000, 1, 1) - JulianDayOf(1, 0, 0, 1000, 1, 1), 5.0L);
    EXPECT_EQ(JulianDayOf(7, 0, 0, 1000, 1, 1), JulianDayOf(0, 0, 0, 1000, 1, 1))
        << "any flag other than 1 is the Julian calendar";
}

// A Julian day paired with the exact text DateTextOfJulianDay must write for it.
struct DateTextCase {
    long double jd;
    const char* text;
};

// The -12 in the later rows is there because 2451545.0 is noon. Those rows show the minute is
// rounded, not cut: 12:29:29 stays 12:29, 12:29:31 becomes 12:30, 10:59:59.9 becomes 11:00, and
// 23:59:59.9 rolls over into 2 January.
TEST(DateTextOfJulianDay, KnownDays) {
    const DateTextCase cases[] = {
        {2451545.0L, "01/01/2000 12:00"},
        {2451544.5L, "01/01/2000 00:00"},
        {2299160.5L, "15/10/1582 00:00"},
        {2299159.5L, "04/10/1582 00:00"},
        {2415018.5L, "30/12/1899 00:00"},
        {2446896.2708333333L, "10/04/1987 18:30"},
        {2451603.5L, "29/02/2000 00:00"},
        {2451545.0L + (10.0L + 59.0L / 60 + 59.9L / 3600 - 12) / 24, "01/01/2000 11:00"},
        {2451545.0L + (23.0L + 59.0L / 60 + 59.9L / 3600 - 12) / 24, "02/01/2000 00:00"},
        {2451545.0L + (12.0L + 29.0L / 60 + 29.0L / 3600 - 12) / 24, "01/01/2000 12:29"},
        {2451545.0L + (12.0L + 29.0L / 60 + 31.0L / 3600 - 12) / 24, "01/01/2000 12:30"},
    };
    for (const DateTextCase& c : cases)
        EXPECT_EQ(DateTextOfJulianDay(c.jd), c.text) << static_cast<double>(c.jd);
}

// Checks all 1440 minutes of one day. ASSERT_EQ stops at the first mismatch instead of reporting
// hundreds of them.
TEST(DateTextOfJulianDay, RoundTripsEveryMinuteOfADay) {
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const int h = minute / 60, m = minute % 60;
        const long double jd = JulianDayOf(1, m, h, 1987, 4, 10);
        char expected[32];
        std::snprintf(expected, sizeof expected, "10/04/1987 %02d:%02d", h, m);
        ASSERT_EQ(DateTextOfJulianDay(jd), expected);
    }
}

// The flag picks the calendar on its own, with no switch-over date. 2299159.5, which is 4 October
// 1582 in the Julian calendar, reads ten days later under forced Gregorian rules.
TEST(DateTextOfJulianDayByFlag, FlagChoosesTheCalendarWhateverTheDate) {
    // 1 January 2000 Gregorian is 19 December 1999 Julian.
    EXPECT_EQ(DateTextOfJulianDayByFlag(2451544.5L, false), "19/12/1999 00:00");
    EXPECT_EQ(DateTextOfJulianDayByFlag(2451544.5L, true), "01/01/2000 00:00");
    // Before the reform, the flag still forces the Gregorian rules.
    EXPECT_EQ(DateTextOfJulianDayByFlag(2299159.5L, true), "14/10/1582 00:00");
    // The form without a flag takes GregorianCalendar from this shared chart, so the test writes
    // it directly.
    ChartState& chart = GlobalChart();
    chart.GregorianCalendar = false;
    EXPECT_EQ(DateTextOfJulianDayByFlag(2451544.5L), "19/12/1999 00:00");
    chart.GregorianCalendar = true;
    EXPECT_EQ(DateTextOfJulianDayByFlag(2451544.5L), "01/01/2000 00:00");
    // Resets the shared chart so later tests do not inherit the calendar choice set here.
    ClearChartState();
}

// NaN, infinity and values far beyond any year must raise ConvertError rather than produce text.
TEST(DateTextOfJulianDay, RefusesValuesThatAreNoDate) {
    EXPECT_THROW(DateTextOfJulianDay(std::numeric_limits<long double>::quiet_NaN()), ConvertError);
    EXPECT_THROW(DateTextOfJulianDay(std::numeric_limits<long double>::infinity()), ConvertError);
    EXPECT_THROW(DateTextOfJulianDay(1e300L), ConvertError);
}

// The valid range runs from -0.5, which is midnight of 1 January -4712, up to the last value whose
// rounded minute is still in 9999. 5373484.4996 lies 34.56 s before 1 January 10000, so it reads
// 23:59. 5373484.4997 lies only 25.92 s before, so it rounds into year 10000. NaN and both
// infinities are outside.
TEST(WithinCalendar, EndsWhereTheDateTextLeavesItsYears) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double infinity = std::numeric_limits<long double>::infinity();
    const struct {
        long double jd;
        bool within;
    } cases[] = {
        {-0.5L, true},         {-0.5001L, false},      {2451545, true},
        {5373484.4996L, true}, {5373484.4997L, false}, {5373484.5L, false},
        {nan, false},          {infinity, false},      {-infinity, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithinCalendar(c.jd), c.within) << static_cast<double>(c.jd);
    // The first and the last day of the range as the date text writes them, and the first
    // value past the end, which it rounds into year 10000.
    EXPECT_EQ(DateTextOfJulianDay(-0.5L), "01/01/-4712 00:00");
    EXPECT_EQ(DateTextOfJulianDay(5373484.4996L), "31/12/9999 23:59");
    EXPECT_EQ(DateTextOfJulianDay(5373484.4997L), "01/01/10000 00:00");
    EXPECT_EQ(JulianDayOf(1, 0, 0, 10000, 1, 1), 5373484.5L);
}

// Under Gregorian rules the days 5 to 14 October 1582 do not exist, but those rules still apply to
// earlier years. Century years are leap years only when divisible by 400 in the Gregorian calendar
// (1600 and 2000, not 1900), while the Julian calendar makes every fourth year a leap year,
// including 0, -4 and -100. Months outside 1 to 12 and days below 1 are refused.
TEST(IsCalendarDay, MonthLengthsLeapYearsAndTheReformGap) {
    const struct {
        bool gregorian;
        int year, month, day;
        bool exists;
    } cases[] = {
        {true, 2020, 2, 29, true},   {true, 2020, 2, 30, false}, {true, 2020, 2, 31, false},
        {true, 2021, 2, 29, false},  {true, 2001, 4, 30, true},  {true, 2001, 4, 31, false},
        {true, 2001, 6, 31, false},  {true, 2001, 9, 31, false}, {true, 2001, 11, 31, false},
        {true, 2001, 12, 31, true},  {true, 2001, 1, 31, true},  {true, 2001, 8, 31, true},
        {true, 1900, 2, 29, false},  {false, 1900, 2, 29, true}, {true, 2000, 2, 29, true},
        {false, 2001, 2, 29, false}, {false, 1300, 2, 29, true}, {true, 1600, 2, 29, true},
        {true, 1582, 10, 4, true},   {true, 1582, 10, 5, false}, {true, 1582, 10, 10, false},
        {true, 1582, 10, 14, false}, {true, 1582, 10, 15, true}, {false, 1582, 10, 10, true},
        {true, 1583, 10, 10, true},  {true, 1500, 3, 1, true}, // Gregorian rules before 1582
        {false, 0, 2, 29, true},     {true, 0, 2, 29, true},     {false, -1, 2, 29, false},
        {false, -4, 2, 29, true},    {true, -100, 2, 29, false}, {false, -100, 2, 29, true},
        {true, 2001, 0, 1, false},   {true, 2001, 13, 1, false}, {true, 2001, 1, 0, false},
        {true, 2001, 1, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCalendarDay(c.gregorian, c.year, c.month, c.day), c.exists)
            << c.day << "/" << c.month << "/" << c.year << (c.gregorian ? " GR" : " GIUL");
    }
}

// A birth stamp, with the date text and correction text it splits into and the number that must
// land in chart.TimeCorrection.
struct StampCase {
    const char* stamp;
    const char* dateText;
    const char* correctionText;
    long double correction;
};

// The first twelve characters are yyyymmddhhmm and the rest is the correction. The correction text
// keeps surrounding blanks and is cut to five characters, so "-1,005678" becomes "-1,00". A comma
// or a point both work as the decimal mark.
TEST(SplitBirthStamp, DateTextCorrectionTextAndCorrection) {
    const StampCase cases[] = {
        {"198704101830-1,00", "10/04/1987 18:30", "-1,00", -1.0L},
        {"198704101830-1.00", "10/04/1987 18:30", "-1.00", -1.0L},
        {"190001010000+2", "01/01/1900 00:00", "+2", 2.0L},
        {"190001010000-0,75", "01/01/1900 00:00", "-0,75", -0.75L},
        {"190001010000 -1  ", "01/01/1900 00:00", " -1  ",
         -1.0L}, // blanks around: the comma reader
        {"190001010000-1,005678", "01/01/1900 00:00", "-1,00", -1.0L}, // only five characters
    };
    for (const StampCase& c : cases) {
        ChartState chart;
        const SplitStamp split = SplitBirthStamp(c.stamp, chart);
        EXPECT_EQ(split.dateText, c.dateText) << c.stamp;
        EXPECT_EQ(split.correctionText, c.correctionText) << c.stamp;
        EXPECT_EQ(chart.TimeCorrection, c.correction) << c.stamp;
    }
}

// An empty correction, letters, a doubled sign or a stamp shorter than twelve characters all raise
// ConvertError. TimeCorrection keeps its earlier value of 5, so the chart is written only after a
// successful read.
TEST(SplitBirthStamp, UnreadableCorrectionRaisesConvertError) {
    for (const char* stamp : {"198704101830", "198704101830abc", "198704101830--1", "1987"}) {
        ChartState chart;
        chart.TimeCorrection = 5;
        EXPECT_THROW(SplitBirthStamp(stamp, chart), ConvertError) << stamp;
        EXPECT_EQ(chart.TimeCorrection, 5) << "a failed read leaves the correction alone";
    }
}

// StampFromDateText puts dd/mm/yyyy hh:mm back into yyyymmddhhmm order. It reorders only the parts
// present, so "10/04" gives "0410".
TEST(StampFromDateText, RebuildsTheStoredOrder) {
    EXPECT_EQ(StampFromDateText("10/04/1987 18:30"), "198704101830");
    EXPECT_EQ(StampFromDateText("01/01/2000 00:00"), "200001010000");
    EXPECT_EQ(StampFromDateText("10/04"), "0410") << "a short text gives what it has";
    EXPECT_EQ(StampFromDateText(""), "");
}

// The five fields are read from BirthDateText on their own. A field that is not a number, such as
// "xx" or an empty minute, becomes 0, while its neighbours are still read.
TEST(BirthFieldsOf, FiveNumbersAndZeroForAFieldThatIsNoNumber) {
    ChartState chart;
    chart.BirthDateText = "10/04/1987 18:30";
    BirthFieldsOf(chart);
    EXPECT_EQ(chart.BirthDay, 10);
    EXPECT_EQ(chart.BirthMonth, 4);
    EXPECT_EQ(chart.BirthYear, 1987);
    EXPECT_EQ(chart.BirthHour, 18);
    EXPECT_EQ(chart.BirthMinute, 30);
    chart.BirthDateText = "xx/04/1987 18:";
    BirthFieldsOf(chart);
    EXPECT_EQ(chart.BirthDay, 0);
    EXPECT_EQ(chart.BirthMonth, 4);
    EXPECT_EQ(chart.BirthMinute, 0);
}

// Every point is replaced in place, not only the first one.
TEST(DotToComma, EveryPoint) {
    ShortString<80> stamp("198704101830-1.00.5");
    DotToComma(stamp);
    EXPECT_EQ(stamp.view(), "198704101830-1,00,5");
}

} // namespace
} // namespace exo
