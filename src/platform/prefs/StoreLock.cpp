/*
 * Wraps flock() on one descriptor, opened on first need and kept until release(), with mode_
 * recording what this object holds. Asking for one kind of lock while holding the other converts
 * it on the same descriptor.
 */
#include "platform/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace vb {

StoreLock::~StoreLock() {
    release();
}

bool StoreLock::openFile() {
    if (fd_ >= 0) return true;
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // In a read-only folder an existing lock file still locks.
    if (fd_ < 0) fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

bool StoreLock::shared(std::chrono::milliseconds wait) {
    if (mode_ == Mode::Shared) return true;
    if (!openFile()) return false;
    auto until = std::chrono::steady_clock::now() + wait;
    // Non-blocking tries with short sleeps put a limit on the wait, and a wait of zero still gets
    // one try.
    while (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
            mode_ = Mode::None;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mode_ = Mode::Shared;
    return true;
}

bool StoreLock::tryExclusive() {
    if (mode_ == Mode::Exclusive) return true;
    if (!openFile()) return false;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        mode_ = Mode::Exclusive;
        return true;
    }
    // Converting a lock may drop it on the way; take the shared one back.
    mode_ = Mode::None;
    shared(std::chrono::milliseconds(0));
    return false;
}

void StoreLock::release() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second release, such as the destructor's, harmless and lets a later lock call open
    // the file again.
    fd_ = -1;
    mode_ = Mode::None;
}

}  // namespace vb
