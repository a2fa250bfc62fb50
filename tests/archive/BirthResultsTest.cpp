/*
 * Tests how a birth's time correction, calendar and result texts are computed from its locality's
 * zone periods, and how the five typed date fields are checked. BirthFolder writes a scratch
 * program folder with Italian zones as separate Calendar files and foreign zones packed into
 * Database.cll, each listed in Elencal.002 by its first record. Each test builds the fixture
 * before calling Compute, a thin wrapper over ComputeBirthResults. NoWorkingCopyLeft checks that
 * the zone copies made during a computation are gone afterwards, whether the computation succeeds
 * or throws InOutError or NoSuchBirthDay.
 */
#include "archive/BirthResults.h"

#include "TestFolder.h"
#include "archive/BirthZone.h"
#include "archive/ReformOption.h"
#include "astro/Calendar.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace exo {
namespace {

// Julian Day of a Gregorian date and clock time.
long double Jd(int year, int month, int day, int hour = 0, int minute = 0) {
    // A first argument of 1 selects the Gregorian calendar (CalendarInForce passes 0 for Julian).
    // The remaining arguments go minute, hour, year, month, day.
    return JulianDayOf(1, minute, hour, year, month, day);
}

// The record stores the day plus kZoneStartOffset, so callers pass a plain Julian Day. Type is
// four characters padded with spaces, such as "STD ".
ZonePeriodRecord Period(long double startDay, const char* type, double offset) {
    ZonePeriodRecord r;
    r.StartValue = startDay + kZoneStartOffset;
    r.Type = type;
    r.Offset = offset;
    return r;
}

// A "RICH" record whose StartValue holds another zone's number: the zone's periods go on in that
// zone, and the period list shows "CAMBIO FILE".
ZonePeriodRecord Continuation(int zoneNumber) {
    ZonePeriodRecord r;
    r.StartValue = zoneNumber;
    r.Type = "RICH";
    return r;
}

// Appended by addForeign to end each foreign zone in the database.
const ZonePeriodRecord kEnd = Period(0, "****", 0);
constexpr long double kAlways = 1721423.5L; // Gregorian since year 1
// Used to write an offset and a start that are not numbers, for the error cases.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The zones of the tests. Italian zones are files of their own; the foreign ones are written
// one after the other into Database.cll, each ended by "****" (the last one by the end of
// the file), and listed in Elencal.002 by their first record.
class BirthFolder {
  public:
    // The records are given in file order, and a zone's first record is its GREG adoption.
    BirthFolder() {
        // Italian: Rome-like, with local mean time; and one that adopted the Gregorian
        // calendar on 2 January 1700 (the stored day is one day after the adoption).
        folder.write(
            "Calendar/00390000.CAL",
            BytesOf({Period(2299161.5L, "GREG", 0), Period(Jd(1866, 12, 12), "LMT ", -0.8322222),
                     Period(Jd(1893, 11, 1), "STD ", -1), Period(Jd(1916, 6, 4), "DST ", -2),
                     Period(Jd(1916, 10, 1, 1), "STD ", -1), Period(Jd(2020, 3, 29, 2), "DST ", -2),
                     Period(Jd(2020, 10, 25, 3), "STD ", -1)}));
        // The GREG record of 1700 is followed by an STD period from 1600. This zone shows Italian
        // adoption a day earlier (CalendarInForce) and periods ending in 1600
        // (NoteOnlyPastTheYearOfTheLastPeriod).
        folder.write("Calendar/00391000.CAL", BytesOf({Period(Jd(1700, 1, 2), "GREG", 0),
                                                       Period(Jd(1600, 1, 1), "STD ", -1)}));
        // An empty file and a file of 30 zero bytes give the "empty" and "cut short" errors. No
        // 00393000.CAL is written, which gives the "missing" case.
        folder.write("Calendar/00392000.CAL", "");
        folder.write("Calendar/00394000.CAL", std::string(30, '\0'));

        // The zone of kParis, first in the database, so its index entry is record 0.
        addForeign("00330000.CAL",
                   {Period(kAlways, "GREG", 0), Period(Jd(1891, 3, 16, 0, 1), "STD ", -0.5),
                    Period(Jd(1911, 3, 11), "STD ", -1), Period(Jd(1950, 4, 1, 2), "DST ", -2),
                    Period(Jd(1950, 10, 1, 3), "STD ", -1)});
        // Follows zone 00330000 in the database: its periods never belong to it.
        addForeign("00340000.CAL", {Period(kAlways, "GREG", 0), Period(Jd(1900, 1, 1), "STD ", -7),
                                    Period(Jd(2040, 1, 1), "STD ", -9)});
        // Britain-like: Gregorian from 14 September 1752, continued in zone 00330000.
        addForeign("00440000.CAL",
                   {Period(Jd(1752, 9, 14), "GREG", 0), Period(Jd(1847, 12, 1), "LMT ", 0),
                    Period(Jd(1900, 1, 1), "STD ", 0), Continuation(330000)});
        // The zone of kKarachi. Its 2008 DST period is overridden by the special zone's fixed five
        // hours.
        addForeign("00920000.CAL",
                   {Period(kAlways, "GREG", 0), Period(Jd(1907, 1, 1), "LMT ", -5.5),
                    Period(Jd(1942, 9, 1), "STD ", -6.5), Period(Jd(1945, 10, 15), "STD ", -5.5),
                    Period(Jd(1951, 10, 15), "STD ", -5), Period(Jd(2008, 6, 1), "DST ", -6),
                    Period(Jd(2008, 11, 1), "STD ", -5)});
        // Zones 550000 and 560000 continue into each other, which gives the "continuations in a
        // circle" error.
        addForeign("00550000.CAL", {Period(kAlways, "GREG", 0), Continuation(560000)});
        addForeign("00560000.CAL", {Period(kAlways, "GREG", 0), Continuation(550000)});
        // Zone 570000 holds only its GREG record and has no periods, so it gives an error.
        addForeign("00570000.CAL", {Period(kAlways, "GREG", 0)});
        // The offset that is not a number, for zone 580000; zone 590000 on the next line has a
        // start that is not a number.
        addForeign("00580000.CAL",
                   {Period(kAlways, "GREG", 0), Period(Jd(1900, 1, 1), "STD ", kNaN)});
        addForeign("00590000.CAL", {Period(kAlways, "GREG", 0), Period(kNaN, "STD ", 1)});
        // The same records as the Italian 391000, stored as a foreign zone, so that the two
        // adoption rules can be compared.
        addForeign("00600000.CAL",
                   {Period(Jd(1700, 1, 2), "GREG", 0), Period(Jd(1600, 1, 1), "STD ", -1)});
        // Record 0 is not GREG, and the "record 0 not GREG" case still finds the Gregorian
        // calendar.
        addForeign("00620000.CAL",
                   {Period(2400000.5L, "XXXX", 0), Period(Jd(1600, 1, 1), "STD ", -1)});
        // Russia-like: Gregorian from 14 February 1918, the day before stored as the builder
        // stores it.
        addForeign("00070000.CAL",
                   {Period(Jd(1918, 2, 14) - 1, "GREG", 0), Period(Jd(1880, 1, 1), "STD ", -2.5)});
        // Zone 610000 is the last in the database and is not ended by "****", so its periods run
        // to the end of the file.
        addForeign("00610000.CAL",
                   {Period(kAlways, "GREG", 0), Period(Jd(1900, 1, 1), "LMT ", 4),
                    Period(Jd(1950, 1, 1), "STD ", 3)},
                   /*ended=*/false);
        // One index line has a non-numeric position and another points past the database, for the
        // error cases. Zone 990000 is not listed at all.
        index += "00980000.CAL  abcdef\r\n";
        index += "00970000.CAL    9999\r\n";
        // The database is written only after every addForeign call, because each index line
        // records the database size at the moment of its own call.
        folder.write("Calendar/Database.cll", BytesOf(database));
        folder.write("Calendar/Elencal.002", index);
    }

    test::ScratchFolder folder;

  private:
    // Each index line is the name left-aligned in 12 characters, two spaces, the zone's first
    // record right-aligned in 6 characters, then CRLF. For example, 00330000.CAL takes five
    // records plus "****", so 00340000.CAL is listed at 6.
    void addForeign(const std::string& name, std::vector<ZonePeriodRecord> records,
                    bool ended = true) {
        char line[40];
        std::snprintf(line, sizeof line, "%-12s  %6zu\r\n", name.c_str(), database.size());
        index += line;
        if (ended)
            records.push_back(kEnd);
        database.insert(database.end(), records.begin(), records.end());
    }

    std::vector<ZonePeriodRecord> database;
    std::string index;
};

// Name and country are converted to Cp1252 before they are stored in the record.
LocalityRecord Locality(const char* name, const char* country, long double latitude,
                        long double longitude, std::int32_t zoneCode) {
    LocalityRecord r;
    r.Name = Cp1252FromUtf8(name);
    r.Country = Cp1252FromUtf8(country);
    r.Latitude = latitude;
    r.Longitude = longitude;
    r.ZoneCode = zoneCode;
    return r;
}

// Milan lies at 45°28' N, 9°11' E.
const LocalityRecord kMilan =
    Locality("MILANO*MI*", " ITALIA", 45 + 28 / 60.0L, 9 + 11 / 60.0L, 390000);
const LocalityRecord kParis = Locality("PARIGI", " FRANCIA", 48.8566L, 2.3522L, 330000);
const LocalityRecord kLondon = Locality("LONDRA", " GRAN BRETAGNA", 51.5072L, -0.1275L, 440000);
const LocalityRecord kKarachi = Locality("KARACHI", " PAKISTAN", 24.86L, 67.01L, 920000);

// The default reform option is 1, kReformFrom1582.
BirthResults Compute(const LocalityRecord& locality, LocalitySource source, BirthDateTime when,
                     int reform = 1) {
    BirthInput input;
    input.locality = locality;
    input.source = source;
    input.when = when;
    input.reformOption = reform;
    return ComputeBirthResults(input);
}

// The working copies live in the program folder only while a computation runs.
bool NoWorkingCopyLeft(const test::ScratchFolder& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.is_regular_file())
            return false;
    }
    return true;
}

constexpr auto kItalian = LocalitySource::Italian;
constexpr auto kForeign = LocalitySource::Foreign;

TEST(BirthResults, CorrectionOfThePeriodInForce) {
    const BirthFolder fixture;
    // For each case: the correction text with a decimal comma, the correction in hours, a local
    // day equal to the typed Gregorian time, and UT equal to local plus hours/24. For example,
    // Paris 15/06/1950 12:00 at -2 gives 10:00 UT. A period's start instant still takes the
    // previous offset: 02:00 gives -1 and 02:01 gives -2. A birth before the first period takes
    // that period's offset, and a birth after the last one keeps it rather than the next zone's
    // -9.
    const struct {
        const char* what;
        const LocalityRecord& locality;
        LocalitySource source;
        BirthDateTime when;
        const char* correction;
        double hours;
    } cases[] = {
        {"before the first period", kParis, kForeign, {1, 1, 1880, 12, 0}, "-0,5", -0.5},
        {"exactly on a start", kParis, kForeign, {1, 4, 1950, 2, 0}, "-1", -1},
        {"a minute after the start", kParis, kForeign, {1, 4, 1950, 2, 1}, "-2", -2},
        {"inside a period", kParis, kForeign, {15, 6, 1950, 12, 0}, "-2", -2},
        {"after the last period, not the next zone's",
         kParis,
         kForeign,
         {1, 1, 2060, 12, 0},
         "-1",
         -1},
        {"Italian zone, summer", kMilan, kItalian, {15, 7, 2020, 12, 0}, "-2", -2},
        {"Italian zone, after the last start", kMilan, kItalian, {1, 1, 2030, 0, 0}, "-1", -1},
        {"just after local mean time",
         kMilan,
         kItalian,
         {12, 12, 1866, 0, 1},
         "-0,8322222",
         -0.8322222},
        {"zero offset", kLondon, kForeign, {1, 6, 1905, 12, 0}, "+0", 0},
        {"end of the database file",
         Locality("X", " Y", 0, 0, 610000),
         kForeign,
         {1, 1, 1999, 0, 0},
         "+3",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BirthResults r = Compute(c.locality, c.source, c.when);
        EXPECT_EQ(r.correctionText, c.correction);
        // Past the start of an LMT-typed period, its stored offset applies and localMeanTime stays
        // false, as the Milan 00:01 case shows.
        EXPECT_FALSE(r.localMeanTime);
        EXPECT_NEAR(static_cast<double>(r.correctionHours), c.hours, 1e-12);
        const long double local =
            Jd(c.when.year, c.when.month, c.when.day, c.when.hour, c.when.minute);
        EXPECT_NEAR(static_cast<double>(r.localJulianDay), static_cast<double>(local), 1e-9);
        EXPECT_NEAR(static_cast<double>(r.universalJulianDay),
                    static_cast<double>(local + c.hours / 24), 1e-9);
        EXPECT_TRUE(NoWorkingCopyLeft(fixture.folder));
    }
}

TEST(BirthResults, CalendarInForce) {
    const BirthFolder fixture;
    const LocalityRecord adopted1700 = Locality("A", " B", 10, 10, 600000);
    const LocalityRecord italian1700 = Locality("A*XX*", " ITALIA", 10, 10, 391000);
    const LocalityRecord notGreg = Locality("A", " B", 10, 10, 620000);
    // The reform option decides the calendar for Paris, which is Gregorian from year 1 in its own
    // records. London adopts in 1752. A foreign zone adopts on its stored day, while an Italian
    // zone adopts one day earlier, so 1 January 1700 at noon is Julian abroad and Gregorian in
    // Italy.
    const struct {
        const char* what;
        const LocalityRecord& locality;
        LocalitySource source;
        BirthDateTime when;
        int reform;
        const char* calendar;
    } cases[] = {
        {"always Gregorian, option off", kParis, kForeign, {1, 3, 1500, 12, 0}, 0, "GREG"},
        {"always Gregorian, option on, before the reform",
         kParis,
         kForeign,
         {1, 3, 1500, 12, 0},
         1,
         "GIUL"},
        {"always Gregorian, option on, after the reform",
         kParis,
         kForeign,
         {1, 1, 1600, 12, 0},
         1,
         "GREG"},
        {"adopted in 1752, option off", kLondon, kForeign, {1, 3, 1700, 10, 0}, 0, "GIUL"},
        {"adopted in 1752, option off, later", kLondon, kForeign, {1, 3, 1800, 10, 0}, 0, "GREG"},
        {"adopted in 1752, option on", kLondon, kForeign, {1, 3, 1700, 10, 0}, 1, "GREG"},
        {"foreign zone on the stored adoption day",
         adopted1700,
         kForeign,
         {1, 1, 1700, 12, 0},
         0,
         "GIUL"},
        {"Italian zone: adoption a day earlier",
         italian1700,
         kItalian,
         {1, 1, 1700, 12, 0},
         0,
         "GREG"},
        {"Italian zone: before the earlier day",
         italian1700,
         kItalian,
         {31, 12, 1699, 23, 0},
         0,
         "GIUL"},
        {"record 0 not GREG", notGreg, kForeign, {1, 1, 1500, 12, 0}, 0, "GREG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BirthResults r = Compute(c.locality, c.source, c.when, c.reform);
        EXPECT_EQ(r.calendar, c.calendar);
        const bool gregorian = std::string(c.calendar) == "GREG";
        EXPECT_EQ(r.gregorian, gregorian);
        // The local day is counted in the calendar that was found, so it is compared exactly.
        const long double local = JulianDayOf(gregorian ? 1 : 0, c.when.minute, c.when.hour,
                                              c.when.year, c.when.month, c.when.day);
        EXPECT_EQ(r.localJulianDay, local);
        // The date as typed, in its own calendar.
        char date[32];
        // dateText shows the date as typed, without converting it between calendars.
        std::snprintf(date, sizeof date, "%02d/%02d/%04d %02d:%02d", c.when.day, c.when.month,
                      c.when.year, c.when.hour, c.when.minute);
        EXPECT_EQ(r.dateText, date);
    }
    // The period list's first line shows the adoption day in use: 01/01/1700 for the Italian zone
    // and the stored 02/01/1700 for the foreign one.
    const BirthResults italian = Compute(italian1700, kItalian, {1, 1, 1700, 12, 0}, 0);
    EXPECT_EQ(italian.periodList.front(), "01/01/1700 00:00 GREG");
    const BirthResults foreign = Compute(adopted1700, kForeign, {1, 1, 1700, 12, 0}, 0);
    EXPECT_EQ(foreign.periodList.front(), "02/01/1700 00:00 GREG");
}

// 0 lets each zone's own adoption date decide, 1 makes 15 October 1582 decide everywhere.
TEST(BirthResults, ReformOptionDecidesBetweenTheCountrysDateAnd1582) {
    const BirthFolder fixture;
    const LocalityRecord petersburg = Locality("SAINT PETERSBURG", " RUSIA", 59.94L, 30.31L, 70000);
    // Russia's GREG record is stored on 13 February, and 14 February 1918 is still its first
    // Gregorian day under option 0. Under option 1, 1900 is Gregorian. 1500 is Julian under both
    // options, because both the country's date and 1582 are later.
    const struct {
        const char* what;
        const LocalityRecord& locality;
        LocalitySource source;
        BirthDateTime when;
        const char* byCountry; // option 0
        const char* from1582;  // option 1
    } cases[] = {
        {"Russia 1900, old style", petersburg, kForeign, {1, 1, 1900, 12, 0}, "GIUL", "GREG"},
        {"Russia on its first Gregorian day",
         petersburg,
         kForeign,
         {14, 2, 1918, 12, 0},
         "GREG",
         "GREG"},
        {"Russia 1500", petersburg, kForeign, {1, 1, 1500, 12, 0}, "GIUL", "GIUL"},
        {"Italy 1600", kMilan, kItalian, {1, 1, 1600, 12, 0}, "GREG", "GREG"},
        {"Italy 1500", kMilan, kItalian, {1, 1, 1500, 12, 0}, "GIUL", "GIUL"},
        {"Britain 1700", kLondon, kForeign, {1, 1, 1700, 12, 0}, "GIUL", "GREG"},
        {"never Julian, 1500", kParis, kForeign, {1, 1, 1500, 12, 0}, "GREG", "GIUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Compute(c.locality, c.source, c.when, kReformByCountry).calendar, c.byCountry);
        EXPECT_EQ(Compute(c.locality, c.source, c.when, kReformFrom1582).calendar, c.from1582);
    }
    // Read as Julian, 1 January 1900 is 13 January of the Gregorian calendar.
    const BirthResults oldStyle =
        Compute(petersburg, kForeign, {1, 1, 1900, 12, 0}, kReformByCountry);
    EXPECT_EQ(oldStyle.localJulianDay, Jd(1900, 1, 13, 12, 0));
}

// hours of longitude as the correction edit shows them: the 15-digit decimal text
std::string HoursText(long double longitude) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(std::fabs(longitude) / 15));
    std::string s = text;
    for (char& c : s)
        c = c == '.' ? ',' : c;
    return s;
}

// East of Greenwich, the correction is minus the longitude in hours: Milan 12:00 local gives UT =
// 12:00 − 0.6122 h. The text is the sign plus nine characters, ten in all.
TEST(BirthResults, LocalMeanTimeByLongitude) {
    const BirthFolder fixture;
    // 9° 11' east: "-" and the first nine characters of 0,6122…
    const BirthResults milan = Compute(kMilan, kItalian, {1, 1, 1850, 12, 0});
    EXPECT_TRUE(milan.localMeanTime);
    EXPECT_EQ(milan.correctionText, "-" + HoursText(kMilan.Longitude).substr(0, 9));
    EXPECT_EQ(milan.correctionText.rfind("-0,6122222", 0), 0u);
    EXPECT_EQ(milan.correctionText.size(), 10u);
    EXPECT_NEAR(static_cast<double>(milan.universalJulianDay),
                static_cast<double>(Jd(1850, 1, 1, 12) - (9 + 11 / 60.0L) / 15 / 24), 1e-9);

    // The end of local mean time itself still belongs to it.
    EXPECT_TRUE(Compute(kMilan, kItalian, {12, 12, 1866, 0, 0}).localMeanTime);

    // West of Greenwich the correction is positive; a Julian-calendar birth is compared on its
    // own day number.
    const BirthResults london = Compute(kLondon, kForeign, {1, 3, 1700, 10, 0}, 0);
    EXPECT_TRUE(london.localMeanTime);
    EXPECT_EQ(london.correctionText, "+" + HoursText(kLondon.Longitude).substr(0, 9));
    EXPECT_NEAR(static_cast<double>(london.universalJulianDay),
                static_cast<double>(JulianDayOf(0, 0, 10, 1700, 3, 1) + 0.1275L / 15 / 24), 1e-9);

    // A longitude of zero takes the east sign, "-0", and 45° west gives 45/15 = 3, "+3".
    EXPECT_EQ(LocalMeanTimeCorrectionText(0), "-0");
    EXPECT_EQ(LocalMeanTimeCorrectionText(-45), "+3");
}

TEST(BirthResults, SpecialZoneKeepsFiveHoursFromSeptember1951) {
    const BirthFolder fixture;
    // The special zone is judged on the UT the periods give. At 03:00 local on 30/09/1951, -5,5
    // gives 21:30 UT on 29 September, so the periods decide. At 07:00, -5,5 gives 01:30 UT on 30
    // September, so five hours apply and UT is 02:00.
    const struct {
        BirthDateTime when;
        const char* correction;
        long double universal;
    } cases[] = {
        // the periods say six hours; the special zone says five
        {{1, 7, 2008, 12, 0}, "-5", Jd(2008, 7, 1, 7)},
        // universal time still on 29 September: the periods decide
        {{30, 9, 1951, 3, 0}, "-5,5", Jd(1951, 9, 29, 21, 30)},
        // universal time on 30 September 01:30 by the periods, then five hours
        {{30, 9, 1951, 7, 0}, "-5", Jd(1951, 9, 30, 2)},
        {{1, 1, 1930, 12, 0}, "-5,5", Jd(1930, 1, 1, 6, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.correction);
        const BirthResults r = Compute(kKarachi, kForeign, c.when);
        EXPECT_TRUE(r.specialZone);
        EXPECT_EQ(r.correctionText, c.correction);
        EXPECT_NEAR(static_cast<double>(r.universalJulianDay), static_cast<double>(c.universal),
                    1e-9);
    }
}

TEST(BirthResults, ContinuationInAnotherZone) {
    const BirthFolder fixture;
    // London's own 1900 STD period gives +0. The continued zone's periods are reached only after
    // London's, from 1911 on, so Paris' 1891 period is skipped and 1920 gives -1 and June 1950
    // gives -2.
    const BirthResults early = Compute(kLondon, kForeign, {1, 6, 1905, 12, 0});
    EXPECT_EQ(early.correctionText, "+0"); // the continued zone's earlier history is not London's
    EXPECT_EQ(early.periodList, (std::vector<std::string>{
                                    "14/09/1752 00:00 GREG",
                                    "01/12/1847 00:00 +0.000 LMT ",
                                    "01/01/1900 00:00 +0.000 STD ",
                                    "CAMBIO FILE: 00330000.CAL",
                                    "11/03/1911 00:00 -1.000 STD ",
                                }));
    EXPECT_EQ(Compute(kLondon, kForeign, {15, 6, 1950, 12, 0}).correctionText, "-2");
    EXPECT_EQ(Compute(kLondon, kForeign, {1, 6, 1920, 12, 0}).correctionText, "-1");
    EXPECT_TRUE(NoWorkingCopyLeft(fixture.folder));
}

TEST(BirthResults, TextsOfTheResultPanel) {
    const BirthFolder fixture;
    // Local 13:00 minus Paris' -1 gives 12:00 UT, printed with three decimals. The coordinates
    // come from 48.8566° → 48°51' and 2.3522° → 2°21'. Period lines show the date, the time, the
    // signed offset with three decimals and the type.
    const BirthResults r = Compute(kParis, kForeign, {1, 1, 2000, 13, 0});
    EXPECT_EQ(r.zoneName, "00330000.CAL");
    EXPECT_EQ(r.zoneCode, 330000);
    EXPECT_FALSE(r.specialZone);
    EXPECT_EQ(r.julianDayText, "2451545.000"); // 13:00 local is 12:00 UT
    EXPECT_EQ(r.dateText, "01/01/2000 13:00");
    EXPECT_EQ(r.coordinatesText, "48N51-002E21");
    EXPECT_EQ(r.locality, "PARIGI");
    EXPECT_EQ(r.country, " FRANCIA");
    EXPECT_EQ(r.periodList, (std::vector<std::string>{
                                "01/01/0001 00:00 GREG",
                                "16/03/1891 00:01 -0.500 STD ",
                                "11/03/1911 00:00 -1.000 STD ",
                                "01/04/1950 02:00 -2.000 DST ",
                                "01/10/1950 03:00 -1.000 STD ",
                            }));
    // The scan stops at the first period after the birth.
    EXPECT_EQ(Compute(kParis, kForeign, {1, 1, 1900, 0, 0}).periodList.size(), 3u);
}

// "TIEMPOS DE REG. NO ACTUALIZADOS" says that the Italian zone's periods end before the
// birth's year: they hold the changes of the clocks up to the year of their last period.
TEST(BirthResults, NoteOnlyPastTheYearOfTheLastPeriod) {
    const BirthFolder fixture;
    const LocalityRecord italian1600 = Locality("A*XX*", " ITALIA", 10, 10, 391000);
    // Milan's last period starts on 25/10/2020, so the note appears from 2021 on. The 391000
    // zone's last record in the file is its STD period of 1600.
    const struct {
        const char* what;
        const LocalityRecord& locality;
        LocalitySource source;
        BirthDateTime when;
        bool note;
    } cases[] = {
        {"long after 2010, before the last period", kMilan, kItalian, {15, 7, 2020, 12, 0}, false},
        {"after the last period, in its year", kMilan, kItalian, {31, 12, 2020, 23, 59}, false},
        {"the year after the last period", kMilan, kItalian, {1, 1, 2021, 0, 0}, true},
        {"a zone whose periods end in 1600", italian1600, kItalian, {1, 1, 1960, 12, 0}, true},
        {"foreign zones never", kParis, kForeign, {1, 1, 2060, 12, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Compute(c.locality, c.source, c.when).showNote, c.note);
    }
}

// A clock time on the night the clocks changed: an hour that came twice after they went
// back, one that never was after they went forward. The instant of a change belongs to both
// clocks; the correction given is the one of every other time.
TEST(BirthResults, ClockTimeAtAChangeOfTheClocks) {
    const BirthFolder fixture;
    constexpr auto kNone = ClockChange::None;
    constexpr auto kRepeated = ClockChange::Repeated;
    constexpr auto kSkipped = ClockChange::Skipped;
    // From the cases, a skipped hour takes the offset after the change and a repeated hour the
    // offset before it. For Milan in October, the local hour from 02:00 to 03:00 comes twice:
    // 02:00 and 03:00 are both Repeated, and 03:01 is not.
    const struct {
        const char* what;
        const LocalityRecord& locality;
        LocalitySource source;
        BirthDateTime when;
        ClockChange change;
        const char* correction;
        double before, after; // the offsets either side of the change
    } cases[] = {
        // Milano 2020: forward at 02:00 on 29 March, back at 03:00 on 25 October.
        {"before the change forward", kMilan, kItalian, {29, 3, 2020, 1, 59}, kNone, "-1", 0, 0},
        {"its instant", kMilan, kItalian, {29, 3, 2020, 2, 0}, kNone, "-1", 0, 0},
        {"just after it", kMilan, kItalian, {29, 3, 2020, 2, 1}, kSkipped, "-2", -1, -2},
        {"the skipped hour", kMilan, kItalian, {29, 3, 2020, 2, 30}, kSkipped, "-2", -1, -2},
        {"its last minute", kMilan, kItalian, {29, 3, 2020, 2, 59}, kSkipped, "-2", -1, -2},
        {"the new clock's first hour", kMilan, kItalian, {29, 3, 2020, 3, 0}, kNone, "-2", 0, 0},
        {"before the repeated hour", kMilan, kItalian, {25, 10, 2020, 1, 59}, kNone, "-2", 0, 0},
        {"the repeated hour begins",
         kMilan,
         kItalian,
         {25, 10, 2020, 2, 0},
         kRepeated,
         "-2",
         -2,
         -1},
        {"the repeated hour", kMilan, kItalian, {25, 10, 2020, 2, 30}, kRepeated, "-2", -2, -1},
        {"the instant of the change",
         kMilan,
         kItalian,
         {25, 10, 2020, 3, 0},
         kRepeated,
         "-2",
         -2,
         -1},
        {"after the repeated hour", kMilan, kItalian, {25, 10, 2020, 3, 1}, kNone, "-1", 0, 0},
        // A foreign zone, and the same periods reached through another zone's continuation.
        {"Paris, skipped", kParis, kForeign, {1, 4, 1950, 2, 30}, kSkipped, "-2", -1, -2},
        {"Paris, repeated", kParis, kForeign, {1, 10, 1950, 2, 30}, kRepeated, "-2", -2, -1},
        {"London by its continuation",
         kLondon,
         kForeign,
         {1, 10, 1950, 2, 30},
         kRepeated,
         "-2",
         -2,
         -1},
        // Between two standard times: an hour forward at 00:00 on 1 September 1942, back at
        // 00:00 on 15 October 1945.
        {"standard times, skipped",
         kKarachi,
         kForeign,
         {1, 9, 1942, 0, 30},
         kSkipped,
         "-6,5",
         -5.5,
         -6.5},
        {"standard times, repeated",
         kKarachi,
         kForeign,
         {14, 10, 1945, 23, 30},
         kRepeated,
         "-6,5",
         -6.5,
         -5.5},
        // The special zone's fixed five hours know of no change; nor does a birth before every
        // start.
        {"special zone's fixed correction",
         kKarachi,
         kForeign,
         {1, 6, 2008, 0, 30},
         kNone,
         "-5",
         0,
         0},
        {"before every start", kParis, kForeign, {16, 3, 1891, 0, 0}, kNone, "-0,5", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BirthResults r = Compute(c.locality, c.source, c.when);
        EXPECT_EQ(r.clockChange, c.change);
        EXPECT_EQ(r.correctionText, c.correction);
        // The offsets are compared exactly because they are the stored period offsets, and they
        // are checked only when a change was found.
        if (c.change != kNone) {
            EXPECT_EQ(r.offsetBefore, c.before);
            EXPECT_EQ(r.offsetAfter, c.after);
        }
    }
    // Local mean time, judged by the longitude, knows of no change either.
    EXPECT_EQ(Compute(kMilan, kItalian, {12, 12, 1866, 0, 0}).clockChange, kNone);
}

TEST(BirthResults, WordsOfAChangeOfTheClocks) {
    const BirthFolder fixture;
    // The texts are Cp1252 and are converted to UTF-8 for comparison. A change involving DST uses
    // the summer or solar wording, and one between two standard times says "cambio de hora". The
    // first choice is the offset before the change, the second the one after. A time away from any
    // change gives empty text.
    const struct {
        const LocalityRecord& locality;
        BirthDateTime when;
        const char* text;
        const char* first; // the choices of a repeated hour
        const char* second;
    } cases[] = {
        {kMilan,
         {29, 3, 2020, 2, 30},
         "Esta hora no existió en esta localidad (cambio a hora de verano): compruebe la hora",
         "",
         ""},
        {kMilan,
         {25, 10, 2020, 2, 30},
         "Esta hora se repitió en esta localidad (cambio a hora solar): elija la primera o la "
         "segunda vez",
         "primera vez (hora de verano, -2)",
         "segunda vez (hora solar, -1)"},
        {kKarachi,
         {1, 9, 1942, 0, 30},
         "Esta hora no existió en esta localidad (cambio de hora): compruebe la hora",
         "",
         ""},
        {kKarachi,
         {14, 10, 1945, 23, 30},
         "Esta hora se repitió en esta localidad (cambio de hora): elija la primera o la segunda "
         "vez",
         "primera vez (hora solar, -6,5)",
         "segunda vez (hora solar, -5,5)"},
        {kMilan, {1, 1, 1960, 12, 0}, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The source is chosen by address: kMilan is the only Italian locality in the table.
        const LocalitySource source = &c.locality == &kMilan ? kItalian : kForeign;
        const BirthResults r = Compute(c.locality, source, c.when);
        EXPECT_EQ(Utf8FromCp1252(ClockChangeText(r)), c.text);
        if (r.clockChange == ClockChange::Repeated) {
            EXPECT_EQ(RepeatedHourChoiceText(r, true), c.first);
            EXPECT_EQ(RepeatedHourChoiceText(r, false), c.second);
        }
    }
}

TEST(BirthResults, CoordinatesText) {
    const struct {
        // Latitude uses two degree digits and longitude three, then N/S or E/W, then the rounded
        // minutes. For example, -33.8688 gives 0.8688 × 60 = 52.1, so "33S52". For 0.9999, 59.994
        // minutes round to 60 and are not carried into the degrees. A longitude of -0.0 counts as
        // east.
        long double latitude, longitude;
        const char* text;
    } cases[] = {
        {45 + 28 / 60.0L, 9 + 11 / 60.0L, "45N28-009E11"},
        {-33.8688L, 151.2093L, "33S52-151E13"},
        {40.4168L, -3.7038L, "40N25-003W42"},
        {0.9999L, -0.0L, "00N60-000E00"}, // rounded minutes reach 60 and stay
        {51.5L, -0.1275L, "51N30-000W08"},
        {-90, 180, "90S00-180E00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LocalityCoordinatesText(c.latitude, c.longitude), c.text);
    }
}

TEST(BirthResults, BadDataIsAnErrorAndLeavesNoWorkingCopy) {
    const BirthFolder fixture;
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    // Every case must throw InOutError whose message names the zone file or, for bad coordinates,
    // the locality. No working copy may be left even after the throw.
    const struct {
        const char* what;
        LocalityRecord locality;
        LocalitySource source;
        const char* named; // in the message
    } cases[] = {
        {"zone not in the index", Locality("A", " B", 0, 0, 990000), kForeign, "00990000.CAL"},
        {"index line without a number", Locality("A", " B", 0, 0, 980000), kForeign,
         "00980000.CAL"},
        {"index beyond the database", Locality("A", " B", 0, 0, 970000), kForeign, "00970000.CAL"},
        {"zone without periods", Locality("A", " B", 0, 0, 570000), kForeign, "00570000.CAL"},
        {"offset not a number", Locality("A", " B", 0, 0, 580000), kForeign, "00580000.CAL"},
        {"start not a number", Locality("A", " B", 0, 0, 590000), kForeign, "00590000.CAL"},
        {"continuations in a circle", Locality("A", " B", 0, 0, 550000), kForeign, "00550000.CAL"},
        {"Italian zone file missing", Locality("A", " B", 0, 0, 393000), kItalian, "00393000.CAL"},
        {"Italian zone file empty", Locality("A", " B", 0, 0, 392000), kItalian, "00392000.CAL"},
        {"Italian zone file cut short", Locality("A", " B", 0, 0, 394000), kItalian,
         "00394000.CAL"},
        {"latitude not a number", Locality("NOWHERE", " B", nan, 0, 390000), kItalian, "NOWHERE"},
        {"longitude out of range", Locality("NOWHERE", " B", 0, 200, 390000), kItalian, "NOWHERE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Compute(c.locality, c.source, {1, 1, 1950, 12, 0});
            ADD_FAILURE() << "no error";
        } catch (const InOutError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
        EXPECT_TRUE(NoWorkingCopyLeft(fixture.folder));
    }
    // The index is named when it does not list the zone.
    try {
        // The same unlisted zone is computed again to check that the message also names the index
        // file.
        Compute(Locality("A", " B", 0, 0, 990000), kForeign, {1, 1, 1950, 12, 0});
    } catch (const InOutError& error) {
        EXPECT_NE(std::string(error.what()).find("Elencal.002"), std::string::npos);
    }
}

TEST(BirthResults, WorkingCopyHoldsTheZoneWhileItLives) {
    const BirthFolder fixture;
    {
        // While the copy lives, the zone file sits in the folder root. count() is 3 (GREG, 1900,
        // 2040), and read(2) is the 2040 period at -9.
        const ZoneWorkingCopy copy(kForeign, "00340000.CAL");
        EXPECT_EQ(copy.count(), 3); // up to, not including, "****"
        EXPECT_TRUE(std::filesystem::exists(fixture.folder.path() / "00340000.CAL"));
        EXPECT_EQ(copy.read(2).Offset, -9);
    }
    EXPECT_TRUE(NoWorkingCopyLeft(fixture.folder));
    // The first records follow from the index: 0 for the first zone, and 5 records plus "****" for
    // 00340000.CAL at 6.
    EXPECT_EQ(ZoneStartRecord("00330000.CAL"), 0);
    EXPECT_EQ(ZoneStartRecord("00340000.CAL"), 6);
}

TEST(BirthDate, CheckOfTheFiveEdits) {
    // Fields go day, month, year, hour, minute. Surrounding spaces are trimmed, and a blank field
    // is Incomplete. The year runs from 0 to 2080, the hour from 0 to 23 and the minute from 0 to
    // 59. The earliest failing field is reported, so "40" and "99" report Day. A day is refused
    // only if it is missing in both calendars: 29/02/2001 is refused, but 29/02/1900 passes.
    const struct {
        std::array<std::string, 5> fields;
        BirthDateStatus status;
        BirthDateField failing;
    } cases[] = {
        {{"1", "1", "2000", "12", "0"}, BirthDateStatus::Valid, BirthDateField::Day},
        {{" 31 ", "12", "0", "23", "59"}, BirthDateStatus::Valid, BirthDateField::Day},
        {{"", "1", "2000", "12", "0"}, BirthDateStatus::Incomplete, BirthDateField::Day},
        {{"1", "1", "2000", "12", "  "}, BirthDateStatus::Incomplete, BirthDateField::Day},
        {{"32", "1", "2000", "12", "0"}, BirthDateStatus::Invalid, BirthDateField::Day},
        {{"0", "1", "2000", "12", "0"}, BirthDateStatus::Invalid, BirthDateField::Day},
        {{"1", "13", "2000", "12", "0"}, BirthDateStatus::Invalid, BirthDateField::Month},
        {{"1", "1", "2081", "12", "0"}, BirthDateStatus::Invalid, BirthDateField::Year},
        {{"1", "1", "-1", "12", "0"}, BirthDateStatus::Invalid, BirthDateField::Year},
        {{"1", "1", "2000", "24", "0"}, BirthDateStatus::Invalid, BirthDateField::Hour},
        {{"1", "1", "2000", "12", "60"}, BirthDateStatus::Invalid, BirthDateField::Minute},
        {{"1", "1", "2000", "1a", "0"}, BirthDateStatus::Invalid, BirthDateField::Hour},
        {{"40", "1", "2000", "12", "99"}, BirthDateStatus::Invalid, BirthDateField::Day},
        // Days beyond their month in every calendar; the day fails before the time.
        {{"31", "4", "2001", "12", "0"}, BirthDateStatus::Invalid, BirthDateField::Day},
        {{"30", "2", "2000", "12", "0"}, BirthDateStatus::Invalid, BirthDateField::Day},
        {{"29", "2", "2001", "12", "0"}, BirthDateStatus::Invalid, BirthDateField::Day},
        {{"31", "4", "2001", "24", "0"}, BirthDateStatus::Invalid, BirthDateField::Day},
        {{"31", "13", "2001", "12", "0"}, BirthDateStatus::Invalid, BirthDateField::Month},
        // Days the Julian calendar has: the calendar in force judges them with the results.
        {{"29", "2", "1900", "12", "0"}, BirthDateStatus::Valid, BirthDateField::Day},
        {{"10", "10", "1582", "12", "0"}, BirthDateStatus::Valid, BirthDateField::Day},
        {{"29", "2", "0", "12", "0"}, BirthDateStatus::Valid, BirthDateField::Day},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields[0] + "/" + c.fields[1] + "/" + c.fields[2] + " " + c.fields[3] + ":" +
                     c.fields[4]);
        const BirthDateCheck check = CheckBirthDate(c.fields);
        EXPECT_EQ(check.status, c.status);
        // The failing field is compared only for Invalid results.
        if (c.status == BirthDateStatus::Invalid) {
            EXPECT_EQ(check.failing, c.failing);
        }
    }
    const BirthDateCheck valid = CheckBirthDate({"7", "3", "1985", "5", "9"});
    EXPECT_EQ(valid.value.day, 7);
    EXPECT_EQ(valid.value.month, 3);
    EXPECT_EQ(valid.value.year, 1985);
    EXPECT_EQ(valid.value.hour, 5);
    EXPECT_EQ(valid.value.minute, 9);
}

TEST(BirthDate, AnEditBeingTypedWaitsUntilItIsFull) {
    // The field being typed stays Incomplete while it is shorter than its width and could still
    // become valid. At full width it is judged: "0" waits, "06" is valid, and "00" is invalid. " 3
    // " trims to one digit and waits. A fault in any other field is reported at once.
    const struct {
        std::array<std::string, 5> fields;
        BirthDateField typing;
        BirthDateStatus status;
    } cases[] = {
        {{"0", "1", "2000", "12", "0"}, BirthDateField::Day, BirthDateStatus::Incomplete},
        {{"06", "1", "2000", "12", "0"}, BirthDateField::Day, BirthDateStatus::Valid},
        {{"00", "1", "2000", "12", "0"}, BirthDateField::Day, BirthDateStatus::Invalid},
        {{" 3 ", "1", "2000", "12", "0"}, BirthDateField::Day, BirthDateStatus::Incomplete},
        {{"1", "0", "2000", "12", "0"}, BirthDateField::Month, BirthDateStatus::Incomplete},
        {{"31", "0", "2000", "12", "0"}, BirthDateField::Month, BirthDateStatus::Incomplete},
        {{"31", "04", "2001", "12", "0"}, BirthDateField::Month, BirthDateStatus::Invalid},
        {{"1", "1", "208", "12", "0"}, BirthDateField::Year, BirthDateStatus::Incomplete},
        {{"1", "1", "2081", "12", "0"}, BirthDateField::Year, BirthDateStatus::Invalid},
        {{"1", "1", "0960", "12", "0"}, BirthDateField::Year, BirthDateStatus::Valid},
        {{"1", "1", "2000", "0", "0"}, BirthDateField::Hour, BirthDateStatus::Incomplete},
        {{"1", "1", "2000", "12", "6"}, BirthDateField::Minute, BirthDateStatus::Incomplete},
        {{"1", "1", "2000", "12", "60"}, BirthDateField::Minute, BirthDateStatus::Invalid},
        // Only the edit being typed waits: another one's fault is said at once.
        {{"0", "01", "2000", "12", "0"}, BirthDateField::Month, BirthDateStatus::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields[0] + "/" + c.fields[1] + "/" + c.fields[2] + " " + c.fields[3] + ":" +
                     c.fields[4] + " typing " + std::to_string(static_cast<int>(c.typing)));
        EXPECT_EQ(CheckBirthDate(c.fields, c.typing).status, c.status);
    }
    EXPECT_EQ(BirthDateFieldWidth(BirthDateField::Year), 4);
    EXPECT_EQ(BirthDateFieldWidth(BirthDateField::Minute), 2);
}

TEST(BirthResults, ADayTheCalendarInForceLacksIsRefused) {
    const BirthFolder fixture;
    // A refused day throws NoSuchBirthDay naming the date and the calendar found. Under option 1,
    // Milan's 10/10/1582 is before the reform and still Julian, so it is accepted. Paris with
    // option 0 is Gregorian, so that day falls in the reform's gap and is refused.
    const struct {
        const char* what;
        const LocalityRecord& locality;
        LocalitySource source;
        BirthDateTime when;
        int reform;
        const char* refusal; // empty when the day exists in the calendar found
    } cases[] = {
        {"Milano 1900, Gregorian",
         kMilan,
         kItalian,
         {29, 2, 1900, 12, 0},
         1,
         "'29/02/1900' no es un día del calendario gregoriano válido"},
        {"Milano 1500, Julian", kMilan, kItalian, {29, 2, 1500, 12, 0}, 1, ""},
        {"Milano in the reform's gap, still Julian",
         kMilan,
         kItalian,
         {10, 10, 1582, 12, 0},
         1,
         ""},
        {"Paris in the reform's gap, option off",
         kParis,
         kForeign,
         {10, 10, 1582, 12, 0},
         0,
         "'10/10/1582' no es un día del calendario gregoriano válido"},
        {"Paris in the reform's gap, option on", kParis, kForeign, {10, 10, 1582, 12, 0}, 1, ""},
        {"Paris 1500, option off", kParis, kForeign, {29, 2, 1500, 12, 0}, 0, "gregoriano"},
        {"London 1700, Julian until 1752", kLondon, kForeign, {29, 2, 1700, 12, 0}, 0, ""},
        {"London 1800", kLondon, kForeign, {29, 2, 1800, 12, 0}, 0, "gregoriano"},
        {"no month has 31 April",
         kMilan,
         kItalian,
         {31, 4, 1500, 12, 0},
         1,
         "'31/04/1500' no es un día del calendario juliano válido"},
        {"31 February", kParis, kForeign, {31, 2, 2020, 12, 0}, 1, "'31/02/2020'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string refusal;
        try {
            const BirthResults r = Compute(c.locality, c.source, c.when, c.reform);
            char date[32];
            std::snprintf(date, sizeof date, "%02d/%02d/%04d 12:00", c.when.day, c.when.month,
                          c.when.year);
            EXPECT_EQ(r.dateText, date);
        } catch (const NoSuchBirthDay& error) {
            refusal = error.what();
        }
        // An empty expected refusal means no exception at all; otherwise the message must contain
        // the given text.
        if (*c.refusal == '\0')
            EXPECT_EQ(refusal, "");
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        EXPECT_TRUE(NoWorkingCopyLeft(fixture.folder));
    }
}

TEST(BirthDate, ReformOptionFromTheFourthSettingsLine) {
    const test::ScratchFolder folder;
    // Read before any settings file is written, so the missing-file case gives 0.
    EXPECT_EQ(ReadReformOption(), 0); // no file: each country's own date, as installed
    const struct {
        const char* content;
        // The option is the fourth line, trimmed and read as an integer, with LF or CRLF endings.
        // A missing line or a non-number gives 0, and 2 is returned as read.
        int option;
    } cases[] = {
        {"1\r\n0\r\n0\r\n0\r\n1.0\r\n\r\n1.0\r\n1.0\r\n", 0},
        {"1\r\n0\r\n0\r\n1\r\n1.0\r\n\r\n1.0\r\n1.0\r\n", 1},
        {"1\n0\n0\n 2 \n", 2},
        {"1\r\n0\r\n0\r\n", 0}, // no fourth line
        {"1\r\n0\r\n0\r\nuno\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        folder.write("FileSet/MMVarLas.stt", c.content);
        EXPECT_EQ(ReadReformOption(), c.option);
    }
}

} // namespace
} // namespace exo
