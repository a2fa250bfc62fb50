#pragma once
// One owner of the program folder at a time. The program and the tool may run side by side
// on one program folder; these rules keep every change whole and every reader sure of what
// it reads. Every writer and the cleaner keep them:
//
//  1. A change of the program folder (a record written or appended, a whole-file rewrite, an
//     index rebuild, an import, a list-order rewrite, a knowledge-base update, its undo and
//     its completion after a kill, a backup or restore, the start-up cleaning) holds the lock
//     in exclusive mode from before it reads what it will change to after its last write.
//  2. The lock is flock(2) on the program folder itself (the current folder). The kernel
//     drops it when its process ends, however it ends: a kill never leaves the folder locked.
//  3. Within a process the lock counts: a change inside another (an import that rebuilds
//     indexes, a rollback a change begins with) does not wait for itself. A process that
//     holds the lock shared and asks for it exclusive converts it, within the same wait.
//  4. A reader that reads several files which must agree (the tool's commands, a search over
//     the knowledge base) holds the lock shared: it sees a whole before or a whole after.
//  5. An owner waits at most the patience (10 s unless set). While it waits the notice says
//     so (a busy cursor and a status line in the program, a line on stderr in the tool);
//     when the patience runs out the change is refused with InOutError ("la carpeta del
//     programa está ocupada …") and nothing is written.
//  6. What a change leaves beside its files while it runs (temporary files, NAME.previo
//     second names, NAME.nuevo copies, staged editions, the journals) is its own. The cleaner
//     removes such leftovers only while it holds the lock exclusive, so never while a change
//     that owns them runs.
//  7. An edit written by record position checks, under the lock, that the record still
//     holds what was loaded, and is refused otherwise.
//  8. Every command of the tool and the program's start finish an interrupted change or
//     update, under the lock, before they read.
#include <chrono>
#include <functional>

namespace exo {

enum class FolderAccess { Shared, Exclusive };

// Holds the program folder's lock for its lifetime (rules 1 to 5). Raises InOutError when the
// patience runs out. A folder that cannot be opened goes unlocked.
class FolderLock {
  public:
    explicit FolderLock(FolderAccess access = FolderAccess::Exclusive);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    bool converted_ = false; // this lock turned a shared one exclusive
};

// Whether this process holds the lock exclusive now.
bool HoldsFolderExclusive();

// How long an owner waits for another process before it refuses (rule 5).
void SetFolderLockPatience(std::chrono::milliseconds patience);
std::chrono::milliseconds FolderLockPatience();

// Told true when an owner starts waiting for another process, false when it stops waiting
// (with the lock or refused). An empty function says nothing.
using FolderWaitNotice = std::function<void(bool waiting)>;
void SetFolderWaitNotice(FolderWaitNotice notice);

// The text of the refusal and of the waiting notice, in the program's language.
extern const char* const kFolderBusyText;
extern const char* const kFolderWaitText;

} // namespace exo
