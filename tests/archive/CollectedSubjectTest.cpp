/*
 * Exercises the path by which typed birth data become an archived subject. CheckedLongitude reads
 * the longitude out of a coordinates text, and ManualCoordinatesOf builds that text from a panel
 * given in degrees or in time. GmtTextOf and ZoneTextOf turn the typed correction into the stored
 * zone text, and StoreCorrectionOf reads it back as a number. CollectSubject checks the typed
 * fields in a fixed order and gathers them, EnterCollectedSubject passes the result to a
 * ChartState, and EntryOfCollected shapes it into an archive entry.
 */
#include "archive/CollectedSubject.h"

#include "astro/Calendar.h"
#include "chart/ChartState.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace exo {
namespace {

// The text is read as latitude degrees, hemisphere, minutes, a dash, three longitude degrees, E or
// W, and two minutes. The value is degrees plus minutes over 60, negative for W, so "40S00-073W30"
// gives -(73 + 30/60) = -73.5. Latitude 90 and longitude 180 are refused, while minutes up to 60
// pass, so 179W60 comes out as exactly -180.
TEST(CheckedLongitude, TheChecksOfContinuar) {
    struct Case {
        const char* text;
        std::optional<long double> longitude;
    };
    const Case cases[] = {
        {"45N28-009E11", 9 + 11 / 60.0L},
        {"45N28-009E11Milano", 9 + 11 / 60.0L}, // what follows is not looked at
        {"40S00-073W30", -(73 + 30 / 60.0L)},
        {"00N00-000E00", 0.0L},
        {"89N60-179W60", -180.0L}, // minutes 60 pass, as stored texts hold them
        {"90N00-009E11", std::nullopt},
        {"45X28-009E11", std::nullopt},
        {"45N61-009E11", std::nullopt},
        {"45N28-180E00", std::nullopt},
        {"45N28-009Q11", std::nullopt},
        {"45N28-009E1", std::nullopt}, // short
        {"", std::nullopt},
        {"4aN28-009E11", std::nullopt},
    };
    // Presence is checked with ASSERT rather than EXPECT, so the expected value is dereferenced
    // only when both sides hold one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<long double> longitude = CheckedLongitude(c.text);
        ASSERT_EQ(longitude.has_value(), c.longitude.has_value());
        if (longitude) {
            EXPECT_EQ(*longitude, *c.longitude);
        }
    }
}

// Degrees become time at 4 minutes of time per degree and 4 seconds per arc minute, so 9° 11' is
// 36m 44s. Likewise 58° 22' is 232m + 88s, that is 3h 53m 28s, and 180° is 12h. A panel past 90 in
// latitude or 180 in longitude, in either row, gives no result.
TEST(ManualCoordinatesOf, FillsTheOtherRowAndTheText) {
    struct Case {
        const char* what;
        ManualCoordinates panel;
        const char* text; // nullptr: refused
        long degrees, minutes, hours, timeMinutes, seconds;
    };
    // The latitude, then the longitude row entered.
    const auto degrees = [](int latD, int latM, char ns, int lonD, int lonM, char ew) {
        // The flag set to true makes the degree row the input, and its time fields start at zero.
        return ManualCoordinates{latD, latM, ns, true, lonD, lonM, 0, 0, 0, ew};
    };
    // With the flag false, the degree fields start at zero and the time row is what was entered.
    const auto time = [](int latD, int latM, char ns, int h, int m, int s, char ew) {
        return ManualCoordinates{latD, latM, ns, false, 0, 0, h, m, s, ew};
    };
    const Case cases[] = {
        {"Milano in degrees", degrees(45, 28, 'N', 9, 11, 'E'), "45N28-009E11", 9, 11, 0, 36, 44},
        // 12° 30' is 50 minutes of time exactly: no second lost to the division.
        {"a whole second", degrees(41, 54, 'N', 12, 30, 'E'), "41N54-012E30", 12, 30, 0, 50, 0},
        {"west, south", degrees(34, 36, 'S', 58, 22, 'W'), "34S36-058W22", 58, 22, 3, 53, 28},
        {"the edges", degrees(90, 0, 'N', 180, 0, 'W'), "90N00-180W00", 180, 0, 12, 0, 0},
        {"latitude past 90", degrees(90, 1, 'N', 9, 0, 'E'), nullptr, 0, 0, 0, 0, 0},
        {"longitude past 180", degrees(45, 0, 'N', 180, 1, 'E'), nullptr, 0, 0, 0, 0, 0},
        {"in time", time(45, 28, 'N', 0, 36, 44, 'E'), "45N28-009E11", 9, 11, 0, 36, 44},
        // 0h 36m 50s is 9° 12' 30": the minutes are rounded up.
        {"time rounds minutes", time(45, 0, 'N', 0, 36, 50, 'E'), "45N00-009E13", 9, 13, 0, 36, 50},
        // 0h 59m 59s is 14° 59' 45": the minutes round to 60 and stay there.
        {"sixty minutes", time(0, 0, 'N', 0, 59, 59, 'W'), "00N00-014W60", 14, 60, 0, 59, 59},
        {"time past 180", time(45, 0, 'N', 12, 0, 1, 'E'), nullptr, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ManualCoordinatesResult> result = ManualCoordinatesOf(c.panel);
        ASSERT_EQ(result.has_value(), c.text != nullptr);
        if (!result)
            continue;
        EXPECT_EQ(result->coordinatesText, c.text);
        EXPECT_EQ(result->longitudeDegrees, c.degrees);
        EXPECT_EQ(result->longitudeMinutes, c.minutes);
        EXPECT_EQ(result->timeHours, c.hours);
        EXPECT_EQ(result->timeMinutes, c.timeMinutes);
        EXPECT_EQ(result->timeSeconds, c.seconds);
    }
}

// The sign is turned, and a missing sign counts as plus. Surrounding spaces are trimmed, a point
// becomes a comma, and at most four characters follow the sign: "-0,6122222" gives "+0,61" and
// "-10,25" gives "+10,2". Anything that does not read as one signed number, a lone sign included,
// gives an empty text.
TEST(GmtTextOf, TurnsTheSignAndKeepsFourCharacters) {
    struct Case {
        const char* typed;
        const char* gmt;
    };
    const Case cases[] = {
        {"-1", "+1"},       {"+1", "-1"},        {"1", "-1"},
        {" -5.5 ", "+5,5"}, {"+0,75", "-0,75"},  {"-0,6122222", "+0,61"},
        {"+.5", "-,5"},     {"-10,25", "+10,2"}, {"", ""},
        {"+", ""},          {"-abc", ""},        {"--1", ""},
        {"1,2,3", ""},      {"-,", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmtTextOf(c.typed), c.gmt) << '"' << c.typed << '"';
}

// ZoneTextOf completes a lone sign with a zero, so "+" becomes "+0". StoreCorrectionOf then turns
// the sign back, so a GMT text of "+1" stores -1 and "-5,5" stores 5.5. An empty or unreadable
// text has no correction.
TEST(StoreCorrectionOf, TheZoneWithItsSignTurned) {
    struct Case {
        const char* gmt;
        const char* zone;
        std::optional<long double> correction;
    };
    const Case cases[] = {
        {"+1", "+1", -1.0L},        {"-5,5", "-5,5", 5.5L},     {"+", "+0", 0.0L},
        {"-", "-0", 0.0L},          {"+0,61", "+0,61", -0.61L}, {"", "", std::nullopt},
        {"+x", "+x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gmt);
        // A fresh subject for each case keeps one row's GmtText from reaching the next.
        CollectedSubject subject;
        subject.GmtText = c.gmt;
        EXPECT_EQ(ZoneTextOf(c.gmt), c.zone);
        EXPECT_EQ(StoreCorrectionOf(subject), c.correction);
    }
}

// A complete, valid birth from which each test changes only the fields it looks at. The locality
// carries trailing spaces and the correction is "-2".
TypedBirthData MilanoBirth() {
    TypedBirthData typed;
    typed.Name = "ROSSI MARIO";
    typed.Date = {10, 4, 1987, 18, 30};
    typed.Locality = "MILANO   ";
    typed.Coordinates = "45N28-009E11";
    typed.Correction = "-2";
    typed.Country = "MI";
    return typed;
}

// The checks run in the order locality, choice from the list, coordinates, then correction, and
// only the first failure is reported. A blank locality counts as missing, and a lone sign counts
// as no correction. Whenever there is a warning, no subject comes back.
TEST(CollectSubject, TheFirstMissingFieldIsNamed) {
    struct Case {
        const char* what;
        const char* locality;
        const char* coordinates;
        const char* correction;
        bool undone;
        const char* warning;
    };
    const Case cases[] = {
        {"no locality", "   ", "", "", false, "Falta el nombre de la localidad"},
        {"no locality before the undone choice", "", "45N28-009E11", "-2", true,
         "Falta el nombre de la localidad"},
        {"choice undone", "MILANO", "45N28-009E11", "-2", true, "Elija la localidad de la lista"},
        {"choice undone before coordinates", "MILANO", "", "", true,
         "Elija la localidad de la lista"},
        {"coordinates before correction", "MILANO", "45N28", "", false,
         "Coordenadas incorrectass o faltantes"},
        {"no correction", "MILANO", "45N28-009E11", "", false,
         "Falta corrección Coordenadas total"},
        {"a sign alone", "MILANO", "45N28-009E11", "+", false,
         "Falta corrección Coordenadas total"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypedBirthData typed = MilanoBirth();
        typed.Locality = c.locality;
        typed.Coordinates = c.coordinates;
        typed.Correction = c.correction;
        typed.LocalityUndone = c.undone;
        const Collected collected = CollectSubject(typed);
        EXPECT_FALSE(collected.subject);
        EXPECT_EQ(collected.warning, c.warning);
    }
}

// Collection trims the locality, keeps only the first twelve characters of the coordinates, and
// stores the correction with its sign turned, so "-2" becomes "+2".
TEST(CollectSubject, TheSubjectAsTheStoreFormTakesIt) {
    TypedBirthData typed = MilanoBirth();
    typed.Coordinates = "45N28-009E11 and more";
    const Collected collected = CollectSubject(typed);
    ASSERT_TRUE(collected.subject) << collected.warning;
    const CollectedSubject& s = *collected.subject;
    EXPECT_EQ(s.Name, "ROSSI MARIO");
    EXPECT_EQ(s.BirthDateText, "10/04/1987 18:30");
    EXPECT_EQ(s.Locality, "MILANO");
    EXPECT_EQ(s.CoordinatesText, "45N28-009E11");
    EXPECT_EQ(s.GmtText, "+2");
    EXPECT_EQ(s.Country, "MI");
    EXPECT_TRUE(s.Gregorian);
    // No Julian day typed: the day of the date and the correction.
    EXPECT_EQ(s.JulianDay, JulianDayOf(1, 30, 18, 1987, 4, 10) - 2.0L / 24);

    // A typed Julian day, with a comma as its decimal mark, is taken as it stands instead of being
    // derived from the date and the correction.
    typed.JulianDayText = "2446896,1875";
    EXPECT_EQ(CollectSubject(typed).subject->JulianDay, 2446896.1875L) << "the day as shown";

    // Turning Gregorian off changes only the flag; the date text stays as typed.
    typed.Gregorian = false;
    EXPECT_EQ(CollectSubject(typed).subject->BirthDateText, "10/04/1987 18:30");
    EXPECT_FALSE(CollectSubject(typed).subject->Gregorian);
}

// Here CollectSubject is expected to throw ConvertError rather than return a warning.
TEST(CollectSubject, ADateWithoutTextIsAConversionError) {
    TypedBirthData typed = MilanoBirth();
    typed.Date.year = 1000000000;
    EXPECT_THROW(CollectSubject(typed), ConvertError);
}

// The chart receives the name, date, zone, coordinates and Julian day as collected, and the birth
// hour comes from the date: 18 for 18:30.
TEST(EnterCollectedSubject, TheChartDrawsTheCollectedBirth) {
    const CollectedSubject s = *CollectSubject(MilanoBirth()).subject;
    ChartState chart;
    EnterCollectedSubject(s, chart);
    EXPECT_EQ(chart.SubjectName.str(), "ROSSI MARIO");
    EXPECT_EQ(chart.BirthDateText.str(), "10/04/1987 18:30");
    EXPECT_EQ(chart.ZoneText.str(), "+2");
    EXPECT_EQ(chart.CoordinatesText.str(), "45N28-009E11");
    EXPECT_EQ(chart.JulianDay, s.JulianDay);
    EXPECT_EQ(chart.BirthHour, 18);
}

// The entry recomputes the day from the date and the correction of -2 passed here, so the 2400000
// typed in the day field is not what gets stored. The correction text, locality, note lines and
// text number pass through as given.
TEST(EntryOfCollected, TheDayComesFromTheDateAndTheCorrection) {
    TypedBirthData typed = MilanoBirth();
    typed.JulianDayText = "2400000"; // what the day edit held does not reach the archive
    const CollectedSubject s = *CollectSubject(typed).subject;
    const SubjectEntry entry = EntryOfCollected(s, -2, {"UNO", "", "", "CUATRO"}, "00007");
    EXPECT_EQ(entry.JulianDay, JulianDayOf(1, 30, 18, 1987, 4, 10) - 2.0L / 24);
    EXPECT_EQ(entry.CorrectionText, "-2");
    EXPECT_EQ(entry.Locality, "MILANO");
    EXPECT_EQ(entry.NoteLines[3], "CUATRO");
    EXPECT_EQ(entry.TextNumber, "00007");
}

} // namespace
} // namespace exo
