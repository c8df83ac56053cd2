#pragma once
// Starts a helper program with an argument list, straight through exec and never through a shell, so
// nothing in an argument is read as a command. Children are reaped without waiting for them.
#include <string>
#include <vector>

#include <sys/types.h>

namespace vb {

class ProcessLauncher {
public:
    ProcessLauncher() = default;
    ~ProcessLauncher();
    ProcessLauncher(const ProcessLauncher&) = delete;
    ProcessLauncher& operator=(const ProcessLauncher&) = delete;

    // arguments[0] is the program, looked up on PATH. False, with the reason, when it cannot start.
    bool launch(const std::vector<std::string>& arguments, std::string& error);
    void reapFinished();  // collects children that have ended; never blocks
    size_t running() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

}  // namespace vb
