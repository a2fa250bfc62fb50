#include "remedies/UtilitySearch.h"

#include "FaultSeamCheck.h"
#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <type_traits>

namespace exo {
namespace {

using test::Remedies;
using test::Remedy;
using test::Therapies;
using test::Therapy;

const UtilityField& Field(std::string_view button) {
    for (const UtilityField& field : UtilityFields()) {
        if (button == field.button)
            return field;
    }
    throw std::invalid_argument("no field button " + std::string(button));
}

// A text in which every character tells its place, so a cut or a shifted part shows.
std::string Numbered(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return text;
}

// The text of every field of the record's archive, by button.
template <typename Record> std::map<std::string, std::string> AllTexts(const Record& record) {
    constexpr UtilityArchive archive =
        std::is_same_v<Record, RemedyRecord> ? UtilityArchive::Remedies : UtilityArchive::Repertory;
    std::map<std::string, std::string> texts;
    for (const UtilityField& field : UtilityFields()) {
        if (field.archive == archive)
            texts[field.button] = UtilityFieldText(record, field.text);
    }
    return texts;
}

template <typename Record> void CheckCapacity(const UtilityField& field) {
    SCOPED_TRACE(field.button);
    const std::string text = Numbered(field.capacity + 120);
    Record record;
    SetUtilityFieldText(record, field.text, text);
    // Through the stored bytes, as the file keeps it.
    std::string bytes(Record::kSize, '\0');
    record.encode(bytes.data());
    const Record stored = Record::decode(bytes.data());
    EXPECT_EQ(UtilityFieldText(stored, field.text), text.substr(0, field.capacity));
    // No other field of the record took any of it.
    for (const auto& [button, other] : AllTexts(stored)) {
        if (button != field.button) {
            EXPECT_EQ(other, "") << button;
        }
    }
}

TEST(UtilityFields, EveryFieldKeepsItsCapacityAndNothingElse) {
    std::set<std::string> buttons;
    int remedies = 0;
    for (const UtilityField& field : UtilityFields()) {
        buttons.insert(field.button);
        if (field.archive == UtilityArchive::Remedies) {
            ++remedies;
            CheckCapacity<RemedyRecord>(field);
        } else {
            CheckCapacity<RepertoryRecord>(field);
        }
    }
    EXPECT_EQ(buttons.size(), 14u);
    EXPECT_EQ(remedies, 10);
    EXPECT_STREQ(FirstUtilityField(UtilityArchive::Remedies).button, "RbRime");
    EXPECT_STREQ(FirstUtilityField(UtilityArchive::Repertory).button, "RBrimed");
    EXPECT_THROW(UtilityFieldText(RemedyRecord{}, UtilityText::Pathology), std::logic_error);
    RepertoryRecord therapy;
    EXPECT_THROW(SetUtilityFieldText(therapy, UtilityText::Name, "x"), std::logic_error);
}

TEST(UtilityFields, PhraseLengthAndLineBreaks) {
    const struct {
        std::string text, phrase;
        std::size_t at;
    } phrases[] = {
        {"Luna-Sol", "SOL", 5},
        {"luna-sol-SOL", "SOL", 5}, // the first occurrence
        {"Júpiter"_cp, "JUP", 0},   // neither letter case nor accents count
        {"JÚPITER"_cp, "JUP", 0},
        {"Año"_cp, "ANO", std::string::npos}, // "ñ" is a letter of its own
        {"Sol", "SOLE", std::string::npos},
        {"Sol", "", std::string::npos}, // an empty search finds nothing
        {"", "A", std::string::npos},
    };
    for (const auto& c : phrases)
        EXPECT_EQ(PhrasePosition(c.text, c.phrase), c.at) << c.text << " / " << c.phrase;

    EXPECT_EQ(LengthText(8, 30), "8/30");
    EXPECT_EQ(LengthText(0, 1500), "0/1500");
}

class UtilitySearchFiles : public ::testing::Test {
  protected:
    void SetUp() override { test::MakeKnowledgeFolders(); }

    std::string database() const { return folder_.read("OpzioneH/DBmain.rnd"); }
    std::string repertory() const { return folder_.read("OpzioneH/Repertorio.rnd"); }

    // The byte offsets at which two files differ.
    static std::vector<std::size_t> Changed(const std::string& before, const std::string& after) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
            if (i >= before.size() || i >= after.size() || before[i] != after[i])
                at.push_back(i);
        }
        return at;
    }

    // Every byte that changed lies in [from, to).
    static void ExpectOnlyIn(const std::vector<std::size_t>& changed, std::size_t from,
                             std::size_t to) {
        ASSERT_FALSE(changed.empty());
        EXPECT_GE(changed.front(), from);
        EXPECT_LT(changed.back(), to);
    }

    test::ScratchFolder folder_;
};

// Matches in the last three records are each shown; the press after the last one finds
// nothing more and ends the search with N − 1; the next press starts again from the top.
TEST_F(UtilitySearchFiles, EveryRecordToTheLastIsFoundThenTheEnd) {
    WriteAllRecords(kRemedyDatabase, Remedies({
                                         Remedy("Ruda", "Tos", "Sol"),
                                         Remedy("Malva", "Tos", "Venus"),
                                         Remedy("Abedul", "Tos", "Luna"),
                                         Remedy("Ortiga", "Tos", "Marte"),
                                         Remedy("Tilo", "Tos", "Luna-Sol"),
                                         Remedy("Salvia", "Tos", "Sol"),
                                         Remedy("Zarza", "Tos", "sol"),
                                     }));
    UtilitySearch search;
    search.choose(Field("RBSpri"));
    const struct {
        std::int64_t record;
        std::string name;
    } expected[] = {{1, "Ruda"}, {5, "Tilo"}, {6, "Salvia"}, {7, "Zarza"}};
    for (const auto& e : expected) {
        const UtilitySearch::Step step = search.next("sol");
        ASSERT_TRUE(step.match) << e.name;
        EXPECT_EQ(step.match->record, e.record);
        EXPECT_EQ(step.match->name, e.name);
        EXPECT_EQ(search.position(), e.record + 1);
        EXPECT_EQ(search.shownRecord(), e.record);
        EXPECT_TRUE(search.searching());
    }
    const UtilitySearch::Step end = search.next("sol");
    EXPECT_FALSE(end.match);
    EXPECT_EQ(end.endPosition, 7);
    EXPECT_FALSE(search.searching());
    EXPECT_EQ(search.position(), 0);
    EXPECT_EQ(search.shownRecord(), -1);
    // A new search; the phrase is taken again.
    const UtilitySearch::Step again = search.next("venus");
    ASSERT_TRUE(again.match);
    EXPECT_EQ(again.match->record, 2);
}

TEST_F(UtilitySearchFiles, TheMatchSplitsTheFieldWhereThePhraseBegins) {
    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda", "Tos", "Marte"),
                                               Remedy("MZA Hypericum", "Heridas", "Luna-Sol")}));
    UtilitySearch search;
    search.choose(Field("RBSpri"));
    const UtilitySearch::Step step = search.next("sol");
    ASSERT_TRUE(step.match);
    EXPECT_EQ(step.match->name, "MZA Hypericum");
    EXPECT_EQ(step.match->before, "Luna-");
    EXPECT_EQ(step.match->rest, "Sol");
    EXPECT_EQ(LengthText(step.match->length(), search.field().capacity), "8/30");
}

// The header holds "#cabecera#" and a name with "Errore"; the search never shows it, so it
// is never rewritten from here either.
TEST_F(UtilitySearchFiles, TheHeaderIsNeverFound) {
    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda", "Tos")}));
    WriteAllRecords(kRepertory, Therapies({Therapy("Tos", "Ruda")}));
    const struct {
        const char* button;
        const char* phrase;
    } cases[] = {{"RbRime", "errore"},
                 {"RBindi", "cabecera"},
                 {"RBrimed", "errore"},
                 {"RBpatol", "cabecera"}};
    for (const auto& c : cases) {
        UtilitySearch search;
        search.choose(Field(c.button));
        EXPECT_FALSE(search.next(c.phrase).match) << c.button;
    }
    const std::string before = database();
    EXPECT_THROW(
        SaveUtilityField(Field("RbRime"), 0, {{kHeaderName, kHeaderText}, kHeaderName}, "Ruda"),
        InOutError);
    EXPECT_EQ(database(), before);
}

TEST_F(UtilitySearchFiles, AnEmptyPhraseFindsNothing) {
    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda", "Tos")}));
    UtilitySearch search;
    const UtilitySearch::Step step = search.next("");
    EXPECT_FALSE(step.match);
    EXPECT_EQ(step.endPosition, 1);
}

TEST_F(UtilitySearchFiles, RepertoryFields) {
    RepertoryRecord noted = Therapy("Gota", "MZA Ortiga", "20 gotas");
    noted.setNotes(std::string(260, '-') + "con agua");
    WriteAllRecords(kRepertory, Therapies({Therapy("Tos", "Ruda", "5 g"), noted}));
    const struct {
        const char* button;
        const char* phrase;
        std::int64_t record;
        std::string before;
    } cases[] = {
        {"RBrimed", "ortiga", 2, "MZA "},
        {"RBpatol", "TOS", 1, ""},
        {"RBposol", "gotas", 2, "20 "},
        {"RBnotes", "agua", 2, std::string(260, '-') + "con "},
    };
    for (const auto& c : cases) {
        UtilitySearch search;
        search.choose(Field(c.button));
        const UtilitySearch::Step step = search.next(c.phrase);
        ASSERT_TRUE(step.match) << c.button;
        EXPECT_EQ(step.match->record, c.record) << c.button;
        EXPECT_EQ(step.match->before, c.before) << c.button;
    }
}

TEST_F(UtilitySearchFiles, SavingChangesOnlyThatFieldOfThatRecord) {
    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda", "Tos", "Marte", "Aries"),
                                               Remedy("Tilo", "Nervios", "Luna-Sol", "Cáncer"_cp),
                                               Remedy("Malva", "Tos", "Venus", "Tauro")}));
    UtilitySearch search;
    search.choose(Field("RBSpri"));
    ASSERT_TRUE(search.next("sol").match);
    const std::string before = database();
    EXPECT_EQ(search.save("Luna-Sole"), std::optional<std::string>("Luna-Sole"));
    const std::size_t record = 2 * RemedyRecord::kSize;
    ExpectOnlyIn(Changed(before, database()), record + 2763, record + 2794);
    EXPECT_EQ(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 2).SignPlanetPrimary.str(), "Luna-Sole");
    // The search goes on after the record saved.
    EXPECT_EQ(search.position(), 3);
    EXPECT_FALSE(search.next("sol").match);

    // With no record shown there is nothing to save into.
    const std::string saved = database();
    EXPECT_EQ(search.save("Sol"), std::nullopt);
    EXPECT_EQ(database(), saved);
}

// The posology is 900 characters in four parts; a match in the third part, and a save of a
// longer text that rewrites every part and drops what is beyond 900.
TEST_F(UtilitySearchFiles, LongPosologyAcrossItsParts) {
    RemedyRecord ruda = Remedy("Ruda", "Tos");
    ruda.setPosology(Numbered(520) + "Ortiga" + Numbered(74));
    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Malva", "Tos"), ruda}));
    UtilitySearch search;
    search.choose(Field("RBposo"));
    const UtilitySearch::Step step = search.next("ORTIGA");
    ASSERT_TRUE(step.match);
    EXPECT_EQ(step.match->record, 2);
    EXPECT_EQ(step.match->before, Numbered(520));
    EXPECT_EQ(LengthText(step.match->length(), search.field().capacity), "600/900");

    const std::string before = database();
    const std::string longer = Numbered(950);
    EXPECT_EQ(search.save(longer), longer.substr(0, 900));
    const RemedyRecord stored = ReadRecordAt<RemedyRecord>(kRemedyDatabase, 2);
    EXPECT_EQ(stored.Posology1.str(), longer.substr(0, 250));
    EXPECT_EQ(stored.Posology2.str(), longer.substr(250, 250));
    EXPECT_EQ(stored.Posology3.str(), longer.substr(500, 250));
    EXPECT_EQ(stored.Posology4.str(), longer.substr(750, 150));
    const std::size_t record = 2 * RemedyRecord::kSize;
    ExpectOnlyIn(Changed(before, database()), record + 51, record + 955);
}

TEST_F(UtilitySearchFiles, ChoosingAndRestarting) {
    WriteAllRecords(kRemedyDatabase,
                    Remedies({Remedy("Ruda", "Tos", "Sol"), Remedy("Tilo", "Tos", "Sol")}));
    UtilitySearch search;
    search.choose(Field("RBSpri"));
    ASSERT_TRUE(search.next("sol").match);
    // A new phrase: the next press starts from the top, the record shown can still be saved.
    search.restart();
    EXPECT_FALSE(search.searching());
    EXPECT_EQ(search.position(), 0);
    EXPECT_EQ(search.shownRecord(), 1);
    const UtilitySearch::Step fresh = search.next("SOL");
    ASSERT_TRUE(fresh.match);
    EXPECT_EQ(fresh.match->record, 1);
    // Another field: nothing shown any more.
    search.choose(Field("RBSZod"));
    EXPECT_EQ(search.shownRecord(), -1);
    EXPECT_EQ(search.position(), 0);
    EXPECT_EQ(search.save("Leo"), std::nullopt);
}

// A file that is missing (or goes missing) stops the press; the state is as before it.
TEST_F(UtilitySearchFiles, AMissingFileStopsThePress) {
    UtilitySearch search;
    EXPECT_THROW(search.next("ruda"), InOutError);
    EXPECT_FALSE(search.searching());

    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda", "Tos"), Remedy("Ruda", "Fiebre")}));
    ASSERT_TRUE(search.next("ruda").match);
    std::filesystem::remove(folder_.path() / "OpzioneH" / "DBmain.rnd");
    EXPECT_THROW(search.next("ruda"), InOutError);
    EXPECT_TRUE(search.searching());
    EXPECT_EQ(search.position(), 2);
    EXPECT_THROW(search.save("Ruda"), InOutError);
}

// ---- The record under the edit -------------------------------------------------------------

class UtilityRecordChanged : public UtilitySearchFiles {
  protected:
    void SetUp() override {
        UtilitySearchFiles::SetUp();
        WriteAllRecords(kRemedyDatabase,
                        Remedies({Remedy("MZA Eruca sativa", "Tos", "Marte"),
                                  Remedy("Achillea millefolium", "Heridas", "Venus"),
                                  Remedy("Malva", "Tos", "Venus")}));
        search_.choose(Field("RBSpri"));
        const UtilitySearch::Step step = search_.next("venus");
        ASSERT_TRUE(step.match);
        ASSERT_EQ(step.match->record, 2);
        EXPECT_EQ(search_.loaded()->pair.indication, "Heridas");
    }
    // Another process writes the database while the record is shown.
    static void Meanwhile(const std::vector<RemedyRecord>& records) {
        WriteAllRecords(kRemedyDatabase, Remedies(records));
    }
    // The save is refused: nothing reaches a write and the file stays as it is.
    void ExpectRefused(const char* naming) {
        const std::string before = database();
        fault_seam::Arm(1, fault_seam::Action::Fail);
        try {
            search_.save("Venus, Luna");
            ADD_FAILURE() << "the save went through";
        } catch (const RecordChangedError& refused) {
            EXPECT_NE(std::string(refused.what()).find(naming), std::string::npos)
                << refused.what();
        }
        EXPECT_FALSE(fault_seam::Triggered());
        fault_seam::Reset();
        EXPECT_EQ(database(), before);
        EXPECT_EQ(search_.shownRecord(), 2);
    }
    void TearDown() override { fault_seam::Reset(); }

    UtilitySearch search_;
};

// The database reordered: record 2 is now Eruca sativa. The save is refused; the reload finds
// Achillea at 3, and the search goes on after it; the save then writes there.
TEST_F(UtilityRecordChanged, AMovedRecordIsRefusedAndFoundAgain) {
    Meanwhile({Remedy("Malva", "Tos", "Venus"), Remedy("MZA Eruca sativa", "Tos", "Marte"),
               Remedy("Achillea millefolium", "Heridas", "Venus")});
    ExpectRefused("«MZA Eruca sativa»");
    const std::optional<UtilityMatch> again = search_.reload();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->record, 3);
    EXPECT_EQ(again->name, "Achillea millefolium");
    EXPECT_EQ(again->rest, "Venus");
    EXPECT_EQ(search_.shownRecord(), 3);
    EXPECT_EQ(search_.position(), 4);
    EXPECT_EQ(search_.save("Venus, Luna"), std::optional<std::string>("Venus, Luna"));
    EXPECT_EQ(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 3).SignPlanetPrimary.str(),
              "Venus, Luna");
    EXPECT_EQ(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 2).SignPlanetPrimary.str(), "Marte");
    EXPECT_FALSE(search_.next("venus").match);
}

// The same record with its field changed by another process: refused, so that change is not
// lost; the reload shows the field as it is now, split where the phrase begins.
TEST_F(UtilityRecordChanged, AFieldChangedMeanwhileIsNotOverwritten) {
    Meanwhile({Remedy("MZA Eruca sativa", "Tos", "Marte"),
               Remedy("Achillea millefolium", "Heridas", "Sol, Venus"),
               Remedy("Malva", "Tos", "Venus")});
    ExpectRefused("«Segnat. Primaria»");
    const std::optional<UtilityMatch> again = search_.reload();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->record, 2);
    EXPECT_EQ(again->before, "Sol, ");
    EXPECT_EQ(again->rest, "Venus");
    EXPECT_EQ(search_.save("Sol, Venus, Luna"), std::optional<std::string>("Sol, Venus, Luna"));
}

// The record gone: the reload finds nothing and nothing is shown; the search goes on.
TEST_F(UtilityRecordChanged, ARecordGoneIsSaidSo) {
    Meanwhile({Remedy("MZA Eruca sativa", "Tos", "Marte"), Remedy("Malva", "Tos", "Venus")});
    ExpectRefused("«Malva»");
    EXPECT_FALSE(search_.reload());
    EXPECT_EQ(search_.shownRecord(), -1);
    EXPECT_FALSE(search_.loaded());
    EXPECT_EQ(search_.save("Venus"), std::nullopt);
    const UtilitySearch::Step next = search_.next("venus");
    ASSERT_TRUE(next.match);
    EXPECT_EQ(next.match->name, "Malva");
}

// The file cut short, and a save already done: the first refused, the second let through.
TEST_F(UtilityRecordChanged, PastTheEndAndASaveAlreadyDone) {
    const std::vector<RemedyRecord> done{Remedy("MZA Eruca sativa", "Tos", "Marte"),
                                         Remedy("Achillea millefolium", "Heridas", "Venus, Luna")};
    Meanwhile(done);
    EXPECT_EQ(search_.save("Venus, Luna"), std::optional<std::string>("Venus, Luna"));
    Meanwhile({done[0]});
    ExpectRefused(kRecordPastEnd);
}

// Leaving the record shown asks only when the memos differ from the field as loaded or saved.
TEST_F(UtilityRecordChanged, LeavingAsksOnlyAboutAChangedField) {
    EXPECT_TRUE(search_.leaveChoice("Venus").closeNow);
    const LeaveChoice changed = search_.leaveChoice("Venus, Luna");
    EXPECT_FALSE(changed.closeNow);
    EXPECT_TRUE(changed.save);
    ASSERT_TRUE(search_.save("Venus, Luna"));
    EXPECT_TRUE(search_.leaveChoice("Venus, Luna").closeNow);
    search_.choose(Field("RBSpri"));
    EXPECT_TRUE(search_.leaveChoice("otra cosa").closeNow);
}

class UtilitySaveFaults : public test::FaultSeamTest {
  protected:
    void SetUp() override {
        test::MakeKnowledgeFolders();
        RemedyRecord ruda = Remedy("Ruda", "Tos", "Sol");
        ruda.setPosology(Numbered(700));
        WriteAllRecords(kRemedyDatabase, Remedies({ruda, Remedy("Tilo", "Nervios", "Luna")}));
        WriteAllRecords(kRepertory, Therapies({Therapy("Tos", "Ruda"), Therapy("Gota", "Tilo")}));
    }
};

TEST_F(UtilitySaveFaults, EachSaveIsWholeOrNotAtAll) {
    Check("signature", [] {
        SaveUtilityField(Field("RBSpri"), 2, {{"Tilo", "Nervios"}, "Luna"}, "Luna-Sol");
    });
    Check("posology across its parts", [] {
        SaveUtilityField(Field("RBposo"), 1, {{"Ruda", "Tos"}, Numbered(700)}, Numbered(900));
    });
    Check("repertory notes", [] {
        SaveUtilityField(Field("RBnotes"), 2, {{"Tilo", "Gota"}, ""}, Numbered(600));
    });
}

} // namespace
} // namespace exo
