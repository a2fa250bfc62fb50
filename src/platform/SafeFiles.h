#pragma once
// The one write path of the program. Every change to a file goes through these routines,
// which check every write, flush, sync, rename, truncate and removal, and name the file, the
// operation and a readable reason in the InOutError they raise.
//
// Rules every routine keeps:
//  1. A file is never overwritten by a whole-file rewrite: the new bytes go to a temporary
//     file in the same folder, which is synced, renamed over the old one, and the folder
//     synced. Until the rename the old file is whole; after it the new one is.
//  2. An append writes whole records or nothing: on any failure the file is cut back to its
//     size before the append, so a full disk never leaves part of a record behind.
//  3. A failed routine removes its temporary file and leaves the old file as it was.
//  4. An output that exists and is not a regular file (a device, a pipe, a folder) is
//     refused rather than replaced.
//  5. Every routine that writes holds the program folder's lock (FolderLock.h) while it
//     runs; a change of several steps holds it around all of them.
//
// Paths here are native UTF-8 paths; program-folder names go through ResolveProgramPath
// first.
//
// The fault seam: tests make the n-th step (a write, sync, rename, truncate, removal or
// folder creation, counted across all routines) fail with an error number, or stop the
// process there as a kill would, to check that every operation that writes several files
// ends as before or as after.
#include "platform/FileDescriptor.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace exo {

// A readable reason for an error number, in the program's language ("disco lleno").
std::string ErrorNumberText(int error);

// The file opened for reading only (an interrupted open is tried again); raises InOutError
// naming it when it cannot be opened.
FileDescriptor OpenForReading(const std::string& path);

// The largest file read whole: far beyond any file of the program, so that a damaged or
// foreign file (a huge sparse file on an update disk) is refused instead of exhausting memory.
inline constexpr std::int64_t kLargestWholeRead = std::int64_t{256} << 20;

// The whole file, opened for reading only; raises InOutError when it cannot be read or is
// larger than kLargestWholeRead.
std::string ReadFileBytes(const std::string& path);
// The rest of a file already open for reading, at most `most` bytes (`expected` is the size
// it is thought to have); raises InOutError naming `path` when a read fails or the file holds
// more, as one that grows while it is read does.
std::string ReadOpenFile(const FileDescriptor& file, const std::string& path, std::size_t most,
                         std::size_t expected = 0);
// `length` bytes from `offset`, as far as the file reaches; raises InOutError.
std::string ReadBytesAt(const std::string& path, std::int64_t offset, std::size_t length);
// The size of a file in bytes, without reading it; raises InOutError.
std::int64_t FileByteSize(const std::string& path);

// Replaces the file with exactly these bytes, all or nothing (rule 1); raises InOutError
// naming `action` when it cannot.
void ReplaceFileBytes(const std::string& path, std::string_view bytes, const char* action);

// Appends whole records (rule 2). `bytes` holds whole records of `recordSize`; the file
// must exist and hold whole records. The file is synced before the routine returns.
void AppendRecordBytes(const std::string& path, std::string_view bytes, std::size_t recordSize);

// Writes bytes at an offset inside an existing file and syncs it; raises InOutError.
void WriteBytesAt(const std::string& path, std::int64_t offset, std::string_view bytes);

// Cuts the file to `size` bytes and syncs it; raises InOutError.
void TruncateFile(const std::string& path, std::int64_t size);

// Removes a file when it exists and syncs its folder; raises InOutError when it cannot.
void RemoveFile(const std::string& path);

// Renames within one volume and syncs the folder; raises InOutError.
void RenameFile(const std::string& from, const std::string& to);

// Creates one folder (its parent must exist) and syncs the parent; raises InOutError.
void CreateFolder(const std::string& path);

// Syncs a folder's entries (after a rename, creation or removal in it).
void SyncFolder(const std::string& path);

// Raises InOutError when `path` exists and is not a regular file (rule 4).
void RefuseSpecialOutput(const std::string& path);

// Beside a file while a copy of several files is put in place: the new copy, and the file
// it replaces.
inline constexpr const char* kStagedSuffix = ".nuevo";
inline constexpr const char* kKeptSuffix = ".previo";

// Whether a name is a temporary file left when the process was killed: the name of a file
// followed by ".tmp-" and six characters (rule 1).
bool IsLeftoverTemporary(const std::string& fileName);
// Whether a name is a copy staged beside its target or a file kept while it was replaced:
// a name followed by ".nuevo" or ".previo".
bool IsStagedLeftover(const std::string& fileName);

// What RemoveLeftoverTemporaries takes away besides the temporaries of rule 1 and those of
// earlier versions.
struct LeftoverKinds {
    bool staged = false;  // files named by IsStagedLeftover
    bool kept = false;    // files named NAME.previo, the second names a change keeps
    bool folders = false; // folders named by IsStagedLeftover, with what they hold
};
// Removes the leftovers of one folder; returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& folder, LeftoverKinds kinds = {});

namespace fault_seam {

enum class Action {
    Fail, // the step fails with the given error number
    Stop, // the process ends there at once, as if killed
    // A write step writes half its bytes and then fails with ENOSPC, as on a disk that
    // fills up in the middle of a record; any other step passes.
    PartialWrite,
    // The process says it has reached the step by creating the pause file and waits there
    // until the file is removed, then takes the step: how a test runs a second process in
    // the middle of this one's change, or kills it there.
    Pause,
};

// Arms the seam: the n-th step from now (1-based) fails or stops.
void Arm(std::int64_t step, Action action, int error = 5 /* EIO */);
// Every open of a file for writing fails with EROFS while set, as on a read-only volume.
void SetReadOnlyVolume(bool readOnly);
bool ReadOnlyVolume();
// Disarms the seam and sets the step count back to 0.
void Reset();
// The steps taken since the last Reset.
std::int64_t StepsTaken();
// Whether the armed step has been reached.
bool Triggered();
// Exit status of a process that the seam stopped.
inline constexpr int kStoppedStatus = 77;

// The tool and the program of a test build arm the seam at their start from the environment:
// EXORVEX_FAULT_SEAM="STEP:ACTION[:ERROR]" (ACTION fail, stop, partial or pause; ERROR an
// error number, EIO when left out) and, for pause, EXORVEX_FAULT_PAUSE_FILE. A build made
// without EXORVEX_TEST_SEAM (an installed package) ignores both. Returns whether it armed.
inline constexpr const char* kEnvironmentSeam = "EXORVEX_FAULT_SEAM";
inline constexpr const char* kEnvironmentPauseFile = "EXORVEX_FAULT_PAUSE_FILE";
bool ArmFromEnvironment();

// Called by every routine before each step: false (errno set) when the step must fail.
bool Pass();
// Called by a write after Pass(): true when this write must stop half way.
bool TakePartialWrite();

} // namespace fault_seam

} // namespace exo
