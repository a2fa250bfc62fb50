#include "remedies/KnowledgeUpdate.h"

#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/FolderLock.h"
#include "platform/SafeFiles.h"
#include "remedies/KnowledgeFiles.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace exo {

// The rules the install keeps:
//  1. The installed OpzioneH is never written into: the new edition is made whole beside it
//     and takes its place by one exchange of names, so the folder the program reads is
//     always one whole edition.
//  2. Nothing is staged that was not read back and found equal to the bytes checked: a
//     record file of the update holds whole records, a file listed by the manifest has its
//     size and checksum, and the copy on disk is those bytes.
//  3. The journal is written (whole, by the safe rewrite) before the first name changes and
//     removed after the last: while it is there, the installed folder's identity tells
//     whether the exchange was made, and FinishInterruptedUpdate finishes or rolls back.
//  4. The edition kept for undo is moved aside, not removed, until the exchange is made.
//  5. Nothing on an update disk is followed: its OpzioneH and every file in it are opened
//     relative to the disk's folder with O_NOFOLLOW and checked with fstat, so a link, a
//     device or a pipe put there (even after the listing) is refused, never read.
//  6. The staged edition is read again just before the exchange and must be, file for file,
//     the bytes that were checked; nothing else may lie in it.
//  7. The exchange is the commit. What follows it cannot make the install fail: its failure
//     leaves the journal, which finishes the change at the next start, and is told as a
//     warning.
//
// ---- The manifest ------------------------------------------------------------------------
//
// OpzioneH\Manifesto.agg on an update disk lists every other file of its OpzioneH. Written by
// the pack; an update without one is checked by its record files alone. Little-endian:
//   offset  size  field
//   0       8     "EXOAGM01"
//   8       4     number of files F (at most 65 535)
//   12            F entries, in any order, each:
//     0     2     length L of the name (1 to 255)
//     2     L     the file's name as it is on the disk (UTF-8), no "/", "\", NUL nor other
//                 control character, not "." or "..", not "Manifesto.agg"; no two names
//                 equal in any letter case
//     2+L   8     size in bytes
//     10+L  8     write time, seconds since 1970-01-01 UTC (signed), from 1980-01-01 to one
//                 day after the installing computer's clock
//     18+L  4     nanoseconds of the write time (below 1 000 000 000)
//     22+L  32    SHA-256 of the file's bytes
//   end     32    SHA-256 of every byte before it
// A manifest with bytes past its entries, or shorter than they need, is damaged, and so is
// its update.
//
// ---- The journal ---------------------------------------------------------------------------
//
// Aggiorna.jnl in the program folder, while an install changes folder names. Little-endian:
//   0       8     "EXOAGJ01"
//   8       8     device number of the incoming edition's folder
//   16      8     inode number of the incoming edition's folder
//   24      32    SHA-256 of bytes 0-23

namespace {

constexpr const char* kManifestMagic = "EXOAGM01";
constexpr const char* kJournalMagic = "EXOAGJ01";
constexpr std::size_t kDigestSize = 32;
constexpr std::size_t kMostManifestFiles = 65535;

// The bounds of a date an update may install: 1980-01-01 00:00 UTC, before any file of the
// knowledge base and the first date a FAT volume keeps, and one day after the clock, which is
// more than any time zone or clock drift between the packing and the installing computer.
constexpr std::int64_t kEarliestWriteTime = 315532800;
constexpr std::int64_t kMostAheadOfClock = 86400;

const char* const kLinkRefusal = "es un enlace simbólico; una actualización no sigue enlaces";
const char* const kFolderRefusal =
    "es una carpeta; la carpeta OpzioneH de una actualización lleva solo archivos";
const char* const kSpecialRefusal =
    "no es un archivo normal (un dispositivo, una tubería o un socket); una actualización "
    "lleva solo archivos";

UpdateFileCopy& CopyFunction() {
    static UpdateFileCopy copy;
    return copy;
}

std::string Digest(std::string_view bytes) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                 QCryptographicHash::Sha256);
    return hash.toStdString();
}

// Names compared as the program compares file names: without regard to letter case.
QString Folded(const std::string& utf8) {
    return QString::fromUtf8(utf8).toCaseFolded();
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string Leaf(const std::string& programName) {
    const std::size_t slash = programName.rfind('\\');
    return Utf8FromCp1252(slash == std::string::npos ? programName : programName.substr(slash + 1));
}

// A name from a disk as a message shows it: a control character it holds would break the
// line of the tool and the error box, and is shown as "?".
std::string Printable(std::string name) {
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
    }
    return name;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
    throw InOutError(path, "comprobar", why);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The names of an open folder, sorted, without "." and ".."; the folder is closed.
std::vector<std::string> NamesIn(DIR* dir) {
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The names in a folder (none when it cannot be read), sorted.
std::vector<std::string> EntriesOf(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    return dir ? NamesIn(dir) : std::vector<std::string>{};
}

// The regular files of a folder, by name, without the leftovers of interrupted writes.
std::vector<std::string> FilesOf(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& name : EntriesOf(folder)) {
        struct stat info {};
        if (::stat(Join(folder, name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (IsLeftoverTemporary(name) || IsStagedLeftover(name))
            continue;
        files.push_back(name);
    }
    return files;
}

// The entry of a folder with this name in any letter case.
std::optional<std::string> EntryNamed(const std::string& folder, const std::string& name) {
    const QString wanted = Folded(name);
    for (const std::string& entry : EntriesOf(folder)) {
        if (Folded(entry) == wanted)
            return entry;
    }
    return std::nullopt;
}

WriteTime TimeOf(const struct stat& info) {
    return {static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::uint32_t>(info.st_mtim.tv_nsec)};
}

WriteTime WriteTimeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw InOutError(path, "size", ErrorNumberText(errno));
    return TimeOf(info);
}

// Gives a staged copy the write time of its original, and syncs it (one step of the seam).
void SetWriteTime(const std::string& path, const WriteTime& time) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw InOutError(path, "write", ErrorNumberText(errno));
    FileDescriptor file(fd);
    const timespec times[2] = {{time.seconds, static_cast<long>(time.nanoseconds)},
                               {time.seconds, static_cast<long>(time.nanoseconds)}};
    if (!fault_seam::Pass() || ::futimens(file.get(), times) != 0 || ::fsync(file.get()) != 0)
        throw InOutError(path, "write", ErrorNumberText(errno));
}

// A date as a refusal shows it: as the window would, or in seconds when no calendar holds it.
std::string TimeShown(const WriteTime& time) {
    const std::string text = EditionDateText(time);
    return text.empty() ? std::to_string(time.seconds) + " s desde 1970" : text;
}

// Why a write time cannot be installed, or nothing when it can.
std::optional<std::string> WriteTimeFault(const WriteTime& time) {
    if (time.nanoseconds >= 1000000000u)
        return "fecha no válida (" + std::to_string(time.nanoseconds) + " nanosegundos)";
    if (time.seconds < kEarliestWriteTime)
        return "fecha anterior a 1980 (" + TimeShown(time) + ")";
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    if (time.seconds > now + kMostAheadOfClock)
        return "fecha posterior a mañana (" + TimeShown(time) +
               "); revise el reloj del ordenador que preparó el disco";
    return std::nullopt;
}

// Why a name on an update disk or in its manifest cannot be a file of OpzioneH, or nothing.
std::optional<std::string> NameFault(const std::string& name) {
    if (name.empty() || name.size() > 255)
        return "el nombre está vacío o tiene más de 255 bytes";
    if (name == "." || name == "..")
        return "el nombre es una parte de una ruta (\"" + name + "\")";
    for (const char c : name) {
        if (c == '/' || c == '\\')
            return std::string("el nombre tiene una parte de una ruta (\"") + c + "\")";
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "el nombre tiene un carácter de control";
    }
    return std::nullopt;
}

// A folder and everything in it, file by file (each a step of the seam); nothing when it is
// not there.
void RemoveTree(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        RemoveFile(path);
        return;
    }
    for (const std::string& name : EntriesOf(path))
        RemoveTree(Join(path, name));
    if (!fault_seam::Pass() || (::rmdir(path.c_str()) != 0 && errno != ENOENT))
        throw InOutError(path, "delete", ErrorNumberText(errno));
    const std::size_t slash = path.rfind('/');
    SyncFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}

// Two folders of one parent change names at once. The caller syncs the parent: the exchange
// is made once this returns, whatever the sync says.
void ExchangeFolders(const std::string& a, const std::string& b) {
    if (!fault_seam::Pass() ||
        ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
        const int error = errno;
        if (error == EINVAL || error == ENOSYS || error == ENOTSUP)
            throw InOutError(a, "rename",
                             "el sistema de archivos no permite intercambiar dos carpetas");
        throw InOutError(a, "rename", ErrorNumberText(error));
    }
}

// The warning of an install or undo whose exchange was made and a later step failed: what is
// done, the error, and what the next start removes (rule 7).
std::string DoneWithWarning(const std::string& done, const InOutError& error) {
    std::string left;
    for (const char* name : {kIncomingEdition, kDiscardedEdition, kUpdateJournal}) {
        if (Exists(name))
            left += (left.empty() ? "" : ", ") + std::string(name);
    }
    std::string text = done + ", pero falló un paso posterior: " + error.what() + ".";
    if (left.empty())
        return text + " El cambio puede no haber llegado aún al disco.";
    return text + " Lo que queda en la carpeta del programa (" + left +
           ") se quita al próximo inicio del programa.";
}

// ---- Little-endian fields ----------------------------------------------------------------

void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads fields in order; `ok` turns false at the first read past the end.
struct FieldReader {
    std::string_view bytes;
    std::size_t at = 0;
    bool ok = true;

    std::uint64_t number(int size) {
        if (!ok || bytes.size() - at < static_cast<std::size_t>(size)) {
            ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += static_cast<std::size_t>(size);
        return value;
    }
    std::string text(std::size_t size) {
        if (!ok || bytes.size() - at < size) {
            ok = false;
            return {};
        }
        std::string value(bytes.substr(at, size));
        at += size;
        return value;
    }
};

// ---- The manifest -------------------------------------------------------------------------

struct ManifestEntry {
    std::string name;
    std::uint64_t size = 0;
    WriteTime time;
    std::string digest; // 32 bytes
};

std::string ManifestBytes(const std::vector<ManifestEntry>& entries) {
    std::string bytes = kManifestMagic;
    Put(bytes, entries.size(), 4);
    for (const ManifestEntry& entry : entries) {
        Put(bytes, entry.name.size(), 2);
        bytes += entry.name;
        Put(bytes, entry.size, 8);
        Put(bytes, static_cast<std::uint64_t>(entry.time.seconds), 8);
        Put(bytes, entry.time.nanoseconds, 4);
        bytes += entry.digest;
    }
    return bytes + Digest(bytes);
}

// The entries of the manifest read from `path`; raises InOutError naming it when it is
// damaged.
std::vector<ManifestEntry> ParseManifest(const std::string& bytes, const std::string& path) {
    const auto damaged = [&](const std::string& why) { Refuse(path, "manifiesto dañado: " + why); };
    if (bytes.size() < 12 + kDigestSize || bytes.compare(0, 8, kManifestMagic) != 0)
        damaged("no empieza como un manifiesto de actualización");
    const std::string_view body(bytes.data(), bytes.size() - kDigestSize);
    if (Digest(body) != bytes.substr(body.size()))
        damaged("su suma de control no corresponde");
    FieldReader in{body, 8};
    const std::uint64_t count = in.number(4);
    if (count > kMostManifestFiles)
        damaged("demasiados archivos");
    std::vector<ManifestEntry> entries;
    std::map<QString, bool> seen;
    for (std::uint64_t i = 0; i < count && in.ok; ++i) {
        ManifestEntry entry;
        entry.name = in.text(static_cast<std::size_t>(in.number(2)));
        entry.size = in.number(8);
        entry.time.seconds = static_cast<std::int64_t>(in.number(8));
        entry.time.nanoseconds = static_cast<std::uint32_t>(in.number(4));
        entry.digest = in.text(kDigestSize);
        if (!in.ok)
            break;
        const std::string shown = "\"" + Printable(entry.name) + "\": ";
        if (const auto fault = NameFault(entry.name))
            damaged(shown + *fault);
        if (Folded(entry.name) == Folded(kUpdateManifest) ||
            !seen.emplace(Folded(entry.name), true).second)
            damaged(shown + "nombre repetido");
        if (const auto fault = WriteTimeFault(entry.time))
            damaged(shown + *fault);
        entries.push_back(std::move(entry));
    }
    if (!in.ok || in.at != body.size())
        damaged("su longitud no corresponde a sus entradas");
    return entries;
}

// ---- Update disks --------------------------------------------------------------------------

// A file as it was read to be staged.
struct SourceFile {
    std::string bytes;
    WriteTime time;
};

SourceFile ReadInstalled(const std::string& path) {
    return {ReadFileBytes(path), WriteTimeOf(path)};
}

// The OpzioneH folder of an update disk, held open: every entry is looked at and opened
// relative to it without following a link (rule 5), so that no name on the disk leads
// outside it, not even one changed after it was checked.
class UpdateDisk {
  public:
    // Opens FOLDER, which must be a folder itself and not a link to one.
    explicit UpdateDisk(const std::string& folder) : path_(folder), folder_(Open(folder)) {}

    const std::string& path() const { return path_; }

    // Whether FOLDER (followed) is this one.
    bool is(const std::string& folder) const {
        struct stat mine {
        }, other{};
        return ::fstat(folder_.get(), &mine) == 0 && ::stat(folder.c_str(), &other) == 0 &&
               mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
    }

    // The files of the disk, by name, sorted; refuses the disk at its first entry that is no
    // plain file (see KnowledgeUpdate.h). Leftovers of interrupted writes are left out.
    std::vector<std::string> files() const {
        const int fd = ::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!dir) {
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            throw InOutError(path_, "read", ErrorNumberText(error));
        }
        std::vector<std::string> files;
        for (const std::string& name : NamesIn(dir)) {
            const std::string path = Join(path_, Printable(name));
            if (const auto fault = NameFault(name))
                Refuse(path, *fault);
            struct stat info {};
            if (::fstatat(folder_.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                throw InOutError(path, "size", ErrorNumberText(errno));
            RefuseUnlessRegular(path, info);
            if (!IsLeftoverTemporary(name) && !IsStagedLeftover(name))
                files.push_back(name);
        }
        return files;
    }

    // The bytes and write time of one of its files, opened without following a link and
    // refused unless it is a regular file.
    SourceFile read(const std::string& name) const {
        const std::string path = Join(path_, name);
        int fd;
        do
            fd = ::openat(folder_.get(), name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == ELOOP)
            Refuse(path, kLinkRefusal);
        if (fd < 0)
            throw InOutError(path, "open", ErrorNumberText(errno));
        const FileDescriptor file(fd);
        struct stat info {};
        if (::fstat(file.get(), &info) != 0)
            throw InOutError(path, "size", ErrorNumberText(errno));
        RefuseUnlessRegular(path, info);
        if (info.st_size > kLargestWholeRead)
            throw InOutError(path, "read",
                             "mide " + std::to_string(info.st_size) +
                                 " bytes, más de lo que el programa lee de una vez; no es un "
                                 "archivo de la base de conocimientos");
        // A file that grows while it is read is no file of a finished disk.
        SourceFile source{ReadOpenFile(file, path, static_cast<std::size_t>(info.st_size),
                                       static_cast<std::size_t>(info.st_size)),
                          TimeOf(info)};
        return source;
    }

  private:
    static int Open(const std::string& folder) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0)
            throw InOutError(folder, "open", ErrorNumberText(errno));
        if (S_ISLNK(info.st_mode))
            Refuse(folder, kLinkRefusal);
        if (!S_ISDIR(info.st_mode))
            Refuse(folder, "no es una carpeta");
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ELOOP)
            Refuse(folder, kLinkRefusal);
        if (fd < 0)
            throw InOutError(folder, "open", ErrorNumberText(errno));
        return fd;
    }

    // Refuses an entry of the disk that is no regular file.
    static void RefuseUnlessRegular(const std::string& path, const struct stat& info) {
        if (S_ISLNK(info.st_mode))
            Refuse(path, kLinkRefusal);
        if (S_ISDIR(info.st_mode))
            Refuse(path, kFolderRefusal);
        if (!S_ISREG(info.st_mode))
            Refuse(path, kSpecialRefusal);
    }

    std::string path_;
    FileDescriptor folder_;
};

// ---- Editions ------------------------------------------------------------------------------

// The later of two dates, either of which may be missing.
EditionDate Later(const EditionDate& a, const EditionDate& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

// The two files whose dates make the edition's.
const std::vector<std::string>& DatedFiles() {
    static const std::vector<std::string> names = {Leaf(kRemedyDatabase), Leaf(kRepertory)};
    return names;
}

// A link in the folder is not followed: what it points to is no file of the edition.
EditionDate EditionDateOfFolder(const std::string& folder) {
    EditionDate date;
    for (const std::string& name : DatedFiles()) {
        const auto entry = EntryNamed(folder, name);
        struct stat info {};
        if (entry && ::lstat(Join(folder, *entry).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            date = Later(date, TimeOf(info));
    }
    return date;
}

EditionDate EditionDateOfManifest(const std::vector<ManifestEntry>& entries) {
    EditionDate date;
    for (const ManifestEntry& entry : entries) {
        for (const std::string& name : DatedFiles()) {
            if (Folded(entry.name) == Folded(name))
                date = Later(date, entry.time);
        }
    }
    return date;
}

// The update folder of a volume: ROOT/OpzioneH in any letter case, a folder or a link to one.
std::optional<std::string> UpdateFolderOn(const std::string& root) {
    const auto entry = EntryNamed(root, kKnowledgeFolder);
    if (!entry || !IsFolder(Join(root, *entry)))
        return std::nullopt;
    return Join(root, *entry);
}

bool SameFolder(const std::string& a, const std::string& b) {
    struct stat x {
    }, y{};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

// One file to be staged: where it comes from and what it must be.
struct StagedFile {
    std::string name;
    std::string from;
    bool fromUpdate = false;
    std::optional<ManifestEntry> listed;
};

// Checks, copies and reads back one file read from FILE.from (rule 2). Returns what was
// staged: its name, size, write time and digest.
ManifestEntry StageFile(const StagedFile& file, const SourceFile& source, const std::string& into) {
    const std::string& bytes = source.bytes;
    ManifestEntry entry{file.name, bytes.size(), source.time, Digest(bytes)};
    if (file.fromUpdate) {
        if (const auto size = KnowledgeRecordSize(file.name); size && bytes.size() % *size != 0)
            Refuse(file.from, std::to_string(bytes.size()) +
                                  " bytes no son registros completos de " + std::to_string(*size) +
                                  " bytes");
        if (file.listed && file.listed->size != bytes.size())
            Refuse(file.from, "mide " + std::to_string(bytes.size()) +
                                  " bytes y el manifiesto dice " +
                                  std::to_string(file.listed->size));
        if (file.listed && file.listed->digest != entry.digest)
            Refuse(file.from, "su suma de control no es la del manifiesto");
        if (file.listed)
            entry.time = file.listed->time;
        if (const auto fault = WriteTimeFault(entry.time))
            Refuse(file.from, *fault);
    }
    const std::string to = Join(into, file.name);
    if (CopyFunction())
        CopyFunction()(file.from, to);
    else
        ReplaceFileBytes(to, bytes, "copy");
    SetWriteTime(to, entry.time);
    if (ReadFileBytes(to) != bytes)
        Refuse(to, "la copia no es igual al original");
    return entry;
}

// What the install stages: every file of the update, checked against its manifest when it
// has one, and the installed files it does not carry.
std::vector<StagedFile> PlanInstall(const UpdateDisk& disk) {
    const std::vector<std::string> files = disk.files();
    std::vector<StagedFile> plan;
    std::map<QString, ManifestEntry> listed;
    std::optional<std::string> manifest;
    for (const std::string& name : files) {
        if (Folded(name) == Folded(kUpdateManifest) && !manifest)
            manifest = name;
    }
    if (manifest) {
        const std::string path = Join(disk.path(), *manifest);
        for (ManifestEntry& entry : ParseManifest(disk.read(*manifest).bytes, path))
            listed.emplace(Folded(entry.name), std::move(entry));
    }
    std::map<QString, bool> carried;
    for (const std::string& name : files) {
        if (manifest && name == *manifest)
            continue;
        StagedFile file{name, Join(disk.path(), name), true, std::nullopt};
        if (manifest) {
            const auto found = listed.find(Folded(name));
            if (found == listed.end())
                Refuse(file.from, "no figura en el manifiesto de la actualización");
            file.listed = found->second;
            listed.erase(found);
        }
        // On a disk that tells letter cases apart two such files would both land in the
        // installed folder, where the program takes either.
        if (!carried.emplace(Folded(name), true).second)
            Refuse(file.from, "otro archivo de la actualización tiene el mismo nombre en otras "
                              "mayúsculas");
        plan.push_back(std::move(file));
    }
    if (!listed.empty())
        Refuse(Join(disk.path(), listed.begin()->second.name),
               "falta, y el manifiesto de la actualización la lista");
    if (plan.empty())
        Refuse(disk.path(), "la actualización no tiene ningún archivo");
    for (const std::string& name : FilesOf(kKnowledgeFolder)) {
        if (!carried.count(Folded(name)))
            plan.push_back({name, Join(kKnowledgeFolder, name), false, std::nullopt});
    }
    return plan;
}

// Rule 6: the staged edition in FOLDER holds exactly the files staged, each the bytes that
// were checked.
void CheckStagedEdition(const std::string& folder, const std::vector<ManifestEntry>& staged) {
    const std::string changed = "cambió después de copiado y comprobado; la actualización no se "
                                "instala";
    std::map<std::string, const ManifestEntry*> byName;
    for (const ManifestEntry& entry : staged)
        byName.emplace(entry.name, &entry);
    const std::vector<std::string> names = EntriesOf(folder);
    for (const std::string& name : names) {
        if (!byName.count(name))
            Refuse(Join(folder, Printable(name)),
                   "apareció en la copia preparada sin haber sido copiado; la actualización no "
                   "se instala");
    }
    for (const ManifestEntry& entry : staged) {
        const std::string path = Join(folder, entry.name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            Refuse(path, changed);
        const std::string bytes = ReadFileBytes(path);
        if (bytes.size() != entry.size || Digest(bytes) != entry.digest)
            Refuse(path, changed);
    }
}

void WriteJournal(const std::string& incoming) {
    struct stat info {};
    if (::stat(incoming.c_str(), &info) != 0)
        throw InOutError(incoming, "size", ErrorNumberText(errno));
    std::string bytes = kJournalMagic;
    Put(bytes, static_cast<std::uint64_t>(info.st_dev), 8);
    Put(bytes, static_cast<std::uint64_t>(info.st_ino), 8);
    ReplaceFileBytes(kUpdateJournal, bytes + Digest(bytes), "rewrite");
}

// The steps of an install after its exchange (rule 7): the new edition is installed whatever
// they do. Returns the warning when one fails, and leaves the journal to finish the rest.
std::string FinishInstall() {
    try {
        SyncFolder(".");
        RenameFile(kIncomingEdition, kPreviousEdition);
        RemoveTree(kDiscardedEdition);
        RemoveFile(kUpdateJournal);
    } catch (const InOutError& error) {
        return DoneWithWarning("La nueva edición de la base de conocimientos está instalada",
                               error);
    }
    return {};
}

} // namespace

// ---- Dates and sources ---------------------------------------------------------------------

std::string EditionDateText(const EditionDate& date) {
    if (!date)
        return "Non Valida";
    // Half a minute added makes the cut to minutes a rounding, as FileDateText does.
    const QDateTime written = QDateTime::fromSecsSinceEpoch(date->seconds + 30);
    return written.toString(QStringLiteral("dd/MM/yyyy hh:mm")).toStdString();
}

EditionDate InstalledEditionDate() {
    return EditionDateOfFolder(kKnowledgeFolder);
}

bool IsNewerOrSame(const EditionDate& update, const EditionDate& installed) {
    if (!installed)
        return true;
    // Whole seconds: some volumes keep no finer time.
    return update && update->seconds >= installed->seconds;
}

std::vector<UpdateSource> FindUpdateSources(const std::vector<std::string>& roots,
                                            std::size_t most) {
    std::vector<UpdateSource> sources;
    for (const std::string& root : roots) {
        if (sources.size() >= most)
            break;
        const auto entry = EntryNamed(root, kKnowledgeFolder);
        if (!entry)
            continue;
        const std::string folder = Join(root, *entry);
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0)
            continue;
        if (S_ISLNK(info.st_mode)) {
            sources.push_back({root, std::nullopt, false});
            continue;
        }
        if (!S_ISDIR(info.st_mode) || SameFolder(folder, kKnowledgeFolder))
            continue;
        UpdateSource source{root, EditionDateOfFolder(folder), false};
        if (const auto manifest = EntryNamed(folder, kUpdateManifest)) {
            source.manifest = true;
            try {
                const UpdateDisk disk(folder);
                const std::string path = Join(folder, *manifest);
                source.date =
                    EditionDateOfManifest(ParseManifest(disk.read(*manifest).bytes, path));
            } catch (const InOutError&) {
                // The install says what is wrong with it; the list shows the files' date.
            }
        }
        sources.push_back(source);
    }
    return sources;
}

std::optional<std::size_t> KnowledgeRecordSize(const std::string& fileName) {
    static const std::map<QString, std::size_t> sizes = [] {
        std::map<QString, std::size_t> table = {
            {Folded(Leaf(kRemedyDatabase)), RemedyRecord::kSize},
            {Folded(Leaf(kRepertory)), RepertoryRecord::kSize},
            {Folded(Leaf(kSymptomCounters)), NameCounterRecord::kSize},
            {Folded(Leaf(kTherapyCounters)), NameCounterRecord::kSize},
        };
        for (const ListKey& planet : SignaturePlanets())
            table.emplace(Folded(Leaf(RemedyListFile(planet))), NameListRecord::kSize);
        for (const ListKey& sign : SignatureSigns())
            table.emplace(Folded(Leaf(RemedyListFile(sign))), NameListRecord::kSize);
        return table;
    }();
    const auto found = sizes.find(Folded(fileName));
    if (found == sizes.end())
        return std::nullopt;
    return found->second;
}

void SetUpdateFileCopy(UpdateFileCopy copy) {
    CopyFunction() = std::move(copy);
}

// ---- Install and undo ----------------------------------------------------------------------

void FinishInterruptedUpdate() {
    // A folder no install has touched is left unlocked: a command that only computes does not
    // wait for another process's change. What is there is looked at again under the lock.
    if (!Exists(kUpdateJournal) && !Exists(kStagedEdition) && !Exists(kIncomingEdition))
        return;
    const FolderLock locked;
    if (!Exists(kUpdateJournal)) {
        // A staging cut short before the journal: its copies go.
        RemoveTree(kStagedEdition);
        RemoveTree(kIncomingEdition);
        return;
    }
    const std::string bytes = ReadFileBytes(kUpdateJournal);
    if (bytes.size() != 24 + kDigestSize || bytes.compare(0, 8, kJournalMagic) != 0 ||
        Digest(std::string_view(bytes).substr(0, 24)) != bytes.substr(24))
        throw InOutError(kUpdateJournal, "read", "el diario de la actualización está dañado");
    FieldReader in{bytes, 8};
    const std::uint64_t device = in.number(8);
    const std::uint64_t inode = in.number(8);
    struct stat installed {};
    const bool committed = ::stat(kKnowledgeFolder, &installed) == 0 &&
                           static_cast<std::uint64_t>(installed.st_dev) == device &&
                           static_cast<std::uint64_t>(installed.st_ino) == inode;
    if (committed) {
        // The incoming name holds the edition that was installed: it is the one kept.
        if (Exists(kIncomingEdition))
            RenameFile(kIncomingEdition, kPreviousEdition);
        RemoveTree(kDiscardedEdition);
    } else {
        RemoveTree(kIncomingEdition);
        RemoveTree(kStagedEdition);
        if (Exists(kDiscardedEdition) && !Exists(kPreviousEdition))
            RenameFile(kDiscardedEdition, kPreviousEdition);
    }
    RemoveFile(kUpdateJournal);
}

UpdateOutcome InstallKnowledgeUpdate(const std::string& root, const UpdateProgress& progress) {
    // The staged edition and the names beside OpzioneH are this install's until it ends.
    const FolderLock locked;
    FinishInterruptedUpdate();
    const auto entry = EntryNamed(root, kKnowledgeFolder);
    if (!entry)
        Refuse(root, "no tiene la carpeta OpzioneH de una actualización");
    const UpdateDisk disk(Join(root, *entry));
    if (!IsFolder(kKnowledgeFolder))
        Refuse(kKnowledgeFolder, "falta la carpeta de la base de conocimientos");
    if (disk.is(kKnowledgeFolder))
        Refuse(disk.path(), "es la carpeta instalada");
    const std::vector<StagedFile> plan = PlanInstall(disk);

    UpdateOutcome outcome;
    std::vector<ManifestEntry> staged;
    try {
        CreateFolder(kStagedEdition);
        for (const StagedFile& file : plan) {
            const SourceFile source =
                file.fromUpdate ? disk.read(file.name) : ReadInstalled(file.from);
            staged.push_back(StageFile(file, source, kStagedEdition));
            ++(file.fromUpdate ? outcome.fromUpdate : outcome.kept);
            if (progress)
                progress(static_cast<int>(staged.size()), static_cast<int>(plan.size()));
        }
        RenameFile(kStagedEdition, kIncomingEdition);
        WriteJournal(kIncomingEdition);
        if (Exists(kPreviousEdition))
            RenameFile(kPreviousEdition, kDiscardedEdition);
        CheckStagedEdition(kIncomingEdition, staged);
        ExchangeFolders(kIncomingEdition, kKnowledgeFolder);
    } catch (...) {
        try {
            FinishInterruptedUpdate();
        } catch (const InOutError&) {
            // The journal stays; the next install or undo finishes the change.
        }
        throw;
    }
    // The staged dates are the installed ones: no file need be read after the commit.
    outcome.date = EditionDateOfManifest(staged);
    outcome.warning = FinishInstall();
    return outcome;
}

bool PreviousEditionKept() {
    return IsFolder(kPreviousEdition);
}

EditionDate PreviousEditionDate() {
    return PreviousEditionKept() ? EditionDateOfFolder(kPreviousEdition) : std::nullopt;
}

UndoOutcome UndoKnowledgeUpdate() {
    const FolderLock locked;
    FinishInterruptedUpdate();
    if (!PreviousEditionKept())
        Refuse(kPreviousEdition, "no hay ninguna edición anterior guardada");
    if (!IsFolder(kKnowledgeFolder))
        Refuse(kKnowledgeFolder, "falta la carpeta de la base de conocimientos");
    ExchangeFolders(kPreviousEdition, kKnowledgeFolder);
    UndoOutcome outcome;
    try {
        SyncFolder(".");
    } catch (const InOutError& error) {
        outcome.warning = DoneWithWarning(
            "La edición anterior de la base de conocimientos está puesta de nuevo", error);
    }
    return outcome;
}

// ---- Pack ----------------------------------------------------------------------------------

namespace {

// On the disk, beside ROOT/OpzioneH: the pack being written, and the earlier pack while the
// new one takes its place.
std::string PackStaging(const std::string& root) {
    return Join(root, std::string(kKnowledgeFolder) + kStagedSuffix);
}
std::string PackEarlier(const std::string& root) {
    return Join(root, std::string(kKnowledgeFolder) + kKeptSuffix);
}

} // namespace

void FinishInterruptedPack(const std::string& root) {
    const std::string target = Join(root, kKnowledgeFolder);
    const std::string earlier = PackEarlier(root);
    if (Exists(earlier)) {
        if (Exists(target))
            RemoveTree(earlier);
        else
            RenameFile(earlier, target);
    }
    RemoveTree(PackStaging(root));
}

PackOutcome PackKnowledgeUpdate(const std::string& root) {
    // The pack reads the installed edition whole: no update may exchange it meanwhile.
    const FolderLock reading(FolderAccess::Shared);
    if (!IsFolder(root))
        Refuse(root, "no es una carpeta");
    if (SameFolder(root, "."))
        Refuse(root, "es la carpeta del programa");
    if (!IsFolder(kKnowledgeFolder))
        Refuse(kKnowledgeFolder, "falta la carpeta de la base de conocimientos");
    FinishInterruptedPack(root);
    const std::string target =
        Join(root, UpdateFolderOn(root) ? *EntryNamed(root, kKnowledgeFolder) : kKnowledgeFolder);
    if (Exists(target) && !IsFolder(target))
        Refuse(target, "no es una carpeta");
    const std::vector<std::string> names = FilesOf(kKnowledgeFolder);
    if (names.empty())
        Refuse(kKnowledgeFolder, "la base de conocimientos no tiene ningún archivo");

    const std::string staging = PackStaging(root);
    PackOutcome outcome{0, target};
    try {
        CreateFolder(staging);
        std::vector<ManifestEntry> entries;
        for (const std::string& name : names) {
            // The installed files are checked as an update's are: a damaged base is not
            // handed on.
            const std::string path = Join(kKnowledgeFolder, name);
            entries.push_back(
                StageFile({name, path, true, std::nullopt}, ReadInstalled(path), staging));
            ++outcome.files;
        }
        ReplaceFileBytes(Join(staging, kUpdateManifest), ManifestBytes(entries), "rewrite");
        // Volumes that cannot exchange two names (most sticks) take two renames here; a kill
        // between them is put right by FinishInterruptedPack.
        if (Exists(target))
            RenameFile(target, PackEarlier(root));
        RenameFile(staging, target);
        RemoveTree(PackEarlier(root));
    } catch (...) {
        try {
            FinishInterruptedPack(root);
        } catch (const InOutError&) {
            // What is left is removed by the next pack.
        }
        throw;
    }
    return outcome;
}

} // namespace exo
