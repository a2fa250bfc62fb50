#include "platform/FileJournal.h"

#include "platform/Errors.h"
#include "platform/FolderLock.h"
#include "platform/ProgramPaths.h"
#include "platform/SafeFiles.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exo {

namespace {

constexpr char kMagic[] = "EXOJNL01";
constexpr std::size_t kMagicSize = 8;
constexpr std::size_t kDigestSize = 32;

std::string Digest(std::string_view bytes) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                 QCryptographicHash::Sha256);
    return std::string(digest.constData(), static_cast<std::size_t>(digest.size()));
}

void PutNumber(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads the journal's fields in order; any read past the end is damage.
class JournalReader {
  public:
    JournalReader(std::string_view bytes, std::string path)
        : bytes_(bytes), path_(std::move(path)) {}
    std::uint64_t number(int size) {
        const std::string_view field = take(static_cast<std::size_t>(size));
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(field[static_cast<std::size_t>(i)]);
        return value;
    }
    std::string_view take(std::size_t size) {
        if (size > bytes_.size() - at_)
            damaged("termina antes de tiempo");
        const std::string_view field = bytes_.substr(at_, size);
        at_ += size;
        return field;
    }
    bool atEnd() const { return at_ == bytes_.size(); }
    [[noreturn]] void damaged(const std::string& why) const {
        throw InOutError(path_, "read", "el diario de cambios está dañado: " + why);
    }

  private:
    std::string_view bytes_;
    std::string path_;
    std::size_t at_ = 0;
};

struct Range {
    std::int64_t offset;
    std::string_view bytes;
};

struct Entry {
    char kind;
    bool existed;
    std::string name;
    std::int64_t size;
    std::string_view whole;
    std::vector<Range> ranges;
    std::string link;
};

// Files far beyond any the program writes; a journal that names one is damaged.
constexpr std::uint64_t kLargestFile = std::uint64_t{1} << 36;

// A journal names files of the program folder only: relative paths without "..".
bool InsideProgramFolder(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

std::vector<Entry> ParseJournal(const std::string& bytes, const std::string& path) {
    if (bytes.size() < kMagicSize + 4 + kDigestSize)
        JournalReader(bytes, path).damaged("demasiado corto");
    const std::string_view body = std::string_view(bytes).substr(0, bytes.size() - kDigestSize);
    JournalReader reader(body, path);
    if (reader.take(kMagicSize) != std::string_view(kMagic, kMagicSize))
        reader.damaged("no empieza por " + std::string(kMagic));
    if (Digest(body) != std::string_view(bytes).substr(body.size()))
        reader.damaged("la suma de control no coincide");
    const std::uint64_t count = reader.number(4);
    std::vector<Entry> entries;
    for (std::uint64_t e = 0; e < count; ++e) {
        Entry entry;
        entry.kind = reader.take(1)[0];
        entry.existed = reader.take(1)[0] != 0;
        entry.name = std::string(reader.take(reader.number(4)));
        if (!InsideProgramFolder(entry.name))
            reader.damaged("nombra un archivo fuera de la carpeta del programa");
        const std::uint64_t size = reader.number(8);
        if (size > kLargestFile)
            reader.damaged("un tamaño imposible");
        entry.size = static_cast<std::int64_t>(size);
        if (entry.kind == 'W') {
            if (entry.existed)
                entry.whole = reader.take(static_cast<std::size_t>(entry.size));
        } else if (entry.kind == 'L') {
            entry.link = std::string(reader.take(reader.number(4)));
            if (!InsideProgramFolder(entry.link))
                reader.damaged("nombra un archivo fuera de la carpeta del programa");
        } else if (entry.kind == 'R') {
            const std::uint64_t ranges = reader.number(4);
            for (std::uint64_t r = 0; r < ranges; ++r) {
                const std::uint64_t offset = reader.number(8);
                if (offset >= static_cast<std::uint64_t>(entry.size))
                    reader.damaged("un trozo fuera del archivo");
                entry.ranges.push_back(
                    {static_cast<std::int64_t>(offset), reader.take(reader.number(4))});
            }
        } else {
            reader.damaged("tipo de entrada desconocido");
        }
        entries.push_back(std::move(entry));
    }
    if (!reader.atEnd())
        reader.damaged("bytes de más al final");
    return entries;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Puts one file back as the entry keeps it; doing it twice gives the same file.
void RollBackEntry(const Entry& entry) {
    const std::string& path = entry.name;
    if (!entry.existed) {
        RemoveFile(path);
        return;
    }
    if (entry.kind == 'W') {
        ReplaceFileBytes(path, entry.whole, "rewrite");
        return;
    }
    if (entry.kind == 'L') {
        struct stat link {};
        struct stat file {};
        if (::stat(entry.link.c_str(), &link) != 0)
            return; // renamed back already
        // A file never replaced is still the linked one, and a rename between two names of
        // one file changes nothing: the second name just goes.
        if (::stat(path.c_str(), &file) == 0 && file.st_ino == link.st_ino &&
            file.st_dev == link.st_dev)
            RemoveFile(entry.link);
        else
            RenameFile(entry.link, path);
        return;
    }
    if (!Exists(path))
        throw InOutError(path, "read",
                         "falta el archivo que el diario de cambios debe restablecer");
    for (const Range& range : entry.ranges) {
        const auto end = range.offset + static_cast<std::int64_t>(range.bytes.size());
        const std::int64_t kept = std::min(end, entry.size) - range.offset;
        if (kept > 0)
            WriteBytesAt(path, range.offset, range.bytes.substr(0, static_cast<std::size_t>(kept)));
    }
    TruncateFile(path, entry.size);
}

void RollBackJournal(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    const std::vector<Entry> entries = ParseJournal(bytes, path);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        RollBackEntry(*it);
    RemoveFile(path);
}

} // namespace

bool FinishInterruptedChange() {
    const std::string path = ResolveProgramPath(kJournalName);
    if (!Exists(path))
        return false;
    const FolderLock locked;
    if (!Exists(path))
        return false; // another process has just finished with it
    RollBackJournal(path);
    return true;
}

int CleanProgramFolder() {
    // The leftovers belong to the change that made them: they go only while no change runs
    // (rule 6 of FolderLock.h).
    const FolderLock locked;
    FinishInterruptedChange();
    // Only a program folder is cleaned: the tool may run in any folder, where names like
    // these may be the user's own.
    if (!FolderExists("FileDum"))
        return 0;
    int removed = RemoveLeftoverTemporaries(".", {.staged = true, .kept = true, .folders = true});
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        std::error_code ignored;
        if (!entry.is_directory(ignored) || entry.is_symlink(ignored))
            continue;
        // The copies staged by a restore lie in the archives' text folders (BASEtxt); a file
        // a change keeps under a second name lies beside the file, in any folder.
        const std::string name = entry.path().filename().string();
        const bool textFolder = name.size() == 7 && name.compare(4, 3, "txt") == 0;
        removed +=
            RemoveLeftoverTemporaries(entry.path().string(), {.staged = textFolder, .kept = true});
    }
    return removed;
}

FileChange::FileChange() : journal_(ResolveProgramPath(kJournalName)) {
    FinishInterruptedChange();
}

FileChange::~FileChange() {
    if (!begun_) {
        RemoveLinks();
    } else if (!done_) {
        try {
            RollBackJournal(journal_);
        } catch (...) {
            // The journal stays; the next start or change finishes the rollback.
        }
    }
}

void FileChange::RemoveLinks() noexcept {
    for (const std::string& link : links_)
        ::unlink(link.c_str());
    links_.clear();
}

void FileChange::putEntry(char kind, bool existed, const std::string& path, std::int64_t size) {
    entries_ += kind;
    entries_ += static_cast<char>(existed ? 1 : 0);
    PutNumber(entries_, path.size(), 4);
    entries_ += path;
    PutNumber(entries_, static_cast<std::uint64_t>(size), 8);
    ++entryCount_;
}

void FileChange::keepWhole(const std::string& name) {
    const std::string path = ResolveProgramPath(name);
    const bool existed = Exists(path);
    const std::string old = existed ? ReadFileBytes(path) : std::string();
    putEntry('W', existed, path, static_cast<std::int64_t>(old.size()));
    entries_ += old;
}

void FileChange::keepReplaced(const std::string& name) {
    const std::string path = ResolveProgramPath(name);
    const std::string link = path + kKeptSuffix;
    if (!Exists(path)) {
        keepWhole(name);
        return;
    }
    ::unlink(link.c_str());
    if (!fault_seam::Pass()) {
        throw InOutError(path, "write", ErrorNumberText(errno));
    }
    if (::link(path.c_str(), link.c_str()) != 0) {
        keepWhole(name); // a volume without hard links: the bytes go into the journal
        return;
    }
    links_.push_back(link);
    putEntry('L', true, path, 0);
    PutNumber(entries_, link.size(), 4);
    entries_ += link;
}

void FileChange::keepRecords(const std::string& name,
                             const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges) {
    const std::string path = ResolveProgramPath(name);
    struct stat info {};
    const bool existed = ::stat(path.c_str(), &info) == 0;
    const auto size = existed ? static_cast<std::int64_t>(info.st_size) : 0;
    // Only the ranges the change overwrites are read, not the whole file.
    std::vector<std::pair<std::int64_t, std::string>> kept;
    for (const auto& [offset, length] : ranges) {
        if (offset < 0 || length <= 0 || offset >= size)
            continue;
        kept.emplace_back(offset, ReadBytesAt(path, offset, static_cast<std::size_t>(length)));
    }
    putEntry('R', existed, path, size);
    PutNumber(entries_, kept.size(), 4);
    for (const auto& [offset, bytes] : kept) {
        PutNumber(entries_, static_cast<std::uint64_t>(offset), 8);
        PutNumber(entries_, bytes.size(), 4);
        entries_ += bytes;
    }
}

void FileChange::begin() {
    std::string bytes(kMagic, kMagicSize);
    PutNumber(bytes, entryCount_, 4);
    bytes += entries_;
    bytes += Digest(bytes);
    try {
        ReplaceFileBytes(journal_, bytes, "write");
    } catch (...) {
        // Nothing is written yet: a journal that reached the disk has nothing to undo.
        try {
            RemoveFile(journal_);
        } catch (...) {
        }
        RemoveLinks();
        throw;
    }
    begun_ = true;
    entries_.clear();
}

void FileChange::commit() {
    try {
        RemoveFile(journal_);
    } catch (...) {
        // A journal removed whose folder could not be synced is committed all the same:
        // nothing is left to roll back, and the failure is still reported.
        if (!Exists(journal_)) {
            done_ = true;
            RemoveLinks();
        }
        throw;
    }
    done_ = true;
    // After the commit point the old files are no longer needed.
    RemoveLinks();
}

} // namespace exo
