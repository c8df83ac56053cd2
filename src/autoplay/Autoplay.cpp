#include "autoplay/Autoplay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "autoplay/Observation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vb {

namespace {

// Buttons the bot presses when it sees them, most wanted first: on through the menus to the open world,
// answer the call, take the mission, go on after a result, get back into play.
constexpr const char* kPressed[] = {"Continue", "Accept", "Yes", "Open World", "Retry", "Resume", "Pay Fee"};

constexpr double kSettle = 0.25;    // seconds the screen gets to answer a click
constexpr float kTurnGain = 2.0f;   // window units of mouse per degree off course, each frame
constexpr float kMaxTurn = 40.0f;   // window units a frame
constexpr float kWalkCone = 40.0f;  // degrees off course within which it walks on

std::string metres(float m) {
    return std::to_string(static_cast<int>(std::lround(m))) + " m";
}

}  // namespace

Autoplay::Autoplay(Engine& engine, int goals) : engine_(engine), goals_(goals), controls_(Vec2(1280, 720)) {}

void Autoplay::stage(double now, const std::string& what) {
    if (what != watchdog_.stage()) log("Autoplay: " + what);
    watchdog_.progress(now, what);
}

void Autoplay::wait(const Feed& feed) {
    controls_.releaseAll(feed);
}

void Autoplay::play(const Feed& feed) {
    double now = engine_.clock().unscaledTime;
    if (state_ != State::Playing) return wait(feed);
    if (controls_.clicking()) {
        controls_.finishClick(feed);
        settleUntil_ = now + kSettle;
        if (doneAfterClick_) state_ = State::Done;
        return;
    }
    if (watchdog_.expired(now)) {
        state_ = State::Stuck;
        stuckLine_ = "Autoplay: stuck, no progress for " + std::to_string(int(Watchdog::kPatience)) +
                     " s of play since " + std::to_string(watchdog_.since()) + " s (" + watchdog_.stage() +
                     ")";
        return wait(feed);
    }
    if (now < settleUntil_) return;
    Observation seen = Observation::look(engine_);
    controls_.screen(seen.screen);
    if (pressButton(seen, feed, now)) return;
    if (seen.minimapShown) {
        if (auto call = seen.marker(MinimapIcon::Circle)) return walkTo(*call, "the call point", feed, now);
        if (auto start = seen.marker(MinimapIcon::Diamond))
            return walkTo(*start, "the start zone", feed, now);
        if (auto end = seen.marker(MinimapIcon::Square)) return walkTo(*end, "the end zone", feed, now);
    }
    wait(feed);
}

bool Autoplay::pressButton(const Observation& seen, const Feed& feed, double now) {
    for (const char* label : kPressed) {
        const SeenButton* button = seen.button(label);
        if (!button) continue;
        controls_.releaseAll(feed);
        bool completed = std::string_view(label) == "Continue" && seen.shows("Mission Completed");
        if (completed) {
            ++goalsDone_;
            log("Autoplay: mission completed (" + std::to_string(goalsDone_) + " done)");
            doneAfterClick_ = goals_ > 0 && goalsDone_ >= goals_;
        }
        // Pressing the same button again and again is not getting anywhere.
        if (label != lastPressed_ || completed) stage(now, std::string("pressing ") + label);
        lastPressed_ = label;
        controls_.pressAt(button->centre, feed);
        return true;
    }
    return false;
}

void Autoplay::walkTo(const SeenMarker& target, const std::string& what, const Feed& feed, double now) {
    std::string goal = "walking to " + what;
    if (watchdog_.stage() != goal) {
        stage(now, goal + " " + metres(target.metres) + " away");
        watchdog_.progress(now, goal);
        lastPressed_.clear();
    }
    watchdog_.distance(now, target.metres);
    controls_.turn(std::clamp(target.bearing * kTurnGain, -kMaxTurn, kMaxTurn), 0.0f, feed);
    controls_.hold(SDLK_w, std::abs(target.bearing) < kWalkCone, feed);
}

}  // namespace vb
