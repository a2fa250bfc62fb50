#include "remedies/EditorRules.h"

#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/FolderLock.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/RecordAccess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace exo {
namespace {

using Lines = std::vector<std::string>;
using test::Remedies;
using test::Remedy;
using test::Therapies;
using test::Therapy;

constexpr EditorKind kKinds[] = {EditorKind::Remedies, EditorKind::Repertory};

// Texts longer than every field.
FieldTexts Overfull(EditorKind kind) {
    FieldTexts texts;
    for (const EditorField& field : EditorFields(kind))
        texts.push_back(std::string(field.capacity + 40, 'x'));
    return texts;
}

FieldTexts TextsOfKind(EditorKind kind, const FieldTexts& texts) {
    return kind == EditorKind::Remedies ? TextsOf(RemedyOf(texts)) : TextsOf(TherapyOf(texts));
}

// The capacity of each field is what the record keeps of it: a longer text is cut there.
TEST(EditorFields, EveryCapacityIsWhatTheRecordKeeps) {
    for (const EditorKind kind : kKinds) {
        const std::vector<EditorField>& fields = EditorFields(kind);
        const FieldTexts kept = TextsOfKind(kind, Overfull(kind));
        ASSERT_EQ(kept.size(), fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(kept[i].size(), fields[i].capacity) << fields[i].component;
        EXPECT_EQ(std::string(fields[NameField(kind)].component), "EdProd");
    }
    EXPECT_EQ(std::string(EditorFields(EditorKind::Remedies)[1].component), "MemoIndi");
    EXPECT_EQ(std::string(EditorFields(EditorKind::Repertory)[0].component), "EdPato");
    EXPECT_FALSE(SearchBoxField(EditorKind::Remedies));
    EXPECT_EQ(SearchBoxField(EditorKind::Repertory)->typingLimit, 50u);
}

// Each text goes to its own field and comes back whole, the long ones across their parts.
TEST(EditorFields, TextsGoToTheirOwnFieldsAndComeBack) {
    FieldTexts remedy;
    for (std::size_t i = 0; i < EditorFields(EditorKind::Remedies).size(); ++i)
        remedy.push_back("texto " + std::to_string(i));
    remedy[1] = std::string(250, 'a') + std::string(50, 'b'); // both indication parts
    remedy[2] = std::string(1000, 'p');                       // posology, cut to 900
    remedy[7] = "línea 1\r\nlínea 2"_cp;                      // synthesis with a line break
    const RemedyRecord record = RemedyOf(remedy);
    EXPECT_EQ(record.Name.str(), "texto 0");
    EXPECT_EQ(record.Indications2.str(), std::string(50, 'b'));
    EXPECT_EQ(record.SignZodiac.str(), "texto 6");
    EXPECT_EQ(record.ExtraNotes1.str(), "texto 9");
    FieldTexts expected = remedy;
    expected[2].resize(900);
    EXPECT_EQ(TextsOf(record), expected);

    const FieldTexts therapy{"Tos", "Ruda", "10 gotas", std::string(600, 'n')};
    const RepertoryRecord stored = TherapyOf(therapy);
    EXPECT_EQ(stored.Pathology.str(), "Tos");
    EXPECT_EQ(stored.Remedy.str(), "Ruda");
    EXPECT_EQ(stored.Notes3.str(), std::string(100, 'n'));
    EXPECT_EQ(TextsOf(stored), therapy);
    // The pair as the record holds it.
    FieldTexts longName = remedy;
    longName[0] = std::string(51, 'r');
    const EntryPair pair = StoredPair(EditorKind::Remedies, longName);
    EXPECT_EQ(pair.name, std::string(50, 'r'));
    EXPECT_EQ(pair.indication, remedy[1]);
    EXPECT_EQ(StoredPair(EditorKind::Repertory, therapy).name, "Ruda");
    EXPECT_EQ(StoredPair(EditorKind::Repertory, therapy).indication, "Tos");
    // Missing texts are empty fields.
    EXPECT_EQ(TextsOf(TherapyOf({"Tos"})), (FieldTexts{"Tos", "", "", ""}));
}

TEST(EditorKeys, BackspaceDropsTheLastCharacterAnyOtherKeyIsAppended) {
    struct Case {
        std::string before;
        std::string_view key;
        std::string after;
    };
    const Case cases[] = {
        {"", "a", "a"},
        {"Rud", "a", "Ruda"},
        {"Ruda", kBackspaceKey, "Rud"},
        {"", kBackspaceKey, ""},
        {"línea"_cp, "\r\n", "línea\r\n"_cp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextAfterKey(c.before, c.key), c.after) << c.before;
    // The limit is passed by the character after it.
    EXPECT_FALSE(PassesLimit(std::string(50, 'a'), 50));
    EXPECT_TRUE(PassesLimit(TextAfterKey(std::string(50, 'a'), "b"), 50));
    EXPECT_FALSE(PassesLimit(TextAfterKey(std::string(51, 'a'), kBackspaceKey), 50));
}

TEST(EditorKeys, TheSearchBoxTypesInCapitalsButTheFirstKeyByIndication) {
    EXPECT_EQ(SearchCase(EditorKind::Remedies, false), TypedCase::Capitals);
    EXPECT_EQ(SearchCase(EditorKind::Remedies, true), TypedCase::FirstCapital);
    EXPECT_EQ(SearchCase(EditorKind::Repertory, true), TypedCase::Capitals);
}

TEST(EditorEntries, BothOrdersFromRecordOneSortedOrInFileOrder) {
    const RemedyTable remedies(
        Remedies({Remedy("Zarza", "Tos"), Remedy("abedul", "Fiebre"), Remedy("Malva", "Acné"_cp)}));
    EXPECT_EQ(EditorEntries(remedies, ListOrder::ByName, false),
              (Lines{"Zarza**Tos", "abedul**Fiebre", "Malva**Acné"_cp}));
    EXPECT_EQ(EditorEntries(remedies, ListOrder::ByName, true),
              (Lines{"abedul**Fiebre", "Malva**Acné"_cp, "Zarza**Tos"}));
    EXPECT_EQ(EditorEntries(remedies, ListOrder::ByIndication, true),
              (Lines{"Acné**Malva"_cp, "Fiebre**abedul", "Tos**Zarza"}));
    const RepertoryTable therapies(Therapies({Therapy("Tos", "Ruda"), Therapy("Asma", "Malva")}));
    EXPECT_EQ(EditorEntries(therapies, ListOrder::ByIndication, true),
              (Lines{"Asma**Malva", "Tos**Ruda"}));
    EXPECT_EQ(EditorEntries(therapies, ListOrder::ByName, false),
              (Lines{"Ruda**Tos", "Malva**Asma"}));
    EXPECT_TRUE(EditorEntries(RemedyTable(Remedies({})), ListOrder::ByName, true).empty());
}

TEST(EditorEntries, AnEntrySplitsBackIntoItsPairInEitherOrder) {
    const EntryPair pair{"MZA Ruda (2)", "Tos seca, nocturna"};
    for (const ListOrder order : {ListOrder::ByName, ListOrder::ByIndication}) {
        const EntryPair back = PairOfEntry(EditorEntry(pair, order), order);
        EXPECT_EQ(back.name, pair.name);
        EXPECT_EQ(back.indication, pair.indication);
    }
    EXPECT_EQ(EditorEntry(pair, ListOrder::ByIndication), "Tos seca, nocturna**MZA Ruda (2)");
}

// "rosa" finds "Rosa canina", the next press nothing, the third "Rosa canina" again; a find
// that reaches the last entry starts over on the press after it.
TEST(EditorFind, FromTheStartThenOnwardAndOverAgainAfterAMiss) {
    const Lines list{"Rosa canina**Tos", "Rosmarino**Fiebre"};
    FindPosition position;
    EXPECT_EQ(FindNext(list, "rosa", position), 0u);
    EXPECT_EQ(FindNext(list, "rosa", position), std::nullopt);
    EXPECT_EQ(FindNext(list, "rosa", position), 0u);

    const Lines many{"Ajo**Tos", "Malva**Tos", "Ruda**Tos"};
    FindPosition onward;
    EXPECT_EQ(FindNext(many, "tos", onward), 0u);
    EXPECT_EQ(FindNext(many, "TOS", onward), 1u);
    EXPECT_EQ(FindNext(many, "tos", onward), 2u);
    EXPECT_EQ(FindNext(many, "tos", onward), std::nullopt);
    EXPECT_EQ(FindNext(many, "tos", onward), 0u);
    FindPosition none;
    EXPECT_EQ(FindNext({}, "tos", none), std::nullopt);
    EXPECT_EQ(FindNext(many, "ruda", none), 2u);
}

TEST(EditorListEdit, APickedEntryMovesToTheDropAndTheOnesBetweenShift) {
    struct Case {
        std::size_t pick;
        std::size_t drop;
        ListEditStep step;
        Lines after;
    };
    const Lines start{"1", "2", "3", "4", "5", "6"};
    const Case cases[] = {
        {1, 4, ListEditStep::Moved, {"1", "3", "4", "5", "2", "6"}},
        {4, 1, ListEditStep::Moved, {"1", "5", "2", "3", "4", "6"}},
        {0, 5, ListEditStep::Moved, {"2", "3", "4", "5", "6", "1"}},
        {2, 3, ListEditStep::Moved, {"1", "2", "4", "3", "5", "6"}},
        {3, 3, ListEditStep::Cancelled, start},
    };
    for (const Case& c : cases) {
        Lines entries = start;
        std::optional<std::size_t> picked;
        EXPECT_EQ(PickOrDrop(entries, picked, c.pick), ListEditStep::Picked);
        EXPECT_EQ(picked, c.pick);
        EXPECT_EQ(PickOrDrop(entries, picked, c.drop), c.step) << c.pick << "->" << c.drop;
        EXPECT_EQ(entries, c.after) << c.pick << "->" << c.drop;
        EXPECT_FALSE(picked);
    }
    Lines entries = start;
    std::optional<std::size_t> picked;
    EXPECT_EQ(PickOrDrop(entries, picked, 6), ListEditStep::Nothing);
    EXPECT_FALSE(picked);
}

TEST(EditorLeave, ThePanelShowsWhatChangedOnlyForTheAdministrator) {
    const EntryPair loaded{"Ruda", "Tos"};
    struct Case {
        const char* what;
        EditorKind kind;
        bool administrator;
        EntryPair shown;
        bool descriptions;
        bool current;
        LeaveChoice expected;
    };
    const Case cases[] = {
        {"not the administrator", EditorKind::Remedies, false, {"Otra", "Otra"}, true, true, {}},
        {"nothing changed", EditorKind::Remedies, true, loaded, false, true, {}},
        {"only descriptions",
         EditorKind::Remedies,
         true,
         loaded,
         true,
         true,
         {false, false, false, true, true, false, true}},
        {"the name",
         EditorKind::Repertory,
         true,
         {"Malva", "Tos"},
         false,
         true,
         {false, true, false, false, true, true, true}},
        {"the indication, nothing loaded",
         EditorKind::Remedies,
         true,
         {"", "Tos"},
         false,
         false,
         {false, false, true, false, true, true, false}},
    };
    for (const Case& c : cases) {
        const LeaveState state{c.administrator, c.shown,
                               c.kind == EditorKind::Remedies && !c.current ? EntryPair{} : loaded,
                               c.descriptions, c.current};
        const LeaveChoice choice = LeaveDecision(c.kind, state);
        EXPECT_EQ(choice.closeNow, c.expected.closeNow) << c.what;
        EXPECT_EQ(choice.productChanged, c.expected.productChanged) << c.what;
        EXPECT_EQ(choice.indicationChanged, c.expected.indicationChanged) << c.what;
        EXPECT_EQ(choice.descriptionsChanged, c.expected.descriptionsChanged) << c.what;
        EXPECT_EQ(choice.save, c.expected.save) << c.what;
        EXPECT_EQ(choice.saveAsNew, c.expected.saveAsNew) << c.what;
        if (!choice.closeNow) {
            EXPECT_EQ(choice.remove, c.expected.remove) << c.what;
        }
    }
    // The empty indication memo shows its placeholder, which counts as empty.
    const LeaveState cleared{true, {"", "Indicaciones"}, {}, false, false};
    EXPECT_TRUE(LeaveDecision(EditorKind::Remedies, cleared).closeNow);
}

RemedyTable InformationBase() {
    RemedyRecord ruda = Remedy("Ruda", "Tos", "Sol", "Leo");
    ruda.setWarnings("No en el embarazo");
    ruda.setSynthesis("Claridad");
    ruda.Notes2 = "Segunda nota";
    RemedyRecord malva = Remedy("Malva", "Tos");
    malva.Warnings1 = " , ";
    malva.Warnings2 = "no cuenta sin la primera parte";
    malva.Synthesis2 = "sin la primera parte";
    return RemedyTable(Remedies({ruda, malva}));
}

TEST(EditorInformation, TheRemedyIsFoundInAnyLetterCase) {
    const RemedyTable remedies = InformationBase();
    const RemedyInformation ruda = LookUpRemedy(remedies, "RUDA");
    EXPECT_EQ(ruda.record, 1);
    EXPECT_EQ(ruda.warnings, "No en el embarazo");
    const RemedyInformation malva = LookUpRemedy(remedies, "malva");
    EXPECT_EQ(malva.record, 2);
    EXPECT_EQ(malva.warnings, "No hay advertencias para este remedio");
    EXPECT_EQ(LookUpRemedy(remedies, "Endrino").record, 0);
    // The header is never a remedy.
    EXPECT_EQ(LookUpRemedy(remedies, kHeaderName).record, 0);
    EXPECT_EQ(RemedyNotFoundLine("Endrino"),
              "Endrino No lo se encuentra en la Base de Datos primaria.");
}

TEST(EditorInformation, EachButtonShowsItsTextOrSaysNothingIsRecorded) {
    const RemedyTable remedies = InformationBase();
    EXPECT_EQ(SignaturesInformation(remedies, 1), "Sol\r\n\r\nLeo");
    EXPECT_EQ(SynthesisInformation(remedies, 1), "Claridad");
    EXPECT_EQ(NotesInformation(remedies, 1), "\r\nSegunda nota\r\n");
    EXPECT_EQ(SignaturesInformation(remedies, 2), "Ninguna signatura Astrológica"_cp);
    EXPECT_EQ(SynthesisInformation(remedies, 2), "Ninguna síntesis psíquica grabada"_cp);
    EXPECT_EQ(NotesInformation(remedies, 2), "Ninguna Nota grabada");
    for (const std::int64_t nothing : {0, 3}) {
        EXPECT_EQ(SignaturesInformation(remedies, nothing), "Ninguna signatura Astrológica"_cp);
        EXPECT_EQ(NotesInformation(remedies, nothing), "Ninguna Nota grabada");
    }
}

TEST(EditorTexts, TheInstructionsListEveryCapacityAndTheQuestionNamesTheRecord) {
    const std::string instructions = InstructionsText(EditorKind::Remedies);
    for (const char* capacity : {"Producto: 50 ", "Indicaciones: 300 ", "Posología: 900 ",
                                 "Signatura zodiacal: 70 ", "Síntesis Psíquica: 1500 "})
        EXPECT_NE(instructions.find(Cp1252FromUtf8(capacity)), std::string::npos) << capacity;
    EXPECT_NE(InstructionsText(EditorKind::Repertory).find("Notas: 750 "), std::string::npos);
    const std::string question = DeleteQuestion(EditorKind::Repertory, 7, {"Ruda", "Tos"});
    for (const char* part : {" 7?", "Ruda", "Tos", "Repertorio"})
        EXPECT_NE(question.find(part), std::string::npos) << part;
    const std::string unheld = UnheldCharacterMessage("Posología", "ā", U'ā');
    for (const char* part : {"«Posología»", "«ā»", "U+0101", "no se ha escrito nada"})
        EXPECT_NE(unheld.find(part), std::string::npos) << part;
    EXPECT_NE(UnheldCharacterMessage("Notas", "😀", U'😀').find("U+1F600"), std::string::npos);
    const std::string gone = RecordGoneMessage(EditorKind::Remedies, {"Saúco"_cp, "Tos\r\nseca"});
    EXPECT_NE(gone.find("«Saúco» («Tos  seca»)"), std::string::npos) << gone;
}

// ---- The files ---------------------------------------------------------------------------

class EditorFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        test::MakeKnowledgeFolders();
        WriteAllRecords(kRemedyDatabase,
                        Remedies({Remedy("Ruda", "Tos"), Remedy("Malva", "Tos"),
                                  Remedy("Ruda", "Fiebre"), Remedy("Abedul", "Gota")}));
        WriteAllRecords(kRepertory, Therapies({Therapy("Tos", "Ruda"), Therapy("Asma", "Malva")}));
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const RemedyRecord& record : ReadAllRecords<RemedyRecord>(kRemedyDatabase))
            names.push_back(record.Name.str());
        return names;
    }
    test::ScratchFolder folder_;
};

TEST_F(EditorFiles, EntriesCountAndLoadingByPair) {
    EXPECT_EQ(ReadEditorEntries(EditorKind::Remedies, ListOrder::ByName, true),
              (Lines{"Abedul**Gota", "Malva**Tos", "Ruda**Fiebre", "Ruda**Tos"}));
    EXPECT_EQ(EditorEntryCount(EditorKind::Remedies), 4);
    EXPECT_EQ(EditorEntryCount(EditorKind::Repertory), 2);
    const LoadedRecord ruda = LoadEditorRecord(EditorKind::Remedies, {"Ruda", "Fiebre"});
    EXPECT_EQ(ruda.number, 3);
    EXPECT_EQ(ruda.count, 4);
    EXPECT_EQ(ruda.texts[1], "Fiebre");
    const LoadedRecord asma = LoadEditorRecord(EditorKind::Repertory, {"Malva", "Asma"});
    EXPECT_EQ(asma.number, 2);
    EXPECT_EQ(asma.texts[0], "Asma");
    EXPECT_EQ(LoadEditorRecord(EditorKind::Remedies, {"Ruda", "Asma"}).number, 0);
    // The header is never loaded.
    EXPECT_EQ(LoadEditorRecord(EditorKind::Remedies, {kHeaderName, kHeaderText}).number, 0);
}

TEST_F(EditorFiles, AMissingFileListsNothing) {
    DeleteFile(kRepertory);
    EXPECT_TRUE(ReadEditorEntries(EditorKind::Repertory, ListOrder::ByName, true).empty());
    EXPECT_EQ(EditorEntryCount(EditorKind::Repertory), 0);
}

TEST_F(EditorFiles, SaveAppendAndDeleteKeepTheHeader) {
    FieldTexts texts = TextsOf(Remedy("Endrino", "Tos"));
    SaveEditorRecord(EditorKind::Remedies, 2, {"Malva", "Tos"}, texts);
    EXPECT_EQ(Names(), (Lines{kHeaderName, "Ruda", "Endrino", "Ruda", "Abedul"}));
    EXPECT_EQ(AppendEditorRecord(EditorKind::Remedies, TextsOf(Remedy("Saúco"_cp, "Gripe"))), 5);
    EXPECT_EQ(DeleteEditorRecord(EditorKind::Remedies, 1, {"Ruda", "Tos"}), 4);
    EXPECT_EQ(Names(), (Lines{kHeaderName, "Endrino", "Ruda", "Abedul", "Saúco"_cp}));
    EXPECT_EQ(DeleteEditorRecord(EditorKind::Repertory, 2, {"Malva", "Asma"}), 1);
    EXPECT_EQ(EditorEntryCount(EditorKind::Repertory), 1);
}

// The header and records past the end are never written; the file stays as it was.
TEST_F(EditorFiles, TheHeaderAndMissingRecordsAreRefused) {
    const std::string before = folder_.read("OpzioneH/DBmain.rnd");
    const FieldTexts texts = TextsOf(Remedy("Endrino", "Tos"));
    const EntryPair header{kHeaderName, kHeaderText};
    EXPECT_THROW(SaveEditorRecord(EditorKind::Remedies, 0, header, texts), InOutError);
    EXPECT_THROW(SaveEditorRecord(EditorKind::Remedies, 5, {"Ruda", "Tos"}, texts),
                 RecordChangedError);
    EXPECT_THROW(DeleteEditorRecord(EditorKind::Remedies, 0, header), InOutError);
    EXPECT_THROW(DeleteEditorRecord(EditorKind::Remedies, 5, {"Ruda", "Tos"}), RecordChangedError);
    EXPECT_EQ(folder_.read("OpzioneH/DBmain.rnd"), before);
}

// A first record never becomes the header: an empty or missing file gets the header first.
TEST_F(EditorFiles, AFirstRecordFollowsAHeader) {
    DeleteFile(kRemedyDatabase);
    EXPECT_EQ(AppendEditorRecord(EditorKind::Remedies, TextsOf(Remedy("Ruda", "Tos"))), 1);
    EXPECT_EQ(Names(), (Lines{kHeaderName, "Ruda"}));
    WriteAllRecords(kRepertory, std::vector<RepertoryRecord>{});
    EXPECT_EQ(AppendEditorRecord(EditorKind::Repertory, TextsOf(Therapy("Tos", "Ruda"))), 1);
    EXPECT_EQ(ReadEditorEntries(EditorKind::Repertory, ListOrder::ByName, false),
              Lines{"Ruda**Tos"});
}

// The loaded record is followed to its new place, so that saving it writes the same remedy.
TEST_F(EditorFiles, TheListOrderRewriteFollowsTheLoadedRecord) {
    Lines entries = ReadEditorEntries(EditorKind::Remedies, ListOrder::ByName, false);
    std::optional<std::size_t> picked;
    PickOrDrop(entries, picked, 0);
    PickOrDrop(entries, picked, 3);
    const OrderRewrite rewrite =
        RewriteEditorOrder(EditorKind::Remedies, entries, 1, {"Ruda", "Tos"});
    EXPECT_EQ(rewrite.written, 5);
    EXPECT_EQ(rewrite.current, 4);
    EXPECT_EQ(Names(), (Lines{kHeaderName, "Malva", "Ruda", "Abedul", "Ruda"}));
    EXPECT_EQ(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 4).indication(), "Tos");
    EXPECT_EQ(RewriteEditorOrder(EditorKind::Remedies, entries, 0, {}).current, 0);
}

// ---- Writes by record number --------------------------------------------------------------

// Record 2 as each editor loads it, the file another process writes meanwhile (record 2 then
// holds another pair, and the loaded one stands at `movedTo`), and the file without it.
struct Changed {
    EditorKind kind;
    EntryPair loaded;
    EntryPair other; // what record 2 holds after the change
    std::int64_t movedTo;
};

const Changed kChanged[] = {
    {EditorKind::Remedies, {"Malva", "Tos"}, {"Abedul", "Gota"}, 3},
    {EditorKind::Repertory, {"Malva", "Asma"}, {"Ruda", "Tos"}, 1},
};

void ReorderUnderTheEditor(EditorKind kind) {
    if (kind == EditorKind::Remedies)
        WriteAllRecords(kRemedyDatabase,
                        Remedies({Remedy("Ruda", "Tos"), Remedy("Abedul", "Gota"),
                                  Remedy("Malva", "Tos"), Remedy("Ruda", "Fiebre")}));
    else
        WriteAllRecords(kRepertory, Therapies({Therapy("Asma", "Malva"), Therapy("Tos", "Ruda")}));
}

std::string FileBytes(const test::ScratchFolder& folder, EditorKind kind) {
    return folder.read(kind == EditorKind::Remedies ? "OpzioneH/DBmain.rnd"
                                                    : "OpzioneH/Repertorio.rnd");
}

FieldTexts Edited(EditorKind kind, const EntryPair& pair) {
    return kind == EditorKind::Remedies ? TextsOf(Remedy(pair.name, pair.indication, "Luna"))
                                        : TextsOf(Therapy(pair.indication, pair.name, "3 g"));
}

// A save or a delete after another process moved the records: refused before any write, the
// file as it was; the record found again by its pair at its new place, where the same write
// goes through.
TEST_F(EditorFiles, AWriteByNumberOnAMovedRecordIsRefusedAndTheReloadFindsIt) {
    for (const Changed& c : kChanged) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.kind == EditorKind::Remedies ? "database " : "repertory ") +
                         (deleting ? "delete" : "save"));
            SetUp();
            ASSERT_TRUE(EditorRecordHolds(c.kind, 2, c.loaded));
            ReorderUnderTheEditor(c.kind);
            EXPECT_FALSE(EditorRecordHolds(c.kind, 2, c.loaded));
            const std::string before = FileBytes(folder_, c.kind);
            fault_seam::Arm(1, fault_seam::Action::Fail);
            try {
                if (deleting)
                    DeleteEditorRecord(c.kind, 2, c.loaded);
                else
                    SaveEditorRecord(c.kind, 2, c.loaded, Edited(c.kind, c.loaded));
                ADD_FAILURE() << "the write went through";
            } catch (const RecordChangedError& refused) {
                const std::string text = refused.what();
                for (const std::string& part :
                     {std::string("ha cambiado"), std::string("registro 2"),
                      "«" + c.loaded.name + "»", "«" + c.other.name + "»",
                      std::string("No se ha escrito nada")})
                    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
            }
            EXPECT_FALSE(fault_seam::Triggered());
            fault_seam::Reset();
            EXPECT_EQ(FileBytes(folder_, c.kind), before);

            const LoadedRecord again = LoadEditorRecord(c.kind, c.loaded);
            EXPECT_EQ(again.number, c.movedTo);
            if (deleting) {
                EXPECT_EQ(DeleteEditorRecord(c.kind, again.number, c.loaded), again.count - 1);
                EXPECT_EQ(LoadEditorRecord(c.kind, c.loaded).number, 0);
            } else {
                SaveEditorRecord(c.kind, again.number, c.loaded, Edited(c.kind, c.loaded));
                EXPECT_EQ(LoadEditorRecord(c.kind, c.loaded).texts, Edited(c.kind, c.loaded));
            }
            // The record that took its number is untouched.
            EXPECT_EQ(LoadEditorRecord(c.kind, c.other).texts,
                      c.kind == EditorKind::Remedies
                          ? TextsOf(Remedy(c.other.name, c.other.indication))
                          : TextsOf(Therapy(c.other.indication, c.other.name)));
        }
    }
}

// A record still holding its pair is written whatever else changed in the file; a record
// past the end of a file cut short is refused; a save whose record already holds exactly
// its texts (a save tried again after a failure past its commit) goes through.
TEST_F(EditorFiles, TheCheckLooksAtThePairOfThatRecordOnly) {
    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda", "Tos"), Remedy("Malva", "Tos"),
                                               Remedy("Zarza", "Asma")}));
    SaveEditorRecord(EditorKind::Remedies, 2, {"Malva", "Tos"}, TextsOf(Remedy("Endrino", "Gota")));
    EXPECT_EQ(Names(), (Lines{kHeaderName, "Ruda", "Endrino", "Zarza"}));
    SaveEditorRecord(EditorKind::Remedies, 2, {"Malva", "Tos"}, TextsOf(Remedy("Endrino", "Gota")));
    EXPECT_THROW(SaveEditorRecord(EditorKind::Remedies, 2, {"Malva", "Tos"},
                                  TextsOf(Remedy("Endrino", "Tos"))),
                 RecordChangedError);
    EXPECT_THROW(DeleteEditorRecord(EditorKind::Remedies, 2, {"Malva", "Tos"}), RecordChangedError);
    // The indication is half of the pair: another indication is another record.
    EXPECT_THROW(DeleteEditorRecord(EditorKind::Remedies, 1, {"Ruda", "Fiebre"}),
                 RecordChangedError);
    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda", "Tos")}));
    try {
        DeleteEditorRecord(EditorKind::Remedies, 2, {"Endrino", "Gota"});
        ADD_FAILURE() << "a record past the end was deleted";
    } catch (const RecordChangedError& refused) {
        EXPECT_NE(std::string(refused.what()).find(kRecordPastEnd), std::string::npos);
    }
    EXPECT_FALSE(EditorRecordHolds(EditorKind::Remedies, 2, {"Endrino", "Gota"}));
    EXPECT_FALSE(EditorRecordHolds(EditorKind::Remedies, 0, {kHeaderName, kHeaderText}));
    EXPECT_EQ(Names(), (Lines{kHeaderName, "Ruda"}));
}

// The check and the write take the folder lock: while another process holds it, a save and a
// delete wait their patience and are refused without writing.
TEST_F(EditorFiles, AWriteByNumberWaitsForAnotherProcessesChange) {
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
        ::flock(fd, LOCK_EX);
        char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(done[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const auto patience = FolderLockPatience();
    SetFolderLockPatience(std::chrono::milliseconds(20));
    const std::string before = FileBytes(folder_, EditorKind::Remedies);
    for (const bool deleting : {false, true}) {
        try {
            if (deleting)
                DeleteEditorRecord(EditorKind::Remedies, 1, {"Ruda", "Tos"});
            else
                SaveEditorRecord(EditorKind::Remedies, 1, {"Ruda", "Tos"},
                                 TextsOf(Remedy("Ruda", "Gota")));
            ADD_FAILURE() << "written while another process changes the folder";
        } catch (const RecordChangedError&) {
            ADD_FAILURE() << "the record was read while another process changes the folder";
        } catch (const InOutError& busy) {
            EXPECT_NE(std::string(busy.what()).find(kFolderBusyText), std::string::npos);
        }
    }
    SetFolderLockPatience(patience);
    (void)!::write(done[1], &byte, 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(FileBytes(folder_, EditorKind::Remedies), before);
    // Once it is done, the write goes through.
    EXPECT_EQ(DeleteEditorRecord(EditorKind::Remedies, 1, {"Ruda", "Tos"}), 3);
}

// "Definitivo" after another process moved the loaded record: the rewrite keeps every record
// and follows the loaded one by its pair, not by the number it had; gone, it says 0.
TEST_F(EditorFiles, TheListOrderRewriteFollowsAMovedRecordByItsPair) {
    Lines entries = ReadEditorEntries(EditorKind::Remedies, ListOrder::ByName, false);
    std::optional<std::size_t> picked;
    PickOrDrop(entries, picked, 0);
    PickOrDrop(entries, picked, 3); // Ruda**Tos last
    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Abedul", "Gota"), Remedy("Ruda", "Tos"),
                                               Remedy("Malva", "Tos"), Remedy("Ruda", "Fiebre")}));
    const OrderRewrite rewrite =
        RewriteEditorOrder(EditorKind::Remedies, entries, 1, {"Ruda", "Tos"});
    EXPECT_EQ(rewrite.written, 5);
    EXPECT_EQ(Names(), (Lines{kHeaderName, "Malva", "Ruda", "Abedul", "Ruda"}));
    EXPECT_EQ(rewrite.current, 4);
    EXPECT_TRUE(EditorRecordHolds(EditorKind::Remedies, 4, {"Ruda", "Tos"}));

    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Abedul", "Gota"), Remedy("Malva", "Tos")}));
    const OrderRewrite gone = RewriteEditorOrder(EditorKind::Remedies, entries, 4, {"Ruda", "Tos"});
    EXPECT_EQ(gone.written, 3);
    EXPECT_EQ(gone.current, 0);
    EXPECT_EQ(Names(), (Lines{kHeaderName, "Malva", "Abedul"}));
}

TEST_F(EditorFiles, TheRepertoryRebuildWritesEveryFileDerivedFromIt) {
    RebuildEditorIndexes(EditorKind::Repertory);
    EXPECT_EQ(ReadTextLines(kPathologyIndex), (Lines{"Asma", "Tos"}));
    EXPECT_EQ(ReadTextLines(kRepertoryRemedyNames), (Lines{"Malva", "Ruda"}));
    EXPECT_EQ(RecordCount<NameCounterRecord>(kTherapyCounters), 2);
    RebuildEditorIndexes(EditorKind::Remedies);
    EXPECT_EQ(ReadTextLines(kRemedyNames), (Lines{"Abedul", "Malva", "Ruda"}));
}

} // namespace
} // namespace exo
