#pragma once
// Changes that write several files and end whole: as before when they fail or are killed at
// any point, as after when they finish. A change keeps, before its first write, what each
// file it is about to touch holds now, in a journal file in the program folder; it removes
// the journal when its last write is done. A journal that is still there means a change was
// cut short: its files are put back as the journal keeps them, on the next start or before
// the next change.
//
// The commit, in order:
//  1. Every file the change will touch is declared: kept whole (it will be replaced, created
//     or removed), kept by a link (it will only be replaced by a rename: a second name,
//     NAME.previo, holds the old file without copying it), or kept by records (it will grow
//     by appends and have ranges overwritten).
//  2. begin() writes the journal by the safe rewrite: it is on disk whole, or not at all.
//  3. The change writes its files, each write synced before the next.
//  4. commit() removes the journal and syncs the folder. This removal is the commit point;
//     the NAME.previo links go after it (one left by a kill is removed at the next start).
// Changes of several processes on one program folder take turns: a change holds the folder lock
// exclusive from its start to its end, and so does a rollback (FolderLock.h gives the rules).
// Any failure before 4 rolls every declared file back (rollback is idempotent: a rollback
// cut short is simply done again). A failure in the rollback itself leaves the journal for
// the next start.
//
// Journal file "Giornale.jnl", little-endian:
//   offset  size  field
//   0       8     "EXOJNL01"
//   8       4     number of entries E
//   then E entries:
//     0     1     kind: 'W' kept whole, 'L' kept by a link, 'R' kept by records
//     1     1     1 when the file existed, 0 when it did not
//     2     4     length L of the file's path
//     6     L     the path as it is on disk, relative to the program folder (UTF-8), so that
//                 a file removed by the change comes back with its own spelling
//     6+L   8     the file's size before the change (0 for 'L')
//     'W':  the old bytes (the size above; none when the file did not exist)
//     'L':  4 bytes: length M of the link's path; M bytes: the path. Rollback renames the
//           link back over the file; a link no longer there was renamed back already.
//     'R':  4 bytes: number of ranges R; R times: 8 bytes offset, 4 bytes length N, N old
//           bytes (ranges lie inside the old size; bytes past it are cut on rollback)
//   end     32    SHA-256 of every byte before it
#include "platform/FolderLock.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace exo {

inline constexpr const char* kJournalName = "Giornale.jnl";

// Rolls back a change cut short, when the journal is there; removes temporary files left by
// a killed rewrite in the program folder and its archive folders. Raises InOutError when the
// journal is damaged or the rollback fails; the journal then stays for the next attempt.
// Returns true when a change was rolled back.
bool FinishInterruptedChange();

// At the start: finishes an interrupted change and, in a program folder (one with FileDum),
// removes the temporary files that killed rewrites and copies left in it and its folders.
// Returns how many were removed.
int CleanProgramFolder();

class FileChange {
  public:
    // Finishes an interrupted change first.
    FileChange();
    // Rolls back when begun and not committed; never raises.
    ~FileChange();
    FileChange(const FileChange&) = delete;
    FileChange& operator=(const FileChange&) = delete;

    // Program-folder names. Declare before begin().
    void keepWhole(const std::string& name);
    // For a file the change replaces only by renaming a new file over it: the old file stays
    // under a second name until the commit. A missing file, or a volume without links, is
    // kept whole instead.
    void keepReplaced(const std::string& name);
    // `ranges`: byte offset and length of every range the change will overwrite.
    void keepRecords(const std::string& name,
                     const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges = {});

    void begin();
    void commit();

  private:
    // The fields every entry begins with (kind, existed, path, size).
    void putEntry(char kind, bool existed, const std::string& path, std::int64_t size);
    void RemoveLinks() noexcept;

    FolderLock lock_; // first: held from before the journal is read to after the last write
    std::string journal_;
    std::string entries_; // the declared entries, as the journal holds them
    std::uint32_t entryCount_ = 0;
    std::vector<std::string> links_; // the NAME.previo links made for keepReplaced
    bool begun_ = false;
    bool done_ = false;
};

} // namespace exo
