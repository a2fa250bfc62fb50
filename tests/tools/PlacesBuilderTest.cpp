// The locality files and the time-zone database of the prepared program folder, as the
// birth-data form reads them.
#include "LocalityNames.h"
#include "archive/LocalityFile.h"
#include "archive/PlaceRecords.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;

const fs::path kProgramFolder = EXORVEX_PROGRAM_DIR;

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename Record> std::vector<Record> ReadRecords(const fs::path& file) {
    const std::string bytes = ReadWhole(file);
    EXPECT_EQ(bytes.size() % Record::kSize, 0u) << file;
    std::vector<Record> records;
    for (std::size_t at = 0; at + Record::kSize <= bytes.size(); at += Record::kSize)
        records.push_back(Record::decode(bytes.data() + at));
    return records;
}

std::vector<std::string> ReadCrLfLines(const fs::path& file) {
    const std::string text = ReadWhole(file);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << file << " does not end with CR LF";
    return lines;
}

struct ZoneEntry {
    std::string iana;
    std::string country;
};

class PlacesBuilderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        italian_ = ReadRecords<LocalityRecord>(kProgramFolder / "Localita" / "ITALIA.LOC");
        foreign_ = ReadRecords<LocalityRecord>(kProgramFolder / "Localita" / "ESTERO.LOC");
        database_ = ReadRecords<ZonePeriodRecord>(kProgramFolder / "Calendar" / "Database.cll");
        for (const std::string& line : ReadCrLfLines(kProgramFolder / "Calendar" / "Elencal.002"))
            index_[line.substr(0, 12)] = std::stoi(line.substr(14, 6));
        for (const std::string& line : ReadCrLfLines(kProgramFolder / "Calendar" / "Zonas.txt")) {
            const std::size_t first = line.find("  ");
            const std::size_t second = line.find("  ", first + 2);
            zones_[line.substr(0, first)] = {line.substr(first + 2, second - first - 2),
                                             line.substr(second + 2)};
        }
    }

    // A zone's records as the form loads them: from its start record in Database.cll up
    // to the "****" record, or the whole per-zone file of an Italian zone.
    static std::vector<ZonePeriodRecord> ZoneRecords(const std::string& name, bool italian) {
        if (italian)
            return ReadRecords<ZonePeriodRecord>(kProgramFolder / "Calendar" / name);
        std::vector<ZonePeriodRecord> records;
        const auto start = index_.find(name);
        if (start == index_.end())
            return records;
        for (std::size_t n = start->second; n < database_.size(); ++n) {
            if (database_[n].Type == "****")
                return records;
            records.push_back(database_[n]);
        }
        ADD_FAILURE() << name << " has no \"****\" record after it";
        return records;
    }

    static std::optional<LocalityRecord> Find(const std::vector<LocalityRecord>& file,
                                              const std::string& name, const std::string& country) {
        for (std::size_t n = 1; n < file.size(); ++n)
            if (file[n].Name == name && file[n].Country == country)
                return file[n];
        return std::nullopt;
    }

    static inline std::vector<LocalityRecord> italian_;
    static inline std::vector<LocalityRecord> foreign_;
    static inline std::vector<ZonePeriodRecord> database_;
    static inline std::map<std::string, int> index_;
    static inline std::map<std::string, ZoneEntry> zones_;
};

TEST_F(PlacesBuilderTest, RecordZeroIsAPlaceholderAndTheNamesAreSorted) {
    ASSERT_EQ(italian_.size(), 7904u + 1) << "every municipality of the ISTAT list";
    ASSERT_GT(foreign_.size(), 20000u);
    for (const auto* file : {&italian_, &foreign_}) {
        const bool normalised = file == &foreign_;
        SCOPED_TRACE(normalised ? "ESTERO.LOC" : "ITALIA.LOC");
        EXPECT_TRUE((*file)[0].Name.empty());
        EXPECT_EQ((*file)[0].ZoneCode, 0);
        for (std::size_t n = 2; n < file->size(); ++n) {
            const std::string previous = (*file)[n - 1].Name.str();
            const std::string current = (*file)[n].Name.str();
            ASSERT_LE(CompareBytes(normalised ? NormalizeLocalityName(previous) : previous,
                                   normalised ? NormalizeLocalityName(current) : current),
                      0)
                << "record " << n << ": \"" << previous << "\" before \"" << current << "\"";
        }
    }
}

TEST_F(PlacesBuilderTest, EveryZoneCodeLeadsToItsZone) {
    for (const auto* file : {&italian_, &foreign_}) {
        const bool italian = file == &italian_;
        std::map<std::string, bool> checked;
        for (std::size_t n = 1; n < file->size(); ++n) {
            const LocalityRecord& place = (*file)[n];
            ASSERT_GE(place.ZoneCode, 100000000) << place.Name.str();
            ASSERT_LE(place.ZoneCode, 199999999) << place.Name.str();
            const std::string name = ZoneNameOfCode(place.ZoneCode);
            if (checked.count(name))
                continue;
            checked[name] = true;
            SCOPED_TRACE(name + " of " + place.Name.str());
            EXPECT_EQ(zones_.count(name), 1u) << "not in Zonas.txt";
            const std::vector<ZonePeriodRecord> records = ZoneRecords(name, italian);
            ASSERT_GE(records.size(), 2u);
            EXPECT_EQ(records[0].Type, "GREG");
            for (std::size_t k = 1; k < records.size(); ++k) {
                const std::string type = records[k].Type.str();
                EXPECT_TRUE(type == "STD " || type == "DST " || (k == 1 && type == "LMT "))
                    << "record " << k << " \"" << type << "\"";
                if (k > 1) {
                    ASSERT_LT(records[k - 1].startDay(), records[k].startDay()) << "record " << k;
                }
            }
        }
    }
}

TEST_F(PlacesBuilderTest, KnownLocalitiesAndTheirCalendars) {
    // First Gregorian days: Italy and Spain 15 October 1582 (JD 2299160.5 at midnight),
    // Great Britain 14 September 1752 (JD 2361221.5); Pakistan is Gregorian at any time.
    // The foreign files store the day before, the Italian ones the day itself.
    const struct {
        bool italian;
        const char* name;
        const char* country; // UTF-8
        double latitude, longitude;
        const char* zone; // empty: any
        long double storedGregorianDay;
    } cases[] = {
        {true, "MILANO *MI*", " ITALIA", 45 + 28 / 60.0, 9 + 11 / 60.0, "", 2299160.5L},
        {true, "ROMA *RM*", " ITALIA", 41 + 54 / 60.0, 12 + 30 / 60.0, "", 2299160.5L},
        {false, "MADRID", " ESPAÑA", 40 + 25 / 60.0, -(3 + 42 / 60.0), "", 2299159.5L},
        {false, "LONDON", " REINO UNIDO", 51 + 30 / 60.0, -(0 + 8 / 60.0), "", 2361220.5L},
        // Russia: 14 February 1918 (JD 2421638.5).
        {false, "SAINT PETERSBURG", " FEDERACIÓN RUSA", 59 + 56 / 60.0, 30 + 19 / 60.0, "",
         2421637.5L},
        {false, "KARACHI", " PAKISTÁN", 24 + 52 / 60.0, 67 + 1 / 60.0, kSpecialZoneName,
         1721423.5L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto place = Find(c.italian ? italian_ : foreign_, c.name, Cp1252FromUtf8(c.country));
        ASSERT_TRUE(place.has_value());
        EXPECT_NEAR(place->Latitude, c.latitude, 0.1);
        EXPECT_NEAR(place->Longitude, c.longitude, 0.1);
        const std::string zone = ZoneNameOfCode(place->ZoneCode);
        if (*c.zone) {
            EXPECT_EQ(zone, c.zone);
        }
        const std::vector<ZonePeriodRecord> records = ZoneRecords(zone, c.italian);
        ASSERT_FALSE(records.empty());
        EXPECT_NEAR(static_cast<double>(records[0].StartValue),
                    static_cast<double>(c.storedGregorianDay + kZoneStartOffset), 1e-9);
    }
}

// The C library's reading of the same IANA zone files, at one universal instant: the
// offset from UTC in seconds.
long UtcOffsetByCLibrary(const std::string& iana, std::int64_t unixSeconds) {
    static std::string current;
    if (iana != current) {
        setenv("TZ", (":" + iana).c_str(), 1);
        tzset();
        current = iana;
    }
    const time_t t = static_cast<time_t>(unixSeconds);
    tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

TEST_F(PlacesBuilderTest, EveryPeriodKeepsTheOffsetOfTheIanaDatabase) {
    const char* const savedZone = std::getenv("TZ");
    const std::optional<std::string> saved =
        savedZone ? std::optional<std::string>(savedZone) : std::nullopt;
    for (const auto& [name, entry] : zones_) {
        SCOPED_TRACE(name + " " + entry.iana);
        const bool italian = !index_.count(name);
        const std::vector<ZonePeriodRecord> records = ZoneRecords(name, italian);
        ASSERT_GE(records.size(), 2u);
        for (std::size_t k = 1; k + 1 < records.size(); ++k) {
            // The middle of the period, on its own clock; periods of under two hours are
            // too short for the hour by which the clocks differ at their ends.
            const long double from = records[k].startDay();
            const long double to = records[k + 1].startDay();
            if (to - from < 2.0L / 24 || from < 2299160.5L)
                continue;
            const long double middleUt = (from + to) / 2 + records[k].Offset / 24;
            const auto unixSeconds =
                static_cast<std::int64_t>(std::llround((middleUt - 2440587.5L) * 86400));
            ASSERT_DOUBLE_EQ(records[k].Offset,
                             -UtcOffsetByCLibrary(entry.iana, unixSeconds) / 3600.0)
                << "record " << k;
        }
        // Far from any change of clocks, so the local start days can be compared with the
        // universal instant: the rules still hold at the end of the periods' range.
        for (const long double utDay : {2488083.0L, 2488264.0L}) { // 15 Jan, 15 Jul 2100 noon
            std::size_t k = 1;
            while (k + 1 < records.size() && records[k + 1].startDay() <= utDay)
                ++k;
            const auto unixSeconds = static_cast<std::int64_t>((utDay - 2440587.5L) * 86400);
            EXPECT_DOUBLE_EQ(records[k].Offset,
                             -UtcOffsetByCLibrary(entry.iana, unixSeconds) / 3600.0)
                << "JD " << static_cast<double>(utDay);
        }
    }
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// ---- the names of the foreign localities, on small tables ------------------------------

places::ForeignEntry Entry(const std::string& name, const std::string& region, double latitude,
                           double longitude, long population = 20000,
                           const std::string& country = " ESTADOS UNIDOS") {
    places::ForeignEntry entry;
    entry.source = name;
    entry.iso = "US";
    entry.region = region;
    entry.population = population;
    entry.name = Cp1252FromUtf8(name);
    entry.countryText = country;
    entry.latitude = latitude;
    entry.longitude = longitude;
    entry.zone = "America/Chicago";
    return entry;
}

std::vector<std::string> TellApart(std::vector<places::ForeignEntry> entries) {
    places::TellApart(entries, 31);
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    return names;
}

TEST(ForeignNamesTest, SharedNamesTakeTheirRegionAndUniqueNamesKeepTheirs) {
    const struct {
        const char* what;
        std::vector<places::ForeignEntry> entries;
        std::vector<std::string> names;
    } cases[] = {
        {"two regions",
         {Entry("GLENDALE", "AZ", 33.53865, -112.18599),
          Entry("GLENDALE", "CA", 34.14251, -118.25508),
          Entry("PHOENIX", "AZ", 33.44838, -112.07404)},
         {"GLENDALE *AZ*", "GLENDALE *CA*", "PHOENIX"}},
        {"same name in two countries",
         {Entry("VIENNA", "VA", 38.90, -77.26),
          Entry("VIENNA", "09", 48.21, 16.37, 1691468, " AUSTRIA")},
         {"VIENNA", "VIENNA"}},
        {"accents do not tell names apart",
         {Entry("SÃO JOSÉ", "26", -27.6, -48.6), Entry("SAO JOSE", "21", -30.0, -51.0)},
         {Cp1252FromUtf8("SÃO JOSÉ *26*"), "SAO JOSE *21*"}},
        {"same region: latitude in degrees",
         {Entry("ASHFORD", "ENG", 51.43, -0.46), Entry("ASHFORD", "ENG", 51.15, 0.87),
          Entry("ASHFORD", "WLS", 51.5, -3.0)},
         {"ASHFORD *ENG 51N26*", "ASHFORD *ENG 51N09*", "ASHFORD *WLS*"}},
        {"same region, latitudes a degree apart",
         {Entry("BAGAHA", "34", 27.1, 84.09), Entry("BAGAHA", "34", 24.4, 87.5)},
         {"BAGAHA *34 27N*", "BAGAHA *34 24N*"}},
        {"same region and latitude minute: the longitude too",
         {Entry("TWIN", "TX", 30.5, -97.0), Entry("TWIN", "TX", 30.5, -98.0)},
         {"TWIN *TX 30N30 097W00*", "TWIN *TX 30N30 098W00*"}},
        {"no region: the latitude",
         {Entry("ISLAND", "", 12.1, 50.0), Entry("ISLAND", "", -12.1, 50.0)},
         {"ISLAND *12N*", "ISLAND *12S*"}},
        {"the label fits the record",
         {Entry("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "AZ", 1, 1),
          Entry("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "CA", 2, 2)},
         {"AAAAAAAAAAAAAAAAAAAAAAAAAA *AZ*", "AAAAAAAAAAAAAAAAAAAAAAAAAA *CA*"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TellApart(c.entries), c.names);
    }
}

TEST(ForeignNamesTest, PlacesAtTheSameCoordinatesAreNumbered) {
    EXPECT_EQ(TellApart({Entry("TWIN", "TX", 30.5, -97.0), Entry("TWIN", "TX", 30.5, -97.0)}),
              (std::vector<std::string>{"TWIN *TX 30N30 097W00 1*", "TWIN *TX 30N30 097W00 2*"}));
}

TEST(ForeignNamesTest, AnExonymLeadsToTheSamePlace) {
    std::vector<places::ForeignEntry> entries = {
        Entry("LONDON", "KY", 37.13, -84.08, 8000),
        Entry("LONDON", "ENG", 51.50853, -0.12574, 8961989),
        Entry("BERLIN", "16", 52.52437, 13.41053, 3426354)};
    entries[1].source = "London";
    entries[1].iso = "GB";
    entries[1].countryText = " REINO UNIDO";
    entries[1].zone = "Europe/London";
    entries[0].source = "London";
    entries[0].iso = "GB"; // the less populous of the two is not named
    entries[2].source = "Berlin";
    entries[2].iso = "DE";
    entries[2].countryText = " ALEMANIA";
    const std::vector<places::ExonymRow> rows = {{"London", "GB", "Londres", "Londra"},
                                                 {"Berlin", "DE", "Berlín", "Berlino"}};
    ASSERT_EQ(places::AddExonyms(entries, rows), 3u) << "Berlín is searched as BERLIN already";
    ASSERT_EQ(entries.size(), 6u);
    const std::vector<std::string> added = {"LONDRES", "LONDRA", "BERLINO"};
    for (std::size_t k = 0; k < added.size(); ++k) {
        const places::ForeignEntry& line = entries[3 + k];
        const places::ForeignEntry& place = entries[k < 2 ? 1 : 2];
        SCOPED_TRACE(added[k]);
        EXPECT_EQ(line.name, added[k]);
        EXPECT_EQ(line.latitude, place.latitude);
        EXPECT_EQ(line.longitude, place.longitude);
        EXPECT_EQ(line.zone, place.zone);
        EXPECT_EQ(line.countryText, place.countryText);
    }
    EXPECT_THROW(places::AddExonyms(entries, {{"Londinium", "GB", "Londinio", "-"}}),
                 std::runtime_error);
}

// ---- the built foreign file -------------------------------------------------------------

TEST_F(PlacesBuilderTest, NoTwoForeignListLinesReadTheSame) {
    std::set<std::string> lines;
    for (std::size_t n = 1; n < foreign_.size(); ++n)
        EXPECT_TRUE(lines.insert(LocalityLineText(foreign_[n])).second)
            << LocalityLineText(foreign_[n]);
    // Unique names keep no region.
    EXPECT_TRUE(Find(foreign_, "MADRID", Cp1252FromUtf8(" ESPAÑA")).has_value());
    EXPECT_TRUE(Find(foreign_, "GLENDALE *AZ*", " ESTADOS UNIDOS").has_value());
    EXPECT_TRUE(Find(foreign_, "GLENDALE *CA*", " ESTADOS UNIDOS").has_value());
}

TEST_F(PlacesBuilderTest, SpanishAndItalianNamesLeadToTheirPlace) {
    const struct {
        const char* name;  // UTF-8
        const char* place; // as GeoNames names it
        const char* country;
    } cases[] = {
        {"LONDRES", "LONDON", " REINO UNIDO"},
        {"LONDRA", "LONDON", " REINO UNIDO"},
        {"VIENA", "VIENNA", " AUSTRIA"},
        {"MOSCÚ", "MOSCOW", " FEDERACIÓN RUSA"},
        {"GINEBRA", "GENÈVE", " SUIZA"},
        {"ZURIGO", "ZÜRICH", " SUIZA"},
        {"NUEVA YORK", "NEW YORK CITY", " ESTADOS UNIDOS"},
        {"PEKÍN", "BEIJING", " CHINA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = Find(foreign_, Cp1252FromUtf8(c.name), Cp1252FromUtf8(c.country));
        const auto place = Find(foreign_, Cp1252FromUtf8(c.place), Cp1252FromUtf8(c.country));
        ASSERT_TRUE(line.has_value());
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(line->Latitude, place->Latitude);
        EXPECT_EQ(line->Longitude, place->Longitude);
        EXPECT_EQ(line->ZoneCode, place->ZoneCode);
    }
}

TEST_F(PlacesBuilderTest, TypingASharedNameListsAllItsPlaces) {
    const fs::path saved = fs::current_path();
    fs::current_path(kProgramFolder);
    {
        const LocalityFile file(LocalitySource::Foreign);
        const LocalityMatch match = MatchTypedLocality(file, "GLENDALE");
        std::vector<std::string> names;
        for (const std::int64_t n : match.named)
            names.push_back(file.read(n).Name.str());
        EXPECT_EQ(names,
                  (std::vector<std::string>{"GLENDALE *AZ*", "GLENDALE *CA*", "GLENDALE *NY*"}));
    }
    fs::current_path(saved);
}

} // namespace
} // namespace exo
