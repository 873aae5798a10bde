// The lock file: open, flock with a bounded wait, release.
#include "host/reg/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "host/sys/atomic_file.h"

namespace host::reg {

namespace {
constexpr std::chrono::milliseconds kLockPollInterval{2};
constexpr mode_t kLockFileMode = 0666;

// A loop of links is locked by its own name: the write that follows fails and says why.
std::filesystem::path lockFileOf(const std::filesystem::path& guarded) {
    return sys::resolveWriteTarget(guarded, nullptr).value_or(guarded).string() + ".lock";
}

// True when `fd` is still the file at `path`: a holder that let go removes the lock file, and a process that opened
// it before then holds a lock on a file no longer there, which another process's new lock file does not see.
bool isStillThere(int fd, const std::filesystem::path& path) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& guarded, std::chrono::milliseconds wait)
    : path_(lockFileOf(guarded)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode);
        if (fd_ < 0) return;
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            if (isStillThere(fd_, path_)) {
                held_ = true;
                return;
            }
            // The holder before removed it on letting go: lock the file there now.
            ::close(fd_);
            fd_ = -1;
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut_ = true;
            return;
        }
        std::this_thread::sleep_for(kLockPollInterval);
    }
}

FileLock::~FileLock() {
    // The lock file is removed while the lock is still held, so no empty "<file>.lock" is left beside the file;
    // a process waiting on it then finds it gone and takes a new one (isStillThere).
    if (held_) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace host::reg
