// The one write path and the change journal, with the fault seam failing each step.
#include "platform/SafeFiles.h"
#include "platform/FileJournal.h"

#include "TestFolder.h"
#include "platform/Errors.h"
#include "platform/RecordFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace exo {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SafeFiles : public ::testing::Test {
  protected:
    void TearDown() override {
        fault_seam::Reset();
        fault_seam::SetReadOnlyVolume(false);
    }
    ScratchFolder folder;
};

// A rewrite takes five steps: write, sync, rename, folder sync (the folder sync of the
// temporary's removal is not reached on success). A failure before the rename leaves the old
// file and no temporary; the reason is readable.
TEST_F(SafeFiles, ARewriteThatFailsLeavesTheOldFileWhole) {
    folder.write("lista.txt", "viejo\r\n");
    const std::string bigger(20000, 'n'); // above the 16 KiB a buffered writer would hold back
    struct Case {
        int step;
        int error;
        const char* reason;
        const char* left;
    };
    for (const Case& c : {Case{1, ENOSPC, "disco lleno", "viejo\r\n"},
                          Case{2, EIO, "error de entrada/salida", "viejo\r\n"},
                          Case{3, EIO, "error de entrada/salida", "viejo\r\n"},
                          Case{4, EIO, "error de entrada/salida", nullptr}}) {
        SCOPED_TRACE(c.step);
        folder.write("lista.txt", "viejo\r\n");
        fault_seam::Reset();
        fault_seam::Arm(c.step, fault_seam::Action::Fail, c.error);
        try {
            ReplaceFileBytes("lista.txt", bigger, "rewrite");
            ADD_FAILURE() << "no InOutError";
        } catch (const InOutError& error) {
            EXPECT_EQ(error.fileName(), "lista.txt");
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
        // Step 4 is the folder sync after the rename: the new file is already complete.
        EXPECT_EQ(folder.read("lista.txt"), c.left ? c.left : bigger);
        EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"lista.txt"});
    }
    fault_seam::Reset();
    ReplaceFileBytes("lista.txt", bigger, "rewrite");
    EXPECT_EQ(folder.read("lista.txt"), bigger);
    EXPECT_EQ(fault_seam::StepsTaken(), 4);
}

TEST_F(SafeFiles, ARewriteKeepsThePermissionsOfTheFileItReplaces) {
    folder.write("solo.txt", "a");
    fs::permissions(folder.path() / "solo.txt", fs::perms::owner_read | fs::perms::owner_write);
    ReplaceFileBytes("solo.txt", "b", "rewrite");
    EXPECT_EQ(fs::status(folder.path() / "solo.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// An append writes whole records or none: a failed write or sync cuts the file back.
TEST_F(SafeFiles, AnAppendThatFailsLeavesNoPartOfARecord) {
    folder.write("REG.ST2", std::string(10, 'a'));
    for (int step : {1, 2}) {
        fault_seam::Reset();
        fault_seam::Arm(step, fault_seam::Action::Fail, ENOSPC);
        EXPECT_THROW(AppendRecordBytes("REG.ST2", std::string(20, 'b'), 10), InOutError);
        EXPECT_EQ(folder.read("REG.ST2"), std::string(10, 'a'));
    }
    fault_seam::Reset();
    AppendRecordBytes("REG.ST2", std::string(20, 'b'), 10);
    EXPECT_EQ(folder.read("REG.ST2"), std::string(10, 'a') + std::string(20, 'b'));
    // A file that already ends in a partial record takes no more.
    folder.write("REG.ST2", std::string(15, 'a'));
    EXPECT_THROW(AppendRecordBytes("REG.ST2", std::string(10, 'b'), 10), InOutError);
    EXPECT_EQ(folder.read("REG.ST2"), std::string(15, 'a'));
}

TEST_F(SafeFiles, ReadOnlyVolumeRefusesWritesAndStillReads) {
    folder.write("REG.ST2", std::string(10, 'a'));
    fault_seam::SetReadOnlyVolume(true);
    for (const auto& write : std::vector<std::function<void()>>{
             [] { ReplaceFileBytes("REG.ST2", "x", "rewrite"); },
             [] { AppendRecordBytes("REG.ST2", std::string(10, 'b'), 10); },
             [] { WriteBytesAt("REG.ST2", 0, "b"); }, [] { RemoveFile("REG.ST2"); }}) {
        try {
            write();
            ADD_FAILURE() << "written on a read-only volume";
        } catch (const InOutError& error) {
            EXPECT_NE(std::string(error.what()).find("solo lectura"), std::string::npos);
        }
    }
    const RecordFile file("REG.ST2", 10);
    EXPECT_EQ(file.read(0), std::string(10, 'a'));
    EXPECT_EQ(folder.read("REG.ST2"), std::string(10, 'a'));
}

TEST_F(SafeFiles, SpecialFilesAreRefusedAsOutputs) {
    ASSERT_EQ(::mkfifo((folder.path() / "tubo").c_str(), 0644), 0);
    fs::create_directory(folder.path() / "carpeta");
    EXPECT_THROW(ReplaceFileBytes("tubo", "x", "write"), InOutError);
    EXPECT_THROW(ReplaceFileBytes("carpeta", "x", "write"), InOutError);
    EXPECT_THROW(ReplaceFileBytes("/dev/null", "x", "write"), InOutError);
    EXPECT_TRUE(fs::is_fifo(folder.path() / "tubo"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(SafeFiles, LeftoverTemporariesAreRecognisedByTheirNames) {
    struct Case {
        const char* name;
        bool leftover;
    };
    for (const Case& c : {Case{"BASE.ST1.tmp-a1B2c3", true}, Case{".tmp-abcdef", false},
                          Case{"BASE.ST1", false}, Case{"Annotaz.dum.tmp-", false}}) {
        EXPECT_EQ(IsLeftoverTemporary(c.name), c.leftover) << c.name;
    }
    for (const Case& c : {Case{"BASE.ST2.nuevo", true}, Case{"BASE.ST3.previo", true},
                          Case{"nuevo", false}, Case{".nuevo", false}, Case{"BASE.ST1", false}}) {
        EXPECT_EQ(IsStagedLeftover(c.name), c.leftover) << c.name;
    }
    // A name of an earlier version's temporaries counts only beside the file it belongs to;
    // staged copies only where asked for.
    folder.write("Annotaz.dum", "x");
    folder.write("Annotaz.dum.aB3dE9", "resto");
    folder.write("Otro.dum.aB3dE9", "no es un resto");
    folder.write("Otro.dum.nuevo", "resto de una copia");
    EXPECT_EQ(RemoveLeftoverTemporaries("."), 1);
    EXPECT_EQ(Entries(folder.path()),
              (std::vector<std::string>{"Annotaz.dum", "Otro.dum.aB3dE9", "Otro.dum.nuevo"}));
    EXPECT_EQ(RemoveLeftoverTemporaries(".", {.staged = true}), 1);
    // A second name a change kept is taken away apart from the staged copies.
    folder.write("Annotaz.dum.previo", "x");
    folder.write("Otro.dum.nuevo", "resto de una copia");
    EXPECT_EQ(RemoveLeftoverTemporaries(".", {.kept = true}), 1);
    EXPECT_FALSE(fs::exists(folder.path() / "Annotaz.dum.previo"));
    EXPECT_TRUE(fs::exists(folder.path() / "Otro.dum.nuevo"));
    fs::remove(folder.path() / "Otro.dum.nuevo");
    // Outside a program folder (no FileDum) nothing is cleaned: the tool may run anywhere.
    folder.write("BASE.ST1.tmp-a1B2c3", "x");
    EXPECT_EQ(CleanProgramFolder(), 0);
    EXPECT_TRUE(fs::exists(folder.path() / "BASE.ST1.tmp-a1B2c3"));
    fs::create_directory(folder.path() / "FileDum");
    EXPECT_EQ(CleanProgramFolder(), 1);
}

TEST_F(SafeFiles, ErrorNumbersReadInTheProgramsLanguage) {
    EXPECT_EQ(ErrorNumberText(ENOSPC), "disco lleno");
    EXPECT_EQ(ErrorNumberText(EIO), "error de entrada/salida");
    EXPECT_EQ(ErrorNumberText(EROFS), "el volumen es de solo lectura");
    EXPECT_NE(ErrorNumberText(ENOTSOCK).find(std::to_string(ENOTSOCK)), std::string::npos);
}

// ---- The change journal ----------------------------------------------------------------

class Journal : public SafeFiles {
  protected:
    void SetUp() override {
        folder.write("KEYS", "keys-old");
        folder.write("RECS", "0123456789");
    }
    // Replaces KEYS, overwrites RECS at 2, appends to it and creates NEWF.
    static void Change(FileChange& change) {
        change.keepWhole("KEYS");
        change.keepRecords("RECS", {{2, 3}});
        change.keepWhole("NEWF");
        change.begin();
        ReplaceFileBytes("KEYS", "keys-new", "rewrite");
        WriteBytesAt("RECS", 2, "abc");
        AppendRecordBytes("RECS", "XYZWV", 5);
        ReplaceFileBytes("NEWF", "nuevo", "write");
    }
    void ExpectBefore() {
        EXPECT_EQ(folder.read("KEYS"), "keys-old");
        EXPECT_EQ(folder.read("RECS"), "0123456789");
        EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"KEYS", "RECS"}));
    }
};

TEST_F(Journal, ACommittedChangeKeepsItsWritesAndNoJournal) {
    FileChange change;
    Change(change);
    change.commit();
    EXPECT_EQ(folder.read("KEYS"), "keys-new");
    EXPECT_EQ(folder.read("RECS"), "01abc56789XYZWV");
    EXPECT_EQ(folder.read("NEWF"), "nuevo");
    EXPECT_FALSE(fs::exists(folder.path() / kJournalName));
}

TEST_F(Journal, AChangeLeftUncommittedIsRolledBack) {
    { // an exception leaves the scope before the commit
        FileChange change;
        Change(change);
    }
    ExpectBefore();
}

// A journal left by a kill is rolled back at the next start, and a rollback cut short is
// simply done again.
TEST_F(Journal, AJournalLeftBehindIsRolledBackAtTheNextStart) {
    const std::string journal = [&] {
        FileChange change;
        Change(change);
        const std::string bytes = folder.read(kJournalName);
        change.commit();
        return bytes;
    }();
    folder.write(kJournalName, journal);
    for (int step = 1;; ++step) {
        fault_seam::Reset();
        fault_seam::Arm(step, fault_seam::Action::Fail);
        bool failed = false;
        try {
            FinishInterruptedChange();
        } catch (const InOutError&) {
            failed = true;
        }
        if (!fault_seam::Triggered())
            break;
        EXPECT_TRUE(failed);
    }
    fault_seam::Reset();
    EXPECT_FALSE(FinishInterruptedChange());
    ExpectBefore();
}

// The program and the tool may work on one folder at once: a change another process is
// still making is not taken for an interrupted one and rolled back under its feet.
TEST_F(Journal, AChangeInProgressInAnotherProcessIsNotRolledBack) {
    int started[2];
    int go[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        FileChange change;
        change.keepWhole("KEYS");
        change.begin();
        ReplaceFileBytes("KEYS", "keys-new", "rewrite");
        char byte = 1;
        if (::write(started[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1)
            ::_exit(3);
        change.commit();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(started[0], &byte, 1), 1);
    ASSERT_TRUE(fs::exists(folder.path() / kJournalName));
    bool rolledBack = true;
    std::thread other([&] { rolledBack = FinishInterruptedChange(); });
    // Time for the other side to roll the change back, were it allowed to.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    other.join();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(rolledBack);
    EXPECT_EQ(folder.read("KEYS"), "keys-new");
    EXPECT_FALSE(fs::exists(folder.path() / kJournalName));
}

TEST_F(Journal, ADamagedJournalIsReportedAndKept) {
    FileChange change;
    Change(change);
    std::string journal = folder.read(kJournalName);
    change.commit();
    for (std::size_t at : {std::size_t{0}, std::size_t{12}, journal.size() - 1}) {
        std::string damaged = journal;
        damaged[at] = static_cast<char>(damaged[at] ^ 1);
        folder.write(kJournalName, damaged);
        try {
            FinishInterruptedChange();
            ADD_FAILURE() << "a damaged journal was used";
        } catch (const InOutError& error) {
            EXPECT_NE(std::string(error.what()).find("diario de cambios"), std::string::npos);
        }
        EXPECT_TRUE(fs::exists(folder.path() / kJournalName));
    }
    folder.write(kJournalName, journal.substr(0, journal.size() / 2));
    EXPECT_THROW(FinishInterruptedChange(), InOutError);
}

} // namespace
} // namespace exo
