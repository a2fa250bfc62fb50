// The subject commands when the disk fails them: a full disk, an input/output error, a
// read-only volume, a partial record left by an earlier version, a key file lost by a
// killed restore, temporary files left by a kill, and a special file given as output.
#include "shell/ExorvexCommands.h"

#include "TestFolder.h"
#include "ToolRun.h"
#include "platform/SafeFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace exo {
namespace {

namespace fs = std::filesystem;

using test::Exorvex;
using test::ToolRun;

// Arguments for adding a subject to archive BASE with a fixed birth record. Only the name changes,
// so the added subjects differ in nothing else.
std::vector<std::string> Add(const std::string& name) {
    return {"subject",    "add",          "--archive",  "BASE",       "--name",    name,
            "--date",     "01/02/2190",   "--time",     "10:30",      "--corr",    "-1",
            "--coords",   "45N28-009E11", "--locality", "MILANO*MI*", "--country", "ITALIA",
            "--calendar", "GR",           "--note1",    "nota"};
}

// Every file of the folder and its bytes.
std::map<std::string, std::string> Files(const fs::path& root) {
    // Keys are paths relative to the root and values are whole contents read in binary. Comparing
    // two such maps therefore shows any file added, removed or changed. Directories and other
    // non-regular entries are left out.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), root).string()] = {std::istreambuf_iterator<char>(in),
                                                                std::istreambuf_iterator<char>()};
        }
    }
    return files;
}

// Fixture: TMPR is created, BASE gets four subjects (ROSSI, BIANCHI, VERDI, and CON TEXTO with a
// text), and lista.csv receives the standard output of an export of BASE to x.csv. x.csv is the
// file the import command later reads.
class ArchiveFaultCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.write("FileDum/MMordina.dum", "");
        ASSERT_EQ(Exorvex({"archive", "create", "TMPR"}).status, 0);
        for (const char* name : {"ROSSI", "BIANCHI", "VERDI"})
            ASSERT_EQ(Exorvex(Add(name)).status, 0);
        ASSERT_EQ(
            Exorvex({"subject",    "add",          "--archive",  "BASE",   "--name",    "CON TEXTO",
                     "--date",     "02/02/2190",   "--time",     "10:30",  "--corr",    "-1",
                     "--coords",   "45N28-009E11", "--locality", "MILANO", "--country", "ITALIA",
                     "--calendar", "GR",           "--text"})
                .status,
            0);
        folder_.write("lista.csv",
                      Exorvex({"subject", "export", "--archive", "BASE", "x.csv"}).out);
    }
    // Runs even when a test fails, so an armed write fault or the read-only flag cannot carry over
    // into the next test.
    void TearDown() override { fault_seam::Reset(), fault_seam::SetReadOnlyVolume(false); }
    test::ScratchFolder folder_;
};

// The first write of every writing command fails (a full disk, then an input/output
// error): the command says so with exit status 1 and every file stays as it was.
TEST_F(ArchiveFaultCommands, AFailedWriteChangesNothingAndIsReported) {
    const std::vector<std::vector<std::string>> commands = {
        Add("NUEVO SUJETO"),
        {"subject", "modify", "--archive", "BASE", "--position", "2", "--name", "ZZZ"},
        {"subject", "delete", "--archive", "BASE", "--position", "1"},
        {"subject", "import", "--archive", "BASE", "x.csv"},
        {"subject", "retrieve", "--archive", "BASE", "--position", "3"},
        {"archive", "create", "RICE"},
        {"subject", "export", "--archive", "BASE", "nueva.csv"},
    };
    // Every command runs twice, once for each errno. reason is the text that stderr must contain
    // for that errno.
    for (const auto& [error, reason] :
         {std::pair{ENOSPC, "disco lleno"}, std::pair{EIO, "error de entrada/salida"}}) {
        for (const auto& command : commands) {
            SCOPED_TRACE(command[0] + " " + command[1] + " " + reason);
            // The snapshot is taken before arming. Arm(1, Fail, error) fails the command's first
            // write with that errno, and the reset straight after the run disarms it before Files
            // reads the folder.
            const auto before = Files(folder_.path());
            fault_seam::Reset();
            fault_seam::Arm(1, fault_seam::Action::Fail, error);
            const ToolRun run = Exorvex(command);
            fault_seam::Reset();
            EXPECT_EQ(run.status, 1) << run.out;
            EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
            // The whole folder must equal the snapshot: no partial file and no temporary file may
            // be left behind.
            EXPECT_EQ(Files(folder_.path()), before);
        }
    }
}

// A partial record at the end of the subject file (a full disk under an earlier version):
// reading refuses the archive until the repair cuts the partial record; every subject
// that was whole is there afterwards.
TEST_F(ArchiveFaultCommands, RepairCutsAPartialRecordAndLosesNothingWhole) {
    const std::string listed = Exorvex({"subject", "list", "--archive", "BASE"}).out;
    const std::string subjects = folder_.read("BASE.ST2");
    const std::string notes = folder_.read("BASE.ST3");
    // Subject records are 385 bytes here. Appending bytes 385 to 584, the start of the second
    // record, leaves BASE.ST2 200 bytes past a whole count. BASE.ST3 gets 10 stray bytes in the
    // same way.
    folder_.write("BASE.ST2", subjects + subjects.substr(385, 200));
    folder_.write("BASE.ST3", notes + notes.substr(0, 10));
    // While the length is not a whole number of records, both reading and adding are refused.
    const ToolRun refused = Exorvex({"subject", "list", "--archive", "BASE"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("no es un número entero de registros"), std::string::npos)
        << refused.err;
    EXPECT_EQ(Exorvex(Add("OTRO")).status, 1);

    // repair reports the number of bytes cut from each file and brings both files back to exactly
    // their earlier contents.
    const ToolRun repaired = Exorvex({"archive", "repair", "BASE"});
    ASSERT_EQ(repaired.status, 0) << repaired.err;
    EXPECT_NE(repaired.out.find("BASE.ST2: 200 bytes"), std::string::npos) << repaired.out;
    EXPECT_NE(repaired.out.find("BASE.ST3: 10 bytes"), std::string::npos) << repaired.out;
    EXPECT_EQ(folder_.read("BASE.ST2"), subjects);
    EXPECT_EQ(folder_.read("BASE.ST3"), notes);
    EXPECT_EQ(Exorvex({"subject", "list", "--archive", "BASE"}).out, listed);
    EXPECT_EQ(Exorvex({"archive", "verify", "BASE"}).status, 0);
    // A second repair finds nothing to cut and still exits with 0.
    const ToolRun again = Exorvex({"archive", "repair", "BASE"});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("nada que reparar"), std::string::npos) << again.out;
}

TEST_F(ArchiveFaultCommands, RepairReportsKeysThatPointNowhereAndKeepsThem) {
    const std::string subjects = folder_.read("BASE.ST2");
    // 3 * 385 + 100 is 1255 bytes, which is three whole records plus a 100-byte tail. Repair cuts
    // the tail down to 1155 bytes, reports the keys of VERDI and CON TEXTO, exits with 1 and
    // leaves BASE.ST1 untouched.
    folder_.write("BASE.ST2", subjects.substr(0, 3 * 385 + 100)); // subjects 3 and 4 lost
    const std::string keys = folder_.read("BASE.ST1");
    const ToolRun run = Exorvex({"archive", "repair", "BASE"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("'VERDI"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("'CON TEXTO"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("queda un defecto"), std::string::npos) << run.err;
    EXPECT_EQ(folder_.read("BASE.ST1"), keys);
    EXPECT_EQ(folder_.read("BASE.ST2").size(), 3u * 385);
}

// A restore killed after the key file went: the subjects are still in BASE.ST2, so no empty
// key file may be made in its place.
TEST_F(ArchiveFaultCommands, SubjectsWithoutTheirKeyFileAreNotHiddenByAnEmptyArchive) {
    fs::remove(folder_.path() / "BASE.ST1");
    // The listing must fail, and BASE.ST1 must not be created again.
    const ToolRun run = Exorvex({"subject", "list", "--archive", "BASE"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("restablezca una copia"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder_.path() / "BASE.ST1"));
}

TEST_F(ArchiveFaultCommands, ReadingWorksOnAReadOnlyVolume) {
    // With the volume flagged read-only, every reading command succeeds and the add is refused
    // with the read-only message.
    fault_seam::SetReadOnlyVolume(true);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"subject", "list", "--archive", "BASE"},
          {"subject", "show", "--archive", "BASE", "--position", "1"},
          {"subject", "find", "--archive", "BASE", "RO"},
          {"archive", "verify", "BASE"}}) {
        const ToolRun run = Exorvex(command);
        EXPECT_EQ(run.status, 0) << command[1] << ": " << run.err;
    }
    const ToolRun add = Exorvex(Add("NUEVO"));
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("solo lectura"), std::string::npos) << add.err;
}

TEST_F(ArchiveFaultCommands, TemporaryFilesLeftByAKillAreRemoved) {
    // The snapshot comes before the leftovers are written. One listing removes every leftover
    // file, and notas.aB3dE9 is kept because it has no notes file beside it.
    const auto clean = Files(folder_.path());
    for (const char* leftover : {"BASE.ST1.tmp-a1B2c3", "BASE.ST2.nuevo", "BASE.ST3.previo",
                                 "FileDum/Annotaz.dum.tmp-xyzXYZ", "FileDum/MMordina.dum.aB3dE9",
                                 "BASEtxt/00001.txt.nuevo"})
        folder_.write(leftover, "resto");
    fs::create_directory(folder_.path() / "RICEtxt.nuevo");
    folder_.write("notas.aB3dE9", "no es un resto: no hay notas a su lado");
    ASSERT_EQ(Exorvex({"subject", "list", "--archive", "BASE"}).status, 0);
    auto left = Files(folder_.path());
    EXPECT_EQ(left.erase("notas.aB3dE9"), 1u);
    EXPECT_EQ(left, clean);
    // Files skips directories, so the removal of the leftover folder is checked on its own.
    EXPECT_FALSE(fs::exists(folder_.path() / "RICEtxt.nuevo"));
}

TEST_F(ArchiveFaultCommands, ASpecialFileIsRefusedAsOutput) {
    const fs::path pipe = folder_.path() / "tubo";
    // mkfifo makes a named pipe. Both the pipe and a directory are refused as export output with
    // status 1, and each is left as it was.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const ToolRun run = Exorvex({"subject", "export", "--archive", "BASE", pipe.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::is_fifo(pipe));
    fs::create_directory(folder_.path() / "carpeta");
    EXPECT_EQ(Exorvex({"subject", "export", "--archive", "BASE", "carpeta"}).status, 1);
    EXPECT_TRUE(fs::is_directory(folder_.path() / "carpeta"));
}

} // namespace
} // namespace exo
