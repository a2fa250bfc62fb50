// The program folder's lock: one owner at a time, a bounded wait that says so, and the
// cleaner that never takes what another process's change owns.
#include "platform/FolderLock.h"

#include "TestFolder.h"
#include "platform/Errors.h"
#include "platform/FileJournal.h"
#include "platform/SafeFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Another process's hold on the folder: flock belongs to an open file, so a second open of
// the folder in this process stands for another process.
class OtherOwner {
  public:
    explicit OtherOwner(int operation) : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd_, operation | LOCK_NB), 0);
    }
    ~OtherOwner() { ::close(fd_); }
    // Whether another process could take the folder now in this mode.
    static bool Free(int operation) {
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool taken = ::flock(fd, operation | LOCK_NB) == 0;
        ::close(fd);
        return taken;
    }

  private:
    int fd_;
};

class FolderLocking : public ::testing::Test {
  protected:
    void SetUp() override {
        patience_ = FolderLockPatience();
        SetFolderLockPatience(60ms);
        SetFolderWaitNotice([this](bool waiting) { notices_.push_back(waiting); });
    }
    void TearDown() override {
        SetFolderLockPatience(patience_);
        SetFolderWaitNotice({});
        fault_seam::Reset();
    }
    bool Refused(FolderAccess access) {
        try {
            const FolderLock lock(access);
        } catch (const InOutError& error) {
            EXPECT_NE(std::string(error.what()).find("ocupada por otro proceso"), std::string::npos)
                << error.what();
            return true;
        }
        return false;
    }

    test::ScratchFolder folder_;
    std::vector<bool> notices_;
    std::chrono::milliseconds patience_{};
};

TEST_F(FolderLocking, WhoMayHoldTheFolderBesideAnotherProcess) {
    const struct {
        const char* held;
        int operation;
        FolderAccess asked;
        bool refused;
    } cases[] = {
        {"exclusive", LOCK_EX, FolderAccess::Exclusive, true},
        {"exclusive", LOCK_EX, FolderAccess::Shared, true},
        {"shared", LOCK_SH, FolderAccess::Exclusive, true},
        {"shared", LOCK_SH, FolderAccess::Shared, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("another process holds it ") + c.held);
        notices_.clear();
        const OtherOwner other(c.operation);
        EXPECT_EQ(Refused(c.asked), c.refused);
        // A wait is said when it begins and when it ends; no wait, no word.
        const std::vector<bool> said =
            c.refused ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(notices_, said);
    }
}

TEST_F(FolderLocking, WithinAProcessTheLockCountsAndAReaderTurnsWriter) {
    {
        const FolderLock outer;
        const FolderLock inner; // a change inside a change does not wait for itself
        EXPECT_TRUE(HoldsFolderExclusive());
        EXPECT_FALSE(OtherOwner::Free(LOCK_SH));
    }
    EXPECT_FALSE(HoldsFolderExclusive());
    EXPECT_TRUE(OtherOwner::Free(LOCK_EX));
    {
        const FolderLock reading(FolderAccess::Shared);
        EXPECT_TRUE(OtherOwner::Free(LOCK_SH));
        {
            const FolderLock writing;
            EXPECT_TRUE(HoldsFolderExclusive());
            EXPECT_FALSE(OtherOwner::Free(LOCK_SH));
        }
        // Back to a reader: others may read again, none may write.
        EXPECT_FALSE(HoldsFolderExclusive());
        EXPECT_TRUE(OtherOwner::Free(LOCK_SH));
        EXPECT_FALSE(OtherOwner::Free(LOCK_EX));
    }
    EXPECT_TRUE(OtherOwner::Free(LOCK_EX));
}

TEST_F(FolderLocking, EveryWriteWaitsForTheOwnerAndWritesNothingWhenRefused) {
    folder_.write("Datos.txt", "antes");
    const OtherOwner other(LOCK_EX);
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"rewrite", [] { ReplaceFileBytes("Datos.txt", "después", "rewrite"); }},
        {"append", [] { AppendRecordBytes("Datos.txt", "xx", 1); }},
        {"write at", [] { WriteBytesAt("Datos.txt", 0, "X"); }},
        {"truncate", [] { TruncateFile("Datos.txt", 1); }},
        {"remove", [] { RemoveFile("Datos.txt"); }},
        {"rename", [] { RenameFile("Datos.txt", "Otros.txt"); }},
        {"folder", [] { CreateFolder("Nueva"); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        EXPECT_THROW(write(), InOutError);
        EXPECT_EQ(folder_.read("Datos.txt"), "antes");
    }
    EXPECT_FALSE(fs::exists("Otros.txt"));
    EXPECT_FALSE(fs::exists("Nueva"));
}

// The second names and temporaries a running change owns stay while it owns the folder; the
// cleaner takes them once the folder is free.
TEST_F(FolderLocking, TheCleanerLeavesWhatARunningChangeOwns) {
    fs::create_directory("FileDum");
    folder_.write("Indice.txt", "nuevo");
    folder_.write("Indice.txt.previo", "viejo");
    folder_.write("Indice.txt.tmp-abc123", "a medias");
    {
        const OtherOwner other(LOCK_EX);
        EXPECT_THROW(CleanProgramFolder(), InOutError);
        EXPECT_TRUE(fs::exists("Indice.txt.previo"));
        EXPECT_TRUE(fs::exists("Indice.txt.tmp-abc123"));
    }
    EXPECT_EQ(CleanProgramFolder(), 2);
    EXPECT_FALSE(fs::exists("Indice.txt.previo"));
    EXPECT_EQ(folder_.read("Indice.txt"), "nuevo");
}

TEST_F(FolderLocking, AFileTooLargeToReadWholeIsRefusedWithoutExhaustingMemory) {
    {
        std::FILE* file = std::fopen("Enorme.rnd", "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    // Sparse: no disk is spent on it.
    fs::resize_file("Enorme.rnd", static_cast<std::uintmax_t>(kLargestWholeRead) + 1);
    try {
        ReadFileBytes("Enorme.rnd");
        ADD_FAILURE() << "a file past the limit was read";
    } catch (const InOutError& error) {
        EXPECT_NE(std::string(error.what()).find("más de lo que el programa lee de una vez"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(FolderLocking, TheSeamIsArmedFromTheEnvironmentOfATestBuild) {
    const struct {
        const char* value;
        bool arms;
    } cases[] = {{"2:fail:28", true}, {"0:fail", false}, {"x:stop", false},
                 {"3:melt", false},   {"", false},       {"1:pause", false /* no pause file */}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        fault_seam::Reset();
        ::setenv(fault_seam::kEnvironmentSeam, c.value, 1);
        ::unsetenv(fault_seam::kEnvironmentPauseFile);
        EXPECT_EQ(fault_seam::ArmFromEnvironment(), c.arms);
    }
    ::unsetenv(fault_seam::kEnvironmentSeam);
    fault_seam::Reset();
    ::setenv(fault_seam::kEnvironmentSeam, "2:fail:28", 1);
    ASSERT_TRUE(fault_seam::ArmFromEnvironment());
    ::unsetenv(fault_seam::kEnvironmentSeam);
    EXPECT_TRUE(fault_seam::Pass());
    EXPECT_FALSE(fault_seam::Pass());
    EXPECT_EQ(errno, ENOSPC);
}

} // namespace
} // namespace exo
