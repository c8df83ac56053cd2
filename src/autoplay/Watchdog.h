#pragma once
// Fails a bot's run that has stopped getting anywhere: no progress for kPatience seconds of simulated
// time. Progress is a step the bot made (a button pressed, a screen or scene changed, a goal reached)
// or the way to its current target shortened by at least kCloser metres below the best so far.
#include <optional>
#include <string>

namespace vb {

class Watchdog {
public:
    static constexpr double kPatience = 60.0;
    static constexpr float kCloser = 1.0f;

    void progress(double now, std::string stage);  // a step made; a new target starts afresh
    void distance(double now, float metres);       // to the current target
    bool expired(double now) const { return now - lastProgress_ >= kPatience; }
    const std::string& stage() const { return stage_; }
    double since() const { return lastProgress_; }

private:
    double lastProgress_ = 0.0;
    std::optional<float> best_;
    std::string stage_ = "starting";
};

}  // namespace vb
