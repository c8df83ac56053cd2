/*
 * Starts programs with posix_spawnp and remembers their process ids until reapFinished finds they
 * have ended.
 */
#include "platform/os/ProcessLauncher.h"

#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vb {

// Collects what has already ended but does not wait, so a child still running outlives the
// launcher.
ProcessLauncher::~ProcessLauncher() {
    reapFinished();
}

bool ProcessLauncher::launch(const std::vector<std::string>& arguments, std::string& error) {
    if (arguments.empty() || arguments.front().empty()) {
        error = "no program to start";
        return false;
    }
    // These pointers borrow the strings in arguments, which outlive the call; the closing null
    // marks the end of the list.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error number is returned rather than left in errno, so strerror takes status.
    int status = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (status != 0) {
        error = "cannot start " + arguments.front() + ": " + std::strerror(status);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void ProcessLauncher::reapFinished() {
    // With WNOHANG, waitpid returns 0 for a child still running, and that one stays in the list.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || done < 0;  // ended, or not ours to wait for any more
    });
}

}  // namespace vb
