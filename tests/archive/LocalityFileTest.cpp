#include "archive/LocalityFile.h"

#include "TestFolder.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace exo {
namespace {

// A locality as the tests write it. The country keeps its own leading blank, which becomes the
// single separator between name and country in a window line.
struct Place {
    std::string name;    // UTF-8
    std::string country; // UTF-8
};

// A locality file: record 0 empty, then the places in the order given.
std::string LocalityBytes(const std::vector<Place>& places) {
    // Record 0 is kSize zero bytes, and the reader numbers localities from 1, so a file of n
    // places is (n + 1) × kSize bytes long.
    std::string bytes(LocalityRecord::kSize, '\0');
    for (const Place& place : places) {
        LocalityRecord record;
        record.Name = Cp1252FromUtf8(place.name);
        record.Country = Cp1252FromUtf8(place.country);
        // Coordinates and zone are the same fixed values in every record; no test here reads them
        // back.
        record.Latitude = 45;
        record.Longitude = 9;
        record.ZoneCode = 390000;
        // Each record is encoded into its own zero-filled buffer of exactly kSize bytes, so the
        // file stays a whole number of records.
        std::string one(LocalityRecord::kSize, '\0');
        record.encode(one.data());
        bytes += one;
    }
    return bytes;
}

void WriteLocalities(const test::ScratchFolder& folder, LocalitySource source,
                     const std::vector<Place>& places) {
    // Italian and foreign localities live in separate files; a LocalityFile opened with the same
    // source reads the file written here.
    const std::string name =
        source == LocalitySource::Italian ? "Localita/ITALIA.LOC" : "Localita/ESTERO.LOC";
    folder.write(name, LocalityBytes(places));
}

// Names N0001, N0002, …: sorted as they are numbered.
std::vector<Place> NumberedPlaces(int count) {
    std::vector<Place> places;
    for (int i = 1; i <= count; ++i) {
        char name[8];
        // Four digits make string order match numeric order up to 9999 (N0009 sorts before N0010),
        // which the binary searches rely on. The buffer of 8 holds the five characters and the
        // terminator.
        std::snprintf(name, sizeof name, "N%04d", i);
        places.push_back({name, " PAESE"});
    }
    return places;
}

// Accents are dropped and letters raised to capitals, hyphens and "(" become blanks while ")" is
// kept, and a leading apostrophe is removed once while inner ones stay. "'" alone gives the empty
// string.
TEST(LocalityNames, NormalisationFollowsTheTable) {
    const struct {
        const char* from; // UTF-8, converted to Windows-1252
        const char* to;
    } cases[] = {
        {"àáâãäåæ", "AAAAAAA"},
        {"òóôöø", "OOOOO"},
        {"õ", "O"},
        {"ß", "S"},
        {"ùúûü", "UUUU"},
        {"èéêë", "EEEE"},
        {"ìíîï", "IIII"},
        {"ñç", "NC"},
        {"abcxyz", "ABCXYZ"},
        {"ÁÂÄÅÆ", "AAAAA"},
        {"ÀÃÑ", "AAN"}, // capitals of the small letters above, so "SÃO PAULO" is found
        {"ÒÕÙÛÊÌ", "OOUUEI"},
        {"ÓÔÖØ", "OOOO"},
        {"ÚÜ", "UU"},
        {"ÍÎÏ", "III"},
        {"ÈÉË", "EEE"},
        {"Ç", "C"},
        {"SAINT-DENIS (RÉUNION)", "SAINT DENIS  REUNION)"},
        {"'S-GRAVENHAGE", "S GRAVENHAGE"},
        {"''A", "'A"}, // one apostrophe only
        {"L'AQUILA", "L'AQUILA"},
        {"'", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // The round trip UTF-8 → Windows-1252 → normalised → UTF-8 lets the table be written in
        // readable UTF-8.
        EXPECT_EQ(Utf8FromCp1252(NormalizeLocalityName(Cp1252FromUtf8(c.from))), c.to);
    }
}

// With 100 records the centre stays within 4 … 97. Line moves go by one, page moves by seven and
// list page moves by six, each clamped. Page up from 12 stays put while 13 goes to 6, and page
// down mirrors this at 89 and 88. The thumb clamps its position into the range. Files under seven
// records keep the centre at 4.
TEST(LocalityWindow, MovesKeepTheCentreInsideTheFile) {
    using Move = std::int64_t (*)(std::int64_t, std::int64_t);
    // Move is any of the window functions, all taking (centre, count) and returning the new
    // centre.
    const struct {
        const char* what;
        Move move;
        std::int64_t centre, count, expected;
    } cases[] = {
        {"line up at the top", LocalityLineUp, 4, 100, 4},
        {"line up", LocalityLineUp, 5, 100, 4},
        {"line down at the bottom", LocalityLineDown, 97, 100, 97},
        {"line down", LocalityLineDown, 96, 100, 97},
        {"page up needs room", LocalityPageUp, 12, 100, 12},
        {"page up", LocalityPageUp, 13, 100, 6},
        {"page down needs room", LocalityPageDown, 89, 100, 89},
        {"page down", LocalityPageDown, 88, 100, 95},
        {"thumb at the top", LocalityThumb, 1, 100, 4},
        {"thumb at the bottom", LocalityThumb, 100, 100, 97},
        {"thumb inside", LocalityThumb, 50, 100, 50},
        {"list down on the last line", LocalityListDown, 96, 100, 97},
        {"list down at the bottom", LocalityListDown, 97, 100, 97},
        {"list up on the first line", LocalityListUp, 5, 100, 4},
        {"list page down", LocalityListPageDown, 10, 100, 16},
        {"list page down clamped", LocalityListPageDown, 95, 100, 97},
        {"list page up", LocalityListPageUp, 20, 100, 14},
        {"list page up clamped", LocalityListPageUp, 7, 100, 4},
        {"seven localities: one centre", LocalityLineDown, 4, 7, 4},
        {"seven localities: page down", LocalityListPageDown, 4, 7, 4},
        {"five localities: thumb", LocalityThumb, 5, 5, 4},
        {"five localities: line down", LocalityLineDown, 4, 5, 4},
        {"no localities: page up", LocalityListPageUp, 4, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.move(c.centre, c.count), c.expected);
    }
}

TEST(LocalityWindow, LinesShowOnlyRecordsOfTheFile) {
    EXPECT_EQ(LocalityOfLine(4, 0, 100), 1);
    EXPECT_EQ(LocalityOfLine(97, 6, 100), 100);
    EXPECT_EQ(LocalityOfLine(50, 3, 100), 50);
    EXPECT_EQ(LocalityOfLine(4, 1, 2), 2);
    EXPECT_EQ(LocalityOfLine(4, 2, 2), std::nullopt);
    EXPECT_EQ(LocalityOfLine(4, 7, 100), std::nullopt);
    EXPECT_EQ(LocalityOfLine(4, -1, 100), std::nullopt);
}

TEST(LocalityFile, LineIsNameAndCountryWithoutTrailingBlanks) {
    const test::ScratchFolder folder;
    // Trailing blanks of both fields are dropped, but the country's leading blank is kept. "
    // FRANCIA  " after "PARIGI   " thus gives "PARIGI FRANCIA", and a name without blanks
    // ("ROMA*RM*") is left intact.
    WriteLocalities(folder, LocalitySource::Foreign,
                    {{"PARIGI   ", " FRANCIA  "}, {"ROMA*RM*", " ITALIA"}});
    const LocalityFile file(LocalitySource::Foreign);
    ASSERT_EQ(file.count(), 2);
    // Centre 4 in a two-record file still gives only two lines, one per record.
    EXPECT_EQ(LocalityWindow(file, 4),
              (std::vector<std::string>{"PARIGI FRANCIA", "ROMA*RM* ITALIA"}));
}

// Every locality of files of 1 to 20 records is found by its full name, the last one too,
// and sits on the window line the search names.
TEST(LocalitySearch, FullNameFindsEveryLocality) {
    // Sizes 1 to 20 cover files shorter than the window, exactly seven long and longer, so the
    // clamped centre and the line offset are checked at both ends.
    for (int count = 1; count <= 20; ++count) {
        const test::ScratchFolder folder;
        const std::vector<Place> places = NumberedPlaces(count);
        WriteLocalities(folder, LocalitySource::Italian, places);
        const LocalityFile file(LocalitySource::Italian);
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(std::to_string(count) + " localities, typed number " + std::to_string(n));
            const LocalitySearchResult found = SearchLocality(file, places[n - 1].name);
            EXPECT_EQ(found.position, n);
            const std::vector<std::string> window = LocalityWindow(file, found.centre);
            ASSERT_GE(found.line, 0);
            ASSERT_LT(found.line, static_cast<int>(window.size()));
            // rfind at 0 tests that the window line starts with the typed name.
            EXPECT_EQ(window[found.line].rfind(places[n - 1].name, 0), 0u);
        }
    }
}

TEST(LocalitySearch, LastLocalityOfTheFile) {
    const test::ScratchFolder folder;
    const std::vector<Place> places = NumberedPlaces(300);
    WriteLocalities(folder, LocalitySource::Italian, places);
    const LocalityFile file(LocalitySource::Italian);
    const LocalitySearchResult found = SearchLocality(file, "N0300");
    EXPECT_EQ(found.position, 300);
    EXPECT_EQ(found.centre, 297); // the window ends with the file
    EXPECT_EQ(found.line, 6);
    EXPECT_EQ(LocalityWindow(file, found.centre)[6], "N0300 PAESE");

    const LocalitySearchResult middle = SearchLocality(file, "N0150");
    EXPECT_EQ(middle.position, 150);
    EXPECT_EQ(middle.centre, 150);
    EXPECT_EQ(middle.line, 3);
}

// The expected positions are the last record sorting below the typed text followed by "!", or
// record 1 when none does. "MILANO *MI*" is below "MILANO!" because blank < "!", so it gives 3.
// "VENEZIA*VE*" is above because "*" > "!", so TORINO at 7 is the answer.
TEST(LocalitySearch, ProbeSortsAfterTheExactNameOnly) {
    const test::ScratchFolder folder;
    WriteLocalities(folder, LocalitySource::Italian,
                    {{"ABANO TERME *PD*", " ITALIA"},
                     {"MILANERE *TO*", " ITALIA"},
                     {"MILANO *MI*", " ITALIA"},
                     {"MILAZZO *ME*", " ITALIA"},
                     {"ROMA *RM*", " ITALIA"},
                     {"ROMAGNANO SESIA *NO*", " ITALIA"},
                     {"TORINO *TO*", " ITALIA"},
                     {"VENEZIA*VE*", " ITALIA"}});
    const LocalityFile file(LocalitySource::Italian);
    const struct {
        const char* typed;
        std::int64_t position;
    } cases[] = {
        // A blank before the province sorts below "!": the whole name finds its locality.
        {"MILANO", 3},
        {"MILANO *MI*", 3},
        // Every MILAN… name goes on with a letter, above the probe.
        {"MILAN", 1},
        {"ROMA", 5},
        {"ROMAGNANO", 6},
        // An asterisk right after the name sorts above "!".
        {"VENEZIA", 7},
        {"A", 1},   // nothing sorts below
        {"ZZZ", 8}, // everything does
        {"ABANO TERME", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SearchLocality(file, c.typed).position, c.position);
    }
}

// The foreign file is sorted by the normalised names; typed text with or without accents
// finds the accented name.
TEST(LocalitySearch, ForeignFileComparesNormalisedNames) {
    // The records are listed in normalised order: "'S-HERTOGENBOSCH" sorts as "S HERTOGENBOSCH",
    // which precedes "SAO PAULO" because blank < "A". The typed text is normalised the same way,
    // so ALESUND and ÅLESUND both give 2.
    const test::ScratchFolder folder;
    WriteLocalities(folder, LocalitySource::Foreign,
                    {{"AACHEN", " GERMANIA"},
                     {"ÅLESUND", " NORVEGIA"},
                     {"BRÜSSEL", " BELGIO"},
                     {"BRUXELLES", " BELGIO"},
                     {"CÓRDOBA", " SPAGNA"},
                     {"CRAIOVA", " ROMANIA"},
                     {"GENÈVE", " SVIZZERA"},
                     {"'S-HERTOGENBOSCH", " OLANDA"},
                     {"SÃO PAULO", " BRASILE"},
                     {"ZÜRICH", " SVIZZERA"}});
    const LocalityFile file(LocalitySource::Foreign);
    const struct {
        const char* typed; // UTF-8 as typed, upper case
        std::int64_t position;
    } cases[] = {
        {"ALESUND", 2}, {"ÅLESUND", 2}, {"BRUSSEL", 3},         {"BRÜSSEL", 3},
        {"CORDOBA", 5}, {"GENEVE", 7},  {"S HERTOGENBOSCH", 8}, {"'S-HERTOGENBOSCH", 8},
        {"ZURICH", 10}, {"ZÜRICH", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SearchLocality(file, Cp1252FromUtf8(c.typed)).position, c.position);
    }
    // FindLocalityByName compares the stored name as it is, so the unaccented "ZURICH" finds
    // nothing.
    EXPECT_EQ(FindLocalityByName(file, Cp1252FromUtf8("ZÜRICH")), 10);
    EXPECT_EQ(FindLocalityByName(file, Cp1252FromUtf8("ZURICH")), std::nullopt);
}

TEST(LocalitySearch, ByNameTakesTheFirstOfEqualNames) {
    const test::ScratchFolder folder;
    WriteLocalities(folder, LocalitySource::Foreign,
                    {{"PARIS", " FRANCIA"},
                     {"PARIS", " STATI UNITI"},
                     {"PARIS TEXAS", " STATI UNITI"},
                     {"PARMA", " ITALIA"}});
    const LocalityFile file(LocalitySource::Foreign);
    // The two PARIS records are equal, and the lower position wins. "PAR" is only a prefix, so
    // nothing is found.
    EXPECT_EQ(FindLocalityByName(file, "PARIS"), 1);
    EXPECT_EQ(FindLocalityByName(file, "PARIS TEXAS"), 3);
    EXPECT_EQ(FindLocalityByName(file, "PARMA"), 4);
    EXPECT_EQ(FindLocalityByName(file, "PAR"), std::nullopt);
}

// Joins the window text of each named record with "|", giving "" when nothing is named, to match
// the table below.
std::string NamedLines(const LocalityFile& file, const LocalityMatch& match) {
    std::string lines;
    for (const std::int64_t n : match.named)
        lines += (lines.empty() ? "" : "|") + Utf8FromCp1252(LocalityLineText(file.read(n)));
    return lines;
}

// A whole name wins over the longer names that begin with it; a name several localities share
// names all of them; any other text is left to the search.
TEST(LocalityMatch, WholeNameWinsOverLongerNames) {
    const test::ScratchFolder folder;
    WriteLocalities(folder, LocalitySource::Italian,
                    {{"BARI *BA*", " ITALIA"},
                     {"BARI SARDO *NU*", " ITALIA"},
                     {"BARIANO *BG*", " ITALIA"},
                     {"CASTRO *BG*", " ITALIA"},
                     {"CASTRO *LE*", " ITALIA"},
                     {"CASTRO DEI VOLSCI *FR*", " ITALIA"},
                     {"CASTROCIELO *FR*", " ITALIA"},
                     {"TORINO *TO*", " ITALIA"},
                     {"TORINO DI SANGRO *CH*", " ITALIA"},
                     {"TORITTO *BA*", " ITALIA"},
                     {"VENEZIA GIULIA", " ITALIA"},
                     {"VENEZIA*VE*", " ITALIA"}});
    // Both files share one folder; each case opens the file of its own source.
    WriteLocalities(folder, LocalitySource::Foreign,
                    {{"BERLIN", " ALEMANIA"},
                     {"BERLIN TREPTOW", " ALEMANIA"},
                     {"KINGSTON", " CANADÁ"},
                     {"KINGSTON", " JAMAICA"},
                     {"KINGSTON UPON HULL", " REINO UNIDO"},
                     {"'S-HERTOGENBOSCH", " PAÍSES BAJOS"},
                     {"SÃO PAULO", " BRASIL"},
                     {"SÃO PAULO DE OLIVENÇA", " BRASIL"},
                     {"VIENNA", " AUSTRIA"},
                     {"VIENNA", " ESTADOS UNIDOS"},
                     {"VIENNE", " FRANCIA"}});
    const struct {
        LocalitySource source;
        const char* typed; // UTF-8
        const char* named; // the named lines, "|" between them
    } cases[] = {
        {LocalitySource::Italian, "TORINO", "TORINO *TO* ITALIA"},
        {LocalitySource::Italian, "torino", "TORINO *TO* ITALIA"},
        {LocalitySource::Italian, "TORINO  ", "TORINO *TO* ITALIA"},
        {LocalitySource::Italian, "TORINO *TO*", "TORINO *TO* ITALIA"},
        {LocalitySource::Italian, "TORINO DI SANGRO", "TORINO DI SANGRO *CH* ITALIA"},
        {LocalitySource::Italian, "BARI", "BARI *BA* ITALIA"},
        {LocalitySource::Italian, "CASTRO", "CASTRO *BG* ITALIA|CASTRO *LE* ITALIA"},
        {LocalitySource::Italian, "CASTRO *LE*", "CASTRO *LE* ITALIA"},
        {LocalitySource::Italian, "VENEZIA", "VENEZIA*VE* ITALIA"},
        {LocalitySource::Italian, "VENEZIA GIULIA", "VENEZIA GIULIA ITALIA"},
        {LocalitySource::Foreign, "berlin", "BERLIN ALEMANIA"},
        {LocalitySource::Foreign, "KINGSTON", "KINGSTON CANADÁ|KINGSTON JAMAICA"},
        {LocalitySource::Foreign, "VIENNA", "VIENNA AUSTRIA|VIENNA ESTADOS UNIDOS"},
        {LocalitySource::Foreign, "SAO PAULO", "SÃO PAULO BRASIL"},
        {LocalitySource::Foreign, "S HERTOGENBOSCH", "'S-HERTOGENBOSCH PAÍSES BAJOS"},
        // No whole name: left to the search.
        {LocalitySource::Italian, "TORIN", ""},
        {LocalitySource::Italian, "TORINO DI", ""},
        {LocalitySource::Italian, "CASTRO *", ""},
        {LocalitySource::Italian, " TORINO", ""},
        {LocalitySource::Italian, "TO", ""},
        {LocalitySource::Italian, "", ""},
        {LocalitySource::Italian, "   ", ""},
        {LocalitySource::Foreign, "VIENN", ""},
        {LocalitySource::Foreign, "KINGSTON UPON", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The typed text counts as a whole name, ignoring case and trailing blanks, when a
        // record's name equals it or continues with " *" or "*" and a province. A leading blank, a
        // partial word or a lone "*" names nothing.
        const LocalityFile file(c.source);
        const std::string typed = Cp1252FromUtf8(c.typed);
        const LocalityMatch match = MatchTypedLocality(file, typed);
        EXPECT_EQ(NamedLines(file, match), c.named);
        // Nothing named means the match falls back to exactly what SearchLocality returns for the
        // same text.
        if (match.named.empty()) {
            const LocalitySearchResult found = SearchLocality(file, typed);
            EXPECT_EQ(match.shown.position, found.position);
            EXPECT_EQ(match.shown.centre, found.centre);
            EXPECT_EQ(match.shown.line, found.line);
            continue;
        }
        // The list stands on the first named locality and shows the others too.
        EXPECT_EQ(match.shown.position, match.named.front());
        // The named records are consecutive. Record n must therefore appear on line shown.line +
        // (n − first), within the window centred on shown.centre.
        for (const std::int64_t n : match.named) {
            EXPECT_EQ(LocalityOfLine(match.shown.centre,
                                     static_cast<int>(n - match.named.front()) + match.shown.line,
                                     file.count()),
                      n);
        }
    }
}

// Named localities that fill more than the window: the first stands on the top line; near the
// ends of the file the window stops at the file and the named ones keep their lines.
TEST(LocalityMatch, WhereTheListStandsForSeveralLocalities) {
    // Positions: A1 … A5 are 1 … 5, the nine SPRINGFIELD records 6 … 14, SPRINGFIELD LAKES 15, X1
    // … X4 16 … 19, Y1 … Y3 20 … 22 and ZAGREB 23 and 24.
    std::vector<Place> places;
    for (const char* name : {"A1", "A2", "A3", "A4", "A5"})
        places.push_back({name, " PAESE"});
    for (int i = 0; i < 9; ++i)
        places.push_back({"SPRINGFIELD", " ESTADOS UNIDOS"});
    places.push_back({"SPRINGFIELD LAKES", " AUSTRALIA"});
    for (const char* name : {"X1", "X2", "X3", "X4", "Y1", "Y2", "Y3"})
        places.push_back({name, " PAESE"});
    places.push_back({"ZAGREB", " CROACIA"});
    places.push_back({"ZAGREB", " CROACIA"});
    const test::ScratchFolder folder;
    WriteLocalities(folder, LocalitySource::Foreign, places);
    const LocalityFile file(LocalitySource::Foreign);
    ASSERT_EQ(file.count(), 24);
    const struct {
        const char* typed;
        std::size_t named;
        std::int64_t centre;
        int line;
    } cases[] = {
        {"SPRINGFIELD", 9, 9, 0}, // records 6 … 14: 6 … 12 shown
        {"ZAGREB", 2, 21, 5},     // records 23 and 24 on the last two lines
        {"A1", 1, 4, 0},
        {"X2", 1, 17, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const LocalityMatch match = MatchTypedLocality(file, c.typed);
        EXPECT_EQ(match.named.size(), c.named);
        EXPECT_EQ(match.shown.centre, c.centre);
        EXPECT_EQ(match.shown.line, c.line);
    }
}

// Both sides are compared after normalisation, so case and accents don't matter. A typed trailing
// blank must also appear in the line, and typed text that normalises to nothing matches no line.
TEST(LocalityMatch, ALineBeginsWithTheTypedTextWithoutAccents) {
    const struct {
        const char* line;
        const char* typed;
        bool begins;
    } cases[] = {
        {"SÃO PAULO BRASIL", "SAO P", true},
        {"SÃO PAULO BRASIL", "são paulo", true},
        {"TORINO DI SANGRO *CH* ITALIA", "TORINO ", true},
        {"TORINO *TO* ITALIA", "TORINO DI", false},
        {"ROMA *RM* ITALIA", "", false},
        {"ROMA *RM* ITALIA", "'", false}, // the apostrophe alone normalises to nothing
        {"ROMA", "ROMA *RM*", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.typed);
        EXPECT_EQ(LocalityLineBegins(Cp1252FromUtf8(c.line), Cp1252FromUtf8(c.typed)), c.begins);
    }
}

TEST(LocalitySearch, FilesOfFewerThanSevenLocalities) {
    {
        const test::ScratchFolder folder;
        WriteLocalities(folder, LocalitySource::Italian, NumberedPlaces(3));
        const LocalityFile file(LocalitySource::Italian);
        const LocalitySearchResult found = SearchLocality(file, "N0003");
        EXPECT_EQ(found.position, 3);
        EXPECT_EQ(found.centre, 4);
        EXPECT_EQ(found.line, 2);
        EXPECT_EQ(LocalityWindow(file, found.centre).size(), 3u);
    }
    // An empty file and a file of only record 0 both count zero localities. The search then gives
    // position 0 and an empty window, and reading record 1 throws.
    for (const std::string& bytes : {std::string(), std::string(LocalityRecord::kSize, '\0')}) {
        const test::ScratchFolder folder;
        folder.write("Localita/ITALIA.LOC", bytes);
        const LocalityFile file(LocalitySource::Italian);
        EXPECT_EQ(file.count(), 0);
        const LocalitySearchResult found = SearchLocality(file, "ROMA");
        EXPECT_EQ(found.position, 0);
        EXPECT_TRUE(LocalityWindow(file, found.centre).empty());
        EXPECT_THROW(file.read(1), InOutError);
        EXPECT_EQ(FindLocalityByName(file, "ROMA"), std::nullopt);
    }
}

TEST(LocalityFile, DamagedOrMissingFilesAreErrors) {
    const test::ScratchFolder folder;
    EXPECT_THROW(LocalityFile(LocalitySource::Italian), InOutError);
    // The bytes are cut short partway through, and opening a foreign file of that length throws.
    folder.write("Localita/ESTERO.LOC", LocalityBytes(NumberedPlaces(4)).substr(0, 88 * 3 + 50));
    EXPECT_THROW(LocalityFile(LocalitySource::Foreign), InOutError);

    WriteLocalities(folder, LocalitySource::Italian, NumberedPlaces(4));
    const LocalityFile file(LocalitySource::Italian);
    // Valid record numbers are 1 … count; 0 and count + 1 both throw.
    EXPECT_THROW(file.read(0), InOutError); // record 0 is no locality
    EXPECT_THROW(file.read(5), InOutError);
    EXPECT_EQ(file.read(4).Name, "N0004");
}

} // namespace
} // namespace exo
