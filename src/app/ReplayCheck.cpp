/*
 * Guards a replay in two stages: refusal compares the run's identity with the recording before the
 * first step, and check compares the world's checksum after each step that has a recorded one.
 */
#include "app/ReplayCheck.h"

#include <sstream>

#include "app/StateChecksum.h"

namespace vb {

namespace {

// Nine significant digits are enough to get the same float back: 1/60 prints as 0.0166666675,
// where the default six would suggest 0.0166667, a different step.
std::string number(double d) {
    std::ostringstream s;
    s.precision(9);
    s << d;
    return s.str();
}

}  // namespace

// Reports only the first difference, build before the options a user can change; an empty string
// means the replay may go ahead.
std::string ReplayCheck::refusal(const RunIdentity& run) const {
    const InputScript::Recorded& r = recorded_;
    std::string recordedBy = file_ + ": recorded ";
    if (r.build != run.build)
        return recordedBy + "by build " + r.build + ", this is build " + run.build +
               "; only the build that recorded a session replays it";
    if (r.dt != run.dt)
        return recordedBy + "at a frame time of " + number(r.dt) + " s, this run steps " + number(run.dt) +
               " s (replay it with --dt " + number(r.dt) + ")";
    if (r.seed != run.seed)
        return recordedBy + "with seed " + std::to_string(r.seed) + ", this run has seed " +
               std::to_string(run.seed) + " (replay it with --seed " + std::to_string(r.seed) + ")";
    if (r.scene != run.scene)
        return recordedBy + "from scene \"" + r.scene + "\", this run starts in \"" + run.scene +
               "\" (replay it with --scene " + r.scene + ")";
    return {};
}

bool ReplayCheck::check(int64_t frame, const Engine& engine) {
    auto it = recorded_.checksums.find(frame);
    // Most frames may have no checksum; they pass without the state being computed.
    if (it == recorded_.checksums.end()) return true;
    std::string now = checksumText(stateChecksum(engine));
    if (now == it->second) {
        lastMatched_ = frame;
        return true;
    }
    // The last match narrows the search: matched at 59 and failed at 119 means the split happened
    // in frames 60 to 119.
    line_ = file_ + ": the replay went its own way at frame " + std::to_string(frame) + " (state " + now +
            ", recorded " + it->second + "); " +
            (lastMatched_ < 0 ? std::string("no earlier checksum to compare")
                              : "it matched at frame " + std::to_string(lastMatched_));
    return false;
}

}  // namespace vb
