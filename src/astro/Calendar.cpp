#include "astro/Calendar.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ProgramPaths.h"
#include "platform/TextPieces.h"

#include <cmath>

namespace exo {

namespace {

long double Trunc(long double x) {
    return std::trunc(x);
}
long double Frac(long double x) {
    return x - std::trunc(x);
}

std::string DateTextOf(long double jd, bool gregorianByFlag, bool gregorianFlag) {
    if (!std::isfinite(jd) || std::fabs(jd) > 1e11L)
        throw ConvertError(Utf8FromCp1252(GeneralText(jd)), "día juliano");
    long double x = jd + 0.5L;
    long double day = 0, month = 0, year = 0, hour = 0, minute = 0;
    // A time that would read as minute 60 is pushed forward until it reads as the next
    // whole minute; 0.00001 day is 0.864 s, so at most a few dozen steps are needed.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const long double Z = Trunc(x);
        const long double F = Frac(x);
        const bool gregorian = gregorianByFlag ? gregorianFlag : Z > 2299160;
        long double A = Z;
        if (gregorian) {
            // Rounded down, not toward zero: before 400 the count of centuries is negative.
            const long double alpha = std::floor((Z - 1867216.25L) / 36524.25L);
            A = Z + 1 + alpha - std::floor(alpha / 4);
        }
        const long double B = A + 1524;
        const long double C = Trunc((B - 122.1L) / 365.25L);
        const long double D = Trunc(365.25L * C);
        const long double E = Trunc((B - D) / 30.6001L);
        const long double dayWithFraction = B - D + F - Trunc(30.6001L * E);
        month = E < 13.5L ? E - 1 : E - 13;
        year = month > 2.5L ? C - 4716 : C - 4715;
        const long double h = Frac(dayWithFraction) * 24;
        hour = Trunc(h);
        minute = Trunc(Frac(h) * 60 + 0.5L);
        day = Trunc(dayWithFraction);
        if (minute != 60)
            break;
        x += 0.00001L;
    }
    const auto whole = [](long double v) { return static_cast<long>(std::lround(v)); };
    return PadLeftZeros(whole(day), 2) + "/" + PadLeftZeros(whole(month), 2) + "/" +
           PadLeftZeros(whole(year), 4) + " " + PadLeftZeros(whole(hour), 2) + ":" +
           PadLeftZeros(whole(minute), 2);
}

} // namespace

long double JulianDayOf(int calendarFlag, long double minute, long double hour, long double year,
                        long double month, long double day) {
    day = day + hour / 24 + minute / 1440;
    if (month < 3) {
        year = year - 1;
        month = month + 12;
    }
    long double B = 0;
    // Rounded down, not toward zero, so that the years before 1 count their days too.
    if (calendarFlag == 1) {
        const long double A = std::floor(year / 100);
        B = 2 - A + std::floor(A / 4);
    }
    const long double Y = std::floor(365.25L * year);
    const long double M = Trunc(30.6001L * (month + 1));
    return B + Y + M + day + 1720994.5L;
}

bool IsCalendarDay(bool gregorian, int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1)
        return false;
    // Remainders of negative years are negative: test them for zero only.
    const bool leap = year % 4 == 0 && (!gregorian || year % 100 != 0 || year % 400 == 0);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > last)
        return false;
    const bool skippedByTheReform = year == 1582 && month == 10 && day >= 5 && day <= 14;
    return !(gregorian && skippedByTheReform);
}

std::string DateTextOfJulianDay(long double jd) {
    return DateTextOf(jd, false, false);
}

std::string DateTextOfJulianDayByFlag(long double jd, bool gregorian) {
    return DateTextOf(jd, true, gregorian);
}

std::string DateTextOfJulianDayByFlag(long double jd) {
    return DateTextOfJulianDayByFlag(jd, GlobalChart().GregorianCalendar);
}

bool WithinCalendar(long double jd) {
    // Below the first day the date text's day count turns negative and its dates are
    // nonsense; the last minute written in year 9999 is 23:59, and from 23:59:30 on it rounds
    // to the next minute.
    constexpr long double kFirst = -0.5L;                       // 01/01/-4712 00:00, Julian
    constexpr long double kEnd = 5373484.5L - 0.5L / (24 * 60); // 31/12/9999 23:59:30
    return jd >= kFirst && jd < kEnd;
}

SplitStamp SplitBirthStamp(const std::string& stamp, ChartState& chart) {
    const std::string s = stamp.substr(0, 79);
    SplitStamp result;
    result.dateText = Characters(s, 7, 2) + "/" + Characters(s, 5, 2) + "/" + Characters(s, 1, 4) +
                      " " + Characters(s, 9, 2) + ":" + Characters(s, 11, 2);
    result.correctionText = Characters(s, 13, 5);
    long double correction = 0;
    if (!ParseTypedReal(result.correctionText, correction))
        throw ConvertError(Utf8FromCp1252(result.correctionText), "número real");
    chart.TimeCorrection = correction;
    return result;
}

std::string StampFromDateText(const std::string& dateText) {
    const std::string s = dateText.substr(0, 79);
    return Characters(s, 7, 4) + Characters(s, 4, 2) + Characters(s, 1, 2) + Characters(s, 12, 2) +
           Characters(s, 15, 2);
}

void BirthFieldsOf(ChartState& chart) {
    const std::string s = chart.BirthDateText.str();
    chart.BirthDay = RealOrZero(Characters(s, 1, 2));
    chart.BirthMonth = RealOrZero(Characters(s, 4, 2));
    chart.BirthYear = RealOrZero(Characters(s, 7, 4));
    chart.BirthHour = RealOrZero(Characters(s, 12, 2));
    chart.BirthMinute = RealOrZero(Characters(s, 15, 2));
}

void DotToComma(ShortString<80>& stamp) {
    std::string s = stamp.str();
    for (char& c : s) {
        if (c == '.')
            c = ',';
    }
    stamp = s;
}

} // namespace exo
