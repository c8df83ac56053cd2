#include "autoplay/Autoplay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "autoplay/Observation.h"
#include "autoplay/RoadRoute.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Math.h"

namespace vb {

namespace {

// Buttons the bot presses when it sees them, most wanted first: on through the menus to the open world,
// answer the call, take the mission, go on after a result, get back into play.
constexpr const char* kPressed[] = {"Continue", "Accept", "Yes", "Open World", "Retry", "Resume", "Pay Fee"};
// For the hero levels: on from the completed panel and the level selection, again after a fall, the
// menu's Play, an advertisement closed, and no to the rating the menu asks for.
constexpr const char* kHeroPressed[] = {"NEXT", "RESTART", "Next", "Resume", "Play", "X", "No"};
constexpr const char* kLevelCompleted = "LEVEL COMPLETED";

constexpr const char* kCompleted = "Mission Completed";
constexpr double kSettle = 0.25;           // seconds the screen gets to answer a click
constexpr float kTurnGain = 2.0f;          // window units of mouse per degree off course, each frame
constexpr float kMaxTurn = 40.0f;          // window units a frame
constexpr float kWalkCone = 40.0f;         // degrees off course within which it walks on
constexpr float kStrikingDistance = 1.6f;  // metres
constexpr double kStrikeEvery = 0.4;       // seconds
constexpr float kFarFromTheSide = 3.0f;
constexpr double kAskEvery = 1.0;  // seconds
constexpr double kAskFor = 0.25;
constexpr float kCloseToTheBody = 1.8f;
constexpr float kAtTheDoor = 0.5f;      // metres from where it gets in
constexpr float kSteerDeadband = 4.0f;  // degrees
constexpr double kStuckCheck = 1.5;     // seconds between looks at whether the car moves
constexpr double kReverseFor = 1.5;
constexpr float kLastStretch = 25.0f;     // metres from a zone at which it leaves the road for it
constexpr float kWaypointReached = 9.0f;  // metres; about a road's half width and a car's length
constexpr float kSharpTurn = 35.0f;       // degrees
constexpr float kBehind = 150.0f;         // degrees
constexpr float kTurningSpeed = 9.0f;     // metres a second
constexpr float kInReach = 2.5f;          // metres at which the hero's blows and powers land
constexpr double kPowerEvery = 1.5;       // seconds between one power and the next
constexpr double kPowerHeld = 1.0;
constexpr float kLookRound = 12.0f;  // window units a frame, turning to find an enemy

constexpr float kJoinedWaypoints = 1.0f;  // metres
constexpr float kAboutAsLong = 15.0f;     // metres

float lengthOf(const std::vector<Vec2>& way) {
    float length = 0.0f;
    for (size_t i = 1; i < way.size(); ++i) length += glm::distance(way[i], way[i - 1]);
    return length;
}

std::string metres(float m) {
    return std::to_string(static_cast<int>(std::lround(m))) + " m";
}

// The way to the side of a vehicle's door: straight there, unless the vehicle itself is in the way, then
// along it, on the side the door is.
float aroundTheVehicle(const SeenVehicle& car) {
    float off = math::deltaAngle(car.bearing, car.sideBearing);
    if (car.metres > kCloseToTheBody || std::abs(off) > 60.0f) return car.sideBearing;
    return car.bearing + (off >= 0.0f ? 90.0f : -90.0f);
}

// The number key of a power button on the hero's HUD ("1 Smash"), or 0 for another button.
int powerKeyOf(const SeenButton& button) {
    const std::string& l = button.label;
    return l.size() > 2 && l[0] >= '1' && l[0] <= '6' && l[1] == ' ' ? l[0] - '0' : 0;
}

// "Level N" on the level selection screen, or 0.
int levelOf(const SeenButton& button) {
    constexpr std::string_view prefix = "Level ";
    if (button.label.rfind(prefix, 0) != 0) return 0;
    return std::atoi(button.label.c_str() + prefix.size());
}

}  // namespace

Autoplay::Autoplay(Engine& engine, int goals, Plays plays)
    : engine_(engine), goals_(goals), plays_(plays), controls_(Vec2(1280, 720)) {}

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
    if (!completing_.empty() && !seen.shows(completing_)) {
        // The completed card has gone: the next mission or level is stored and its scene on the way.
        goalDone(now, completing_ == kCompleted ? "mission completed" : "hero level completed", feed);
        completing_.clear();
        if (state_ != State::Playing) return;
    }
    if (chooseLevel(seen, feed, now) || pressButton(seen, feed, now)) return;
    if (!seen.minimapShown && std::any_of(seen.buttons.begin(), seen.buttons.end(), powerKeyOf))
        return fightInArena(seen, feed, now);
    if (seen.minimapShown) {
        if (seen.driving) return drive(seen, feed, now);
        if (auto call = seen.marker(MinimapIcon::Circle)) return walkTo(*call, "the call point", feed, now);
        if (auto enemy = seen.marker(MinimapIcon::Triangle)) return fight(*enemy, feed, now);
        // A vehicle mission's zones are for driving into: first a vehicle.
        if (seen.marker(MinimapIcon::Diamond) || seen.marker(MinimapIcon::Square))
            return fetchVehicle(seen, feed, now);
    }
    wait(feed);
}

void Autoplay::goalDone(double now, const std::string& what, const Feed& feed) {
    ++goalsDone_;
    stage(now, what + " (" + std::to_string(goalsDone_) + " done)");
    if (goals_ > 0 && goalsDone_ >= goals_) {
        state_ = State::Done;
        wait(feed);
    }
}

void Autoplay::press(const SeenButton& button, const Feed& feed, double now) {
    controls_.releaseAll(feed);
    // Pressing the same button again and again is not getting anywhere.
    if (button.label != lastPressed_) stage(now, "pressing " + button.label);
    lastPressed_ = button.label;
    controls_.pressAt(button.centre, feed);
}

// On the level selection screen: the furthest level open, once, before "Next" takes it.
bool Autoplay::chooseLevel(const Observation& seen, const Feed& feed, double now) {
    if (!seen.shows("Select a Level")) {
        levelChosen_ = false;
        return false;
    }
    if (levelChosen_) return false;
    const SeenButton* furthest = nullptr;
    for (const SeenButton& b : seen.buttons)
        if (levelOf(b) > (furthest ? levelOf(*furthest) : 0)) furthest = &b;
    if (!furthest) return false;
    levelChosen_ = true;
    press(*furthest, feed, now);
    return true;
}

bool Autoplay::pressButton(const Observation& seen, const Feed& feed, double now) {
    bool hero = plays_ == Plays::HeroLevels;
    for (std::string_view label : hero ? std::span<const char* const>(kHeroPressed) : kPressed) {
        const SeenButton* button = seen.button(label);
        if (!button) continue;
        if (label == "Continue" && seen.shows(kCompleted)) completing_ = kCompleted;
        if (label == "NEXT" && seen.shows(kLevelCompleted)) completing_ = kLevelCompleted;
        press(*button, feed, now);
        return true;
    }
    return false;
}

// In the hero arena: turn to the nearest enemy the camera shows, close in, and once in reach strike with
// the powers the HUD offers by turns, fists in between; with none in view, look round.
void Autoplay::fightInArena(const Observation& seen, const Feed& feed, double now) {
    if (seen.enemies.empty()) {
        if (watchdog_.stage() != "looking for enemies") stage(now, "looking for enemies");
        enemiesInView_ = 0;
        controls_.releaseAll(feed);
        controls_.turn(kLookRound, 0.0f, feed);
        return;
    }
    const SeenEnemy& enemy = seen.enemies.front();
    if (seen.enemies.size() != enemiesInView_ || watchdog_.stage().rfind("fighting", 0) != 0) {
        enemiesInView_ = seen.enemies.size();
        stage(now, "fighting, " + std::to_string(enemiesInView_) + " in view, the nearest " +
                       metres(enemy.metres) + " away");
    }
    watchdog_.distance(now, enemy.metres);
    std::vector<int> powers;
    for (const SeenButton& b : seen.buttons)
        if (int key = powerKeyOf(b)) powers.push_back(key);
    bool inReach = enemy.metres <= kInReach;
    int turnOf = int(now / kPowerEvery);
    bool powering = inReach && std::fmod(now, kPowerEvery) < kPowerHeld;
    for (int key : powers)
        controls_.hold(SDLK_0 + key, powering && key == powers[size_t(turnOf) % powers.size()], feed);
    controls_.leftButton(inReach && !powering && std::fmod(now, kStrikeEvery) < kStrikeEvery / 2, feed);
    if (inReach) {
        controls_.hold(SDLK_w, false, feed);
        controls_.turn(std::clamp(enemy.bearing * kTurnGain, -kMaxTurn, kMaxTurn), 0.0f, feed);
    } else {
        head(enemy.bearing, feed);
    }
}

void Autoplay::walkTo(const SeenMarker& target, const std::string& what, const Feed& feed, double now) {
    std::string goal = "walking to " + what;
    if (watchdog_.stage() != goal) {
        stage(now, goal + " " + metres(target.metres) + " away");
        watchdog_.progress(now, goal);
        lastPressed_.clear();
    }
    watchdog_.distance(now, target.metres);
    head(target.bearing, feed);
}

void Autoplay::head(float bearing, const Feed& feed) {
    controls_.turn(std::clamp(bearing * kTurnGain, -kMaxTurn, kMaxTurn), 0.0f, feed);
    controls_.hold(SDLK_w, std::abs(bearing) < kWalkCone, feed);
}

void Autoplay::fight(const SeenMarker& enemy, const Feed& feed, double now) {
    if (watchdog_.stage().rfind("fighting", 0) != 0) {
        stage(now, "fighting a gangster " + metres(enemy.metres) + " away");
        watchdog_.progress(now, "fighting");
    }
    watchdog_.distance(now, enemy.metres);
    if (enemy.metres > kStrikingDistance) {
        controls_.leftButton(false, feed);
        return head(enemy.bearing, feed);
    }
    // Close enough: face him and strike, a blow every few frames.
    controls_.hold(SDLK_w, false, feed);
    controls_.turn(std::clamp(enemy.bearing * kTurnGain, -kMaxTurn, kMaxTurn), 0.0f, feed);
    controls_.leftButton(std::fmod(now, kStrikeEvery) < kStrikeEvery / 2, feed);
}

void Autoplay::fetchVehicle(const Observation& seen, const Feed& feed, double now) {
    if (seen.vehicles.empty()) {
        // None in view: look round for one.
        if (watchdog_.stage() != "looking for a vehicle") stage(now, "looking for a vehicle");
        controls_.hold(SDLK_w, false, feed);
        controls_.turn(kMaxTurn * 0.5f, 0.0f, feed);
        return;
    }
    const SeenVehicle& car = seen.vehicles.front();
    if (watchdog_.stage().rfind("walking to a vehicle", 0) != 0) {
        stage(now, "walking to a vehicle " + metres(car.metres) + " away");
        watchdog_.progress(now, "walking to a vehicle");
    }
    // Round to the side of the door first, so as not to push the vehicle along, then in to the door,
    // asking to get in now and then; the character does the rest himself.
    if (car.sideMetres > kFarFromTheSide) besideDoor_ = false;
    if (car.sideMetres < kAtTheDoor) besideDoor_ = true;
    float metresToGo = besideDoor_ ? car.doorMetres : car.sideMetres + 1.2f;
    watchdog_.distance(now, metresToGo);
    if (besideDoor_ && car.doorMetres < kAtTheDoor)
        controls_.hold(SDLK_w, false, feed);
    else
        head(besideDoor_ ? car.doorBearing : aroundTheVehicle(car), feed);
    // Held for a few physics steps, then let go: a held key would also ask to get out once in.
    bool asking = besideDoor_ && std::fmod(now, kAskEvery) < kAskFor;
    controls_.hold(SDLK_f, asking, feed);
}

float Autoplay::towardsOnRoads(const Observation& seen, const SeenMarker& target) {
    Vec2 goal = seen.placeOf(target);
    if (!seen.plan || target.metres < kLastStretch) return target.bearing;
    Vec2 here(seen.self.x, seen.self.z);
    std::vector<Vec2> way = roadRoute(*seen.plan, here, goal);
    // The first point ahead that is not close by; a point on the road behind is passed over for the next.
    std::optional<Vec2> next;
    for (size_t i = 0; i < way.size() && !next; ++i) {
        if (glm::distance(way[i], here) <= kWaypointReached) continue;
        if (i + 1 < way.size() && std::abs(seen.bearingTo(way[i])) > kBehind) continue;
        next = way[i];
    }
    if (!next) return target.bearing;
    // Two ways about as long: stay with the one taken, not left and right by turns.
    if (heading_ && glm::distance(*heading_, *next) > kJoinedWaypoints &&
        glm::distance(*heading_, here) > kWaypointReached &&
        glm::distance(here, *heading_) + lengthOf(roadRoute(*seen.plan, *heading_, goal)) <=
            lengthOf(way) + kAboutAsLong)
        next = heading_;
    heading_ = next;
    return seen.bearingTo(*next);
}

void Autoplay::drive(const Observation& seen, const Feed& feed, double now) {
    auto start = seen.marker(MinimapIcon::Diamond);
    auto target = start ? start : seen.marker(MinimapIcon::Square);
    controls_.hold(SDLK_f, false, feed);
    if (!target) {
        controls_.hold(SDLK_w, false, feed);
        controls_.hold(SDLK_a, false, feed);
        controls_.hold(SDLK_d, false, feed);
        return;
    }
    std::string goal = std::string("driving to the ") + (start ? "start zone" : "end zone");
    if (watchdog_.stage().rfind(goal, 0) != 0) {
        stage(now, goal + " " + metres(target->metres) + " away");
        watchdog_.progress(now, goal);
    }
    watchdog_.distance(now, target->metres);
    // A car that has not moved for a while is against something: back up, wheels the other way.
    if (now - lastPlaceTime_ >= kStuckCheck) {
        bool stuck = glm::distance(seen.self, lastPlace_) < 1.0f && now >= reverseUntil_;
        if (stuck) reverseUntil_ = now + kReverseFor;
        lastPlace_ = seen.self;
        lastPlaceTime_ = now;
    }
    bool reversing = now < reverseUntil_;
    float bearing = towardsOnRoads(seen, *target);
    float speed = glm::distance(seen.self, lastSelf_) / std::max(float(now - lastFrameTime_), 1e-3f);
    lastSelf_ = seen.self;
    lastFrameTime_ = now;
    // Right behind, keep turning the way it turned, not left and right by turns.
    if (std::abs(bearing) > kBehind) bearing = lastSteer_ >= 0.0f ? 180.0f : -180.0f;
    lastSteer_ = bearing;
    float steer = reversing ? -bearing : bearing;
    // Ease off for a sharp turn at speed.
    bool throttle = !reversing && !(std::abs(bearing) > kSharpTurn && speed > kTurningSpeed);
    controls_.hold(SDLK_w, throttle, feed);
    controls_.hold(SDLK_s, reversing, feed);
    controls_.hold(SDLK_d, steer > kSteerDeadband, feed);
    controls_.hold(SDLK_a, steer < -kSteerDeadband, feed);
}

}  // namespace vb
