#pragma once
// Holds a replay to the recording it plays: the same build, frame time, seed and first scene before it
// starts, and the same state at every checksum the recording kept.
#include <cstdint>
#include <string>

#include "app/InputScript.h"

namespace vb {

class Engine;

struct RunIdentity {
    std::string build;
    double dt = 0.0;
    uint64_t seed = 0;
    std::string scene;
};

class ReplayCheck {
public:
    ReplayCheck(const InputScript::Recorded& recorded, std::string file)
        : recorded_(recorded), file_(std::move(file)) {}

    // Empty when the recording may be played by this run; otherwise the line that says why not.
    std::string refusal(const RunIdentity& run) const;

    // False once the world after that frame's step differs from the recording's; line() says where.
    bool check(int64_t frame, const Engine& engine);
    const std::string& line() const { return line_; }

private:
    const InputScript::Recorded& recorded_;
    std::string file_;
    int64_t lastMatched_ = -1;
    std::string line_;
};

}  // namespace vb
