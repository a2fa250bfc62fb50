/*
 * Turns the birth-data form's edits into a CollectedSubject, then into a chart's birth data or a
 * stored entry. CollectSubject applies its checks in order: locality, chosen locality, coordinates
 * through CheckedLongitude, then correction through GmtTextOf. It returns the first warning that
 * fails. The GmtText it keeps holds the correction with its sign inverted, and ZoneTextOf and
 * StoreCorrectionOf read it back as hours. ManualCoordinatesOf builds a coordinates text in the
 * same twelve-character layout that CheckedLongitude and ComputeChartCodes read by position.
 */
#include "archive/CollectedSubject.h"

#include "archive/SubjectEntry.h"
#include "astro/Calendar.h"
#include "astro/TextHelpers.h"
#include "chart/ChartState.h"
#include "platform/NumberText.h"
#include "platform/TextPieces.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace exo {

std::optional<long double> CheckedLongitude(std::string_view text) {
    if (text.size() < 12)
        return std::nullopt;
    const char ns = text[2], ew = text[9];
    // Only the longitude values are kept; the latitude is range-checked and then dropped.
    // "45N28-009E11" gives 9 + 11/60 = 9.1833, and 'W' would make it −9.1833.
    const auto lonDegrees = IntegerWithin(text.substr(6, 3), 0, 179);
    const auto lonMinutes = IntegerWithin(text.substr(10, 2), 0, 60);
    if (!IntegerWithin(text.substr(0, 2), 0, 89) || (ns != 'N' && ns != 'S') ||
        !IntegerWithin(text.substr(3, 2), 0, 60) || !lonDegrees || (ew != 'E' && ew != 'W') ||
        !lonMinutes)
        return std::nullopt;
    const long double longitude = *lonDegrees + *lonMinutes / 60.0L;
    return ew == 'W' ? -longitude : longitude;
}

std::optional<ManualCoordinatesResult> ManualCoordinatesOf(const ManualCoordinates& panel) {
    // A time row of 0h 36m 40s gives 0.6111 h × 15 = 9.1667°.
    const long double longitude =
        panel.longitudeInDegrees
            ? panel.longitudeDegrees + panel.longitudeMinutes / 60.0L
            : (panel.timeHours + panel.timeMinutes / 60.0L + panel.timeSeconds / 3600.0L) * 15;
    // Exactly 90° or 180° still passes; only values beyond them fail.
    if (panel.latitudeDegrees + panel.latitudeMinutes / 60.0L > 90 || longitude > 180)
        return std::nullopt;
    ManualCoordinatesResult result;
    if (panel.longitudeInDegrees) {
        result.longitudeDegrees = std::lround(std::trunc(longitude));
        result.longitudeMinutes = std::lround((longitude - result.longitudeDegrees) * 60);
        // A degree of longitude is four minutes of time; the small allowance keeps a whole
        // second from being cut to the one before by the rounding of the division.
        const long seconds = static_cast<long>(std::trunc(longitude * 240 + 1e-6L));
        // 9.1833° × 240 = 2204 s, which is 0h 36m 44s.
        result.timeHours = seconds / 3600;
        result.timeMinutes = seconds % 3600 / 60;
        result.timeSeconds = seconds % 60;
    } else {
        result.longitudeDegrees = static_cast<long>(std::trunc(longitude));
        // Rounding can reach 60 here: 0h 3m 59s gives 0.9958°, degree 0 and minutes 60, which
        // CheckedLongitude's 0-60 range still accepts.
        result.longitudeMinutes = std::lround((longitude - result.longitudeDegrees) * 60);
        result.timeHours = panel.timeHours;
        result.timeMinutes = panel.timeMinutes;
        result.timeSeconds = panel.timeSeconds;
    }
    // The dash sits at offset 5, so every field keeps the fixed positions that the readers expect.
    result.coordinatesText = PadLeftZeros(panel.latitudeDegrees, 2) + panel.northSouth +
                             PadLeftZeros(panel.latitudeMinutes, 2) + "-" +
                             PadLeftZeros(result.longitudeDegrees, 3) + panel.eastWest +
                             PadLeftZeros(result.longitudeMinutes, 2);
    return result;
}

std::string GmtTextOf(std::string_view typedCorrection) {
    const std::string correction = TrimBlanks(typedCorrection);
    std::string sign = "-";
    std::string digits = correction;
    if (!correction.empty() && (correction[0] == '+' || correction[0] == '-')) {
        // "+1.5" gives sign "-" and digits "1,5"; "-3" gives "+3"; an unsigned "2" gives "-2".
        sign = correction[0] == '+' ? "-" : "+";
        digits = correction.substr(1);
    }
    // Only four characters follow the sign: "12.75" becomes "12,7".
    digits = digits.substr(0, 4);
    std::replace(digits.begin(), digits.end(), '.', ',');
    // The pointed copy exists only for ParseReal; the stored text keeps the comma.
    std::string pointed = digits;
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    long double value = 0;
    // A lone sign or a text that is no number would reach the archive as a correction that
    // nothing can read back.
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(pointed[0])) || pointed[0] == '.') ||
        !ParseReal(pointed, value))
        return {};
    return sign + digits;
}

std::string ZoneTextOf(const std::string& gmtText) {
    return gmtText == "+" || gmtText == "-" ? gmtText + "0" : gmtText;
}

std::optional<long double> StoreCorrectionOf(const CollectedSubject& subject) {
    long double zoneHours = 0;
    if (!ParseTypedReal(ZoneTextOf(subject.GmtText), zoneHours))
        return std::nullopt;
    // Negating the inverted zone gives back the sign the correction was typed with.
    return -zoneHours;
}

Collected CollectSubject(const TypedBirthData& typed) {
    const BirthDateTime& date = typed.Date;
    // The date text is built before any check, so a date with no text in its calendar raises
    // ConvertError even when a later check would only warn.
    const long double localDay = JulianDayOf(typed.Gregorian ? 1 : 0, date.minute, date.hour,
                                             date.year, date.month, date.day);
    const std::string birthDateText = DateTextOfJulianDayByFlag(localDay, typed.Gregorian);
    const std::string locality = StripTrailingBlanks(typed.Locality);
    if (TrimBlanks(locality).empty())
        return {std::nullopt, "Falta el nombre de la localidad"};
    if (typed.LocalityUndone)
        return {std::nullopt, "Elija la localidad de la lista"};
    if (!CheckedLongitude(typed.Coordinates))
        return {std::nullopt, "Coordenadas incorrectass o faltantes"};
    const std::string gmt = GmtTextOf(typed.Correction);
    if (gmt.empty())
        return {std::nullopt, "Falta corrección Coordenadas total"};

    CollectedSubject s;
    s.Name = typed.Name;
    s.Year = date.year;
    s.Month = date.month;
    s.Day = date.day;
    s.Hour = date.hour;
    s.Minute = date.minute;
    s.BirthDateText = birthDateText;
    s.Locality = locality;
    // Only the first twelve characters are kept, exactly those CheckedLongitude checked.
    s.CoordinatesText = typed.Coordinates.substr(0, 12);
    s.GmtText = gmt;
    s.Country = typed.Country;
    s.Gregorian = typed.Gregorian;
    long double gmtValue = 0;
    // If gmt cannot be read, gmtValue stays 0.
    ParseTypedReal(gmt, gmtValue);
    // The day as shown; a day edit that holds no number gives the day of the date parts.
    if (!ParseTypedReal(typed.JulianDayText, s.JulianDay))
        s.JulianDay = UniversalJulianDay(typed.Gregorian, date, -gmtValue);
    return {s, {}};
}

void EnterCollectedSubject(const CollectedSubject& s, ChartState& chart) {
    chart.SubjectName = s.Name;
    chart.BirthYear = s.Year;
    chart.BirthMonth = s.Month;
    chart.BirthDay = s.Day;
    chart.BirthHour = s.Hour;
    chart.BirthMinute = s.Minute;
    chart.BirthDateText = s.BirthDateText;
    chart.LocalityText = s.Locality;
    chart.CoordinatesText = s.CoordinatesText;
    chart.ZoneText = s.GmtText;
    chart.NationalityText = s.Country;
    chart.GregorianCalendar = s.Gregorian;
    chart.JulianDay = s.JulianDay;
}

long double LocalJulianDay(const CollectedSubject& s) {
    // The calendar is passed as 1 for Gregorian and 0 for Julian, with the minute first and the
    // day last.
    return JulianDayOf(s.Gregorian ? 1 : 0, s.Minute, s.Hour, s.Year, s.Month, s.Day);
}

SubjectEntry EntryOfCollected(const CollectedSubject& subject, long double correction,
                              const std::array<std::string, 4>& noteLines,
                              const std::string& textNumber) {
    SubjectEntry entry;
    entry.Name = subject.Name;
    entry.BirthDateText = subject.BirthDateText;
    entry.Correction = correction;
    entry.CorrectionText = StoredCorrectionText(correction);
    entry.CoordinatesText = subject.CoordinatesText;
    entry.Locality = subject.Locality;
    entry.Country = subject.Country;
    entry.Gregorian = subject.Gregorian;
    // Hours become days here: a correction of 1.5 adds 0.0625 to the local day.
    entry.JulianDay = LocalJulianDay(subject) + correction / 24;
    entry.NoteLines = noteLines;
    entry.TextNumber = textNumber;
    return entry;
}

} // namespace exo
