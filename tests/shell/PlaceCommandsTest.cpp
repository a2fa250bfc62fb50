/*
 * Runs the tool's place and zone commands against locality and zone files that the tests encode
 * themselves, and compares exit status, standard output and standard error. Jd, Period and
 * Localities turn dates, zone periods and places into the binary records those files hold.
 * PlaceFolder writes a folder with an Italian and a foreign locality file, one Italian zone
 * calendar, a database holding two foreign zones, and the list that names them. The place tests
 * check the window of lines shown round a typed name and the choice among names that begin alike
 * or are wholly shared. The zone tests check corrections, calendars, refused dates and clock
 * changes.
 */
#include "shell/ExorvexCommands.h"

#include "TestFolder.h"
#include "ToolRun.h"
#include "archive/PlaceRecords.h"
#include "astro/Calendar.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace exo {
namespace {

using test::Exorvex;
using test::ExpectUsageError;
using test::ToolRun;

// Passes minute and hour to JulianDayOf first, then the date; the defaults give midnight.
long double Jd(int year, int month, int day, int hour = 0, int minute = 0) {
    return JulianDayOf(1, minute, hour, year, month, day);
}

// kZoneStartOffset is added to every start, so callers pass the plain day. The buffer is
// zero-filled at the record's size before encode writes into it, and fields left unset keep the
// record's defaults.
std::string Period(long double startDay, const char* type, double offset) {
    ZonePeriodRecord r;
    r.StartValue = startDay + kZoneStartOffset;
    r.Type = type;
    r.Offset = offset;
    std::string bytes(ZonePeriodRecord::kSize, '\0');
    r.encode(bytes.data());
    return bytes;
}

// Countries begin with a space, as stored. The tool joins them directly to the name ("BRÜSSEL
// BELGIO") and returns them as they are in the zone JSON (" ITALIA").
struct Place {
    const char* name; // UTF-8
    const char* country;
    long double latitude, longitude;
    std::int32_t zoneCode;
};

// The file starts with one zero-filled record before the places, so n places give n + 1 records.
// The tool's counts and positions leave that record out: BRÜSSEL, the third place, is position 3,
// and ESTERO's count is 8.
std::string Localities(const std::vector<Place>& places) {
    std::string bytes(LocalityRecord::kSize, '\0');
    for (const Place& p : places) {
        LocalityRecord r;
        // Written in CP1252, so "Ü" takes one byte in the file, while the tool prints it back in
        // UTF-8.
        r.Name = Cp1252FromUtf8(p.name);
        r.Country = Cp1252FromUtf8(p.country);
        r.Latitude = p.latitude;
        r.Longitude = p.longitude;
        r.ZoneCode = p.zoneCode;
        std::string one(LocalityRecord::kSize, '\0');
        r.encode(one.data());
        bytes += one;
    }
    return bytes;
}

// A small program folder: one Italian zone and two foreign ones, the second continued in the
// first.
class PlaceFolder {
  public:
    // Milano at 45 + 28/60 and 9 + 11/60 prints as 45N28-009E11. Its calendar runs GREG from
    // 15/10/1582, then LMT from 1866, then standard and summer periods up to 25/10/2020.
    PlaceFolder() {
        folder.write("Localita/ITALIA.LOC",
                     Localities({{"MILANO*MI*", " ITALIA", 45 + 28 / 60.0L, 9 + 11 / 60.0L, 390000},
                                 {"ROMA*RM*", " ITALIA", 41.9L, 12.5L, 390000}}));
        folder.write("Localita/ESTERO.LOC",
                     Localities({{"AACHEN", " GERMANIA", 50.8L, 6.1L, 330000},
                                 {"ÅLESUND", " NORVEGIA", 62.5L, 6.2L, 330000},
                                 {"BRÜSSEL", " BELGIO", 50.8L, 4.4L, 330000},
                                 {"BRUXELLES", " BELGIO", 50.8L, 4.4L, 330000},
                                 {"CÓRDOBA", " SPAGNA", 37.9L, -4.8L, 330000},
                                 {"LONDRA", " GRAN BRETAGNA", 51.5L, -0.13L, 440000},
                                 {"PARIGI", " FRANCIA", 48.8566L, 2.3522L, 330000},
                                 {"ZÜRICH", " SVIZZERA", 47.37L, 8.54L, 330000}}));
        // Five periods, which the zone command lists from "15/10/1582 00:00 GREG" to "25/10/2020
        // 03:00 -1.000 STD ". Offsets print with three decimals, so −0.8322222 shows as −0.832.
        folder.write("Calendar/00390000.CAL", Period(2299161.5L, "GREG", 0) +
                                                  Period(Jd(1866, 12, 12), "LMT ", -0.8322222) +
                                                  Period(Jd(1893, 11, 1), "STD ", -1) +
                                                  Period(Jd(2020, 3, 29, 2), "DST ", -2) +
                                                  Period(Jd(2020, 10, 25, 3), "STD ", -1));
        // Encoded without Period, so its StartValue is 330000 with no offset added. The London
        // test shows this record sending the lookup on to 00330000.CAL ("CAMBIO FILE").
        ZonePeriodRecord rich;
        rich.StartValue = 330000;
        rich.Type = "RICH";
        std::string richBytes(ZonePeriodRecord::kSize, '\0');
        rich.encode(richBytes.data());
        // The Paris zone has five records: GREG, standard time from 1911, summer time from April
        // to October 1950, and a "****" closing record.
        const std::string paris = Period(1721423.5L, "GREG", 0) +
                                  Period(Jd(1911, 3, 11), "STD ", -1) +
                                  Period(Jd(1950, 4, 1, 2), "DST ", -2) +
                                  Period(Jd(1950, 10, 1, 3), "STD ", -1) + Period(0, "****", 0);
        // The London zone ends with the record above, so the 1950 test date gets the Paris summer
        // offset of −2.
        const std::string london =
            Period(Jd(1752, 9, 14), "GREG", 0) + Period(Jd(1900, 1, 1), "STD ", 0) + richBytes;
        folder.write("Calendar/Database.cll", paris + london);
        folder.write("Calendar/Elencal.002", "00330000.CAL       0\r\n00440000.CAL       5\r\n");
    }
    test::ScratchFolder folder;
};

// BRÜSSEL is position 3 of 8. The window cannot start before the first place, so it shows
// positions 1 to 7 instead of centring. "centre" stays 4 here and in the two-line Italian case,
// whatever the window holds.
TEST(PlaceCommand, WindowAroundTheTypedName) {
    const PlaceFolder fixture;
    const ToolRun json = Exorvex({"place", "--file", "ESTERO", "BRÜSSEL", "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"centre\":4,\"lines\":[\"AACHEN GERMANIA\",\"ÅLESUND NORVEGIA\","
              "\"BRÜSSEL BELGIO\",\"BRUXELLES BELGIO\",\"CÓRDOBA SPAGNA\","
              "\"LONDRA GRAN BRETAGNA\",\"PARIGI FRANCIA\"],\"count\":8,\"position\":3}\n");

    // Typed in lower case and without the accent, the last locality: the window ends with the
    // file and the found line is marked.
    const ToolRun plain = Exorvex({"place", "--file=ESTERO", "zurich"});
    // Here the window is positions 2 to 8. The found line starts with "> " and the others with two
    // spaces.
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "  ÅLESUND NORVEGIA\n  BRÜSSEL BELGIO\n  BRUXELLES BELGIO\n"
                         "  CÓRDOBA SPAGNA\n  LONDRA GRAN BRETAGNA\n  PARIGI FRANCIA\n"
                         "> ZÜRICH SVIZZERA\n");

    // A two-place file gives a two-line window, and the typed name may include the province mark
    // "*RM*".
    const ToolRun italian = Exorvex({"place", "--file", "ITALIA", "ROMA*RM*", "--json"});
    EXPECT_EQ(italian.status, 0) << italian.err;
    EXPECT_EQ(italian.out, "{\"centre\":4,\"lines\":[\"MILANO*MI* ITALIA\",\"ROMA*RM* ITALIA\"],"
                           "\"count\":2,\"position\":2}\n");
}

// A whole name wins over the longer names that begin with it, in the same window as before;
// the localities that share a name are all listed, with their coordinates.
TEST(PlaceCommand, WholeNameWinsAndSharedNamesAreListed) {
    // No calendar files are written here, and the place command still succeeds.
    const test::ScratchFolder folder;
    folder.write("Localita/ITALIA.LOC",
                 Localities({{"TORGNON *AO*", " ITALIA", 45.80L, 7.57L, 100390000},
                             {"TORINO *TO*", " ITALIA", 45.07L, 7.69L, 100390000},
                             {"TORINO DI SANGRO *CH*", " ITALIA", 42.23L, 14.54L, 100390000},
                             {"TORITTO *BA*", " ITALIA", 40.99L, 16.68L, 100390000}}));
    folder.write("Localita/ESTERO.LOC",
                 Localities({{"KINGSTON", " CANADÁ", 44.23L, -76.48L, 100010013},
                             {"KINGSTON", " JAMAICA", 17.99L, -76.79L, 100010021},
                             {"KINGSTON UPON HULL", " REINO UNIDO", 53.74L, -0.33L, 100440000},
                             {"PERTH", " AUSTRALIA", -31.95L, 115.86L, 100610006},
                             {"PERTH AMBOY", " ESTADOS UNIDOS", 40.51L, -74.27L, 100010041},
                             {"VIENNA", " AUSTRIA", 48.21L, 16.37L, 100430000},
                             {"VIENNA", " ESTADOS UNIDOS", 38.90L, -77.27L, 100010041}}));
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"place", "--file", "ITALIA", "torino"},
         "  TORGNON *AO* ITALIA\n> TORINO *TO* ITALIA\n  TORINO DI SANGRO *CH* ITALIA\n"
         "  TORITTO *BA* ITALIA\n"},
        // No whole name: the search's line, as before.
        {{"place", "--file", "ITALIA", "torino di"},
         "  TORGNON *AO* ITALIA\n  TORINO *TO* ITALIA\n> TORINO DI SANGRO *CH* ITALIA\n"
         "  TORITTO *BA* ITALIA\n"},
        {{"place", "--file", "ESTERO", "perth", "--json"},
         "{\"centre\":4,\"lines\":[\"KINGSTON CANADÁ\",\"KINGSTON JAMAICA\","
         "\"KINGSTON UPON HULL REINO UNIDO\",\"PERTH AUSTRALIA\","
         "\"PERTH AMBOY ESTADOS UNIDOS\",\"VIENNA AUSTRIA\",\"VIENNA ESTADOS UNIDOS\"],"
         "\"count\":7,\"position\":4}\n"},
        {{"place", "--file", "ESTERO", "KINGSTON"},
         "> KINGSTON CANADÁ  44N14-076W29\n> KINGSTON JAMAICA  17N59-076W47\n"},
        {{"place", "--file", "ESTERO", "vienna", "--json"},
         "{\"lines\":[\"VIENNA AUSTRIA\",\"VIENNA ESTADOS UNIDOS\"],"
         "\"coordinates\":[\"48N13-016E22\",\"38N54-077W16\"],\"count\":7,"
         "\"positions\":[6,7]}\n"},
    };
    // "torino" marks TORINO *TO* although TORINO DI SANGRO also starts with the typed text, and
    // "perth" marks PERTH AUSTRALIA at position 4. A name shared by several places lists only
    // those places, all marked, with coordinates rounded to the minute: 44.23 gives 44N14 (0.23 ×
    // 60 = 13.8) and −76.48 gives 076W29 (28.8). In JSON they come as "positions" with no
    // "centre".
    for (const auto& c : cases) {
        // Index 3 is the typed name in every case; it labels failures.
        SCOPED_TRACE(c.args[3]);
        const ToolRun run = Exorvex(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

// The −2 is the summer period that starts 29/03/2020. The locality comes back as stored, with its
// province mark, and the country with its leading space.
TEST(ZoneCommand, ResultsOfALocality) {
    const PlaceFolder fixture;
    const ToolRun run = Exorvex({"zone", "--file", "ITALIA", "--locality", "MILANO*MI*", "--date",
                                 "15/07/2020", "--time", "12:00", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* part : {
             "\"calendar\":\"GREG\"",
             "\"correction\":\"-2\"",
             "\"lmt\":false",
             "\"jd_text\":\"2459045.916\"", // 10:00 UT
             "\"date\":\"15/07/2020 12:00\"",
             "\"coordinates\":\"45N28-009E11\"",
             "\"locality\":\"MILANO*MI*\"",
             "\"country\":\" ITALIA\"",
             "\"zone\":\"00390000.CAL\"",
             "\"note\":false", // the zone's periods run to the end of 2020
             "\"list\":[\"15/10/1582 00:00 GREG\",\"12/12/1866 00:00 -0.832 LMT \","
             "\"01/11/1893 00:00 -1.000 STD \",\"29/03/2020 02:00 -2.000 DST \","
             "\"25/10/2020 03:00 -1.000 STD \"]",
         }) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << " in " << run.out;
    }

    const ToolRun lmt = Exorvex({"zone", "--file", "ITALIA", "--locality", "MILANO*MI*", "--date",
                                 "01/01/1850", "--time", "12:00"});
    ASSERT_EQ(lmt.status, 0) << lmt.err;
    // 1850 is before Milano's first LMT period (1866). The correction equals the longitude divided
    // by 15° an hour: 9 + 11/60 = 9.18333, giving 0.6122222 h, printed with a decimal comma.
    // rfind(text, 0) == 0 checks that the output starts with these lines.
    EXPECT_EQ(lmt.out.rfind("Fecha: 01/01/1850 12:00\nCalendario: GREG\n"
                            "Corrección total (h): -0,6122222\nUsar hora local: sí\n",
                            0),
              0u)
        << lmt.out;

    // London's periods end with the continuation record, so the output names the file it changes
    // to. The correction −2 is the Paris summer time of 1950 (1 April to 1 October).
    const ToolRun london = Exorvex({"zone", "--file", "ESTERO", "--locality", "LONDRA", "--date",
                                    "15/06/1950", "--time", "12:00", "--json"});
    ASSERT_EQ(london.status, 0) << london.err;
    EXPECT_NE(london.out.find("\"CAMBIO FILE: 00330000.CAL\""), std::string::npos) << london.out;
    EXPECT_NE(london.out.find("\"correction\":\"-2\""), std::string::npos) << london.out;

    // The name is typed in UTF-8 and the date and time with single digits; all three are accepted.
    const ToolRun zurich = Exorvex({"zone", "--file", "ESTERO", "--locality", "ZÜRICH", "--date",
                                    "1/1/2000", "--time", "0:00", "--json"});
    ASSERT_EQ(zurich.status, 0) << zurich.err;
    EXPECT_NE(zurich.out.find("\"locality\":\"ZÜRICH\""), std::string::npos) << zurich.out;
}

// The calendar name is the first key of the JSON, so the lambda keeps the output up to the first
// comma.
TEST(ZoneCommand, ReformOptionFromTheSettingsOrTheCommandLine) {
    const PlaceFolder fixture;
    const auto calendar = [](std::vector<std::string> extra) {
        std::vector<std::string> args = {"zone",   "--file",     "ESTERO", "--locality", "PARIGI",
                                         "--date", "01/03/1500", "--time", "12:00",      "--json"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ToolRun run = Exorvex(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out.substr(0, run.out.find(','));
    };
    // No settings file: each country's own date decides, as set-up installs it.
    EXPECT_EQ(calendar({}), "{\"calendar\":\"GREG\"");
    // With this settings file the answer is still GREG; only --reform 1 on the command line
    // switches Paris in 1500 to GIUL.
    fixture.folder.write("FileSet/MMVarLas.stt", "1\r\n0\r\n0\r\n0\r\n1.0\r\n\r\n1.0\r\n1.0\r\n");
    EXPECT_EQ(calendar({}), "{\"calendar\":\"GREG\"");
    EXPECT_EQ(calendar({"--reform", "1"}), "{\"calendar\":\"GIUL\"");
    // --folder names the same folder
    EXPECT_EQ(calendar({"--folder", fixture.folder.path().string()}), "{\"calendar\":\"GREG\"");
}

TEST(ZoneCommand, UnknownLocalityFailsAndBadArgumentsAreUsageErrors) {
    const PlaceFolder fixture;
    // A whole name without its province names the locality ("MILANO" is MILANO*MI*); the
    // first letters of one do not.
    const ToolRun missing = Exorvex({"zone", "--file", "ITALIA", "--locality", "MILAN", "--date",
                                     "01/01/2000", "--time", "12:00"});
    // A locality that is not found gives status 1, unlike the usage errors below, and the error
    // repeats the typed name.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("MILAN"), std::string::npos) << missing.err;
    EXPECT_EQ(Exorvex({"zone", "--file", "ITALIA", "--locality", "MILANO", "--date", "01/01/2000",
                       "--time", "12:00"})
                  .status,
              0);

    // Each line is a usage error: day 32, year 2081, minute 60, an empty month, no --date, no
    // --locality, --reform 2, the file FRANCIA, place without a name, and place with two names.
    const std::vector<std::vector<std::string>> usage = {
        {"zone", "--file", "ITALIA", "--locality", "ROMA*RM*", "--date", "32/01/2000", "--time",
         "12:00"},
        {"zone", "--file", "ITALIA", "--locality", "ROMA*RM*", "--date", "01/01/2081", "--time",
         "12:00"},
        {"zone", "--file", "ITALIA", "--locality", "ROMA*RM*", "--date", "01/01/2000", "--time",
         "12:60"},
        {"zone", "--file", "ITALIA", "--locality", "ROMA*RM*", "--date", "01//2000", "--time",
         "12:00"},
        {"zone", "--file", "ITALIA", "--locality", "ROMA*RM*", "--time", "12:00"},
        {"zone", "--file", "ITALIA", "--date", "01/01/2000", "--time", "12:00"},
        {"zone", "--file", "ITALIA", "--locality", "ROMA*RM*", "--date", "01/01/2000", "--time",
         "12:00", "--reform", "2"},
        {"zone", "--file", "FRANCIA", "--locality", "ROMA*RM*", "--date", "01/01/2000", "--time",
         "12:00"},
        {"place", "--file", "ITALIA"},
        {"place", "--file", "ITALIA", "ROMA", "MILANO"},
    };
    for (const auto& args : usage)
        ExpectUsageError(args);

    // A folder without the files: a file error.
    const test::ScratchFolder empty;
    EXPECT_EQ(Exorvex({"place", "--file", "ITALIA", "ROMA"}).status, 1);
}

// The zone's calendar decides which days exist: 29/02/1900 did where the Julian calendar was
// in force, not in Milano. A day the calendar lacks is a bad argument naming the date.
TEST(ZoneCommand, ADayTheCalendarInForceLacksIsABadArgument) {
    // With --reform 1, Milano refuses 29/02/1900, since 1900 is not a Gregorian leap year, but
    // keeps 29/02/1500 as a Julian leap day. Paris with --reform 0 refuses 10/10/1582. Days past a
    // month's length get a message of their own.
    const PlaceFolder fixture;
    const struct {
        const char* file;
        const char* locality;
        const char* date;
        const char* reform;
        const char* refusal; // empty when the day exists
    } cases[] = {
        {"ITALIA", "MILANO*MI*", "29/02/1900", "1",
         "la fecha 29/02/1900 no existe en el calendario gregoriano de esa localidad"},
        {"ITALIA", "MILANO*MI*", "29/02/1500", "1", ""},
        {"ITALIA", "MILANO*MI*", "10/10/1582", "1", ""}, // still Julian in Milano
        {"ESTERO", "PARIGI", "10/10/1582", "0", "la fecha 10/10/1582 no existe"},
        {"ITALIA", "MILANO*MI*", "31/02/2020", "1", "Fecha Incorrectas: el día"},
        {"ITALIA", "MILANO*MI*", "31/04/2001", "1", "Fecha Incorrectas: el día"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const std::vector<std::string> args = {"zone",     "--file",   c.file,  "--locality",
                                               c.locality, "--date",   c.date,  "--time",
                                               "12:00",    "--reform", c.reform};
        // An empty refusal means the date exists, and the plain output repeats it after "Fecha: ".
        if (*c.refusal == '\0') {
            const ToolRun run = Exorvex(args);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find(std::string("Fecha: ") + c.date), std::string::npos) << run.out;
            continue;
        }
        ExpectUsageError(args);
        EXPECT_NE(Exorvex(args).err.find(c.refusal), std::string::npos) << Exorvex(args).err;
    }
}

// "parigi" matches both PARIGI (position 2) and PARIGI *TX* (position 3), since the province mark
// does not count; LONDRA is position 1. Without a choice, the command fails with status 2 and
// lists both with positions and coordinates.
TEST(ZoneCommand, ASharedNameIsChosenByCountryOrPosition) {
    PlaceFolder place;
    // Replaces PlaceFolder's ESTERO file with three places, so that two names clash.
    place.folder.write("Localita/ESTERO.LOC",
                       Localities({{"LONDRA", " GRAN BRETAGNA", 51.5L, -0.13L, 440000},
                                   {"PARIGI", " FRANCIA", 48.8566L, 2.3522L, 330000},
                                   {"PARIGI *TX*", " ESTADOS UNIDOS", 33.66L, -95.55L, 440000}}));
    const std::vector<std::string> base = {"zone",   "--file",   "ESTERO",     "--locality",
                                           "parigi", "--date",   "01/06/1950", "--time",
                                           "12:00",  "--reform", "1"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says; // in the output, or in the error
    } cases[] = {
        // Never the first of the two in silence: both are named with their positions.
        {base, 2,
         "2 localidades se llaman \"parigi\": 2 PARIGI FRANCIA 48N51-002E21; 3 PARIGI *TX* "
         "ESTADOS UNIDOS"},
        {with({"--country", "francia"}), 0, "Corrección total (h): -2"},
        {with({"--country", "Estados Unidos"}), 0, "Coordenadas: 33N40-095W33"},
        {with({"--position", "2"}), 0, "Corrección total (h): -2"},
        {with({"--position", "3"}), 0, "Coordenadas: 33N40-095W33"},
        {with({"--region", "tx"}), 0, "Coordenadas: 33N40-095W33"},
        {with({"--region", "IDF"}), 2, "ninguna localidad \"parigi\" tiene ese país"},
        {with({"--country", "ITALIA"}), 2, "ninguna localidad \"parigi\" tiene ese país"},
        {with({"--position", "1"}), 2, "ninguna localidad \"parigi\" tiene ese país"},
    };
    // The country matches regardless of case, and --region tx matches the *TX* mark. IDF, ITALIA
    // and position 1 (LONDRA) match neither Parigi and give the same refusal. The Texan entry is
    // checked by coordinates: 33.66 gives 33N40 and −95.55 gives 095W33.
    for (const auto& c : cases) {
        SCOPED_TRACE(test::CommandText(c.args));
        const ToolRun run = Exorvex(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // On success the text is looked for in standard output, on failure in standard error.
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.says), std::string::npos)
            << run.out << run.err;
    }
}

// The zone command says what the result panel says of a clock time on the night the clocks
// changed, in both outputs; nothing for any other time.
TEST(ZoneCommand, ClockTimeAtAChangeOfTheClocks) {
    // The Milano periods move the clocks at 02:00 on 29/03/2020 (−1 to −2) and at 03:00 on
    // 25/10/2020 (−2 to −1). So 02:30 in October happened twice, with offsets listed summer first,
    // while 02:30 in March never existed and offers no choice. Both dates still report correction
    // −2, and a summer noon reports "none".
    const PlaceFolder fixture;
    const struct {
        const char* date;
        const char* time;
        std::vector<std::string> json;
        const char* plain; // the end of the plain output, empty for no change
    } cases[] = {
        {"25/10/2020",
         "02:30",
         {"\"correction\":\"-2\"", "\"clock_change\":\"repeated\"", "\"clock_offsets\":[-2,-1]",
          "\"clock_choices\":[\"primera vez (hora de verano, -2)\",\"segunda vez (hora solar, "
          "-1)\"]"},
         "\nCambio de hora: Esta hora se repitió en esta localidad (cambio a hora solar): elija "
         "la primera o la segunda vez\n  primera vez (hora de verano, -2)\n  segunda vez (hora "
         "solar, -1)\n"},
        {"29/03/2020",
         "02:30",
         {"\"correction\":\"-2\"", "\"clock_change\":\"skipped\"", "\"clock_offsets\":[-1,-2]",
          "\"clock_choices\":[]"},
         "\nCambio de hora: Esta hora no existió en esta localidad (cambio a hora de verano): "
         "compruebe la hora\n"},
        {"15/07/2020",
         "12:00",
         {"\"clock_change\":\"none\"", "\"clock_change_text\":\"\"", "\"clock_offsets\":[]"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        // "MILANO" without the province mark names MILANO*MI*.
        const std::vector<std::string> args = {"zone",   "--file", "ITALIA", "--locality", "MILANO",
                                               "--date", c.date,   "--time", c.time};
        std::vector<std::string> withJson = args;
        withJson.push_back("--json");
        const ToolRun json = Exorvex(withJson);
        ASSERT_EQ(json.status, 0) << json.err;
        for (const std::string& part : c.json)
            EXPECT_NE(json.out.find(part), std::string::npos) << part << " in " << json.out;
        const ToolRun plain = Exorvex(args);
        ASSERT_EQ(plain.status, 0) << plain.err;
        if (*c.plain == '\0') {
            EXPECT_EQ(plain.out.find("Cambio de hora"), std::string::npos) << plain.out;
        } else {
            // The plain text must end with the clock-change lines, so ends_with checks their place
            // as well as their wording.
            EXPECT_TRUE(plain.out.ends_with(c.plain)) << plain.out;
        }
    }
}

} // namespace
} // namespace exo
