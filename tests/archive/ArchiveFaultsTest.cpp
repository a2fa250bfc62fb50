// Every operation that writes several files, made to fail at each of its steps and stopped
// (as by a kill) at each of its steps: the program folder must end as before the operation
// or as after it, never between, and a failure must never be reported as success.
#include "archive/Backup.h"
#include "archive/SubjectArchive.h"
#include "archive/SubjectEntry.h"
#include "archive/SubjectExchange.h"

#include "TestFolder.h"
#include "astro/Calendar.h"
#include "platform/Errors.h"
#include "platform/FileJournal.h"
#include "platform/SafeFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace exo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDirectory = "<carpeta>";

// Every file and folder below the scratch folder (but the linked correction tables), with
// the bytes of each file.
using Snapshot = std::map<std::string, std::string>;

// Files a comparison leaves out (see the backup test).
std::vector<std::string>& Ignored() {
    static std::vector<std::string> names;
    return names;
}

Snapshot Take(const fs::path& root) {
    Snapshot files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        if (it->is_symlink()) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory()) {
            files[name] = kDirectory;
            continue;
        }
        if (std::find(Ignored().begin(), Ignored().end(), name) != Ignored().end())
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

void PutBack(const fs::path& root, const Snapshot& snapshot) {
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_symlink())
            fs::remove_all(entry.path());
    }
    for (const auto& [name, bytes] : snapshot) {
        if (bytes == kDirectory) {
            fs::create_directories(root / name);
            continue;
        }
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
}

// The names that differ between two snapshots, to say what a failure left behind.
std::string Difference(const Snapshot& a, const Snapshot& b) {
    std::string names;
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end() || other->second != bytes)
            names += " " + name;
    }
    for (const auto& [name, bytes] : b) {
        if (a.count(name) == 0)
            names += " +" + name;
    }
    return names;
}

SubjectEntry Subject(const std::string& name, int day, const std::string& note = {}) {
    SubjectEntry entry;
    entry.Name = name;
    entry.BirthDateText = (day < 10 ? "0" : "") + std::to_string(day) + "/05/1970 08:15";
    entry.Correction = -1;
    entry.CorrectionText = StoredCorrectionText(-1);
    entry.CoordinatesText = "45N28-009E11";
    entry.Locality = "MILANO*MI*";
    entry.Country = " ITALIA";
    entry.NoteLines[0] = note;
    entry.JulianDay = JulianDayOf(1, 15, 8, 1970, 5, day) - 1.0L / 24;
    return entry;
}

class ArchiveFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.write("FileDum/MMordina.dum", "");
        folder_.write("FileDum/Annotaz.dum", "\r\n");
        folder_.write("FileDum/StrText.dum", "\r\n\r\n");
        CreateArchive("TMPR");
        EnsureBaseArchive();
        const fs::path tables = fs::path(EXORVEX_PROGRAM_DIR) / "FilePosi";
        ASSERT_TRUE(fs::exists(tables / "DSEL.rnd"));
        fs::create_directory_symlink(tables, folder_.path() / "FilePosi");
        // An archive with subjects, notes and a text, as the operations find it in use.
        StoreSubject("BASE", Subject("ROSSI MARIO", 3, "prima nota"));
        SubjectEntry withText = Subject("BIANCHI ANNA", 4);
        withText.TextNumber = NextTextNumber("BASE");
        StoreSubject("BASE", withText);
        CreateSubjectText("BASE", withText.TextNumber, withText.Name);
        StoreSubject("BASE", Subject("VERDI LUCA", 5));
    }
    void TearDown() override {
        fault_seam::Reset();
        Ignored().clear();
    }

    // Runs the operation once from `before` and gives the state it leaves.
    Snapshot After(const Snapshot& before, const std::function<void()>& operation) {
        PutBack(folder_.path(), before);
        fault_seam::Reset();
        operation();
        return Take(folder_.path());
    }

    // Fails each step in turn (with EIO and ENOSPC by turns). Returns the number of steps.
    int FailEveryStep(const Snapshot& before, const std::function<void()>& operation) {
        const Snapshot after = After(before, operation);
        for (int step = 1;; ++step) {
            PutBack(folder_.path(), before);
            fault_seam::Reset();
            fault_seam::Arm(step, fault_seam::Action::Fail, step % 2 ? EIO : ENOSPC);
            bool failed = false;
            try {
                operation();
            } catch (const InOutError&) {
                failed = true;
            }
            const bool reached = fault_seam::Triggered();
            fault_seam::Reset();
            const Snapshot left = Take(folder_.path());
            if (!reached) {
                EXPECT_FALSE(failed);
                EXPECT_EQ(left, after);
                return step - 1;
            }
            EXPECT_TRUE(failed) << "a failure at step " << step << " was reported as success";
            EXPECT_TRUE(left == before || left == after)
                << "step " << step
                << " left the folder between before and after:" << Difference(before, left);
        }
    }

    // Stops the process at each step in turn, then starts again as the program does. Returns
    // the number of steps.
    int StopAtEveryStep(const Snapshot& before, const std::function<void()>& operation,
                        const std::function<void()>& nextStart) {
        const Snapshot after = After(before, operation);
        for (int step = 1;; ++step) {
            PutBack(folder_.path(), before);
            fault_seam::Reset();
            const pid_t child = ::fork();
            if (child == 0) {
                fault_seam::Arm(step, fault_seam::Action::Stop);
                try {
                    operation();
                } catch (...) {
                    ::_exit(3);
                }
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            nextStart();
            const Snapshot left = Take(folder_.path());
            if (code == 0) {
                EXPECT_EQ(left, after);
                return step - 1;
            }
            EXPECT_EQ(code, fault_seam::kStoppedStatus);
            EXPECT_TRUE(left == before || left == after)
                << "a stop at step " << step
                << " left the folder between before and after:" << Difference(before, left);
        }
    }

    void Check(
        const std::string& what, const std::function<void()>& operation,
        const std::function<void()>& nextStart = [] { CleanProgramFolder(); }) {
        SCOPED_TRACE(what);
        const Snapshot before = Take(folder_.path());
        const int failed = FailEveryStep(before, operation);
        const int stopped = StopAtEveryStep(before, operation, nextStart);
        EXPECT_GT(failed, 0);
        EXPECT_EQ(failed, stopped);
        std::cout << "[ fault seam ] " << what << ": " << failed << " steps failed, " << stopped
                  << " steps stopped\n";
    }

    test::ScratchFolder folder_;
};

TEST_F(ArchiveFaults, StoringASubjectWithNotes) {
    Check("store", [] { StoreSubject("BASE", Subject("NERI PAOLA", 6, "nota nueva")); });
}

// A disk that fills up half way through a write: the records already there stay whole, no
// part of the new ones is left, and the store is reported as failed.
TEST_F(ArchiveFaults, ADiskThatFillsUpInTheMiddleOfAWriteLeavesNoPartialRecord) {
    const auto store = [] {
        StoreSubjects("BASE", {Subject("NERI PAOLA", 6, "nota nueva"), Subject("ALFA", 7)});
    };
    const Snapshot before = Take(folder_.path());
    const Snapshot after = After(before, store);
    int writes = 0;
    for (int step = 1;; ++step) {
        PutBack(folder_.path(), before);
        fault_seam::Reset();
        fault_seam::Arm(step, fault_seam::Action::PartialWrite);
        bool failed = false;
        try {
            store();
        } catch (const InOutError& error) {
            failed = true;
            EXPECT_NE(std::string(error.what()).find("disco lleno"), std::string::npos);
        }
        const bool reached = fault_seam::Triggered();
        fault_seam::Reset();
        if (!reached)
            break;
        writes += failed;
        EXPECT_EQ(Take(folder_.path()), failed ? before : after) << "step " << step;
    }
    EXPECT_GE(writes, 8); // journal, notes, subjects, keys, current subject, exchange files
}

TEST_F(ArchiveFaults, StoringIntoTheTemporaryArchive) {
    Check("store into TMPR", [] { StoreSubject("TMPR", Subject("NERI PAOLA", 6)); });
}

TEST_F(ArchiveFaults, ImportingSeveralSubjects) {
    Check("import", [] {
        StoreSubjects("BASE", {Subject("ALFA", 7, "a"), Subject("ZETA", 8), Subject("MEDIO", 9)});
    });
}

TEST_F(ArchiveFaults, ModifyingASubjectMovesItsKeyAndAddsNotes) {
    Check("modify", [] {
        const SubjectArchive open("BASE");
        const SubjectArchive::Found found = open.findKeyPosition("VERDI");
        const std::int64_t number = *SubjectNumberOf(found.Key.Key.view());
        SubjectEntry entry = Subject("ABATE LUCA", 12, "nota");
        RewriteSubject("BASE", found.Position, number, 0, entry);
    });
}

TEST_F(ArchiveFaults, DeletingASubjectWithItsText) {
    Check("delete", [] {
        const SubjectArchive open("BASE");
        const SubjectArchive::Found found = open.findKeyPosition("BIANCHI");
        DeleteSubjectKey("BASE", found.Position, "00001");
    });
}

TEST_F(ArchiveFaults, CreatingAnArchive) {
    Check("create", [] { CreateArchive("RICE"); });
}

TEST_F(ArchiveFaults, CreatingThePersonalArchiveAtTheFirstStart) {
    for (const char* name : {"BASE.ST1", "BASE.ST2", "BASE.ST3"})
        fs::remove(folder_.path() / name);
    Check("first start", [] { EnsureBaseArchive(); });
}

TEST_F(ArchiveFaults, MakingASubjectCurrent) {
    Check("retrieve", [] {
        const SubjectArchive open("BASE");
        const SubjectArchive::Read read = open.readSubject(1);
        MakeSubjectCurrent(CurrentOfRetrieved("BASE", open.readKey(1).Key.str(), read.Record,
                                              read.Notes ? &*read.Notes : nullptr, true));
    });
}

TEST_F(ArchiveFaults, ReservingTheFirstTextNumberOfAnArchive) {
    CreateArchive("RICE");
    Check("text number", [] { NextTextNumber("RICE"); });
}

TEST_F(ArchiveFaults, RepairingAPartialRecord) {
    std::string subjects = folder_.read("BASE.ST2");
    folder_.write("BASE.ST2", subjects + subjects.substr(0, 100));
    Check("repair", [] { RepairArchive("BASE"); });
}

TEST_F(ArchiveFaults, BackingUpOverAnEarlierBackup) {
    const std::string volume = (folder_.path() / "volume").string();
    fs::create_directories(volume);
    ASSERT_TRUE(BackupPersonalArchive(volume, "01/06/2024").ok());
    StoreSubject("BASE", Subject("NUEVO", 20));
    // The date of the last backup is written once the new backup is in place; a failure
    // there is reported, with the backup itself whole.
    Ignored().push_back("FileDum/MMbakMod1.dum");
    const auto backup = [volume] {
        const TransferResult result = BackupPersonalArchive(volume, "02/06/2024");
        if (!result.ok())
            throw InOutError(volume, "copy", *result.failure);
    };
    Check("backup", backup, [volume] {
        CleanProgramFolder();
        FinishInterruptedBackup(volume);
    });
}

TEST_F(ArchiveFaults, RestoringABackup) {
    const std::string volume = (folder_.path() / "volume").string();
    fs::create_directories(volume);
    ASSERT_TRUE(BackupPersonalArchive(volume, "01/06/2024").ok());
    StoreSubject("BASE", Subject("NUEVO", 20));
    SubjectEntry withText = Subject("CON TEXTO", 21);
    withText.TextNumber = NextTextNumber("BASE");
    StoreSubject("BASE", withText);
    CreateSubjectText("BASE", withText.TextNumber, withText.Name);
    folder_.write("BASEtxt/00001.txt", "cambiado\r\n");
    const auto restore = [volume] {
        const TransferResult result = RestorePersonalArchive(volume);
        if (!result.ok())
            throw InOutError(volume, "copy", *result.failure);
    };
    Check("restore", restore);
}

} // namespace
} // namespace exo
