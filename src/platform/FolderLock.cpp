#include "platform/FolderLock.h"

#include "platform/Errors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace exo {

const char* const kFolderBusyText =
    "la carpeta del programa está ocupada por otro proceso (otra ventana del programa o la "
    "herramienta exorvex); no se ha escrito nada, inténtelo de nuevo cuando termine";
const char* const kFolderWaitText =
    "la carpeta del programa está ocupada por otro proceso; esperando a que termine…";

namespace {

struct LockState {
    int fd = -1;
    int depth = 0;
    bool exclusive = false;
    std::chrono::milliseconds patience{10000};
    FolderWaitNotice notice;
};

LockState& State() {
    static LockState state;
    return state;
}

// Tries flock with `operation` until it succeeds or the patience runs out, telling the notice
// while it waits. Returns false when it ran out.
bool TakeWithin(int fd, int operation) {
    LockState& state = State();
    if (::flock(fd, operation | LOCK_NB) == 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + state.patience;
    if (state.notice)
        state.notice(true);
    bool taken = false;
    auto pause = std::chrono::milliseconds(2);
    while (true) {
        if (::flock(fd, operation | LOCK_NB) == 0) {
            taken = true;
            break;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    if (state.notice)
        state.notice(false);
    return taken;
}

[[noreturn]] void RefuseBusy() {
    throw InOutError(".", "lock", kFolderBusyText);
}

} // namespace

FolderLock::FolderLock(FolderAccess access) {
    LockState& state = State();
    const bool wantExclusive = access == FolderAccess::Exclusive;
    if (state.depth > 0) {
        if (wantExclusive && !state.exclusive && state.fd >= 0) {
            if (!TakeWithin(state.fd, LOCK_EX))
                RefuseBusy();
            state.exclusive = true;
            converted_ = true;
        }
        ++state.depth;
        return;
    }
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && !TakeWithin(fd, wantExclusive ? LOCK_EX : LOCK_SH)) {
        ::close(fd);
        RefuseBusy();
    }
    state.fd = fd;
    state.exclusive = wantExclusive;
    state.depth = 1;
}

FolderLock::~FolderLock() {
    LockState& state = State();
    if (--state.depth > 0) {
        if (converted_ && state.fd >= 0) {
            // Back to shared for the reader that holds it: a downgrade never waits.
            ::flock(state.fd, LOCK_SH | LOCK_NB);
            state.exclusive = false;
        }
        return;
    }
    if (state.fd >= 0)
        ::close(state.fd);
    state.fd = -1;
    state.exclusive = false;
}

bool HoldsFolderExclusive() {
    return State().depth > 0 && State().exclusive;
}

void SetFolderLockPatience(std::chrono::milliseconds patience) {
    State().patience = patience;
}

std::chrono::milliseconds FolderLockPatience() {
    return State().patience;
}

void SetFolderWaitNotice(FolderWaitNotice notice) {
    State().notice = std::move(notice);
}

} // namespace exo
