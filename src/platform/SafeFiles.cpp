#include "platform/SafeFiles.h"

#include "platform/Errors.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderLock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace exo {

// ---- The fault seam -------------------------------------------------------------------

namespace fault_seam {

namespace {

struct SeamState {
    std::string pauseFile; // for Action::Pause
    std::int64_t taken = 0;
    std::int64_t armedAt = 0; // 0: not armed
    Action action = Action::Fail;
    int error = EIO;
    bool triggered = false;
    bool readOnly = false;
    bool partialNow = false;
};

SeamState& State() {
    static SeamState state;
    return state;
}

// Says where the process stands by creating the pause file, then waits until the test
// removes it (or kills the process). Outside the seam's count: no step of its own.
void WaitAtPause(const std::string& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    struct stat info {};
    while (::stat(file.c_str(), &info) == 0)
        ::usleep(2000);
}

} // namespace

void Arm(std::int64_t step, Action action, int error) {
    SeamState& state = State();
    state.armedAt = state.taken + step;
    state.action = action;
    state.error = error;
    state.triggered = false;
}

void SetReadOnlyVolume(bool readOnly) {
    State().readOnly = readOnly;
}

bool ReadOnlyVolume() {
    return State().readOnly;
}

void Reset() {
    const bool readOnly = State().readOnly;
    State() = SeamState{};
    State().readOnly = readOnly;
}

std::int64_t StepsTaken() {
    return State().taken;
}

bool Triggered() {
    return State().triggered;
}

bool Pass() {
    SeamState& state = State();
    ++state.taken;
    state.partialNow = false;
    if (state.armedAt == 0 || state.taken != state.armedAt)
        return true;
    state.triggered = true;
    if (state.action == Action::Stop)
        ::_exit(kStoppedStatus);
    if (state.action == Action::Pause) {
        WaitAtPause(state.pauseFile);
        return true;
    }
    if (state.action == Action::PartialWrite) {
        state.partialNow = true;
        return true;
    }
    errno = state.error;
    return false;
}

bool ArmFromEnvironment() {
#ifdef EXORVEX_TEST_SEAM
    const char* armed = std::getenv(kEnvironmentSeam);
    if (!armed || !*armed)
        return false;
    // STEP:ACTION[:ERROR], ACTION one of fail, stop, partial, pause.
    const std::string text = armed;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    char* end = nullptr;
    const long long step = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + colon || step <= 0)
        return false;
    const std::size_t second = text.find(':', colon + 1);
    const std::string action = text.substr(
        colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
    const int error = second == std::string::npos ? EIO : std::atoi(text.c_str() + second + 1);
    const std::map<std::string, Action> actions = {{"fail", Action::Fail},
                                                   {"stop", Action::Stop},
                                                   {"partial", Action::PartialWrite},
                                                   {"pause", Action::Pause}};
    const auto found = actions.find(action);
    if (found == actions.end())
        return false;
    if (found->second == Action::Pause) {
        const char* file = std::getenv(kEnvironmentPauseFile);
        if (!file || !*file)
            return false;
        State().pauseFile = file;
    }
    Arm(step, found->second, error > 0 ? error : EIO);
    return true;
#else
    return false;
#endif
}

bool TakePartialWrite() {
    const bool partial = State().partialNow;
    State().partialNow = false;
    return partial;
}

} // namespace fault_seam

// ---- Error texts ----------------------------------------------------------------------

std::string ErrorNumberText(int error) {
    switch (error) {
    case ENOSPC:
        return "disco lleno";
    case EDQUOT:
        return "cuota de disco agotada";
    case EIO:
        return "error de entrada/salida";
    case EROFS:
        return "el volumen es de solo lectura";
    case EACCES:
    case EPERM:
        return "permiso denegado";
    case ENOENT:
        return "no existe";
    case EEXIST:
        return "ya existe";
    case EISDIR:
        return "es una carpeta";
    case ENOTDIR:
        return "una parte del nombre no es una carpeta";
    case ENAMETOOLONG:
        return "nombre demasiado largo";
    case EMFILE:
    case ENFILE:
        return "demasiados archivos abiertos";
    case EFBIG:
        return "archivo demasiado grande";
    case EXDEV:
        return "el destino está en otro volumen";
    case ENOTEMPTY:
        return "la carpeta no está vacía";
    case EBUSY:
        return "ocupado";
    default:
        return "error " + std::to_string(error) + ": " + std::strerror(error);
    }
}

namespace {

[[noreturn]] void Fail(const std::string& path, const char* operation, int error) {
    throw InOutError(path, operation, ErrorNumberText(error));
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int OpenForWriting(const std::string& path, int flags, mode_t mode = 0644) {
    if (fault_seam::ReadOnlyVolume()) {
        errno = EROFS;
        return -1;
    }
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes every byte at the offset (or at the descriptor's position when offset < 0).
bool WriteAll(int fd, std::string_view bytes, std::int64_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (!fault_seam::Pass())
            return false;
        const bool partial = fault_seam::TakePartialWrite();
        const std::size_t length = partial ? (bytes.size() - done + 1) / 2 : bytes.size() - done;
        const ssize_t put =
            offset < 0 ? ::write(fd, bytes.data() + done, length)
                       : ::pwrite(fd, bytes.data() + done, length,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (partial) {
            errno = ENOSPC;
            return false;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        if (put == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool Sync(int fd) {
    if (!fault_seam::Pass())
        return false;
    return ::fsync(fd) == 0;
}

} // namespace

FileDescriptor OpenForReading(const std::string& path) {
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        Fail(path, "open", errno);
    return FileDescriptor(fd);
}

std::string ReadFileBytes(const std::string& path) {
    const FileDescriptor file = OpenForReading(path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        Fail(path, "size", errno);
    if (S_ISDIR(info.st_mode))
        Fail(path, "read", EISDIR);
    if (info.st_size > kLargestWholeRead)
        throw InOutError(path, "read",
                         "mide " + std::to_string(info.st_size) +
                             " bytes, más de lo que el programa lee de una vez (" +
                             std::to_string(kLargestWholeRead) +
                             "); no es un archivo del programa o está dañado");
    return ReadOpenFile(file, path, static_cast<std::size_t>(kLargestWholeRead),
                        static_cast<std::size_t>(info.st_size));
}

std::string ReadOpenFile(const FileDescriptor& file, const std::string& path, std::size_t most,
                         std::size_t expected) {
    std::string bytes;
    bytes.reserve(std::min(expected, most));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail(path, "read", errno);
        if (got == 0)
            break;
        // A file that grows while it is read (a device, a pipe) meets the same limit.
        if (bytes.size() + static_cast<std::size_t>(got) > most)
            throw InOutError(path, "read",
                             "mide más de lo que se lee de una vez (" + std::to_string(most) +
                                 " bytes) o crece mientras se lee");
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string ReadBytesAt(const std::string& path, std::int64_t offset, std::size_t length) {
    const FileDescriptor file = OpenForReading(path);
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(file.get(), bytes.data() + done, length - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail(path, "read", errno);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

std::int64_t FileByteSize(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        Fail(path, "size", errno);
    return static_cast<std::int64_t>(info.st_size);
}

namespace {

// Syncs the folder of `file` after a change of its entries; a failure names the file.
void SyncFolderOf(const std::string& file, const char* action) {
    const std::string folder = FolderOf(file);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        Fail(file, action, errno);
    FileDescriptor handle(fd);
    // Some file systems cannot sync a folder; that is no failure of the data.
    if (!Sync(handle.get()) && errno != EINVAL && errno != ENOTSUP)
        Fail(file, action, errno);
}

} // namespace

void SyncFolder(const std::string& path) {
    SyncFolderOf(path + "/.", "sync");
}

void RefuseSpecialOutput(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        throw InOutError(path, "write", ErrorNumberText(EISDIR));
    if (!S_ISREG(info.st_mode))
        throw InOutError(path, "write", "no es un archivo normal (un dispositivo o una tubería)");
}

void ReplaceFileBytes(const std::string& path, std::string_view bytes, const char* action) {
    const FolderLock owned; // every write has the folder to itself
    RefuseSpecialOutput(path);
    std::string temporary = path + ".tmp-XXXXXX";
    if (fault_seam::ReadOnlyVolume())
        Fail(path, action, EROFS);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        Fail(path, action, errno);
    FileDescriptor file(fd);
    // Any failure before the rename takes the temporary file away and leaves the old one.
    const auto failed = [&] {
        const int error = errno;
        if (file.get() >= 0)
            file.close();
        ::unlink(temporary.c_str());
        Fail(path, action, error);
    };
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(file.get(), mode) != 0 || !WriteAll(file.get(), bytes, -1) || !Sync(file.get()) ||
        !file.close())
        failed();
    if (!fault_seam::Pass() || ::rename(temporary.c_str(), path.c_str()) != 0)
        failed();
    SyncFolderOf(path, action);
}

void AppendRecordBytes(const std::string& path, std::string_view bytes, std::size_t recordSize) {
    const FolderLock owned; // every write has the folder to itself
    if (recordSize == 0 || bytes.size() % recordSize != 0)
        throw InOutError(path, "append", "registros incompletos");
    const int fd = OpenForWriting(path, O_WRONLY);
    if (fd < 0)
        Fail(path, "append", errno);
    FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        Fail(path, "size", errno);
    const auto size = static_cast<std::int64_t>(info.st_size);
    if (size % static_cast<std::int64_t>(recordSize) != 0)
        throw InOutError(path, "append",
                         "el tamaño " + std::to_string(size) +
                             " no es un número entero de registros de " +
                             std::to_string(recordSize) + " bytes");
    if (WriteAll(file.get(), bytes, size) && Sync(file.get()))
        return;
    const int error = errno;
    // Cut back to the records that were there; a cut that fails leaves the partial record,
    // which the archive repair removes.
    if (fault_seam::Pass() && ::ftruncate(file.get(), static_cast<off_t>(size)) == 0)
        ::fsync(file.get());
    Fail(path, "append", error);
}

void WriteBytesAt(const std::string& path, std::int64_t offset, std::string_view bytes) {
    const FolderLock owned; // every write has the folder to itself
    const int fd = OpenForWriting(path, O_WRONLY);
    if (fd < 0)
        Fail(path, "write", errno);
    FileDescriptor file(fd);
    if (!WriteAll(file.get(), bytes, offset) || !Sync(file.get()))
        Fail(path, "write", errno);
    if (!file.close())
        Fail(path, "write", errno);
}

void TruncateFile(const std::string& path, std::int64_t size) {
    const FolderLock owned; // every write has the folder to itself
    const int fd = OpenForWriting(path, O_WRONLY);
    if (fd < 0)
        Fail(path, "truncate", errno);
    FileDescriptor file(fd);
    if (!fault_seam::Pass() || ::ftruncate(file.get(), static_cast<off_t>(size)) != 0 ||
        !Sync(file.get()))
        Fail(path, "truncate", errno);
}

void RemoveFile(const std::string& path) {
    const FolderLock owned; // every write has the folder to itself
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return;
    if (fault_seam::ReadOnlyVolume())
        Fail(path, "delete", EROFS);
    if (!fault_seam::Pass() || (::unlink(path.c_str()) != 0 && errno != ENOENT))
        Fail(path, "delete", errno);
    SyncFolderOf(path, "delete");
}

void RenameFile(const std::string& from, const std::string& to) {
    const FolderLock owned; // every write has the folder to itself
    if (fault_seam::ReadOnlyVolume())
        Fail(from, "rename", EROFS);
    if (!fault_seam::Pass() || ::rename(from.c_str(), to.c_str()) != 0)
        Fail(from, "rename", errno);
    SyncFolderOf(to, "rename");
    if (FolderOf(from) != FolderOf(to))
        SyncFolderOf(from, "rename");
}

void CreateFolder(const std::string& path) {
    const FolderLock owned; // every write has the folder to itself
    if (fault_seam::ReadOnlyVolume())
        Fail(path, "mkdir", EROFS);
    if (!fault_seam::Pass() || ::mkdir(path.c_str(), 0755) != 0)
        Fail(path, "mkdir", errno);
    SyncFolderOf(path, "mkdir");
}

bool IsLeftoverTemporary(const std::string& fileName) {
    constexpr std::string_view kMark = ".tmp-";
    const std::string_view name = fileName;
    return name.size() > kMark.size() + 6 &&
           name.compare(name.size() - 6 - kMark.size(), kMark.size(), kMark) == 0;
}

bool IsStagedLeftover(const std::string& fileName) {
    const std::string_view name = fileName;
    return (name.ends_with(kStagedSuffix) &&
            name.size() > std::string_view(kStagedSuffix).size()) ||
           (name.ends_with(kKeptSuffix) && name.size() > std::string_view(kKeptSuffix).size());
}

namespace {

// Earlier versions of the program wrote beside a file under its name followed by a dot and
// six letters or digits; such a name beside the file it belongs to is a leftover too.
bool IsEarlierTemporary(const std::string& fileName, const std::vector<std::string>& names) {
    if (fileName.size() < 8 || fileName[fileName.size() - 7] != '.')
        return false;
    const std::string_view suffix = std::string_view(fileName).substr(fileName.size() - 6);
    const bool letters = std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    const bool mixed =
        std::any_of(suffix.begin(), suffix.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
        std::any_of(suffix.begin(), suffix.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const std::string owner = fileName.substr(0, fileName.size() - 7);
    return letters && mixed && std::find(names.begin(), names.end(), owner) != names.end();
}

} // namespace

int RemoveLeftoverTemporaries(const std::string& folder, LeftoverKinds kinds) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : names) {
        const bool staged = IsStagedLeftover(name);
        const bool fileTaken = kinds.staged || (kinds.kept && name.ends_with(kKeptSuffix));
        if (!IsLeftoverTemporary(name) && !IsEarlierTemporary(name, names) &&
            !(staged && (fileTaken || kinds.folders)))
            continue;
        const std::string path = folder == "." ? name : folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        std::error_code error;
        if (S_ISREG(info.st_mode) && (!staged || fileTaken) && ::unlink(path.c_str()) == 0)
            ++removed;
        else if (kinds.folders && staged && S_ISDIR(info.st_mode) &&
                 std::filesystem::remove_all(path, error) > 0)
            ++removed;
    }
    return removed;
}

} // namespace exo
