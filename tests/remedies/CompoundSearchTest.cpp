/*
 * Tests the compound search functions on small remedy and repertory files written into a scratch
 * folder. They check the rankings and counter files that RunCompoundCount produces, the criteria
 * lists, ResultName parsing, the detail lines with their highlight flags, the box helpers,
 * FindCriterion, and how failures behave. The CompoundFiles fixture writes the records first, then
 * rebuilds both indexes, and only then writes the symptom counters and the repertory remedy names.
 * CompoundFaults repeats that setup on smaller data and hands each operation to the fault seam
 * check.
 */
#include "remedies/CompoundSearch.h"

#include "FaultSeamCheck.h"
#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "remedies/RemedyIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace exo {
namespace {

using Lines = std::vector<std::string>;
using test::Remedies;
using test::Remedy;
using test::Therapies;
using test::Therapy;

// Builds a remedy record that carries a posology, so the detail tests have a "- posology" line to
// expect.
RemedyRecord Dosed(const std::string& name, const std::string& indication,
                   const std::string& posology) {
    RemedyRecord record = Remedy(name, indication);
    record.setPosology(posology);
    return record;
}

// Fills the boxes from the first one on. Texts beyond kCriteriaBoxes are dropped, and the boxes
// past the given texts stay default-empty: Boxes({"Tos"}) fills only box 0.
CriteriaBoxes Boxes(const Lines& texts) {
    CriteriaBoxes boxes;
    for (std::size_t i = 0; i < texts.size() && i < kCriteriaBoxes; ++i)
        boxes[i] = texts[i];
    return boxes;
}

// The names and counts a counter file holds.
std::vector<std::pair<std::string, int>> Counters(const char* file) {
    std::vector<std::pair<std::string, int>> counters;
    // Keeps the records in file order, so each expected list is compared in the order the file
    // stores it.
    for (const NameCounterRecord& record : ReadAllRecords<NameCounterRecord>(file))
        counters.emplace_back(record.Name.str(), record.Count);
    return counters;
}

// A remedy database and a repertory with their indexes, as a rebuild leaves them.
class CompoundFiles : public ::testing::Test {
  protected:
    // The rebuilds run after both WriteAllRecords calls so that the indexes list these records.
    // The counters and names are written after the rebuilds.
    void SetUp() override {
        test::MakeKnowledgeFolders();
        // Ruda meets three indications. "Tos," with its comma and "Ortiga " with its trailing
        // space test the trimming.
        WriteAllRecords(kRemedyDatabase,
                        Remedies({Dosed("Ruda", "Tos", "10 gotas"), Dosed("Ruda", "Fiebre", "5 g"),
                                  Dosed("Ruda", "Gota", "1 g"), Remedy("Malva", "Tos,"),
                                  Remedy("Malva", "Fiebre"), Remedy("Abedul", "Gota"),
                                  Remedy("Abedul", "Fiebre"), Remedy("Espino", "Gota"),
                                  Remedy("Ortiga ", "Acné"_cp)}));
        // The lowercase "gota" and the two "Tos" therapies give Sauce two criteria and Malva one.
        WriteAllRecords(
            kRepertory,
            Therapies({Therapy("Tos", "Sauce", "2 tazas"), Therapy("gota", "Sauce", "1 taza"),
                       Therapy("Tos", "Malva"), Therapy("Acné"_cp, "Ají"_cp)}));
        RemedyIndexRebuild();
        RepertoryIndexRebuild();
        WriteSymptomCounters();
        WriteRepertoryRemedyNames();
    }
    // Every test in this fixture reads and writes under this folder's path.
    test::ScratchFolder folder_;
};

// Three criteria met by three records of one remedy put it first with "03"; equal counts
// stand in reverse list order; the counter file keeps every name with its final count.
TEST_F(CompoundFiles, TheRankingAndTheCounterFileOfASymptomCount) {
    // Trace: Ruda meets Tos, Fiebre and Gota, giving 3. Malva's "Tos," trims to "Tos", and with
    // Fiebre gives 2. Abedul has Gota and Fiebre, giving 2, and Espino has Gota, giving 1. Ortiga
    // meets none, so it is missing from the ranking but appears in the counters with 0.
    const Lines ranking =
        RunCompoundCount(CompoundKind::Symptoms, Boxes({"Tos", "Fiebre", "Gota"}));
    EXPECT_EQ(ranking, (Lines{"03 Ruda", "02 Malva", "02 Abedul", "01 Espino"}));
    EXPECT_EQ(Counters(kSymptomCounters),
              (std::vector<std::pair<std::string, int>>{
                  {"Abedul", 2}, {"Espino", 1}, {"Malva", 2}, {"Ortiga", 0}, {"Ruda", 3}}));
}

// Whichever box holds a criterion, it counts the same.
TEST_F(CompoundFiles, EveryBoxCountsAlike) {
    // Pairs each box with the box seven places on, wrapping at the end, so every position carries
    // a criterion once. The expected ranking gives Ruda and Abedul 2 for Fiebre and Gota, and
    // Malva and Espino 1 each.
    for (std::size_t box = 0; box < kCriteriaBoxes; ++box) {
        CriteriaBoxes boxes;
        boxes[box] = "Fiebre";
        boxes[(box + 7) % kCriteriaBoxes] = "Gota";
        EXPECT_EQ(RunCompoundCount(CompoundKind::Symptoms, boxes),
                  (Lines{"02 Ruda", "02 Abedul", "01 Malva", "01 Espino"}))
            << "box " << box + 1;
    }
}

// The indexes list indications and names through TrimTail ("Tos," as "Tos", "Ortiga " as
// "Ortiga"); the count compares both as listed, so those records count too.
TEST_F(CompoundFiles, SymptomsAndNamesAreComparedAsTheIndexesListThem) {
    // "Tos, " trims to "Tos", so Ruda's "Tos" and Malva's "Tos," both count, and "Acné" finds the
    // record of "Ortiga ", listed as "Ortiga".
    EXPECT_EQ(RunCompoundCount(CompoundKind::Symptoms, Boxes({"Tos, ", "Acné"_cp})),
              (Lines{"01 Ruda", "01 Ortiga", "01 Malva"}));
    // A criterion that no record meets gives an empty ranking, with no entries of count zero.
    EXPECT_TRUE(RunCompoundCount(CompoundKind::Symptoms, Boxes({"Insomnio"})).empty());
}

TEST_F(CompoundFiles, TheTherapyCountRanksTheRepertoryRemedies) {
    // The sort puts "gota" between "Acné" and "Tos", so case does not decide the order.
    EXPECT_EQ(OpenCompoundSearch(CompoundKind::Therapies), (Lines{"Acné"_cp, "gota", "Tos"}))
        << "Patolog.txt in the order of a sorted list";
    // Sauce has two repertory records but appears once.
    EXPECT_EQ(ReadTextLines(kRepertoryRemedyNames), (Lines{"Ají"_cp, "Malva", "Sauce"}));
    // The opening leaves every count at 0.
    EXPECT_EQ(Counters(kTherapyCounters), (std::vector<std::pair<std::string, int>>{
                                              {"Ají"_cp, 0}, {"Malva", 0}, {"Sauce", 0}}));
    // Trace: Sauce meets Tos and gota, giving 2. Malva meets Tos and Ají meets Acné, giving 1
    // each.
    EXPECT_EQ(RunCompoundCount(CompoundKind::Therapies, Boxes({"Tos", "gota", "Acné"_cp})),
              (Lines{"02 Sauce", "01 Malva", "01 Ají"_cp}));
    EXPECT_EQ(Counters(kTherapyCounters), (std::vector<std::pair<std::string, int>>{
                                              {"Ají"_cp, 1}, {"Malva", 1}, {"Sauce", 2}}));
    // The pathology box text is not trimmed, so "Tos, " matches no "Tos" record.
    EXPECT_TRUE(RunCompoundCount(CompoundKind::Therapies, Boxes({"Tos, "})).empty())
        << "a pathology is compared as stored";
}

TEST_F(CompoundFiles, TheCriteriaListsAreTheIndexes) {
    // "Tos" and "Tos," both list as a single "Tos".
    EXPECT_EQ(CompoundCriteriaList(CompoundKind::Symptoms),
              (Lines{"Acné"_cp, "Fiebre", "Gota", "Tos"}));
    // The symptom opening returns the index file's lines as they are.
    EXPECT_EQ(OpenCompoundSearch(CompoundKind::Symptoms), ReadTextLines(kSymptomIndex));
}

// A missing criteria list, counter source or data file stops with InOutError and writes
// nothing.
TEST_F(CompoundFiles, AMissingFileRaisesAndWritesNothing) {
    // The same criterion sits in two boxes, which is enough for each count to reach its files.
    const CriteriaBoxes boxes = Boxes({"Tos", "Tos"});
    // Each case names the file to delete and the operation that must fail without it.
    const struct {
        const char* missing;
        std::function<void()> operation;
    } cases[] = {
        {"Sintomi.txt", [] { CompoundCriteriaList(CompoundKind::Symptoms); }},
        {"Patolog.txt", [] { OpenCompoundSearch(CompoundKind::Therapies); }},
        {"ProdotA.txt", [&] { RunCompoundCount(CompoundKind::Symptoms, boxes); }},
        {"DBmain.rnd", [&] { RunCompoundCount(CompoundKind::Symptoms, boxes); }},
        {"ProdotR.txt", [&] { RunCompoundCount(CompoundKind::Therapies, boxes); }},
        {"Repertorio.rnd", [&] { RunCompoundCount(CompoundKind::Therapies, boxes); }},
        {"Repertorio.rnd", [] { OpenCompoundSearch(CompoundKind::Therapies); }},
    };
    // Each case removes one file, records the folder, runs the operation, and then writes the file
    // back, so the next case starts from the full set.
    for (const auto& c : cases) {
        const std::string name = std::string("OpzioneH/") + c.missing;
        // The bytes are kept so the removed file can be restored exactly.
        const std::string bytes = folder_.read(name);
        std::filesystem::remove(folder_.path() / name);
        const test::Snapshot before = test::Take(folder_.path());
        EXPECT_THROW(c.operation(), InOutError) << c.missing;
        // An unchanged snapshot shows that the failure comes before any write, counter files
        // included.
        EXPECT_EQ(test::Take(folder_.path()), before) << c.missing;
        folder_.write(name, bytes);
    }
}

// The count is held in a byte, so 300 is kept as 255. A 60-character name is cut to 50.
TEST(CompoundCounters, ACountTheByteCannotHoldIsKeptAs255) {
    const std::vector<NameCounterRecord> records =
        CountedRecords({"Ruda", std::string(60, 'a'), "Malva"}, {300, 7, 0});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Count, 255);
    EXPECT_EQ(records[1].Name.str(), std::string(50, 'a'));
    EXPECT_EQ(records[1].Count, 7);
    EXPECT_EQ(records[2].Count, 0);
}

// Cases: the number and its space are dropped, including a three-digit "100". A trailing ", "
// goes, and so does the trailing "í" of "Ají". A 70-character name is cut to 60, and an entry with
// only a number gives "".
TEST(CompoundResults, TheNameOfARankingEntry) {
    const struct {
        std::string entry;
        std::string name;
    } cases[] = {
        {"03 Ruda", "Ruda"},
        {"01 Ruda, ", "Ruda"},
        {"01 Ají"_cp, "Aj"},
        {"100 Ruda", "Ruda"},
        {"02 " + std::string(70, 'x'), std::string(60, 'x')},
        {"07", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResultName(c.entry), c.name) << c.entry;
}

// The detail answers every criterion a record of the remedy meets: two lines each, its box
// highlighted; then the separator. Empty boxes answer nothing, even for an empty indication.
TEST(CompoundResults, TheDetailOfASymptomResult) {
    // Ruda has an empty indication and a 280-character one. Malva's "Tos" record must not answer
    // for Ruda.
    const RemedyTable records =
        Remedies({Dosed("Ruda", "Tos,", "10 gotas"), Dosed("Ruda", "Fiebre", "5 g"),
                  Dosed("Ruda", "", "nada"), Dosed("Malva", "Tos", "2 tazas"),
                  Dosed("Ruda", std::string(280, 'g'), "1 g")});
    // Box 0 "Gota" matches no Ruda record, box 1 "Tos" matches "Tos,", box 12 matches "Fiebre",
    // and box 13 matches the long indication. Boxes 2 to 11 are empty.
    const CriteriaBoxes boxes = Boxes(
        {"Gota", "Tos", "", "", "", "", "", "", "", "", "", "", "Fiebre", std::string(280, 'g')});
    // The lines follow record order and show each indication as stored ("= Tos,"). Each indication
    // is followed by its posology.
    const CompoundDetail detail = SymptomDetail(records, "03 Ruda", boxes);
    EXPECT_EQ(detail.lines,
              (Lines{"= Tos,", "- 10 gotas", "= Fiebre", "- 5 g", "= " + std::string(280, 'g'),
                     "- 1 g", "            =======\xA7\xA7\xA7\xA7\xA7\xA7\xA7======="}));
    // Only boxes 1, 12 and 13 were met. Box 0 stays false.
    std::array<bool, kCriteriaBoxes> highlighted{};
    highlighted[1] = highlighted[12] = highlighted[13] = true;
    EXPECT_EQ(detail.highlighted, highlighted);
    // A remedy with no records in the table gets only the separator.
    EXPECT_EQ(SymptomDetail(records, "01 Abedul", boxes).lines, Lines{kDetailSeparator});
    // The separator is compared in CP1252, where § is the byte A7.
    EXPECT_EQ(kDetailSeparator, "            =======§§§§§§§======="_cp);
}

TEST(CompoundResults, TheDetailOfATherapyResult) {
    const RepertoryTable records =
        Therapies({Therapy("Tos", "Ají"_cp, "2 tazas"), Therapy("gota", "Sauce", "1 taza"),
                   Therapy("Tos", "Sauce", "3 tazas"), Therapy("gota", "Ají"_cp, "1 g")});
    // Ají's first record is "Tos", so it answers boxes 0 and 2. Its last record is "gota", so it
    // answers box 1, after both Tos pairs. The order is by record first and by box within a
    // record.
    const CompoundDetail detail =
        TherapyDetail(records, "02 Ají"_cp, Boxes({"Tos", "gota", "Tos"}));
    EXPECT_EQ(detail.lines, (Lines{"= Tos", "- 2 tazas", "= Tos", "- 2 tazas", "= gota", "- 1 g",
                                   kDetailSeparator}))
        << "names through TrimTail on both sides, so \"Ají\" finds its records";
    std::array<bool, kCriteriaBoxes> highlighted{};
    highlighted[0] = highlighted[1] = highlighted[2] = true;
    EXPECT_EQ(detail.highlighted, highlighted);
}

TEST(CompoundBoxes, AChosenCriterionGoesIntoTheFirstEmptyBox) {
    // Returns the index of the first empty box, or nullopt when all are filled.
    EXPECT_EQ(FirstEmptyBox(Boxes({})), 0u);
    EXPECT_EQ(FirstEmptyBox(Boxes({"Tos", "", "Gota"})), 1u);
    CriteriaBoxes full;
    full.fill("Tos");
    EXPECT_EQ(FirstEmptyBox(full), std::nullopt);
    EXPECT_FALSE(AnyBoxFilled(Boxes({})));
    EXPECT_TRUE(AnyBoxFilled(Boxes({"", "", "Gota"})));
}

// "Trova" from the find position on, in capitals; nothing found keeps the position.
TEST(CompoundFind, FromThePositionOnAndThePositionAfterTheFind) {
    const Lines entries{"Tos seca", "Fiebre", "Dolor de garganta", "tos nocturna"};
    // Cases: "TOS" from 0 finds row 0, and from 1 finds "tos nocturna" at row 3. "garg" finds text
    // inside an entry. "" matches at the start position. A start at or past the end finds nothing
    // and keeps that position, even 9 with four entries.
    const struct {
        std::string text;
        std::size_t from;
        std::optional<std::size_t> found;
        std::size_t position;
    } cases[] = {
        {"TOS", 0, 0, 1},
        {"TOS", 1, 3, 4},
        {"tos", 4, std::nullopt, 4},
        {"garg", 0, 2, 3},
        {"", 2, 2, 3},
        {"ruda", 1, std::nullopt, 1},
        {"Fiebre", 9, std::nullopt, 9},
    };
    for (const auto& c : cases) {
        const FindOutcome outcome = FindCriterion(entries, c.text, c.from);
        EXPECT_EQ(outcome.found, c.found) << c.text << " from " << c.from;
        EXPECT_EQ(outcome.position, c.position) << c.text << " from " << c.from;
    }
}

// Same order of writes as CompoundFiles, on two remedies and one therapy.
class CompoundFaults : public test::FaultSeamTest {
  protected:
    void SetUp() override {
        test::MakeKnowledgeFolders();
        WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda", "Tos"), Remedy("Malva", "Tos")}));
        WriteAllRecords(kRepertory, Therapies({Therapy("Tos", "Sauce")}));
        RemedyIndexRebuild();
        RepertoryIndexRebuild();
        WriteSymptomCounters();
        WriteRepertoryRemedyNames();
        // A repertory changed since its names were written, so the opening changes them.
        WriteAllRecords(kRepertory, Therapies({Therapy("Tos", "Sauce"), Therapy("Tos", "Malva")}));
    }
};

TEST_F(CompoundFaults, TheCountsAndTheTherapyOpening) {
    // Each operation is passed to Check under its label.
    Check("symptom count", [] { RunCompoundCount(CompoundKind::Symptoms, Boxes({"Tos"})); });
    Check("therapy count", [] { RunCompoundCount(CompoundKind::Therapies, Boxes({"Tos"})); });
    Check("therapy opening", [] { OpenCompoundSearch(CompoundKind::Therapies); });
}

} // namespace
} // namespace exo
