// The rules of the browsers and search windows that need no window: pages, row notes, word
// lists, the typed search text, the signature grid and its scratch file, the curative
// principles; and the fault seam of the files the search windows write.
#include "remedies/BrowserRules.h"
#include "remedies/CurativePrinciples.h"

#include "FaultSeamCheck.h"
#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <set>

namespace exo {
namespace {

using test::Remedies;
using test::Remedy;
using test::Therapies;
using test::Therapy;

TEST(GridPages, PageCountAndTheHitsOfEachPage) {
    struct Case {
        std::size_t hits;
        int pages;
        int page;
        PageSpan shown;
    };
    const Case cases[] = {
        {0, 1, 1, {0, 0}},         {1, 1, 1, {0, 1}},         {14, 1, 1, {0, 14}},
        {15, 2, 1, {0, 14}},       {15, 2, 2, {14, 15}},      {28, 2, 2, {14, 28}},
        {29, 3, 3, {28, 29}},      {30, 3, 3, {28, 30}},      {139, 10, 10, {126, 139}},
        {140, 10, 10, {126, 140}}, {200, 15, 15, {196, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        EXPECT_EQ(PageCount(c.hits), c.pages);
        const PageSpan span = HitsOnPage(c.hits, c.page);
        EXPECT_EQ(span.first, c.shown.first);
        EXPECT_EQ(span.end, c.shown.end);
    }
}

// Every hit of a long list stands on exactly one page, also past the 139th.
TEST(GridPages, EveryHitIsReachableByPaging) {
    for (const std::size_t hits : {139u, 140u, 200u, 1000u}) {
        std::multiset<std::size_t> shown;
        int page = 1;
        const int pages = PageCount(hits);
        for (;;) {
            const PageSpan span = HitsOnPage(hits, page);
            EXPECT_LE(span.end - span.first, static_cast<std::size_t>(kResultRows));
            for (std::size_t i = span.first; i < span.end; ++i)
                shown.insert(i);
            const int next = NextPage(page, pages);
            if (next == page)
                break;
            page = next;
        }
        EXPECT_EQ(shown.size(), hits);
        EXPECT_EQ(std::set<std::size_t>(shown.begin(), shown.end()).size(), hits);
    }
}

TEST(GridPages, PagingStaysWithinTheListAndTheBoxShowsWhereItIs) {
    EXPECT_EQ(NextPage(1, 2), 2);
    EXPECT_EQ(NextPage(2, 2), 2);
    EXPECT_EQ(NextPage(1, 1), 1);
    EXPECT_EQ(PreviousPage(2), 1);
    EXPECT_EQ(PreviousPage(1), 1);
    EXPECT_EQ(PageBoxText(1, 2), "1/2");
    EXPECT_EQ(PageBoxText(12, 15), "12/15");
    EXPECT_EQ(PageBoxColourOf(0), PageBoxColour::None);
    EXPECT_EQ(PageBoxColourOf(1), PageBoxColour::Aqua);
    EXPECT_EQ(PageBoxColourOf(14), PageBoxColour::Aqua);
    EXPECT_EQ(PageBoxColourOf(15), PageBoxColour::Red);
}

RemedyRecord Full(const std::string& name) {
    RemedyRecord record = Remedy(name, "Tos");
    record.setPosology("Pos " + name);
    record.setSynthesis("Sint " + name);
    record.setNotes("Nota " + name);
    record.setExtraNotes("Extra " + name);
    record.setWarnings("Aviso " + name);
    return record;
}

TEST(RowNotes, EachCycleShowsItsFourSectionsInTurnThenStartsAgain) {
    const RemedyTable records(Remedies({Full("Ruda")}));
    const char* remedies[][2] = {{"Ruda - Posología", "Pos Ruda"},
                                 {"Ruda - Síntesis psíquica", "Sint Ruda"},
                                 {"Ruda - Notas", "Nota Ruda"},
                                 {"Ruda - Notas adicionales", "Extra Ruda"}};
    const char* symptoms[][2] = {{"Ruda - Advertencias", "Aviso Ruda"},
                                 {"Ruda - Síntesis Psíquica", "Sint Ruda"},
                                 {"Ruda - Notas", "Nota Ruda"},
                                 {"Ruda - Notas adicionales", "Extra Ruda"}};
    int state = 0;
    for (int press = 0; press < 5; ++press) {
        SCOPED_TRACE(press);
        const BrowserNote remedy = RowNote(records, 1, NoteCycle::Remedies, state);
        EXPECT_EQ(remedy.label, Cp1252FromUtf8(remedies[press % 4][0]));
        EXPECT_EQ(remedy.text, remedies[press % 4][1]);
        const BrowserNote symptom = RowNote(records, 1, NoteCycle::Symptoms, state);
        EXPECT_EQ(symptom.label, Cp1252FromUtf8(symptoms[press % 4][0]));
        EXPECT_EQ(symptom.text, symptoms[press % 4][1]);
        state = NextNoteState(state, kRemedyNoteStates);
    }
    EXPECT_EQ(NextNoteState(1, kTherapyNoteStates), 0);
}

TEST(RowNotes, EmptySectionsShowTheirMessage) {
    RemedyRecord bare = Remedy("Malva", "Tos");
    bare.setNotes(" , - ");
    const RemedyTable records(Remedies({bare}));
    const char* remedyTexts[] = {"", "Todavía no se ha confirmado una síntesis psíquica",
                                 "Base de datos principal no informan Notas",
                                 "Base de datos principal no informan las notas complementarias"};
    const char* symptomTexts[] = {"No hay advertencias para este remedio",
                                  "No hay Síntesis Psíquica para este remedio",
                                  "Base de datos principal no informan Notas",
                                  "Base de datos principal no informan las notas complementarias"};
    for (int state = 0; state < kRemedyNoteStates; ++state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(RowNote(records, 1, NoteCycle::Remedies, state).text,
                  Cp1252FromUtf8(remedyTexts[state]));
        EXPECT_EQ(RowNote(records, 1, NoteCycle::Symptoms, state).text,
                  Cp1252FromUtf8(symptomTexts[state]));
    }
}

// The note area holds the first 750 characters of a 900-character posology; the grid of the
// symptom browser holds all 900.
TEST(RowNotes, ThePosologyNoteStopsAt750Characters) {
    RemedyRecord long900 = Remedy("Ruda", "Tos");
    std::string posology;
    for (int i = 0; i < 900; ++i)
        posology += static_cast<char>('a' + i % 26);
    long900.setPosology(posology);
    const RemedyTable records(Remedies({long900}));
    EXPECT_EQ(RowNote(records, 1, NoteCycle::Remedies, 0).text, posology.substr(0, 750));
    EXPECT_EQ(PosologyOf(records, 1), posology);
}

TEST(RowNotes, TherapyRowsShowThePairNotesThenTheWarnings) {
    RepertoryRecord noted = Therapy("Tos", "Ruda");
    noted.setNotes("Tomar con miel");
    RepertoryRecord blank = Therapy("Fiebre", "Ruda");
    blank.setNotes("  , ");
    const RepertoryTable therapies(Therapies({noted, blank, Therapy("Gota", "Ortiga")}));
    RemedyRecord ruda = Remedy("Ruda", "Tos");
    ruda.setWarnings("No en el embarazo");
    const RemedyTable remedies(Remedies({ruda, Remedy("Ortiga", "Gota")}));
    const std::string none = "No hay notas grabadas para esta combinación Patología-Rimedy"_cp;

    const BrowserNote notes = TherapyRowNote(remedies, therapies, "Ruda", "Tos", 0);
    EXPECT_EQ(notes.label, "Notas sobre Ruda / Tos");
    EXPECT_EQ(notes.text, "Tomar con miel");
    EXPECT_EQ(TherapyRowNote(remedies, therapies, "Ruda", "Fiebre", 0).text, none);
    EXPECT_EQ(TherapyRowNote(remedies, therapies, "Ruda", "Gota", 0).text, none);

    const BrowserNote warnings = TherapyRowNote(remedies, therapies, "Ruda", "Tos", 1);
    EXPECT_EQ(warnings.label, "Ruda - Advertencias");
    EXPECT_EQ(warnings.text, "No en el embarazo");
    EXPECT_EQ(TherapyRowNote(remedies, therapies, "Ortiga", "Gota", 1).text,
              "No hay advertencias para este remedio");
    const BrowserNote missing = TherapyRowNote(remedies, therapies, "Saúco"_cp, "Gota", 1);
    EXPECT_EQ(missing.label, "Saúco No se ha encontrado en la base de datos principal"_cp);
    EXPECT_EQ(missing.text, "");
}

TEST(WordList, PlanetAndSignBoxes) {
    struct Case {
        const char* text;
        bool planets;
        std::vector<std::string> words;
    };
    const std::string s = "\xA7 ";
    const Case cases[] = {
        {"Sol-Marte Luna", true, {s + "Sol", s + "Marte", "Luna"}},
        {"Venus ", true, {s + "Venus", ""}},
        {"Leo  Virgo", false, {"Leo", "", "Virgo"}},
        {"Sagitario-Capricornio", false, {"Sagitario", "Capricornio"}},
        {"Abcdefghijklmnopqrst", false, {"Abcdefghijklmno"}},
        {"a b c d e f g h i j k l m n",
         false,
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SignatureWords(c.text, c.planets), c.words);
    }
}

TEST(TypedSearch, KeysBackspaceAndTheCaseRules) {
    EXPECT_EQ(WithTypedKey("", "h", TypedCase::Capitals), "H");
    EXPECT_EQ(WithTypedKey("HY", "p", TypedCase::Capitals), "HYP");
    EXPECT_EQ(WithTypedKey("", "\xE9", TypedCase::Capitals), "\xE9");
    EXPECT_EQ(WithTypedKey("", "d", TypedCase::FirstCapital), "D");
    EXPECT_EQ(WithTypedKey("D", "o", TypedCase::FirstCapital), "Do");
    EXPECT_EQ(WithTypedKey("Do", "L", TypedCase::FirstCapital), "DoL");
    EXPECT_EQ(WithoutLastKey("DoL"), "Do");
    EXPECT_EQ(WithoutLastKey(""), "");
}

// The fifteenth remedy clicked into the signature grid clears it and takes the first row.
TEST(SignatureGrid, ClickedRemediesFillTheRowsThenStartAgain) {
    std::array<bool, kResultRows> marks{};
    for (int click = 0; click < kResultRows; ++click) {
        const RowPlacement placed = TakeFreeRow(marks);
        EXPECT_EQ(placed.row, click);
        EXPECT_FALSE(placed.gridCleared);
    }
    const RowPlacement fifteenth = TakeFreeRow(marks);
    EXPECT_EQ(fifteenth.row, 0);
    EXPECT_TRUE(fifteenth.gridCleared);
    EXPECT_EQ(TakeFreeRow(marks).row, 1);
}

TEST(SignatureGrid, PagesOfTheHitFile) {
    std::vector<RemedyRecord> records;
    std::vector<std::int64_t> hits;
    for (int i = 1; i <= 30; ++i) {
        RemedyRecord record = Remedy("R" + std::to_string(i), "Tos", "Sol", "Leo");
        record.SignPlanetSecondary = "Marte";
        records.push_back(record);
        hits.push_back(i);
    }
    const RemedyTable table(Remedies(records));
    const std::vector<std::string> lines = SignatureHitLines(table, hits);
    ASSERT_EQ(lines.size(), 120u);
    const auto third = SignatureHitPage(lines, 3);
    EXPECT_EQ(third[0], (SignatureRow{"R29", "Sol", "Marte", "Leo"}));
    EXPECT_EQ(third[1], (SignatureRow{"R30", "Sol", "Marte", "Leo"}));
    EXPECT_EQ(third[2], SignatureRow{});
    EXPECT_EQ(SignatureHitPage(lines, 1)[13][0], "R14");
    EXPECT_EQ(SignatureHitPage(lines, 4)[0], SignatureRow{});
}

TEST(RemedyNumbers, ReadBackFromTheirFile) {
    test::ScratchFolder folder;
    test::MakeKnowledgeFolders();
    EXPECT_THROW(ReadRemedyNumbers({"Ruda"}), InOutError);
    WriteTextLines(kRemedyNumbers, {"3", "7"});
    const RemedyNameList list = ReadRemedyNumbers({"Malva", "Ruda"});
    EXPECT_EQ(list.numbers, (std::vector<std::int64_t>{3, 7}));
    EXPECT_EQ(list.names, (std::vector<std::string>{"Malva", "Ruda"}));
    WriteTextLines(kRemedyNumbers, {"3", "x"});
    EXPECT_THROW(ReadRemedyNumbers({"Malva", "Ruda"}), ConvertError);
}

TEST(CurativePrinciples, FiveLinesARecordInCapitalsCutTo40) {
    std::vector<std::string> lines;
    for (int i = 0; i < 72; ++i)
        lines.push_back("línea "_cp + std::to_string(i));
    lines[0] = std::string(45, 'x');
    const std::vector<PrincipleRecord> records = PrinciplesFromText(lines);
    ASSERT_EQ(records.size(), kPrincipleCount);
    EXPECT_EQ(records[0].Lines[0].str(), std::string(40, 'X'));
    EXPECT_EQ(records[0].Lines[1].str(), "L\xEDNEA 1");
    EXPECT_EQ(records[3].Lines[2].str(), "L\xEDNEA 17");
    EXPECT_EQ(records[14].Lines[1].str(), "L\xEDNEA 71");
    EXPECT_EQ(records[14].Lines[2].str(), "");
    EXPECT_EQ(records[14].Lines[4].str(), "");
}

TEST(CurativePrinciples, TheFileHoldsFifteenRecords) {
    test::ScratchFolder folder;
    EXPECT_THROW(WritePrinciples(), InOutError);
    WriteTextLines(kPrinciplesSource, {"Primum non nocere", "uno"});
    WritePrinciples();
    const std::string bytes = folder.read(kPrinciplesFile);
    ASSERT_EQ(bytes.size(), kPrincipleCount * PrincipleRecord::kSize);
    EXPECT_EQ(PrincipleRecord::decode(bytes.data()).Lines[0].str(), "PRIMUM NON NOCERE");
    EXPECT_EQ(PrincipleRecord::decode(bytes.data()).Lines[1].str(), "UNO");
}

// The files the search windows write: as before or as after at every failed or stopped step.
class SearchWindowFiles : public test::FaultSeamTest {
  protected:
    void SetUp() override {
        test::MakeKnowledgeFolders();
        WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda", "Tos", "Sol", "Leo"),
                                                   Remedy("Malva", "Tos", "Venus", "Libra")}));
        WriteTextLines(kSignatureHits, {"Viejo", "Sol", "", "Leo"});
        WriteTextLines(kPrinciplesSource, {"Vis medicatrix naturae", "Primum non nocere"});
        WriteAllRecords(kPrinciplesFile, std::vector<PrincipleRecord>(3));
        WriteTextLines(kRemedyNumbers, {"9"});
    }
};

TEST_F(SearchWindowFiles, SignatureHitsPrinciplesAndRemedyNumbers) {
    Check("signature hits", [] {
        const RemedyTable records = RemedyTable::Read(kRemedyDatabase);
        WriteSignatureHits(SignatureHitLines(records, {1, 2}));
    });
    Check("curative principles", [] { WritePrinciples(); });
    Check("remedy numbers", [] { WriteRemedyNumbers(); });
}

} // namespace
} // namespace exo
