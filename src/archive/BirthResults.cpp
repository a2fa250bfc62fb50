#include "archive/BirthResults.h"
#include "archive/ReformOption.h"

#include "archive/BirthZone.h"
#include "astro/Calendar.h"
#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "platform/TextPieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

namespace exo {

namespace {

// Start day of a zone's record 0 that means "Gregorian since 1 January of year 1".
constexpr std::int64_t kAlwaysGregorianDay = 1721423;
// 15 October 1582, the first day of the Gregorian reform.
constexpr long double kReformDay = 2299161;
constexpr long double kAfterReform = 2299160.5L;
// From 30 September 1951 the special zone keeps UTC+5 whatever its periods say.
constexpr long double kSpecialZoneFrom = 2433919.5L;
constexpr const char* kSpecialZoneCorrection = "-5";

// Julian when the birth is on or before the zone's adoption day, with the reform option
// deciding for the zones that were always Gregorian and for every birth after the reform.
bool GregorianAt(const ZonePeriodRecord& first, long double adoptionDay, long double provisionalDay,
                 int reformOption) {
    if (!(first.Type == "GREG"))
        return true;
    bool julian = false;
    if (static_cast<std::int64_t>(std::trunc(adoptionDay)) != kAlwaysGregorianDay)
        julian = provisionalDay <= adoptionDay;
    else
        julian = reformOption == 1 && provisionalDay < kReformDay;
    if (reformOption == 1 && provisionalDay > kAfterReform)
        julian = false;
    return !julian;
}

std::string PeriodListLine(const ZonePeriodRecord& period) {
    return DateTextOfJulianDay(period.startDay()) + " " + (period.Offset < 0 ? "-" : "+") +
           PlainDecimal(5, period.Offset) + " " + period.Type.str();
}

// What the scan of a zone's periods finds for one local Julian Day.
struct PeriodScan {
    double offset = 0; // of the period in force
    ClockChange change = ClockChange::None;
    double offsetBefore = 0, offsetAfter = 0;
    bool summerBefore = false, summerAfter = false;
    // Set when the birth lies after every period's start: the last start.
    std::optional<long double> lastStart;
};

// Seconds between two instants given in days, or of an offset given in hours: compared in
// whole seconds, so that a start stored a rounding error away from a clock time still
// bounds it.
long long Seconds(long double days) {
    return std::llround(days * 86400);
}
long long Seconds(double hours) {
    return std::llround(hours * 3600);
}

void SetChange(PeriodScan& scan, ClockChange change, const ZonePeriodRecord& before,
               const ZonePeriodRecord& after) {
    scan.change = change;
    scan.offsetBefore = before.Offset;
    scan.offsetAfter = after.Offset;
    scan.summerBefore = before.Type == "DST ";
    scan.summerAfter = after.Type == "DST ";
}

// The offset of the period in force at the local Julian Day: the last period starting before
// it (a birth exactly on a start still belongs to the period before), the first period for
// a birth before every start. A "RICH" record continues the zone in another one; its periods
// that start no later than the last period already passed are history the first zone has
// covered, so they neither count nor show.
// A change to a larger offset (clocks back) repeats the local times from its start less the
// difference up to its start; a change to a smaller one (clocks forward) skips those after
// its start, up to its start plus the difference.
PeriodScan ScanPeriods(LocalitySource source, std::unique_ptr<ZoneWorkingCopy>& copy,
                       long double julianDay, std::vector<std::string>& list) {
    const std::string startZone = copy->zoneName();
    std::set<std::string> visited{startZone};
    bool continued = false;
    int passed = 0; // how many of current, previous and the one before it hold a period
    ZonePeriodRecord current, previous, beforePrevious;
    std::int64_t next = 1;
    while (next < copy->count()) {
        const ZonePeriodRecord record = copy->read(next++);
        if (record.Type == "RICH") {
            const std::string zone = ContinuationZoneName(record, copy->zoneName());
            if (!visited.insert(zone).second)
                throw InOutError(Utf8FromCp1252(ZoneSourceName(source, zone)), "read",
                                 "the \"RICH\" records of zone " + Utf8FromCp1252(startZone) +
                                     " lead back to zone " + Utf8FromCp1252(zone));
            copy.reset(); // the working copy of one zone at a time
            list.push_back("CAMBIO FILE: " + zone);
            copy = std::make_unique<ZoneWorkingCopy>(source, zone);
            next = 1;
            continued = true;
            continue;
        }
        if (continued && passed > 0 && record.startDay() <= current.startDay())
            continue;
        list.push_back(PeriodListLine(record));
        beforePrevious = previous;
        previous = current;
        current = record;
        passed = std::min(passed + 1, 3);
        if (current.startDay() >= julianDay)
            break;
    }
    if (passed == 0)
        throw InOutError(Utf8FromCp1252(ZoneSourceName(source, copy->zoneName())), "read",
                         "zone " + Utf8FromCp1252(copy->zoneName()) +
                             " ends before its first period");

    PeriodScan scan;
    const ZonePeriodRecord* inForce = nullptr; // started before the birth
    const ZonePeriodRecord* beforeInForce = nullptr;
    const ZonePeriodRecord* following = nullptr; // starts at or after the birth
    if (current.startDay() < julianDay) {
        scan.lastStart = current.startDay();
        inForce = &current;
        beforeInForce = passed > 1 ? &previous : nullptr;
    } else if (passed > 1) {
        inForce = &previous;
        beforeInForce = passed > 2 ? &beforePrevious : nullptr;
        following = &current;
    } else {
        following = &current; // before every start: the first period's offset
    }
    scan.offset = inForce ? inForce->Offset : current.Offset;
    if (inForce && beforeInForce && inForce->Offset < beforeInForce->Offset &&
        Seconds(julianDay - inForce->startDay()) < Seconds(beforeInForce->Offset - inForce->Offset))
        SetChange(scan, ClockChange::Skipped, *beforeInForce, *inForce);
    else if (inForce && following && following->Offset > inForce->Offset &&
             Seconds(following->startDay() - julianDay) <=
                 Seconds(following->Offset - inForce->Offset))
        SetChange(scan, ClockChange::Repeated, *inForce, *following);
    return scan;
}

void CheckCoordinates(const BirthInput& input) {
    const long double latitude = input.locality.Latitude;
    const long double longitude = input.locality.Longitude;
    if (std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180) // false for NaN
        return;
    throw InOutError(Utf8FromCp1252(LocalityFileName(input.source)), "read",
                     "the locality " +
                         Utf8FromCp1252(StripTrailingBlanks(input.locality.Name.view())) +
                         " has no usable coordinates");
}

} // namespace

int BirthDateFieldWidth(BirthDateField field) {
    return field == BirthDateField::Year ? 4 : 2;
}

BirthDateCheck CheckBirthDate(const std::array<std::string, 5>& fields,
                              std::optional<BirthDateField> typing) {
    struct Range {
        BirthDateField field;
        int low, high;
        int BirthDateTime::*value;
    };
    static constexpr Range kRanges[] = {
        {BirthDateField::Day, 1, 31, &BirthDateTime::day},
        {BirthDateField::Month, 1, 12, &BirthDateTime::month},
        {BirthDateField::Year, 0, 2080, &BirthDateTime::year},
        {BirthDateField::Hour, 0, 23, &BirthDateTime::hour},
        {BirthDateField::Minute, 0, 59, &BirthDateTime::minute},
    };
    BirthDateCheck check;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t length = TrimBlanks(fields[i]).size();
        const bool beingTyped =
            typing == kRanges[i].field &&
            length < static_cast<std::size_t>(BirthDateFieldWidth(kRanges[i].field));
        if (length == 0 || beingTyped)
            return check;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Range& range = kRanges[i];
        const auto n = IntegerWithin(TrimBlanks(fields[i]), range.low, range.high);
        if (!n) {
            check.status = BirthDateStatus::Invalid;
            check.failing = range.field;
            return check;
        }
        check.value.*range.value = *n;
        // The Julian calendar has every day the Gregorian one has, and more.
        if (range.field == BirthDateField::Year &&
            !IsCalendarDay(false, check.value.year, check.value.month, check.value.day)) {
            check.status = BirthDateStatus::Invalid;
            check.failing = BirthDateField::Day;
            return check;
        }
    }
    check.status = BirthDateStatus::Valid;
    return check;
}

NoSuchBirthDay::NoSuchBirthDay(const BirthDateTime& when, bool gregorian)
    : ConvertError(PadLeftZeros(when.day, 2) + "/" + PadLeftZeros(when.month, 2) + "/" +
                       PadLeftZeros(when.year, 4),
                   gregorian ? "día del calendario gregoriano" : "día del calendario juliano"),
      gregorian_(gregorian) {}

int ReadReformOption() {
    std::vector<std::string> lines;
    std::int32_t option = 0;
    if (!TryReadTextLines(kReformSettingsName, lines) || lines.size() < 4 ||
        !ParseInteger(TrimBlanks(lines[3]), option))
        return kInstalledReformOption; // as set-up installs it and the program creates it
    return option;
}

long double UniversalJulianDay(bool gregorian, const BirthDateTime& when,
                               long double correctionHours) {
    return JulianDayOf(gregorian ? 1 : 0, when.minute, when.hour + correctionHours, when.year,
                       when.month, when.day);
}

std::string JulianDayEditText(long double jd) {
    return PlainDecimal(11, jd);
}

std::string LocalityCoordinatesText(long double latitude, long double longitude) {
    const auto part = [](long double value, int degreeDigits, char positive, char negative) {
        const long double magnitude = std::fabs(value);
        const long double degrees = std::trunc(magnitude);
        const long double minutes = std::nearbyint((magnitude - degrees) * 60);
        return PadLeftZeros(static_cast<long>(degrees), degreeDigits) +
               (value >= 0 ? positive : negative) + PadLeftZeros(static_cast<long>(minutes), 2);
    };
    return part(latitude, 2, 'N', 'S') + "-" + part(longitude, 3, 'E', 'W');
}

std::string LocalMeanTimeCorrectionText(long double longitude) {
    const long double hours = std::fabs(longitude) * 4 / 60;
    return (std::string(longitude >= 0 ? "-" : "+") + GeneralText(hours))
        .substr(0, kCorrectionTextWidth);
}

std::string OffsetCorrectionText(double offset) {
    if (offset == 0)
        return "+0";
    return (offset > 0 ? "+" : "") + GeneralText(offset);
}

std::string ClockChangeText(const BirthResults& results) {
    const bool toSummer = !results.summerBefore && results.summerAfter;
    const bool toStandard = results.summerBefore && !results.summerAfter;
    switch (results.clockChange) {
    case ClockChange::Repeated:
        return Cp1252FromUtf8(std::string("Esta hora se repitió en esta localidad (") +
                              (toStandard ? "cambio a hora solar" : "cambio de hora") +
                              "): elija la primera o la segunda vez");
    case ClockChange::Skipped:
        return Cp1252FromUtf8(std::string("Esta hora no existió en esta localidad (") +
                              (toSummer ? "cambio a hora de verano" : "cambio de hora") +
                              "): compruebe la hora");
    case ClockChange::None:
        break;
    }
    return {};
}

std::string RepeatedHourChoiceText(const BirthResults& results, bool first) {
    const bool summer = first ? results.summerBefore : results.summerAfter;
    return std::string(first ? "primera vez (" : "segunda vez (") +
           (summer ? "hora de verano, " : "hora solar, ") +
           OffsetCorrectionText(first ? results.offsetBefore : results.offsetAfter) + ")";
}

BirthResults ComputeBirthResults(const BirthInput& input) {
    CheckCoordinates(input);
    const BirthDateTime& when = input.when;
    BirthResults results;
    results.zoneCode = input.locality.ZoneCode;
    results.zoneName = ZoneNameOfCode(input.locality.ZoneCode);
    results.specialZone = results.zoneName == kSpecialZoneName;
    results.provisionalJulianDay =
        JulianDayOf(1, when.minute, when.hour, when.year, when.month, when.day);

    auto copy = std::make_unique<ZoneWorkingCopy>(input.source, results.zoneName);
    if (copy->count() < 1)
        throw InOutError(Utf8FromCp1252(ZoneSourceName(input.source, results.zoneName)), "read",
                         "zone " + Utf8FromCp1252(results.zoneName) + " has no records");

    // The calendar. The Italian zones store the day after the adoption.
    const ZonePeriodRecord first = copy->read(0);
    long double adoptionDay = first.startDay();
    if (input.source == LocalitySource::Italian)
        adoptionDay -= 1;
    results.gregorian =
        GregorianAt(first, adoptionDay, results.provisionalJulianDay, input.reformOption);
    if (!IsCalendarDay(results.gregorian, when.year, when.month, when.day))
        throw NoSuchBirthDay(when, results.gregorian);
    results.calendar = results.gregorian ? "GREG" : "GIUL";
    results.periodList.push_back(DateTextOfJulianDay(adoptionDay) + " " + first.Type.str());
    results.localJulianDay = JulianDayOf(results.gregorian ? 1 : 0, when.minute, when.hour,
                                         when.year, when.month, when.day);

    // Local mean time, judged on the birth's own Julian Day: a Julian-calendar date read by
    // the Gregorian rules would be days away from the end of local mean time.
    if (copy->count() > 1) {
        const ZonePeriodRecord second = copy->read(1);
        results.localMeanTime =
            second.Type == "LMT " && second.startDay() >= results.localJulianDay;
    }

    const PeriodScan scan =
        ScanPeriods(input.source, copy, results.localJulianDay, results.periodList);
    copy.reset();
    if (results.localMeanTime) {
        results.correctionHours = -input.locality.Longitude * 4 / 60;
        results.correctionText = LocalMeanTimeCorrectionText(input.locality.Longitude);
    } else {
        results.correctionHours = scan.offset;
        results.correctionText = OffsetCorrectionText(scan.offset);
        results.clockChange = scan.change;
        results.offsetBefore = scan.offsetBefore;
        results.offsetAfter = scan.offsetAfter;
        results.summerBefore = scan.summerBefore;
        results.summerAfter = scan.summerAfter;
    }
    // The zone files hold the changes of the clocks up to the last year they were made for,
    // the year of the last period (the clocks change every year): in a later year, which no
    // period reaches, a change may be missing.
    results.showNote = input.source == LocalitySource::Italian && scan.lastStart &&
                       *scan.lastStart < JulianDayOf(1, 0, 0, when.year, 1, 1);

    results.universalJulianDay =
        UniversalJulianDay(results.gregorian, when, results.correctionHours);
    // The special zone's fixed correction is applied before the Julian Day is shown, so the
    // day and the correction handed on agree.
    if (results.specialZone && results.universalJulianDay > kSpecialZoneFrom) {
        results.correctionHours = -5;
        results.correctionText = kSpecialZoneCorrection;
        results.universalJulianDay = UniversalJulianDay(results.gregorian, when, -5);
        results.clockChange = ClockChange::None;
    }
    results.julianDayText = JulianDayEditText(results.universalJulianDay);
    // The date as typed, in the calendar in force (the Gregorian rules read from the day
    // number alone would turn a Julian date after 1582 into its Gregorian equivalent).
    results.dateText = DateTextOfJulianDayByFlag(results.localJulianDay, results.gregorian);
    results.coordinatesText =
        LocalityCoordinatesText(input.locality.Latitude, input.locality.Longitude);
    results.locality = StripTrailingBlanks(input.locality.Name.view());
    results.country = StripTrailingBlanks(input.locality.Country.view());
    return results;
}

} // namespace exo
