// Updates of the knowledge base from a disk: the sources found on volumes, the checks that
// refuse a damaged or foreign update (links, pipes, folders, names with parts of a path,
// dates out of bounds, a staged copy changed before the exchange), the install and its undo
// at every failing or stopped step, and a pack that another program folder installs byte for
// byte.
#include "remedies/KnowledgeUpdate.h"

#include "FaultSeamCheck.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/ProgramPaths.h"
#include "remedies/KnowledgeFiles.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;
using test::Snapshot;
using test::Take;

// Whole records of `size` bytes, each filled with its own letter after `seed`.
std::string Records(std::size_t size, int count, char seed) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += std::string(size, static_cast<char>(seed + i));
    return bytes;
}

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kInstalledTime = 1700000000; // 14/11/2023
constexpr std::int64_t kUpdateTime = kInstalledTime + 30 * kDay;

void SetTime(const fs::path& file, std::int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

WriteTime TimeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return {info.st_mtim.tv_sec, static_cast<std::uint32_t>(info.st_mtim.tv_nsec)};
}

// The files of one folder, by name.
Snapshot FolderFiles(const std::string& folder) {
    return Take(folder);
}

class KnowledgeUpdate : public test::FaultSeamTest {
  protected:
    void SetUp() override {
        MakeFolder("FileDum");
        writeDated("OpzioneH/DBmain.rnd", Records(RemedyRecord::kSize, 2, 'a'), kInstalledTime);
        writeDated("OpzioneH/Repertorio.rnd", Records(RepertoryRecord::kSize, 1, 'r'),
                   kInstalledTime);
        writeDated("OpzioneH/ProdotA.txt", "Abedul\r\nMalva\r\n", kInstalledTime);
        writeDated("OpzioneH/SolePri.rnd", Records(NameListRecord::kSize, 1, 's'), kInstalledTime);
        installed_ = FolderFiles("OpzioneH");
        writeUpdate("vol", kUpdateTime);
    }
    void TearDown() override {
        SetUpdateFileCopy({});
        test::FaultSeamTest::TearDown();
    }

    void writeDated(const std::string& name, const std::string& bytes, std::int64_t time) {
        folder_.write(name, bytes);
        SetTime(folder_.path() / name, time);
    }

    // An update on ROOT: a new remedy database and repertory, a new signature list; it
    // carries no ProdotA.txt.
    void writeUpdate(const std::string& root, std::int64_t time) {
        writeDated(root + "/OpzioneH/DBmain.rnd", Records(RemedyRecord::kSize, 3, 'A'), time);
        writeDated(root + "/OpzioneH/Repertorio.rnd", Records(RepertoryRecord::kSize, 2, 'R'),
                   time);
        writeDated(root + "/OpzioneH/SolePri.rnd", Records(NameListRecord::kSize, 2, 'S'), time);
    }

    Snapshot installed_;
};

TEST_F(KnowledgeUpdate, InstallCarriesTheUpdateKeepsTheRestAndThePreviousEdition) {
    std::vector<std::pair<int, int>> steps;
    const UpdateOutcome outcome = InstallKnowledgeUpdate(
        "vol", [&](int done, int total) { steps.emplace_back(done, total); });
    EXPECT_EQ(outcome.fromUpdate, 3);
    EXPECT_EQ(outcome.kept, 1);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    Snapshot expected = FolderFiles("vol/OpzioneH");
    expected["ProdotA.txt"] = installed_["ProdotA.txt"];
    EXPECT_EQ(FolderFiles("OpzioneH"), expected);
    EXPECT_EQ(FolderFiles(kPreviousEdition), installed_);
    // The copies keep the update's dates, so the installed edition is dated as the update.
    EXPECT_EQ(TimeOf("OpzioneH/Repertorio.rnd").seconds, kUpdateTime);
    EXPECT_EQ(TimeOf("OpzioneH/ProdotA.txt").seconds, kInstalledTime);
    EXPECT_EQ(InstalledEditionDate()->seconds, kUpdateTime);
    EXPECT_EQ(outcome.date, InstalledEditionDate());
    EXPECT_EQ(EditionDateText(InstalledEditionDate()), FileDateText(kRemedyDatabase));
    for (const char* leftover :
         {kStagedEdition, kIncomingEdition, kDiscardedEdition, kUpdateJournal})
        EXPECT_FALSE(fs::exists(leftover)) << leftover;
}

TEST_F(KnowledgeUpdate, UndoPutsThePreviousEditionBackAndASecondUndoGoesForward) {
    InstallKnowledgeUpdate("vol");
    const Snapshot updated = FolderFiles("OpzioneH");
    UndoKnowledgeUpdate();
    EXPECT_EQ(FolderFiles("OpzioneH"), installed_);
    EXPECT_EQ(InstalledEditionDate()->seconds, kInstalledTime);
    EXPECT_EQ(FolderFiles(kPreviousEdition), updated);
    UndoKnowledgeUpdate();
    EXPECT_EQ(FolderFiles("OpzioneH"), updated);
}

TEST_F(KnowledgeUpdate, ASecondInstallKeepsOnlyTheEditionItReplaces) {
    InstallKnowledgeUpdate("vol");
    const Snapshot first = FolderFiles("OpzioneH");
    writeDated("vol2/OpzioneH/DBmain.rnd", Records(RemedyRecord::kSize, 1, 'x'),
               kUpdateTime + kDay);
    InstallKnowledgeUpdate("vol2");
    EXPECT_EQ(FolderFiles(kPreviousEdition), first);
    EXPECT_EQ(FolderFiles("OpzioneH").at("DBmain.rnd"), Records(RemedyRecord::kSize, 1, 'x'));
    EXPECT_FALSE(fs::exists(kDiscardedEdition));
}

TEST_F(KnowledgeUpdate, UndoWithoutAPreviousEditionIsRefused) {
    const Snapshot before = Take(folder_.path());
    EXPECT_THROW(UndoKnowledgeUpdate(), InOutError);
    EXPECT_EQ(Take(folder_.path()), before);
    EXPECT_FALSE(PreviousEditionKept());
}

// A damaged update is refused with its reason before the installed edition is touched.
TEST_F(KnowledgeUpdate, DamagedUpdatesAreRefusedWithTheirReason) {
    // The packed update of this folder, which the cases then damage.
    fs::create_directories("disco");
    PackKnowledgeUpdate("disco");
    const Snapshot packed = Take("disco");
    const struct {
        const char* what;
        std::function<void()> damage;
        const char* says;
    } cases[] = {
        {"a record file cut inside a record",
         [&] { fs::resize_file("disco/OpzioneH/DBmain.rnd", RemedyRecord::kSize * 2 - 10); },
         "no son registros completos de 4814 bytes"},
        {"a signature list cut", [&] { fs::resize_file("disco/OpzioneH/SolePri.rnd", 50); },
         "no son registros completos de 51 bytes"},
        {"a file changed after the pack",
         [&] { folder_.write("disco/OpzioneH/ProdotA.txt", "Abedul\r\nMelva\r\n"); },
         "su suma de control no es la del manifiesto"},
        {"a file grown after the pack",
         [&] { folder_.write("disco/OpzioneH/ProdotA.txt", "Abedul\r\nMalva\r\nRuda\r\n"); },
         "el manifiesto dice"},
        {"a file the manifest does not list",
         [&] { folder_.write("disco/OpzioneH/Extra.txt", "x\r\n"); }, "no figura en el manifiesto"},
        {"a listed file missing", [&] { fs::remove("disco/OpzioneH/Repertorio.rnd"); },
         "el manifiesto de la actualización la lista"},
        {"a manifest with a changed byte",
         [&] {
             std::string bytes = folder_.read("disco/OpzioneH/Manifesto.agg");
             bytes[20] ^= 1;
             folder_.write("disco/OpzioneH/Manifesto.agg", bytes);
         },
         "su suma de control no corresponde"},
        {"a manifest cut short", [&] { fs::resize_file("disco/OpzioneH/Manifesto.agg", 20); },
         "no empieza como un manifiesto"},
        {"an update without files",
         [&] {
             fs::remove_all("disco/OpzioneH");
             fs::create_directories("disco/OpzioneH");
         },
         "no tiene ningún archivo"},
    };
    // The installed edition differs from the packed one, so an install would show.
    writeDated("OpzioneH/DBmain.rnd", Records(RemedyRecord::kSize, 1, 'z'), kInstalledTime);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::PutBack("disco", packed);
        c.damage();
        const Snapshot before = Take(folder_.path());
        try {
            InstallKnowledgeUpdate("disco");
            ADD_FAILURE() << "installed";
        } catch (const InOutError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
        EXPECT_EQ(Take(folder_.path()), before) << test::Difference(before, Take(folder_.path()));
    }
}

TEST_F(KnowledgeUpdate, ACopyThatDiffersFromItsOriginalIsRefused) {
    SetUpdateFileCopy([](const std::string& from, const std::string& to) {
        std::string bytes = ReadFileBytes(from);
        bytes.back() ^= 1;
        ReplaceFileBytes(to, bytes, "copy");
    });
    const Snapshot before = Take(folder_.path());
    try {
        InstallKnowledgeUpdate("vol");
        ADD_FAILURE() << "installed";
    } catch (const InOutError& error) {
        EXPECT_NE(std::string(error.what()).find("la copia no es igual"), std::string::npos);
    }
    EXPECT_EQ(Take(folder_.path()), before);
}

// As the program starts again after a kill: its own cleaning, then the update's.
void NextStart() {
    CleanProgramFolder();
    FinishInterruptedUpdate();
}

// An install as the fault seam runs it: a failure after the exchange leaves the new edition
// installed and is told as a warning, which names every leftover the next start removes.
std::function<std::string()> Install(const std::string& root) {
    return [root] {
        const UpdateOutcome outcome = InstallKnowledgeUpdate(root);
        if (!outcome.warning.empty()) {
            EXPECT_NE(outcome.warning.find("La nueva edición de la base de conocimientos está "
                                           "instalada"),
                      std::string::npos)
                << outcome.warning;
            EXPECT_EQ(outcome.date, InstalledEditionDate());
            for (const char* leftover : {kIncomingEdition, kDiscardedEdition, kUpdateJournal}) {
                if (fs::exists(leftover)) {
                    EXPECT_NE(outcome.warning.find(leftover), std::string::npos) << outcome.warning;
                }
            }
        }
        return outcome.warning;
    };
}

TEST_F(KnowledgeUpdate, InstallAtEveryFailingOrStoppedStep) {
    CheckPastCommit("first install", Install("vol"), kKnowledgeFolder, NextStart);
}

TEST_F(KnowledgeUpdate, InstallOverAKeptEditionAtEveryFailingOrStoppedStep) {
    InstallKnowledgeUpdate("vol");
    writeUpdate("vol2", kUpdateTime + kDay);
    folder_.write("vol2/OpzioneH/Patolog.txt", "Tos\r\n");
    CheckPastCommit("install over a kept edition", Install("vol2"), kKnowledgeFolder, NextStart);
}

TEST_F(KnowledgeUpdate, UndoAtEveryFailingOrStoppedStep) {
    InstallKnowledgeUpdate("vol");
    const auto undo = [] {
        const UndoOutcome outcome = UndoKnowledgeUpdate();
        if (!outcome.warning.empty()) {
            EXPECT_NE(outcome.warning.find("está puesta de nuevo"), std::string::npos)
                << outcome.warning;
        }
        return outcome.warning;
    };
    CheckPastCommit("undo", undo, kKnowledgeFolder, NextStart);
}

// ---- What a disk may not hold ----------------------------------------------------------------

// A manifest laid out byte by byte as KnowledgeUpdate.cpp documents it.
struct Listed {
    std::string name;
    std::string bytes;
    std::int64_t seconds;
    std::uint32_t nanoseconds = 0;
};

std::string Little(std::uint64_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string Sha256(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toStdString();
}

std::string ManifestOf(const std::vector<Listed>& files) {
    std::string bytes = "EXOAGM01" + Little(files.size(), 4);
    for (const Listed& file : files)
        bytes += Little(file.name.size(), 2) + file.name + Little(file.bytes.size(), 8) +
                 Little(static_cast<std::uint64_t>(file.seconds), 8) + Little(file.nanoseconds, 4) +
                 Sha256(file.bytes);
    return bytes + Sha256(bytes);
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

constexpr std::int64_t kYear1980 = 315532800; // 01/01/1980 00:00 UTC

// The disk "vol" with its manifest: the fixture's update, its files listed as written here.
std::vector<Listed> UpdateListing() {
    return {{"DBmain.rnd", Records(RemedyRecord::kSize, 3, 'A'), kUpdateTime},
            {"Repertorio.rnd", Records(RepertoryRecord::kSize, 2, 'R'), kUpdateTime},
            {"SolePri.rnd", Records(NameListRecord::kSize, 2, 'S'), kUpdateTime}};
}

// The refusal of an install of ROOT; fails the test when it installs.
std::string Refusal(const std::string& root) {
    try {
        InstallKnowledgeUpdate(root);
    } catch (const InOutError& error) {
        return error.what();
    }
    ADD_FAILURE() << "installed";
    return {};
}

// A FIFO or a socket on a disk stops a snapshot of the whole scratch folder, so these tests
// look at the program's side alone: the installed files and the names beside them.
void ExpectNothingInstalled(const Snapshot& installed) {
    EXPECT_EQ(FolderFiles(kKnowledgeFolder), installed);
    for (const char* name :
         {kStagedEdition, kIncomingEdition, kPreviousEdition, kDiscardedEdition, kUpdateJournal})
        EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << name;
}

void MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST_F(KnowledgeUpdate, LinksPipesFoldersAndPathNamesOnADiskAreRefusedNeverFollowed) {
    const std::string outside = Records(RemedyRecord::kSize, 1, 'x');
    folder_.write("fuera/Secreto.txt", "solo de este ordenador\r\n");
    folder_.write("fuera/DBmain.rnd", outside);
    const struct {
        const char* what;
        std::function<void()> make;
        const char* root;
        const char* names; // the refused entry
        const char* says;
    } cases[] = {
        {"a link to a file outside the disk",
         [&] {
             fs::create_symlink(folder_.path() / "fuera/Secreto.txt", "vol/OpzioneH/Secreto.txt");
         },
         "vol", "vol/OpzioneH/Secreto.txt", "es un enlace simbólico"},
        {"a carried file that is a link to whole records outside",
         [&] {
             fs::remove("vol/OpzioneH/DBmain.rnd");
             fs::create_symlink("../../fuera/DBmain.rnd", "vol/OpzioneH/DBmain.rnd");
         },
         "vol", "vol/OpzioneH/DBmain.rnd", "es un enlace simbólico"},
        {"a link that the manifest lists with the bytes it points to",
         [&] {
             std::vector<Listed> files = UpdateListing();
             files[0].bytes = outside;
             folder_.write("vol/OpzioneH/Manifesto.agg", ManifestOf(files));
             fs::remove("vol/OpzioneH/DBmain.rnd");
             fs::create_symlink(folder_.path() / "fuera/DBmain.rnd", "vol/OpzioneH/DBmain.rnd");
         },
         "vol", "vol/OpzioneH/DBmain.rnd", "es un enlace simbólico"},
        {"a link as the disk's OpzioneH",
         [&] {
             fs::create_directories("enlace");
             fs::create_directory_symlink(folder_.path() / "vol/OpzioneH", "enlace/OpzioneH");
         },
         "enlace", "enlace/OpzioneH", "es un enlace simbólico"},
        {"a pipe", [] { ASSERT_EQ(::mkfifo("vol/OpzioneH/Tubo.txt", 0644), 0); }, "vol",
         "vol/OpzioneH/Tubo.txt", "no es un archivo normal"},
        {"a socket", [] { MakeSocket("vol/OpzioneH/Enchufe"); }, "vol", "vol/OpzioneH/Enchufe",
         "no es un archivo normal"},
        {"a folder inside OpzioneH",
         [&] {
             writeDated("vol/OpzioneH/Otra/DBmain.rnd", Records(RemedyRecord::kSize, 1, 'o'),
                        kUpdateTime);
         },
         "vol", "vol/OpzioneH/Otra", "es una carpeta"},
        {"a name with a backslash",
         [&] { writeDated("vol/OpzioneH/..\\DBmain.rnd", outside, kUpdateTime); }, "vol",
         "vol/OpzioneH/..\\DBmain.rnd", "parte de una ruta"},
        {"a name with a control character",
         [&] { writeDated("vol/OpzioneH/Malva\x1b.txt", "Malva\r\n", kUpdateTime); }, "vol",
         "vol/OpzioneH/Malva?.txt", "carácter de control"},
        {"two names in different letter cases",
         [&] { writeDated("vol/OpzioneH/dbmain.rnd", outside, kUpdateTime); }, "vol",
         "vol/OpzioneH/", "mismo nombre en otras mayúsculas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* disk : {"vol", "enlace"})
            fs::remove_all(disk);
        writeUpdate("vol", kUpdateTime);
        c.make();
        const std::string refusal = Refusal(c.root);
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.names), std::string::npos) << refusal;
        ExpectNothingInstalled(installed_);
    }
    // The window lists a linked OpzioneH undated, so that its install says why it is refused.
    fs::create_directories("enlace");
    fs::create_directory_symlink(folder_.path() / "vol/OpzioneH", "enlace/OpzioneH");
    const std::vector<UpdateSource> sources = FindUpdateSources({"enlace", "vol"});
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_FALSE(sources[0].date);
    EXPECT_EQ(sources[1].date->seconds, kUpdateTime);
}

TEST_F(KnowledgeUpdate, AManifestWithAPathNameOrADateOutOfBoundsIsRefused) {
    const struct {
        const char* what;
        std::function<void(std::vector<Listed>&)> change;
        const char* says;
    } cases[] = {
        {"a name that goes up a folder",
         [](auto& files) {
             files.push_back({"../DBmain.rnd", "x", kUpdateTime});
         },
         "parte de una ruta"},
        {"a name inside a folder",
         [](auto& files) {
             files.push_back({"Otra/SolePri.rnd", "x", kUpdateTime});
         },
         "parte de una ruta (\"/\")"},
        {"a name with a backslash",
         [](auto& files) {
             files.push_back({"Otra\\SolePri.rnd", "x", kUpdateTime});
         },
         "parte de una ruta (\"\\\")"},
        {"the name of the folder itself",
         [](auto& files) {
             files.push_back({".", "x", kUpdateTime});
         },
         "parte de una ruta"},
        {"a name with a NUL",
         [](auto& files) {
             files.push_back({std::string("DB\0main.rnd", 11), "x", kUpdateTime});
         },
         "carácter de control"},
        {"a name with a line end",
         [](auto& files) {
             files.push_back({"Malva\r\n.txt", "x", kUpdateTime});
         },
         "carácter de control"},
        {"a date in the year 9999", [](auto& files) { files[0].seconds = 253402300799; },
         "posterior a mañana"},
        {"a date two days ahead of the clock",
         [](auto& files) { files[1].seconds = Now() + 2 * kDay; }, "posterior a mañana"},
        {"a date the second before 1980", [](auto& files) { files[0].seconds = kYear1980 - 1; },
         "anterior a 1980"},
        {"a date before 1970", [](auto& files) { files[2].seconds = -kDay; }, "anterior a 1980"},
        {"nanoseconds beyond a second", [](auto& files) { files[0].nanoseconds = 1000000000; },
         "fecha no válida"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Listed> files = UpdateListing();
        c.change(files);
        folder_.write("vol/OpzioneH/Manifesto.agg", ManifestOf(files));
        const Snapshot before = Take(folder_.path());
        const std::string refusal = Refusal("vol");
        EXPECT_NE(refusal.find("vol/OpzioneH/Manifesto.agg"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_EQ(Take(folder_.path()), before);
    }
}

// The bounds themselves are dates an edition may have, and the edition installed is dated by
// the manifest's dates.
TEST_F(KnowledgeUpdate, AManifestDatedAtTheBoundsInstalls) {
    for (const std::int64_t date : {kYear1980, Now() + kDay / 2}) {
        SCOPED_TRACE(date);
        std::vector<Listed> files = UpdateListing();
        files[0].seconds = date;
        files[1].seconds = kYear1980;
        folder_.write("vol/OpzioneH/Manifesto.agg", ManifestOf(files));
        const UpdateOutcome outcome = InstallKnowledgeUpdate("vol");
        EXPECT_EQ(outcome.warning, "");
        EXPECT_EQ(InstalledEditionDate()->seconds, date);
        EXPECT_EQ(TimeOf("OpzioneH/DBmain.rnd").seconds, date);
    }
}

// Without a manifest the files' own dates are installed, and bounded the same way.
TEST_F(KnowledgeUpdate, ADiskFileDatedOutOfBoundsIsRefused) {
    const struct {
        std::int64_t seconds;
        const char* says;
    } cases[] = {
        {4102444800 /* 01/01/2100 */, "posterior a mañana"},
        {Now() + 2 * kDay, "posterior a mañana"},
        {157766400 /* 01/01/1975 */, "anterior a 1980"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        writeUpdate("vol", kUpdateTime);
        SetTime("vol/OpzioneH/Repertorio.rnd", c.seconds);
        const Snapshot before = Take(folder_.path());
        const std::string refusal = Refusal("vol");
        EXPECT_NE(refusal.find("vol/OpzioneH/Repertorio.rnd"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_EQ(Take(folder_.path()), before);
    }
}

// What changes in the staged edition between its copy and the exchange is found by reading
// it again: the install is refused and the installed edition stays as it was.
TEST_F(KnowledgeUpdate, AStagedCopyChangedBeforeTheExchangeIsRefused) {
    const std::string staged = std::string(kStagedEdition) + "/";
    const struct {
        const char* what;
        std::function<void()> change;
        const char* names;
        const char* says;
    } cases[] = {
        {"a byte of a copy",
         [&] {
             std::string bytes = ReadFileBytes(staged + "DBmain.rnd");
             bytes[7] ^= 1;
             ReplaceFileBytes(staged + "DBmain.rnd", bytes, "rewrite");
         },
         "DBmain.rnd", "cambió después de copiado"},
        {"a copy cut by a whole record",
         [&] { fs::resize_file(staged + "SolePri.rnd", NameListRecord::kSize); }, "SolePri.rnd",
         "cambió después de copiado"},
        {"a copy removed", [&] { fs::remove(staged + "Repertorio.rnd"); }, "Repertorio.rnd",
         "cambió después de copiado"},
        {"a file added", [&] { folder_.write(staged + "Intruso.txt", "x"); }, "Intruso.txt",
         "sin haber sido copiado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last file staged is the installed one the update does not carry: its copy
        // changes what was staged before it.
        SetUpdateFileCopy([&](const std::string& from, const std::string& to) {
            ReplaceFileBytes(to, ReadFileBytes(from), "copy");
            if (to.ends_with("ProdotA.txt"))
                c.change();
        });
        const Snapshot before = Take(folder_.path());
        const std::string refusal = Refusal("vol");
        EXPECT_NE(refusal.find(std::string(kIncomingEdition) + "/" + c.names), std::string::npos)
            << refusal;
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_EQ(Take(folder_.path()), before) << test::Difference(before, Take(folder_.path()));
    }
}

TEST_F(KnowledgeUpdate, PackAtEveryFailingOrStoppedStep) {
    // The manifest holds the files' dates, which each new start of the check resets.
    const auto pack = [] {
        for (const auto& entry : fs::directory_iterator("OpzioneH"))
            SetTime(entry.path(), kInstalledTime);
        PackKnowledgeUpdate("disco");
    };
    const auto nextStart = [] { FinishInterruptedPack("disco"); };
    fs::create_directories("disco");
    Check("pack to an empty disk", pack, nextStart);
    pack();
    writeDated("OpzioneH/DBmain.rnd", Records(RemedyRecord::kSize, 1, 'z'), kUpdateTime);
    Check("pack over an earlier pack", pack, nextStart);
}

// What one program folder packs, another installs byte for byte, with its dates.
TEST_F(KnowledgeUpdate, PackThenInstallRoundTrips) {
    fs::create_directories("disco");
    const PackOutcome packed = PackKnowledgeUpdate("disco");
    EXPECT_EQ(packed.files, 4);
    EXPECT_EQ(packed.folder, "disco/OpzioneH");

    // Another program folder with its own edition, which the pack replaces file by file.
    fs::create_directories("otro/FileDum");
    writeDated("otro/OpzioneH/DBmain.rnd", Records(RemedyRecord::kSize, 5, 'k'), kUpdateTime);
    writeDated("otro/OpzioneH/ProdotA.txt", "Zarza\r\n", kUpdateTime);
    // A disk copied by a tool that dates every file now: the manifest keeps the dates.
    for (const auto& entry : fs::directory_iterator("disco/OpzioneH"))
        SetTime(entry.path(), kUpdateTime + 5 * kDay);
    fs::current_path("otro");
    const std::vector<UpdateSource> sources = FindUpdateSources({"../disco"});
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources[0].manifest);
    EXPECT_EQ(sources[0].date->seconds, kInstalledTime);
    EXPECT_FALSE(IsNewerOrSame(sources[0].date, InstalledEditionDate()));
    InstallKnowledgeUpdate("../disco");
    EXPECT_EQ(FolderFiles("OpzioneH"), installed_);
    for (const auto& [name, bytes] : installed_)
        EXPECT_EQ(TimeOf("OpzioneH/" + name), TimeOf(folder_.path() / "OpzioneH" / name)) << name;
    fs::current_path(folder_.path());
}

TEST_F(KnowledgeUpdate, PackRefusesADamagedBaseAndTheProgramFolder) {
    fs::create_directories("disco");
    EXPECT_THROW(PackKnowledgeUpdate("."), InOutError);
    fs::resize_file("OpzioneH/Repertorio.rnd", 100);
    const Snapshot before = Take(folder_.path());
    EXPECT_THROW(PackKnowledgeUpdate("disco"), InOutError);
    EXPECT_EQ(Take(folder_.path()), before);
}

TEST_F(KnowledgeUpdate, SourcesAreTheFirstThreeVolumesWithAnUpdateFolder) {
    writeUpdate("b", kUpdateTime);
    writeUpdate("c", kInstalledTime - kDay);
    fs::rename("c/OpzioneH", "c/opzioneh"); // any letter case
    folder_.write("d/OpzioneH", "a file, not a folder");
    fs::create_directories("e/Otra");
    writeUpdate("f", kUpdateTime);
    writeUpdate("g", kUpdateTime);
    const std::vector<UpdateSource> sources =
        FindUpdateSources({"a-missing", ".", "b", "c", "d", "e", "f", "g"});
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].root, "b");
    EXPECT_EQ(sources[1].root, "c");
    EXPECT_EQ(sources[2].root, "f");
    EXPECT_EQ(sources[0].date->seconds, kUpdateTime);
    EXPECT_FALSE(sources[0].manifest);
    EXPECT_TRUE(IsNewerOrSame(sources[0].date, InstalledEditionDate()));
    EXPECT_FALSE(IsNewerOrSame(sources[1].date, InstalledEditionDate()));
}

TEST_F(KnowledgeUpdate, TheEditionDateIsTheLaterOfTheDatabaseAndTheRepertory) {
    const struct {
        std::int64_t database;
        std::int64_t repertory;
        std::int64_t date;
    } cases[] = {
        {kUpdateTime, kInstalledTime, kUpdateTime},
        {kInstalledTime, kUpdateTime, kUpdateTime},
        {kInstalledTime, kInstalledTime, kInstalledTime},
    };
    for (const auto& c : cases) {
        SetTime("OpzioneH/DBmain.rnd", c.database);
        SetTime("OpzioneH/Repertorio.rnd", c.repertory);
        EXPECT_EQ(InstalledEditionDate()->seconds, c.date);
    }
    fs::remove("OpzioneH/DBmain.rnd");
    EXPECT_EQ(InstalledEditionDate()->seconds, kInstalledTime);
    fs::remove("OpzioneH/Repertorio.rnd");
    EXPECT_FALSE(InstalledEditionDate());
    EXPECT_EQ(EditionDateText(InstalledEditionDate()), "Non Valida");
    EXPECT_TRUE(IsNewerOrSame(std::nullopt, std::nullopt));
    EXPECT_FALSE(IsNewerOrSame(std::nullopt, WriteTime{kInstalledTime, 0}));
}

TEST(KnowledgeRecordSizes, ByNameInAnyLetterCase) {
    const struct {
        const char* name;
        std::optional<std::size_t> size;
    } cases[] = {
        {"DBmain.rnd", RemedyRecord::kSize},        {"dbmain.RND", RemedyRecord::kSize},
        {"Repertorio.rnd", RepertoryRecord::kSize}, {"RicCom.Rnd", NameCounterRecord::kSize},
        {"TerCom.rnd", NameCounterRecord::kSize},   {"SolePri.rnd", NameListRecord::kSize},
        {"NodNPri.rnd", NameListRecord::kSize},     {"Cáncer.rnd", NameListRecord::kSize},
        {"Piscis.rnd", NameListRecord::kSize},      {"Sintomi.txt", std::nullopt},
        {"DBmain.rnd.bak", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KnowledgeRecordSize(c.name), c.size) << c.name;
}

} // namespace
} // namespace exo
