#include "archive/Backup.h"

#include "archive/SubjectArchive.h"
#include "archive/SubjectFiles.h"
#include "archive/SubjectVerify.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/FileJournal.h"
#include "platform/FolderLock.h"
#include "platform/NumberText.h"
#include "platform/ProgramPaths.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <set>

namespace exo {

using namespace subject_files;

namespace {

constexpr const char* kArchive = "BASE";
constexpr const char* kTextFolder = "BASEtxt";
constexpr const char* kArchiveFolder = "DatiBase";
constexpr const char* kDateFileName = "MMbakMod1.dum";
constexpr const char* kTextCounter = "FlagTxt.set";
constexpr const char* kArchiveFiles[] = {"BASE.ST1", "BASE.ST2", "BASE.ST3"};

std::function<std::vector<BackupVolume>()>& VolumeLister() {
    static std::function<std::vector<BackupVolume>()> lister;
    return lister;
}

FileCopyFunction& CopyFunction() {
    static FileCopyFunction copy;
    return copy;
}

QString Native(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Through the platform's reader, which refuses a file too large to be the program's.
QByteArray ReadBytes(const QString& path) {
    return QByteArray::fromStdString(ReadFileBytes(Utf8(path)));
}

// A program-folder name as an absolute native path, spelt as it is on disk when it exists.
QString ProgramPath(const std::string& name) {
    return QDir::current().absoluteFilePath(Native(ResolveProgramPath(name)));
}

// The entry of `folder` called `name` without regard to letter case, or `name` itself.
QString EntryIn(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

bool IsTransferLeftover(const QString& name) {
    return IsStagedLeftover(Utf8(name)) || IsLeftoverTemporary(Utf8(name));
}

// The files of a text folder (not its folders), by name; nothing when it does not exist.
QStringList TextFilesOf(const QString& folder) {
    QStringList names;
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (!IsTransferLeftover(entry))
            names << entry;
    }
    return names;
}

// One file to copy and the bytes its copy must hold.
struct PlannedCopy {
    QString from;
    QString to;
    QByteArray original;
};

PlannedCopy PlanCopy(const QString& from, const QString& to) {
    return {from, to, ReadBytes(from)};
}

void VerifyCopy(const QString& copy, const PlannedCopy& planned) {
    const QByteArray bytes = ReadBytes(copy);
    if (bytes.size() != planned.original.size())
        throw InOutError(Utf8(planned.to), "copy",
                         "la copia tiene " + std::to_string(bytes.size()) +
                             " bytes y el original " + std::to_string(planned.original.size()));
    if (bytes != planned.original)
        throw InOutError(Utf8(planned.to), "copy", "la copia no es igual al original");
}

// Copies one planned file through the copy seam and reads the copy back.
void CopyAndVerify(const PlannedCopy& copy, const QString& to) {
    QFile::remove(to);
    if (CopyFunction())
        CopyFunction()(Utf8(copy.from), Utf8(to));
    else
        CopyFileBytes(Utf8(copy.from), Utf8(to));
    VerifyCopy(to, copy);
}

// ---- The manifest -----------------------------------------------------------------------
//
// ExorvexBck\Manifesto.txt, written last, lists every file of the backup. Text lines, CR LF:
//   line 1      "EXORVEX COPIA 1"
//   one a file  size in bytes, a blank, SHA-256 in 64 lower-case hex digits, a blank, the
//               path inside the backup folder with "/" between folders (UTF-8)
//   last line   "FIN", a blank, the number of files, a blank, the SHA-256 of every line
//               above it including its CR LF
// A backup whose manifest is missing was made before the program wrote one; a backup whose
// manifest is present but damaged, or whose files differ from it, is not restored.

constexpr const char* kManifestName = "Manifesto.txt";
constexpr const char* kManifestHeader = "EXORVEX COPIA 1";

std::string HexDigest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

struct ManifestEntry {
    std::string path; // inside the backup folder, "/" between folders
    qint64 size = 0;
    std::string digest;
};

std::string ManifestText(const std::vector<ManifestEntry>& entries) {
    std::string text = std::string(kManifestHeader) + "\r\n";
    for (const ManifestEntry& entry : entries)
        text += std::to_string(entry.size) + " " + entry.digest + " " + entry.path + "\r\n";
    const QByteArray body(text.data(), static_cast<qsizetype>(text.size()));
    text += "FIN " + std::to_string(entries.size()) + " " + HexDigest(body) + "\r\n";
    return text;
}

// The entries of a manifest, or the reason it cannot be trusted.
struct Manifest {
    bool present = false;
    std::vector<ManifestEntry> entries;
    std::optional<std::string> fault;
};

Manifest ReadManifest(const QString& folder) {
    Manifest manifest;
    const QString path = EntryIn(folder, QLatin1String(kManifestName));
    if (!QFileInfo(path).isFile())
        return manifest;
    manifest.present = true;
    const std::string text = ReadBytes(path).toStdString();
    const std::size_t last = text.rfind("FIN ");
    const std::vector<std::string> lines = SplitTextLines(text);
    const auto damaged = [&](const std::string& why) {
        manifest.fault = Utf8(path) + ": " + why;
        manifest.entries.clear();
        return manifest;
    };
    if (lines.size() < 2 || lines.front() != kManifestHeader || last == std::string::npos)
        return damaged("no es un índice de copia");
    const std::vector<std::string> trailer = [&] {
        std::vector<std::string> words;
        std::string word;
        for (const char c : lines.back() + " ") {
            if (c == ' ') {
                words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        return words;
    }();
    const QByteArray body(text.data(), static_cast<qsizetype>(last));
    if (trailer.size() != 3 || trailer[0] != "FIN" || trailer[2] != HexDigest(body) ||
        trailer[1] != std::to_string(lines.size() - 2))
        return damaged("el índice está incompleto o dañado");
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t blank = line.find(' ');
        const std::size_t second = blank == std::string::npos ? blank : line.find(' ', blank + 1);
        if (second == std::string::npos || second - blank - 1 != 64)
            return damaged("la línea " + std::to_string(i + 1) + " está mal escrita");
        ManifestEntry entry;
        std::int32_t size = 0;
        if (!ParseInteger(line.substr(0, blank), size) || size < 0)
            return damaged("la línea " + std::to_string(i + 1) + " está mal escrita");
        entry.size = size;
        entry.digest = line.substr(blank + 1, 64);
        entry.path = line.substr(second + 1);
        manifest.entries.push_back(entry);
    }
    return manifest;
}

// The file of a backup at a manifest path, found without regard to letter case.
QString BackupEntry(const QString& folder, const std::string& path) {
    QString at = folder;
    for (const QString& part : Native(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        at = EntryIn(at, part);
    return at;
}

// The first file of the backup that differs from its manifest.
std::optional<std::string> ManifestMismatch(const QString& folder, const Manifest& manifest) {
    for (const ManifestEntry& entry : manifest.entries) {
        const QString path = BackupEntry(folder, entry.path);
        if (!QFileInfo(path).isFile())
            return "falta " + Utf8(path);
        const QByteArray bytes = ReadBytes(path);
        if (bytes.size() != entry.size)
            return Utf8(path) + " tiene " + std::to_string(bytes.size()) +
                   " bytes y el índice de la copia dice " + std::to_string(entry.size);
        if (HexDigest(bytes) != entry.digest)
            return Utf8(path) + " no es igual al que se copió (la suma de control no coincide)";
    }
    return std::nullopt;
}

bool ListedInManifest(const Manifest& manifest, const std::string& path) {
    return std::any_of(
        manifest.entries.begin(), manifest.entries.end(), [&](const ManifestEntry& entry) {
            return QString::compare(Native(entry.path), Native(path), Qt::CaseInsensitive) == 0;
        });
}

// ---- The backup folder as a whole ------------------------------------------------------
//
// A backup is made whole in ExorvexBck.nuevo beside the backup folder, manifest last; then
// the earlier backup is renamed to ExorvexBck.previo, the new one to ExorvexBck, and the
// earlier one removed. A kill between the two renames leaves no ExorvexBck: the next backup
// or restore takes the new one when its manifest proves it whole, the earlier one otherwise.

QString StagedFolder(const QString& folder) {
    return folder + QLatin1String(kStagedSuffix);
}
QString KeptFolder(const QString& folder) {
    return folder + QLatin1String(kKeptSuffix);
}

void RemoveTree(const QString& path) {
    if (QFileInfo::exists(path))
        QDir(path).removeRecursively();
}

bool BackupIsWhole(const QString& folder) {
    try {
        const Manifest manifest = ReadManifest(folder);
        return manifest.present && !manifest.fault && !ManifestMismatch(folder, manifest);
    } catch (const InOutError&) {
        return false;
    }
}

void FinishInterruptedBackupIn(const QString& folder) {
    const QString staged = StagedFolder(folder);
    const QString kept = KeptFolder(folder);
    if (!QFileInfo(folder).isDir()) {
        if (QFileInfo(staged).isDir() && BackupIsWhole(staged))
            RenameFile(Utf8(staged), Utf8(folder));
        else if (QFileInfo(kept).isDir())
            RenameFile(Utf8(kept), Utf8(folder));
    }
    RemoveTree(staged);
    RemoveTree(kept);
}

// The archive files of a backup or of the program folder, and where they were read.
struct ArchiveFiles {
    std::vector<PlannedCopy> files; // ST1, ST2 and, when present, ST3, their bytes read
    std::optional<std::string> fault;
};

std::optional<std::string> ArchiveFault(const std::vector<PlannedCopy>& files) {
    const std::string keys = files[0].original.toStdString();
    const std::string subjects = files[1].original.toStdString();
    std::string notes;
    if (files.size() > 2)
        notes = files[2].original.toStdString();
    const std::string_view notesView = notes;
    return VerifyArchiveBytes(kArchive, keys, subjects, files.size() > 2 ? &notesView : nullptr);
}

// Reads the archive files at `from(name)`, planned for `to(name)`, and checks them.
template <class From, class To> ArchiveFiles ReadArchiveFiles(From from, To to) {
    ArchiveFiles archive;
    for (const char* name : kArchiveFiles) {
        const QString path = from(name);
        if (!QFileInfo(path).isFile()) {
            if (archive.files.size() < 2)
                archive.fault = "falta " + Utf8(path);
            break;
        }
        archive.files.push_back(PlanCopy(path, to(name)));
    }
    if (!archive.fault)
        archive.fault = ArchiveFault(archive.files);
    return archive;
}

TransferResult Failed(const std::string& failure) {
    TransferResult result;
    result.failure = failure;
    return result;
}

template <class Work> TransferResult Reported(Work work) {
    try {
        return work();
    } catch (const std::exception& error) {
        return Failed(error.what());
    }
}

std::optional<std::int32_t> CounterIn(const QString& path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const std::vector<std::string> lines = SplitTextLines(ReadBytes(path).toStdString());
    std::int32_t value = 0;
    if (lines.empty() || !ParseInteger(lines.front(), value))
        return std::nullopt;
    return value;
}

// Whether the backup's text counter may replace the program's: not when it would hand out
// again numbers the program folder has already used.
bool CounterMayReplace(const QString& backupCounter, const QString& programCounter) {
    const std::optional<std::int32_t> kept = CounterIn(programCounter);
    const std::optional<std::int32_t> restored = CounterIn(backupCounter);
    return !kept || (restored && *restored >= *kept);
}

ArchiveFiles ReadBackupArchive(const QString& folder) {
    const QString archiveFolder = EntryIn(folder, QLatin1String(kArchiveFolder));
    return ReadArchiveFiles(
        [&](const char* name) { return EntryIn(archiveFolder, QLatin1String(name)); },
        [](const char* name) { return ProgramPath(name); });
}

} // namespace

std::vector<BackupVolume> BackupVolumes() {
    if (VolumeLister())
        return VolumeLister()();
    std::vector<BackupVolume> volumes;
    const QString home = QDir::homePath();
    if (QFileInfo(home).isDir() && QFileInfo(home).isWritable())
        volumes.push_back({Utf8(home), "Carpeta personal"});
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        const MountedVolume mounted{Utf8(storage.rootPath()),
                                    storage.fileSystemType().toStdString(), storage.isReadOnly(),
                                    QFileInfo(storage.rootPath()).isWritable()};
        if (IsBackupVolume(mounted) && mounted.root != Utf8(home))
            volumes.push_back({mounted.root, Utf8(storage.displayName())});
    }
    return volumes;
}

bool IsBackupVolume(const MountedVolume& volume) {
    // File systems that hold no user files: the kernel's views, memory, containers' layers.
    static const std::set<std::string> kSystemFileSystems = {
        "proc",    "sysfs",       "tmpfs",      "devtmpfs", "devpts", "cgroup",
        "cgroup2", "overlay",     "squashfs",   "autofs",   "mqueue", "hugetlbfs",
        "debugfs", "tracefs",     "securityfs", "pstore",   "bpf",    "configfs",
        "fusectl", "binfmt_misc", "ramfs",      "efivarfs", "nsfs",   "rpc_pipefs"};
    if (volume.readOnly || !volume.writable || kSystemFileSystems.count(volume.fileSystem))
        return false;
    // The system's own folders: a backup there mixes with the system or needs its rights.
    static const std::vector<std::string> kSystemRoots = {
        "/boot", "/proc", "/sys", "/dev", "/run", "/var", "/usr", "/snap", "/etc", "/tmp"};
    if (volume.root == "/")
        return false;
    for (const std::string& system : kSystemRoots) {
        const bool under = volume.root == system || volume.root.rfind(system + "/", 0) == 0;
        if (under && volume.root.rfind("/run/media/", 0) != 0)
            return false;
    }
    return true;
}

void SetBackupVolumeLister(std::function<std::vector<BackupVolume>()> lister) {
    VolumeLister() = std::move(lister);
}

std::string BackupFolderOn(const std::string& root) {
    std::string folder = root;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + kBackupFolderName;
}

std::string LastBackupDate() {
    std::vector<std::string> lines;
    if (!TryReadTextLines(kBackupDateFile, lines))
        return "Mai";
    return lines.empty() ? std::string() : lines.front().substr(0, 10);
}

void CopyFileBytes(const std::string& from, const std::string& to) {
    // The copy is synced to the volume before it is read back, so a stick pulled out later
    // does not lose what was reported as copied.
    ReplaceFileBytes(to, ReadFileBytes(from), "copy");
}

void SetBackupFileCopy(FileCopyFunction copy) {
    CopyFunction() = std::move(copy);
}

void FinishInterruptedBackup(const std::string& root) {
    if (QFileInfo(Native(root)).isDir())
        FinishInterruptedBackupIn(Native(BackupFolderOn(root)));
}

TransferResult BackupPersonalArchive(const std::string& root, const std::string& dateText) {
    // The archive copied is one whole state: no change of it runs meanwhile.
    const FolderLock owned;
    return Reported([&] {
        if (!QFileInfo(Native(root)).isDir())
            return Failed("Unidad " + root + " no está disponible");
        const QString folder = Native(BackupFolderOn(root));
        FinishInterruptedBackupIn(folder);
        const QString staged = StagedFolder(folder);

        // What the new backup holds, by its path inside the backup folder.
        std::vector<std::pair<std::string, PlannedCopy>> plan;
        if (FileExists(kBackupDateFile))
            plan.push_back({kDateFileName, PlanCopy(ProgramPath(kBackupDateFile), {})});
        ArchiveFiles archive = ReadArchiveFiles([](const char* name) { return ProgramPath(name); },
                                                [](const char*) { return QString(); });
        if (archive.fault)
            return Failed("El archivo BASE está dañado y no se copia: " + *archive.fault);
        for (std::size_t i = 0; i < archive.files.size(); ++i)
            plan.push_back(
                {std::string(kArchiveFolder) + "/" + kArchiveFiles[i], archive.files[i]});
        const QString programTexts = ProgramPath(kTextFolder);
        QStringList texts = TextFilesOf(programTexts);
        for (const QString& name : texts)
            plan.push_back({std::string(kTextFolder) + "/" + Utf8(name),
                            PlanCopy(programTexts + QLatin1Char('/') + name, {})});
        // Texts that only the earlier backup holds stay in the new one.
        const QString earlierTexts = EntryIn(folder, QLatin1String(kTextFolder));
        for (const QString& name : TextFilesOf(earlierTexts)) {
            if (!texts.contains(name, Qt::CaseInsensitive) && name != QLatin1String(kManifestName))
                plan.push_back({std::string(kTextFolder) + "/" + Utf8(name),
                                PlanCopy(earlierTexts + QLatin1Char('/') + name, {})});
        }

        TransferResult result;
        try {
            RemoveTree(staged);
            CreateFolder(Utf8(staged));
            CreateFolder(Utf8(staged) + "/" + kArchiveFolder);
            CreateFolder(Utf8(staged) + "/" + kTextFolder);
            std::vector<ManifestEntry> manifest;
            for (auto& [path, copy] : plan) {
                copy.to = staged + QLatin1Char('/') + Native(path);
                CopyAndVerify(copy, copy.to);
                manifest.push_back({path, copy.original.size(), HexDigest(copy.original)});
                ++result.filesCopied;
            }
            ReplaceFileBytes(Utf8(staged) + "/" + kManifestName, ManifestText(manifest), "write");
            if (QFileInfo::exists(folder))
                RenameFile(Utf8(folder), Utf8(KeptFolder(folder)));
            RenameFile(Utf8(staged), Utf8(folder));
        } catch (...) {
            FinishInterruptedBackupIn(folder);
            throw;
        }
        RemoveTree(KeptFolder(folder));
        MakeFolder("FileDum");
        WriteTextLines(kBackupDateFile, {dateText});
        return result;
    });
}

std::optional<std::string> BackupFault(const std::string& folder) {
    try {
        return ReadBackupArchive(Native(folder)).fault;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

TransferResult RestorePersonalArchive(const std::string& root) {
    // The restore owns the program folder from its first check to its last write.
    const FolderLock owned;
    return Reported([&] {
        const QString folder = Native(BackupFolderOn(root));
        if (QFileInfo(Native(root)).isDir())
            FinishInterruptedBackupIn(folder);
        if (!QFileInfo(folder).isDir())
            return Failed("El origin " + Utf8(folder) + " no está disponible");
        const auto refused = [&](const std::string& fault) {
            return Failed("La copia de " + Utf8(folder) +
                          " está dañada y no se restablece: " + fault);
        };
        ArchiveFiles archive = ReadBackupArchive(folder);
        if (archive.fault)
            return refused(*archive.fault);
        const Manifest manifest = ReadManifest(folder);
        if (manifest.fault)
            return refused(*manifest.fault);
        if (manifest.present) {
            if (const auto mismatch = ManifestMismatch(folder, manifest))
                return refused(*mismatch);
            for (std::size_t i = 0; i < archive.files.size(); ++i) {
                const std::string path = std::string(kArchiveFolder) + "/" + kArchiveFiles[i];
                if (!ListedInManifest(manifest, path))
                    return refused(path + " no está en el índice de la copia");
            }
        }
        std::vector<PlannedCopy> plan = archive.files;

        MakeFolder(kTextFolder);
        const QString programTexts = ProgramPath(kTextFolder);
        const QString backupTexts = EntryIn(folder, QLatin1String(kTextFolder));
        for (const QString& name : TextFilesOf(backupTexts)) {
            const QString from = backupTexts + QLatin1Char('/') + name;
            const QString to = EntryIn(programTexts, name);
            if (manifest.present &&
                !ListedInManifest(manifest, std::string(kTextFolder) + "/" + Utf8(name)))
                continue; // added to the backup folder by hand: not part of the copy
            if (name.compare(QLatin1String(kTextCounter), Qt::CaseInsensitive) == 0 &&
                !CounterMayReplace(from, to))
                continue;
            plan.push_back(PlanCopy(from, to));
        }

        // Every copy is made beside its target and read back first; then one change renames
        // them all into place, so a failure or a kill leaves the personal archive as it was.
        std::vector<QString> staged;
        TransferResult result;
        try {
            for (const PlannedCopy& copy : plan) {
                staged.push_back(copy.to + QLatin1String(kStagedSuffix));
                CopyAndVerify(copy, staged.back());
            }
            FileChange change;
            for (const PlannedCopy& copy : plan)
                change.keepReplaced(Cp1252FromQString(QDir::current().relativeFilePath(copy.to)));
            change.begin();
            for (std::size_t i = 0; i < plan.size(); ++i)
                RenameFile(Utf8(staged[i]), Utf8(plan[i].to));
            change.commit();
        } catch (...) {
            for (const QString& stage : staged)
                QFile::remove(stage);
            throw;
        }
        result.filesCopied = static_cast<int>(plan.size());
        return result;
    });
}

} // namespace exo
