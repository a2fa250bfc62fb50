#pragma once
// The fault seam's check of an operation that writes files: the operation is made to fail at
// each of its steps in turn, and stopped (as by a kill) at each of its steps in a child
// process, and the scratch folder must then hold exactly what it held before the operation
// or exactly what it holds after it, never something between, and a failure must never be
// reported as success.
#include "TestFolder.h"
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
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace exo::test {

namespace fs = std::filesystem;

inline constexpr const char* kDirectory = "<carpeta>";

// Every file and folder below the scratch folder (but the linked correction tables), with
// the bytes of each file.
using Snapshot = std::map<std::string, std::string>;

// Files a comparison leaves out (see the backup test).
inline std::vector<std::string>& Ignored() {
    static std::vector<std::string> names;
    return names;
}

inline Snapshot Take(const fs::path& root) {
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

inline void PutBack(const fs::path& root, const Snapshot& snapshot) {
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
inline std::string Difference(const Snapshot& a, const Snapshot& b) {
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

// A test whose scratch folder is the program folder of the operations it checks.
class FaultSeamTest : public ::testing::Test {
  protected:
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

    // One run of the operation from `before` with its step `step` failing (EIO and ENOSPC by
    // turns): whether it raised, whether it reached the step, and what it left.
    struct FailedRun {
        bool failed = false;
        bool reached = false;
        Snapshot left;
    };
    FailedRun FailAt(const Snapshot& before, int step, const std::function<void()>& operation) {
        PutBack(folder_.path(), before);
        fault_seam::Reset();
        fault_seam::Arm(step, fault_seam::Action::Fail, step % 2 ? EIO : ENOSPC);
        FailedRun run;
        try {
            operation();
        } catch (const InOutError&) {
            run.failed = true;
        }
        run.reached = fault_seam::Triggered();
        fault_seam::Reset();
        run.left = Take(folder_.path());
        return run;
    }

    // Fails each step in turn (with EIO and ENOSPC by turns). Returns the number of steps.
    int FailEveryStep(const Snapshot& before, const std::function<void()>& operation) {
        const Snapshot after = After(before, operation);
        for (int step = 1;; ++step) {
            const auto [failed, reached, left] = FailAt(before, step, operation);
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
    // What a stopped operation may leave: by default the folder as before or as after.
    using Midway =
        std::function<bool(const Snapshot& before, const Snapshot& left, const Snapshot& after)>;

    int StopAtEveryStep(const Snapshot& before, const std::function<void()>& operation,
                        const std::function<void()>& nextStart, const Midway& acceptable = {}) {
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
            if (acceptable) {
                EXPECT_TRUE(acceptable(before, left, after)) << "a stop at step " << step;
                continue;
            }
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

    // An operation with a commit point, after which its change is made whatever fails: the
    // operation returns a warning instead of raising, and what it leaves the next start
    // finishes. Each step fails in turn: before the commit the failure is raised and the
    // folder is as before; after it the operation warns, the files below `committed` are
    // already as after, and the next start leaves everything as after. The failures after
    // the commit are never raised, and those before never warn. Then the operation is
    // stopped at each step as Check does.
    void CheckPastCommit(const std::string& what, const std::function<std::string()>& operation,
                         const std::string& committed, const std::function<void()>& nextStart) {
        SCOPED_TRACE(what);
        const auto below = [&committed](const Snapshot& files) {
            Snapshot part;
            for (const auto& [name, bytes] : files) {
                if (name == committed || name.rfind(committed + "/", 0) == 0)
                    part[name] = bytes;
            }
            return part;
        };
        const Snapshot before = Take(folder_.path());
        std::string warning;
        const Snapshot after = After(before, [&] { warning = operation(); });
        EXPECT_EQ(warning, "") << "a run without failures warned";
        int step = 1;
        int warned = 0;
        for (;; ++step) {
            warning.clear();
            const auto [failed, reached, left] =
                FailAt(before, step, [&] { warning = operation(); });
            if (!reached) {
                EXPECT_FALSE(failed);
                EXPECT_EQ(left, after);
                break;
            }
            if (failed) {
                EXPECT_EQ(warned, 0) << "a failure at step " << step
                                     << ", after the commit, was reported as a failure";
                EXPECT_EQ(left, before) << "step " << step << ":" << Difference(before, left);
                continue;
            }
            ++warned;
            EXPECT_NE(warning, "") << "a failure at step " << step << " was reported as success";
            EXPECT_EQ(below(left), below(after))
                << "step " << step << ":" << Difference(after, left);
            nextStart();
            const Snapshot finished = Take(folder_.path());
            EXPECT_EQ(finished, after)
                << "step " << step << ", then the next start:" << Difference(after, finished);
        }
        const int stopped = StopAtEveryStep(
            before, [&] { operation(); }, nextStart);
        EXPECT_GT(warned, 0);
        EXPECT_EQ(step - 1, stopped);
        std::cout << "[ fault seam ] " << what << ": " << step - 1 << " steps failed (" << warned
                  << " after the commit), " << stopped << " steps stopped\n";
    }

    ScratchFolder folder_;
};

} // namespace exo::test
