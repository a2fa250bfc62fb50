// Two processes of the built tool on one program folder, as a user runs the program and the
// tool side by side. The first is paused at a write chosen by a seeded draw (the fault seam's
// pause, armed from the environment); the second is started while it stands there and must
// wait for the folder; then the first is let go or killed, and the second may itself fail or
// be killed at one of its writes. After the next start, the folder must hold what one of the
// orders of the two commands would leave (either, both, or neither having run), and a command
// that reported success must have its change there.
#include "FaultSeamCheck.h"
#include "ToolRun.h"
#include "platform/FolderLock.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedyFixtures.h"
#include "remedies/RemedyIndex.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;
using test::Snapshot;
using test::Take;

using Command = std::vector<std::string>;

struct NamedCommand {
    const char* name;
    Command args;
};

// The writing commands, and every command each is raced against: the writers themselves,
// a reader of the knowledge base and a command of the archive half, both of which clean the
// folder at their start.
const std::vector<NamedCommand>& Writers() {
    static const std::vector<NamedCommand> writers = {
        {"kb update", {"kb", "update", "--from", "disco"}},
        {"kb undo-update", {"kb", "undo-update"}},
        {"kb import-repertory", {"kb", "import-repertory", "nuevo.txt"}},
        {"kb rebuild", {"kb", "rebuild"}},
        {"subject add", {"subject",    "add",       "--archive",  "BASE",         "--name",
                         "ANNA",       "--date",    "12/03/1961", "--time",       "10:30",
                         "--corr",     "-1",        "--coords",   "45N28-009E11", "--locality",
                         "MILANO*MI*", "--country", " ITALIA",    "--calendar",   "GR"}},
    };
    return writers;
}

std::vector<NamedCommand> Others() {
    std::vector<NamedCommand> others = Writers();
    others.push_back({"kb stats", {"kb", "stats"}});
    others.push_back({"subject list", {"subject", "list", "--archive", "BASE"}});
    return others;
}

QStringList Arguments(const Command& args) {
    QStringList list;
    for (const std::string& arg : args)
        list << QString::fromStdString(arg);
    return list;
}

// What a process is told to do at its writes.
struct Seam {
    std::string armed; // EXORVEX_FAULT_SEAM, empty for none
    std::string pauseFile;
};

void Start(QProcess& process, const fs::path& folder, const Command& args, const Seam& seam) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromUtf8(fault_seam::kEnvironmentSeam));
    if (!seam.armed.empty()) {
        environment.insert(QString::fromUtf8(fault_seam::kEnvironmentSeam),
                           QString::fromStdString(seam.armed));
        environment.insert(QString::fromUtf8(fault_seam::kEnvironmentPauseFile),
                           QString::fromStdString(seam.pauseFile));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.start(QString::fromUtf8(EXORVEX_TOOL), Arguments(args));
    ASSERT_TRUE(process.waitForStarted(10000));
}

// The exit status, or −1 for a process that did not exit by itself.
int Finish(QProcess& process) {
    if (!process.waitForFinished(60000))
        process.kill(), process.waitForFinished();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int RunTool(const fs::path& folder, const Command& args) {
    QProcess process;
    Start(process, folder, args, {});
    return Finish(process);
}

// The folder as a new start leaves it: a change or update cut short finished or rolled back.
Snapshot AfterNextStart(const fs::path& folder) {
    EXPECT_EQ(RunTool(folder, {"kb", "stats"}), 0);
    return Take(folder);
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// A program folder with a small knowledge base, an update disk holding an earlier edition,
// an edition kept for undo and a repertory text to import, written through the library.
void WriteTemplate(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    test::MakeKnowledgeFolders();
    // The correction tables a new subject's chart reads, from the built program folder, and
    // the archives it goes through.
    fs::create_directory_symlink(fs::path(EXORVEX_PROGRAM_DIR) / "FilePosi", "FilePosi");
    std::ofstream("FileDum/MMordina.dum");
    EXPECT_EQ(test::Exorvex({"archive", "create", "tmpr"}).status, 0);
    EXPECT_EQ(test::Exorvex({"archive", "create", "BASE"}).status, 0);
    const auto edition = [](const std::vector<RemedyRecord>& remedies,
                            const std::vector<RepertoryRecord>& therapies) {
        WriteAllRecords(kRemedyDatabase, test::Remedies(remedies));
        WriteAllRecords(kRepertory, test::Therapies(therapies));
        RemedyIndexRebuild();
        RepertoryIndexRebuild();
    };
    edition({test::Remedy("MZA Achillea millefolium", "Heridas", "Venus"),
             test::Remedy("MZA Eruca sativa", "Cansancio", "Marte")},
            {test::Therapy("Heridas", "MZA Achillea millefolium")});
    EXPECT_EQ(test::Exorvex({"kb", "pack", "--to", "disco"}).status, 0);
    edition({test::Remedy("QZRC Malva", "Tos", "Venus")}, {test::Therapy("Tos", "QZRC Malva")});
    EXPECT_EQ(test::Exorvex({"kb", "update", "--from", "disco"}).status, 0);
    // Installed now: the disk's edition changed by hand; kept for undo: Malva.
    WriteAllRecords(kRemedyDatabase, test::Remedies({test::Remedy("Abedul", "Fiebre", "Júpiter"),
                                                     test::Remedy("Ruda", "Espasmos", "Saturno")}));
    RemedyIndexRebuild();
    WriteTextLines("nuevo.txt", {"Cabecera", "-", "-", "Acné", "Ruda", "1 g"});
    EXPECT_EQ(test::Exorvex({"subject", "list", "--archive", "BASE"}).status, 0);
    fs::current_path(previous);
}

// How many writes (steps of the seam) a command takes from the template.
std::int64_t StepsOf(const fs::path& work, const fs::path& templateFolder, const Command& args) {
    CopyFolder(templateFolder, work);
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    fault_seam::Reset();
    const test::ToolRun run = test::Exorvex(args);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::int64_t steps = fault_seam::StepsTaken();
    fault_seam::Reset();
    fs::current_path(previous);
    return steps;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// The states the two commands may leave, after the next start: neither ran, one ran, both
// ran in either order.
struct Outcomes {
    Snapshot none, first, second, firstThenSecond, secondThenFirst;
    bool hasFirst(const Snapshot& s) const {
        return s == first || s == firstThenSecond || s == secondThenFirst;
    }
    bool hasSecond(const Snapshot& s) const {
        return s == second || s == firstThenSecond || s == secondThenFirst;
    }
    bool allowed(const Snapshot& s) const { return s == none || hasFirst(s) || hasSecond(s); }
};

class FolderRace : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "exorvex-race-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        WriteTemplate(root_ / "plantilla");
    }
    void TearDown() override {
        fault_seam::Reset();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    Snapshot Sequence(const std::vector<Command>& commands) {
        const fs::path work = root_ / "orden";
        CopyFolder(root_ / "plantilla", work);
        for (const Command& args : commands)
            RunTool(work, args);
        return AfterNextStart(work);
    }

    Outcomes Expected(const Command& a, const Command& b) {
        return {Sequence({}), Sequence({a}), Sequence({b}), Sequence({a, b}), Sequence({b, a})};
    }

    fs::path root_;
};

// Seeds per pair: EXORVEX_RACE_SEEDS raises it for a longer search.
int SeedsPerPair() {
    const char* text = std::getenv("EXORVEX_RACE_SEEDS");
    const int seeds = text ? std::atoi(text) : 0;
    return seeds > 0 ? seeds : 3;
}

TEST_F(FolderRace, EveryWriterAgainstEveryCommandEndsInAnOrderOfTheTwo) {
    const fs::path work = root_ / "carrera";
    const fs::path pauseFile = root_ / "pausa";
    int interleavings = 0;
    for (const NamedCommand& first : Writers()) {
        const std::int64_t firstSteps = StepsOf(work, root_ / "plantilla", first.args);
        ASSERT_GT(firstSteps, 0) << first.name;
        for (const NamedCommand& second : Others()) {
            const Outcomes outcomes = Expected(first.args, second.args);
            const std::int64_t secondSteps = StepsOf(work, root_ / "plantilla", second.args);
            for (int seed = 1; seed <= SeedsPerPair(); ++seed) {
                std::mt19937 draw(static_cast<unsigned>(seed * 7919 + interleavings));
                const std::int64_t pauseAt = 1 + std::int64_t(draw() % firstSteps);
                const bool killFirst = draw() % 3 == 0;
                // The second: untouched, failing, or killed at one of its writes.
                const int secondFate = secondSteps > 0 ? int(draw() % 3) : 0;
                const std::int64_t secondAt =
                    secondSteps > 0 ? 1 + std::int64_t(draw() % secondSteps) : 0;
                const std::string secondSeam =
                    secondFate == 1   ? std::to_string(secondAt) + ":fail:28"
                    : secondFate == 2 ? std::to_string(secondAt) + ":stop"
                                      : std::string();
                SCOPED_TRACE(std::string(first.name) + " paused at write " +
                             std::to_string(pauseAt) + (killFirst ? " and killed" : " and let go") +
                             ", raced by " + second.name +
                             (secondSeam.empty() ? "" : " (" + secondSeam + ")"));
                ++interleavings;
                CopyFolder(root_ / "plantilla", work);
                fs::remove(pauseFile);

                QProcess a;
                Start(a, work, first.args,
                      {std::to_string(pauseAt) + ":pause", pauseFile.string()});
                while (!Exists(pauseFile) && a.state() != QProcess::NotRunning)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ASSERT_TRUE(Exists(pauseFile)) << "the first command never reached its pause";

                QProcess b;
                Start(b, work, second.args, {secondSeam, (root_ / "nunca").string()});
                // The second must find the folder owned and wait for it.
                std::string said;
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (said.find("esperando") == std::string::npos &&
                       b.state() != QProcess::NotRunning &&
                       std::chrono::steady_clock::now() < deadline) {
                    b.waitForReadyRead(5);
                    said += b.readAllStandardError().toStdString();
                }
                EXPECT_NE(said.find("esperando"), std::string::npos)
                    << "the second command did not wait for the folder: " << said;

                if (killFirst)
                    a.kill();
                fs::remove(pauseFile);
                const int firstStatus = Finish(a);
                const int secondStatus = Finish(b);

                const Snapshot left = AfterNextStart(work);
                EXPECT_TRUE(outcomes.allowed(left)) << "the folder is in no order of the two:"
                                                    << test::Difference(outcomes.none, left);
                if (firstStatus == 0) {
                    EXPECT_TRUE(outcomes.hasFirst(left)) << first.name << " said done";
                }
                if (secondStatus == 0) {
                    EXPECT_TRUE(outcomes.hasSecond(left)) << second.name << " said done";
                }
            }
        }
    }
    std::cout << "[ interleavings ] " << interleavings << " runs of two processes\n";
    RecordProperty("interleavings", interleavings);
}

// A second owner waits no longer than the patience, says that it waits, and is refused with
// nothing written.
TEST_F(FolderRace, ASecondWriterWaitsThenRefusesClearly) {
    const fs::path work = root_ / "ocupada";
    CopyFolder(root_ / "plantilla", work);
    const Snapshot before = Take(work);
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    // Another process's lock: flock locks belong to an open file, so a second open of the
    // folder stands for another process.
    const int other = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const auto patience = FolderLockPatience();
    SetFolderLockPatience(std::chrono::milliseconds(150));
    const test::ToolRun run = test::Exorvex({"kb", "rebuild"});
    SetFolderLockPatience(patience);
    ::close(other);
    fs::current_path(previous);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("esperando"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ocupada por otro proceso"), std::string::npos) << run.err;
    EXPECT_EQ(Take(work), before) << test::Difference(before, Take(work));
}

} // namespace
} // namespace exo
