// The archive operations on real files in a scratch program folder.
#include "archive/SubjectArchive.h"
#include "archive/ChartCodes.h"
#include "archive/SubjectEntry.h"
#include "archive/SubjectExchange.h"
#include "archive/SubjectVerify.h"

#include "TestFolder.h"
#include "astro/Calendar.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace exo {
namespace {

namespace fs = std::filesystem;

// Every file of the folder and its bytes, to see what an operation changed.
std::map<std::string, std::string> FolderBytes(const test::ScratchFolder& folder) {
    // Paths are relative to the scratch folder, e.g. FileDum/MMordina.dum. Symlinks and files
    // directly in FilePosi are left out, so the linked correction tables never show up as a
    // change.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        if (entry.is_regular_file() && !entry.is_symlink() &&
            entry.path().parent_path().filename() != "FilePosi")
            files[fs::relative(entry.path(), folder.path()).string()] =
                folder.read(fs::relative(entry.path(), folder.path()).string());
    }
    return files;
}

// What the archive operations expect of the program folder: the archive list, the current
// subject, a fresh BASE and the correction tables of the built program folder.
class Archive : public ::testing::Test {
  protected:
    // MMordina.dum starts empty because the store operations need it present; the missing-file
    // test shows a store refuses without it.
    void SetUp() override {
        folder_.write("FileDum/MMordina.dum", "");
        CreateArchive("TMPR");
        EnsureBaseArchive();
        // The tables come from the build's program folder and are linked, not copied. The
        // assertion stops the test early when they were never built.
        const fs::path tables = fs::path(EXORVEX_PROGRAM_DIR) / "FilePosi";
        ASSERT_TRUE(fs::exists(tables / "DSEL.rnd"))
            << "the correction tables are built into " << tables;
        // Chart codes of a stored subject need these tables; the failing-chart test removes this
        // link to make the computation fail.
        fs::create_directory_symlink(tables, folder_.path() / "FilePosi");
    }

    // Raw bytes of the archive's key file, placeholder record included.
    std::string keyFile(const std::string& archive = "BASE") const {
        return folder_.read(archive + ".ST1");
    }
    // Opens the archive afresh and reads positions 1 to count(). count() leaves out the
    // placeholder, so a fresh archive gives an empty list.
    std::vector<std::string> keys(const std::string& archive = "BASE") const {
        const SubjectArchive open(archive);
        std::vector<std::string> all;
        for (std::int64_t p = 1; p <= open.count(); ++p)
            all.push_back(open.readKey(p).Key.str());
        return all;
    }

    test::ScratchFolder folder_;
};

// Builds a subject whose date takes day as two digits, e.g. day 2 gives "02/05/1970 08:15". The
// correction is in hours, so the default -1 moves the Julian day back by 1/24. Its text comes from
// StoredCorrectionText so text and value agree.
SubjectEntry Subject(const std::string& name, int day = 1, long double correction = -1) {
    SubjectEntry entry;
    entry.Name = name;
    entry.BirthDateText = (day < 10 ? "0" : "") + std::to_string(day) + "/05/1970 08:15";
    entry.Correction = correction;
    entry.CorrectionText = StoredCorrectionText(correction);
    entry.CoordinatesText = "45N28-009E11";
    entry.Locality = "MILANO*MI*";
    entry.Country = " ITALIA";
    entry.JulianDay = JulianDayOf(1, 15, 8, 1970, 5, day) + correction / 24;
    return entry;
}

std::string Key(const std::string& name, int number) {
    return KeyOf(name, number);
}

// A fresh BASE holds one placeholder in each of its three files, and making it again must change
// nothing.
TEST_F(Archive, AFreshBaseHoldsThePlaceholderRecords) {
    EXPECT_EQ(keyFile(), "\x2b"
                         "0 Registro vuoto......................00000");
    const std::string subject = folder_.read("BASE.ST2");
    ASSERT_EQ(subject.size(), SubjectRecord::kSize);
    // Each listed offset of the placeholder subject record begins with the same two bytes.
    for (const std::size_t offset : {0, 21, 61, 64, 85, 158, 219, 344, 366}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(subject.substr(offset, 2), "\x01 ");
    }
    EXPECT_EQ(subject.substr(379, 6), "\x05     ");
    const std::string notes = folder_.read("BASE.ST3");
    ASSERT_EQ(notes.size(), SubjectNotes::kSize);
    // The four note lines sit 71 bytes apart.
    for (std::size_t line = 0; line < 4; ++line)
        EXPECT_EQ(notes.substr(71 * line, 2), "\x01 ");
    EXPECT_EQ(notes.find_first_not_of('\0', 2), 71u); // zeros after each length
    // Once made, it is left alone.
    const auto before = FolderBytes(folder_);
    EnsureBaseArchive();
    EXPECT_EQ(FolderBytes(folder_), before);
    // An archive that already exists cannot be created again.
    EXPECT_THROW(CreateArchive("BASE"), InOutError);
}

TEST_F(Archive, ArchiveCreationKeepsSubjectsAlreadyThere) {
    // A personal archive whose key file went missing: the names lived only in the keys, so
    // an empty key file would hide every subject for good. The start refuses instead and
    // leaves the subjects where they are.
    StoreSubject("BASE", Subject("ROSSI MARIO"));
    const std::string subjects = folder_.read("BASE.ST2");
    fs::remove(folder_.path() / "BASE.ST1");
    // The refusal must come before any write: no key file appears and the subject file keeps its
    // bytes.
    EXPECT_THROW(EnsureBaseArchive(), InOutError);
    EXPECT_FALSE(fs::exists(folder_.path() / "BASE.ST1"));
    EXPECT_EQ(folder_.read("BASE.ST2"), subjects);
    // A subject file holding only its placeholder (or nothing) is a first start.
    folder_.write("BASE.ST2", subjects.substr(0, SubjectRecord::kSize));
    EnsureBaseArchive();
    EXPECT_EQ(SubjectArchive("BASE").count(), 0);
    // An empty subject file gets its placeholder written, one record long, and VerifyArchive then
    // finds nothing to report.
    folder_.write("BASE.ST2", "");
    fs::remove(folder_.path() / "BASE.ST1");
    EnsureBaseArchive();
    EXPECT_EQ(folder_.read("BASE.ST2").size(), SubjectRecord::kSize);
    EXPECT_EQ(VerifyArchive("BASE"), std::nullopt);
}

TEST_F(Archive, FirstSubjectIntoAFreshBase) {
    SubjectEntry entry = Subject("ROSSI MARIO");
    entry.Correction = -5.5L;
    const StoredSubject stored = StoreSubject("BASE", entry);
    // The first subject gets number 1, the record after the placeholder in the subject file, and
    // lands at key position 1.
    EXPECT_EQ(stored.Key, Key("ROSSI MARIO", 1));
    EXPECT_EQ(stored.Position, 1);
    EXPECT_EQ(keys(), std::vector<std::string>{stored.Key});

    const SubjectArchive open("BASE");
    const SubjectArchive::Read read = open.readSubject(1);
    // The date and time digits, then the correction -5.5 written with a decimal comma.
    EXPECT_EQ(read.Record.BirthStamp, "197005010815-5,5");
    // Coordinates and locality are stored as one field, the locality right after the coordinates.
    EXPECT_EQ(read.Record.Place, "45N28-009E11MILANO*MI*");
    EXPECT_EQ(read.Record.Calendar, "GR");
    EXPECT_EQ(read.Record.NotesNumber, "00000");
    EXPECT_EQ(read.Record.PlanetCodes.size(), 72u);
    EXPECT_EQ(read.Record.CuspCodes.size(), 60u);
    // No note lines were given, so no notes are read and the notes number stays all zeros.
    EXPECT_FALSE(read.Notes);
    // Decoding the record gives back the correction value exactly.
    EXPECT_EQ(EntryOfRecord(read.Record).Correction, -5.5L);

    // The same subject is now the current one.
    const std::string current = folder_.read("TMPR.ST1");
    // The current subject's key matches, and the current record is a copy of record 1 of BASE.ST2,
    // the one after the placeholder.
    EXPECT_EQ(SubjectKey::decode(current.data()).Key, stored.Key);
    EXPECT_EQ(folder_.read("TMPR.ST2").substr(0, SubjectRecord::kSize),
              folder_.read("BASE.ST2").substr(SubjectRecord::kSize));
    // The archive list names BASE once. Annotaz.dum holds an empty notes line, and StrText.dum the
    // archive with an empty text number.
    EXPECT_EQ(folder_.read("FileDum/MMordina.dum"), "BASE\r\n");
    EXPECT_EQ(folder_.read("FileDum/Annotaz.dum"), "\r\n");
    EXPECT_EQ(folder_.read("FileDum/StrText.dum"), "BASE\r\n\r\n");
}

TEST_F(Archive, KeysGoInOrderAndEqualNamesByTheirNumber) {
    const std::string longName(38, 'W');
    struct Step {
        std::string name;
        std::int64_t position; // where the new key lands
    };
    // Each position counts the keys at that moment. The third store, an equal name, lands at 3,
    // after the first copy; the last lands at 5, after the copies numbered 1 and 3 and before the
    // long name.
    const Step steps[] = {{"ROSSI MARIO", 1}, {"BIANCHI ANNA", 1}, {"ROSSI MARIO", 3},
                          {longName, 4},      {"ROSSI", 2},        {"ZETA", 6},
                          {"ROSSI MARIO", 5}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(StoreSubject("BASE", Subject(step.name)).Position, step.position);
    }
    // Numbers follow store order, 1 to 7, while the keys are sorted. The 38-character name fills
    // the name part, so its number follows it with no padding.
    EXPECT_EQ(keys(), (std::vector<std::string>{Key("BIANCHI ANNA", 2), Key("ROSSI", 5),
                                                Key("ROSSI MARIO", 1), Key("ROSSI MARIO", 3),
                                                Key("ROSSI MARIO", 7), longName + "00004",
                                                Key("ZETA", 6)}));
    // Seven stores in one archive still list it once.
    EXPECT_EQ(folder_.read("FileDum/MMordina.dum"), "BASE\r\n");
}

TEST_F(Archive, TheTemporaryArchiveOnlyTakesTheCurrentSubject) {
    const StoredSubject stored = StoreSubject("TMPR", Subject("ROSSI MARIO"));
    EXPECT_EQ(stored.Key, Key("ROSSI MARIO", 1));
    // The temporary archive returns position 0. Its key file is one key long and its subject file
    // two identical records.
    EXPECT_EQ(stored.Position, 0);
    EXPECT_EQ(folder_.read("TMPR.ST1").size(), SubjectKey::kSize);
    const std::string subjects = folder_.read("TMPR.ST2");
    ASSERT_EQ(subjects.size(), 2 * SubjectRecord::kSize);
    EXPECT_EQ(subjects.substr(0, SubjectRecord::kSize), subjects.substr(SubjectRecord::kSize));
}

TEST_F(Archive, NotesAreAppendedAndShownToTheMainWindow) {
    SubjectEntry entry = Subject("ROSSI MARIO");
    entry.NoteLines = {"PRIMERA  ", "SEGUNDA", "", "CUARTA"};
    entry.TextNumber = "00001";
    StoreSubject("BASE", entry);
    const SubjectArchive::Read read = SubjectArchive("BASE").readSubject(1);
    EXPECT_EQ(read.Record.NotesNumber, "00001");
    ASSERT_TRUE(read.Notes);
    EXPECT_EQ(read.Notes->Lines[0], "PRIMERA  ");
    // The fourth line is padded with blanks to 64 characters and then carries the text number.
    EXPECT_EQ(read.Notes->Lines[3], "CUARTA" + std::string(58, ' ') + "00001");
    // The lines are joined with one blank each. The first line loses its trailing blanks, and the
    // empty third line leaves two blanks before the fourth, which keeps its padding and number.
    EXPECT_EQ(folder_.read("FileDum/Annotaz.dum"),
              "PRIMERA SEGUNDA  CUARTA" + std::string(58, ' ') + "00001\r\n");
    EXPECT_EQ(folder_.read("FileDum/StrText.dum"), "BASE\r\n00001\r\n");
    // The current subject's copy keeps no notes number.
    EXPECT_EQ(SubjectRecord::decode(folder_.read("TMPR.ST2").data()).NotesNumber, "00000");

    // A subject without notes stored next leaves none of the previous notes shown.
    StoreSubject("BASE", Subject("VERDI ANNA"));
    EXPECT_EQ(folder_.read("FileDum/Annotaz.dum"), "\r\n");
    EXPECT_EQ(folder_.read("FileDum/StrText.dum"), "BASE\r\n\r\n");
    // No notes record is added for the second subject: the notes file holds the placeholder and
    // the first subject's record.
    EXPECT_EQ(folder_.read("BASE.ST3").size(), 2 * SubjectNotes::kSize);
}

TEST_F(Archive, FindingNames) {
    for (const char* name : {"BIANCHI ANNA", "ROSSI MARIO", "ROSSINI GIOACHINO", "VERDI GIUSEPPE"})
        StoreSubject("BASE", Subject(name));
    // The bisection's stop, and where the letters lead (the forms and the find command).
    struct Case {
        const char* typed;
        std::int64_t position;
        bool hit;
        std::int64_t lettersPosition;
        bool lettersHit;
    };
    // The four names take positions 1 to 4 in sorted order. Position is where findKeyPosition
    // stops and hit whether IsHit accepts that key for the typed text; the letters columns give
    // the same for findByLetters.
    const Case cases[] = {
        {"A", 1, false, 1, false}, // sorts before every key
        {"BIANCHI ANNA", 1, true, 1, true},
        {"ROSSI", 2, true, 2, true},    // ROSSI MARIO: the blank sorts below "!"
        {"ROSSI ", 1, false, 2, true},  // the M sorts above "!": the key before it
        {"ROSSI M", 1, false, 2, true}, // the A of MARIO sorts above "!" too
        {"ROSSIN", 2, false, 3, true},
        {"ROSSINI", 3, true, 3, true},
        {"ROSSO", 3, false, 3, false},
        {"S", 3, false, 3, false},
        {"VERDI", 4, true, 4, true}, // the last key is reached too
        {"ZZZ", 4, false, 4, false},
    };
    const SubjectArchive open("BASE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SubjectArchive::Found found = open.findKeyPosition(c.typed);
        EXPECT_EQ(found.Position, c.position);
        // The Found carries the key read at its own position.
        EXPECT_EQ(found.Key.Key, open.readKey(c.position).Key);
        EXPECT_EQ(SubjectArchive::IsHit(found, c.typed), c.hit);
        const SubjectArchive::Found led = open.findByLetters(c.typed);
        EXPECT_EQ(led.Position, c.lettersPosition);
        EXPECT_EQ(led.Key.Key, open.readKey(c.lettersPosition).Key);
        EXPECT_EQ(SubjectArchive::IsHit(led, c.typed), c.lettersHit);
    }
}

TEST_F(Archive, FindingInSmallArchives) {
    const SubjectArchive open("BASE");
    // With only the placeholder, the search stops at position 0.
    EXPECT_EQ(open.findKeyPosition("ROSSI").Position, 0); // no subjects
    StoreSubject("BASE", Subject("ROSSI MARIO"));
    EXPECT_TRUE(SubjectArchive::IsHit(open.findKeyPosition("ROSSI"), "ROSSI"));
    // Typed text after the only key stops on that key.
    EXPECT_EQ(open.findKeyPosition("ZETA").Position, 1);
    StoreSubject("BASE", Subject("ZETA"));
    for (const char* typed : {"ZETA", "ZZ"})
        EXPECT_EQ(open.findKeyPosition(typed).Position, 2) << typed;
    // Once there is a key, text before every key stops at 1, not at the placeholder.
    EXPECT_EQ(open.findKeyPosition("A").Position, 1);
}

TEST_F(Archive, DeletingKeys) {
    for (const char* name : {"ANNA", "BRUNO", "CARLA"})
        StoreSubject("BASE", Subject(name));
    const std::string before = keyFile();
    // An empty text number: no subject text to remove.
    DeleteSubjectKey("BASE", 3, "");
    EXPECT_EQ(keyFile(), before.substr(0, 3 * SubjectKey::kSize)); // the last: only shortened
    DeleteSubjectKey("BASE", 1, "");
    // Deleting the first key moves the rest up; only the middle subject's key, number 2, is left.
    EXPECT_EQ(keys(), std::vector<std::string>{Key("BRUNO", 2)});
    // Subject records stay; their numbers are never given again.
    EXPECT_EQ(SubjectArchive("BASE").subjectRecords(), 4);
    // The new subject takes number 4, the next record, not a freed number.
    EXPECT_EQ(StoreSubject("BASE", Subject("ANNA")).Key, Key("ANNA", 4));
    // Position 0 is the placeholder and 3 is past the two keys left; both throw.
    EXPECT_THROW(DeleteSubjectKey("BASE", 0, ""), InOutError);
    EXPECT_THROW(DeleteSubjectKey("BASE", 3, ""), InOutError);
}

TEST_F(Archive, DeletingAKeyDeletesItsText) {
    StoreSubject("BASE", Subject("ANNA"));
    StoreSubject("BASE", Subject("BRUNO"));
    // The first number given, 00001, is the one whose text is made for the first subject.
    const std::string number = NextTextNumber("BASE");
    CreateSubjectText("BASE", number, "ANNA");
    // A text of another number, which must survive the delete.
    folder_.write("BASEtxt/00002.txt", "not ANNA's\r\n");
    DeleteSubjectKey("BASE", 1, number);
    EXPECT_FALSE(fs::exists(folder_.path() / "BASEtxt/00001.txt"));
    EXPECT_TRUE(fs::exists(folder_.path() / "BASEtxt/00002.txt"));
    DeleteSubjectKey("BASE", 1, "../x"); // not a text number: nothing is looked for
    EXPECT_TRUE(fs::exists(folder_.path() / "BASEtxt/00002.txt"));
}

// The calls pass key position, subject number, then 0, with the new entry. A subject keeps its
// number while its key moves to where the new name sorts.
TEST_F(Archive, RewritingMovesTheKeyToItsPlace) {
    for (const char* name : {"ANNA", "BRUNO", "CARLA", "DARIO"})
        StoreSubject("BASE", Subject(name));
    SubjectEntry entry = Subject("ZORRO");
    // The first key, renamed past the others, lands last at 4.
    StoredSubject moved = RewriteSubject("BASE", 1, 1, 0, entry);
    EXPECT_EQ(moved.Position, 4);
    EXPECT_EQ(keys(), (std::vector<std::string>{Key("BRUNO", 2), Key("CARLA", 3), Key("DARIO", 4),
                                                Key("ZORRO", 1)}));
    // The same subject, now at position 4, renamed to sort first, returns to 1.
    moved = RewriteSubject("BASE", 4, 1, 0, Subject("AAA"));
    EXPECT_EQ(moved.Position, 1);
    EXPECT_EQ(keys().front(), Key("AAA", 1));
    EXPECT_THROW(RewriteSubject("BASE", 2, 1, 0, entry), InOutError); // not subject 1's key
    entry.CorrectionText = "";
    // An empty correction text cannot be converted and throws ConvertError rather than InOutError.
    EXPECT_THROW(RewriteSubject("BASE", 1, 1, 0, entry), ConvertError);
    EXPECT_EQ(VerifyArchive("BASE"), std::nullopt);
}

TEST_F(Archive, ChangesAfterTheEighthCharacterKeepTheKeysSorted) {
    for (const char* name : {"ROSSINI ANNA", "ROSSINI BRUNO", "ROSSINI CARLA"})
        StoreSubject("BASE", Subject(name));
    // The first eight characters stay "ROSSINI ": the key still has to move past its
    // neighbour.
    RewriteSubject("BASE", 1, 1, 0, Subject("ROSSINI ZENO"));
    EXPECT_EQ(keys(), (std::vector<std::string>{Key("ROSSINI BRUNO", 2), Key("ROSSINI CARLA", 3),
                                                Key("ROSSINI ZENO", 1)}));
    EXPECT_EQ(VerifyArchive("BASE"), std::nullopt);
}

TEST_F(Archive, RewritingTheDataAndAddingNotes) {
    StoreSubject("BASE", Subject("ANNA"));
    StoreSubject("BASE", Subject("BRUNO"));
    // Day 2 instead of 1, a correction of -5.5 hours with its text and Julian day to match,
    // another locality and a first note line.
    SubjectEntry entry = Subject("BRUNO", 2);
    entry.CorrectionText = " -5.5 ";
    entry.Correction = -5.5L;
    entry.JulianDay = JulianDayOf(1, 15, 8, 1970, 5, 2) - 5.5L / 24;
    entry.Locality = "TORINO*TO*";
    entry.NoteLines[0] = "NUEVA";
    // Passing 0 as the last number appends a notes record, numbered 1 after the placeholder.
    RewriteSubject("BASE", 2, 2, 0, entry);
    const SubjectArchive::Read read = SubjectArchive("BASE").readSubject(2);
    EXPECT_EQ(read.Record.BirthStamp, "197005020815-5,5");
    EXPECT_EQ(read.Record.Place, "45N28-009E11TORINO*TO*");
    EXPECT_EQ(read.Record.NotesNumber, "00001");
    ASSERT_TRUE(read.Notes);
    EXPECT_EQ(read.Notes->Lines[0], "NUEVA");
    // The notes number comes back as an integer, the value the later rewrites pass.
    EXPECT_EQ(read.NotesNumber, 1);
    // The codes follow the new birth moment.
    EXPECT_EQ(read.Record.PlanetCodes, ComputeChartCodes(entry).Planets);
    // Subject 1 was stored for another moment, so its codes differ.
    EXPECT_NE(read.Record.PlanetCodes, SubjectArchive("BASE").readSubject(1).Record.PlanetCodes);

    // The notes are written over from now on; clearing them clears the stored record.
    entry.NoteLines[0] = "OTRA";
    // Passing 1 writes the new lines over notes record 1; the notes file stays two records long,
    // as checked below.
    RewriteSubject("BASE", 2, 2, 1, entry);
    EXPECT_EQ(SubjectArchive("BASE").readSubject(2).Notes->Lines[0], "OTRA");
    entry.NoteLines[0].clear();
    RewriteSubject("BASE", 2, 2, 1, entry);
    const SubjectArchive::Read cleared = SubjectArchive("BASE").readSubject(2);
    EXPECT_EQ(cleared.Notes->Lines[0], "");
    EXPECT_EQ(cleared.Record.NotesNumber, "00001");
    EXPECT_EQ(folder_.read("BASE.ST3").size(), 2 * SubjectNotes::kSize);
}

// A store rewrites the key file; the checks below require a new file renamed over the old one.
TEST_F(Archive, KeyFileChangesReplaceTheWholeFile) {
    StoreSubject("BASE", Subject("BRUNO"));
    const SubjectArchive open("BASE");
    struct stat before {};
    ASSERT_EQ(::stat("BASE.ST1", &before), 0);
    StoreSubject("BASE", Subject("ANNA"));
    struct stat after {};
    ASSERT_EQ(::stat("BASE.ST1", &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino); // a new file renamed over the old one
    // An archive opened before reads the new file.
    EXPECT_EQ(open.count(), 2);
    // The new subject sorts first with number 2.
    EXPECT_EQ(open.readKey(1).Key, Key("ANNA", 2));
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        EXPECT_EQ(entry.path().filename().string().find("BASE.ST1."), std::string::npos)
            << "no temporary file is left behind";
}

// Storing five subjects with StoreSubjects must leave the same bytes as five StoreSubject calls
// from the same start, apart from the selection file.
TEST_F(Archive, StoringManyEqualsStoringOneByOne) {
    std::vector<SubjectEntry> entries;
    for (const char* name : {"VERDI", "ANNA", "ROSSI MARIO", "ANNA", "BRUNO"}) {
        entries.push_back(Subject(name, static_cast<int>(entries.size()) + 1));
        // entries.size() is 1 to 5 here, so the first, third and fifth subjects get a second note
        // line and the others none.
        entries.back().NoteLines[1] = entries.size() % 2 ? "NOTA" : "";
    }
    // A first subject, so the start is not an empty archive and the selection file already exists.
    StoreSubject("BASE", Subject("MARCO"));
    const auto start = FolderBytes(folder_);
    for (const SubjectEntry& entry : entries)
        StoreSubject("BASE", entry);
    const auto oneByOne = FolderBytes(folder_);

    // Every file of the start is written back before the import.
    for (const auto& [name, bytes] : start)
        folder_.write(name, bytes);
    const StoredSubject last = StoreSubjects("BASE", entries);
    // Only the selection differs: a store selects the subject for the retrieve form, an
    // import leaves the selection as it was.
    auto many = FolderBytes(folder_);
    EXPECT_EQ(many["FileDum/MMDatArc.dum"], start.at("FileDum/MMDatArc.dum"));
    EXPECT_EQ(oneByOne.at("FileDum/MMDatArc.dum"),
              "BASE\r\n" + Key("BRUNO", 6) + "\r\n3\r\nBRUNO\r\n");
    many["FileDum/MMDatArc.dum"] = oneByOne.at("FileDum/MMDatArc.dum");
    EXPECT_EQ(many, oneByOne);
    EXPECT_EQ(last.Key, Key("BRUNO", 6));
    EXPECT_EQ(last.Position, 3);
}

TEST_F(Archive, AKeyFileOutOfOrderIsPassedOverAsRecordByRecord) {
    // Keys C, A (out of order), then B is stored: the pass from the end leaves (A, B), since
    // A < B, and swaps (C, A). The file ends A, C, B, as the record-by-record pass leaves it.
    const std::string placeholder = keyFile();
    StoreSubject("BASE", Subject("C"));
    StoreSubject("BASE", Subject("A"));
    const std::string file = keyFile();
    // After the two stores the file holds the placeholder, A (number 2), then C (number 1), 44
    // bytes each; they are written back as C, A.
    const std::string a = file.substr(44, 44), c = file.substr(88, 44);
    folder_.write("BASE.ST1", placeholder + c + a);
    const auto damaged = FolderBytes(folder_);
    EXPECT_EQ(StoreSubject("BASE", Subject("B")).Position, 3);
    EXPECT_EQ(keys(), (std::vector<std::string>{Key("A", 2), Key("C", 1), Key("B", 3)}));
    const std::string oneByOne = keyFile();
    // Restoring the damaged bytes lets StoreSubjects start from the same state as the single store
    // did.
    for (const auto& [name, bytes] : damaged)
        folder_.write(name, bytes);
    StoreSubjects("BASE", {Subject("B")});
    EXPECT_EQ(keyFile(), oneByOne);
}

TEST_F(Archive, AChartThatFailsWritesNothing) {
    StoreSubject("BASE", Subject("ANNA"));
    // Removing the link to the correction tables makes the chart computation fail.
    fs::remove(folder_.path() / "FilePosi");
    const auto before = FolderBytes(folder_);
    SubjectEntry entry = Subject("BRUNO");
    entry.NoteLines[0] = "NOTA";
    // Both a store and a rewrite, with a note line, must throw before writing any file.
    EXPECT_THROW(StoreSubject("BASE", entry), InOutError);
    EXPECT_THROW(RewriteSubject("BASE", 1, 1, 0, entry), InOutError);
    EXPECT_EQ(FolderBytes(folder_), before);
    EXPECT_EQ(VerifyArchive("BASE"), std::nullopt);
}

TEST_F(Archive, AMissingFileStopsTheStoreBeforeAnyWrite) {
    struct Case {
        const char* file;
        bool withNotes;
    };
    // Each file is removed in turn. BASE.ST3 is only needed when there are notes to write, so that
    // case stores a note line.
    const Case cases[] = {{"TMPR.ST2", false},
                          {"TMPR.ST1", false},
                          {"BASE.ST3", true},
                          {"FileDum/MMordina.dum", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The file's bytes are kept and written back after the case, so the next case starts
        // whole.
        const std::string kept = folder_.read(c.file);
        fs::remove(folder_.path() / c.file);
        const auto before = FolderBytes(folder_);
        SubjectEntry entry = Subject("ANNA");
        if (c.withNotes)
            entry.NoteLines[0] = "NOTA";
        EXPECT_THROW(StoreSubject("BASE", entry), InOutError);
        EXPECT_EQ(FolderBytes(folder_), before);
        folder_.write(c.file, kept);
    }
}

TEST_F(Archive, AFullArchiveTakesNoMoreSubjects) {
    // 100 000 records: numbers 0 … 99 999 are taken (a sparse file of zeros will do).
    fs::resize_file(folder_.path() / "BASE.ST2", 100000 * SubjectRecord::kSize);
    const auto before = FolderBytes(folder_);
    EXPECT_THROW(StoreSubject("BASE", Subject("ANNA")), InOutError);
    // The key file keeps its bytes, so no key was added before the refusal.
    EXPECT_EQ(keyFile(), before.at("BASE.ST1"));
}

TEST_F(Archive, TextNumbers) {
    // Each call gives the next number and leaves the one after it in FlagTxt.set: 3 after two
    // calls.
    EXPECT_EQ(NextTextNumber("BASE"), "00001");
    EXPECT_EQ(NextTextNumber("BASE"), "00002");
    EXPECT_EQ(folder_.read("BASEtxt/FlagTxt.set"), "3\r\n");
    // The forty-character name is cut to 38 in the text file. The returned path uses a backslash,
    // and DatModif.dum records that same path.
    EXPECT_EQ(CreateSubjectText("BASE", "00002", std::string(40, 'N')), "BASEtxt\\00002.txt");
    EXPECT_EQ(folder_.read("BASEtxt/00002.txt"), std::string(38, 'N') + "\r\n");
    EXPECT_EQ(folder_.read("FileDum/DatModif.dum"), "BASEtxt\\00002.txt\r\n");

    struct Damage {
        const char* counter;
        bool raises;
    };
    // An empty counter, a non-number and 100000 throw; 99999 is still given as a five-digit
    // number.
    const Damage damages[] = {
        {"", true}, {"x7\r\n", true}, {"99999\r\n", false}, {"100000\r\n", true}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.counter);
        folder_.write("BASEtxt/FlagTxt.set", d.counter);
        if (d.raises)
            EXPECT_THROW(NextTextNumber("BASE"), InOutError);
        else
            EXPECT_EQ(NextTextNumber("BASE"), "99999");
    }
    fs::remove(folder_.path() / "BASEtxt/FlagTxt.set");
    EXPECT_THROW(NextTextNumber("BASE"), InOutError); // the folder is there, its counter not
}

TEST_F(Archive, TheArchiveListHoldsTwelveNames) {
    std::string list;
    // AR01 to AR11, one per CR LF line.
    for (int i = 1; i <= 11; ++i)
        list += "AR" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    folder_.write("FileDum/MMordina.dum", list);
    // A name already listed leaves the list as it was.
    NoteArchiveUse("AR05");
    EXPECT_EQ(folder_.read("FileDum/MMordina.dum"), list);
    // A new name is added at the end, the twelfth.
    NoteArchiveUse("BASE");
    EXPECT_EQ(folder_.read("FileDum/MMordina.dum"), list + "BASE\r\n");
    // Full: a thirteenth archive is not listed and no listed name is lost.
    NoteArchiveUse("RICE");
    EXPECT_EQ(folder_.read("FileDum/MMordina.dum"), list + "BASE\r\n");
    fs::remove(folder_.path() / "FileDum/MMordina.dum");
    // A missing list file is an error.
    EXPECT_THROW(NoteArchiveUse("BASE"), InOutError);
}

TEST_F(Archive, TheCurrentSubjectFiles) {
    CurrentSubject current;
    current.Name = "ROSSI MARIO";
    current.Record.BirthStamp = "196001011030-1";
    current.NotesLine = "NOTA";
    current.Archive = "BASE";
    current.TextNumber = "00007";
    MakeSubjectCurrent(current);
    // The key holds the name padded with blanks to 38 characters, then five zero bytes where a
    // stored key's number goes.
    EXPECT_EQ(folder_.read("TMPR.ST1"), "\x26"
                                        "ROSSI MARIO" +
                                            std::string(27, ' ') + std::string(5, '\0'));
    // TMPR.ST2 is one record holding the given record.
    EXPECT_EQ(SubjectRecord::decode(folder_.read("TMPR.ST2").data()).BirthStamp,
              current.Record.BirthStamp);
    EXPECT_EQ(folder_.read("TMPR.ST2").size(), SubjectRecord::kSize);
    EXPECT_EQ(folder_.read("FileDum/Annotaz.dum"), "NOTA\r\n");
    EXPECT_EQ(folder_.read("FileDum/StrText.dum"), "BASE\r\n00007\r\n");
    EXPECT_FALSE(fs::exists(folder_.path() / "Giornale.jnl")) << "the change is committed";

    // The selection file holds archive, key, position and name, one per line.
    WriteArchiveSelection("BASE", Key("ROSSI MARIO", 7), 3, "ROSSI MARIO");
    EXPECT_EQ(folder_.read("FileDum/MMDatArc.dum"),
              "BASE\r\n" + Key("ROSSI MARIO", 7) + "\r\n3\r\nROSSI MARIO\r\n");
    WriteSelectedNumber("00007", "BASE");
    // PointGlo.dum holds the text number, then the archive.
    EXPECT_EQ(folder_.read("FileDum/PointGlo.dum"), "00007\r\nBASE\r\n");
}

TEST_F(Archive, ArchiveNamesAreFourCharacters) {
    // Rejected are the empty name, names of three and five characters, and four-character names
    // with a slash, a dot or a blank.
    for (const char* name : {"", "BAS", "BASES", "../B", "B.SE", "BA E"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsArchiveName(name));
        // Both storing and opening check the name and throw.
        EXPECT_THROW(StoreSubject(name, Subject("ANNA")), InOutError);
        EXPECT_THROW(SubjectArchive{name}, InOutError);
    }
    EXPECT_TRUE(IsArchiveName("RICE"));
}

} // namespace
} // namespace exo
