#pragma once
// velbrook --autoplay: a bot that plays the game through the player's own controls. Each frame it
// looks at the screen as a player does (Observation) and answers with keys and mouse moves (BotControls)
// fed into the same input path as a person's devices and scripted input; it never moves an entity or
// calls a component. It presses its way through the menus and the mission screens, walks to the
// minimap's markers, and stops with a verdict: done once it has finished the goals it was given, or
// stuck when its watchdog saw no progress for a minute of play.
#include <SDL2/SDL_events.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "autoplay/BotControls.h"
#include "autoplay/Watchdog.h"

namespace vb {

class Engine;
struct Observation;
struct SeenButton;
struct SeenMarker;

class Autoplay {
public:
    using Feed = std::function<void(const SDL_Event&)>;
    enum class State { Playing, Done, Stuck };
    // What the bot goes for from the main menu: the open world's missions or the hero levels.
    enum class Plays { OpenWorld, HeroLevels };

    // goals: missions or levels to finish before it is done; 0 plays on.
    Autoplay(Engine& engine, int goals, Plays plays = Plays::OpenWorld);

    // This frame's input, from the world as the last frame left it.
    void play(const Feed& feed);

    State state() const { return state_; }
    const std::string& stuckLine() const { return stuckLine_; }
    int goalsDone() const { return goalsDone_; }
    const std::string& stage() const { return watchdog_.stage(); }

private:
    bool pressButton(const Observation& seen, const Feed& feed, double now);
    bool chooseLevel(const Observation& seen, const Feed& feed, double now);
    void press(const SeenButton& button, const Feed& feed, double now);
    void goalDone(double now, const std::string& what, const Feed& feed);
    void fightInArena(const Observation& seen, const Feed& feed, double now);
    void walkTo(const SeenMarker& target, const std::string& what, const Feed& feed, double now);
    void head(float bearing, const Feed& feed);  // turns the view towards a bearing and walks if near it
    void fetchVehicle(const Observation& seen, const Feed& feed, double now);
    void fight(const SeenMarker& enemy, const Feed& feed, double now);
    void drive(const Observation& seen, const Feed& feed, double now);
    float towardsOnRoads(const Observation& seen, const SeenMarker& target);
    void wait(const Feed& feed);
    void stage(double now, const std::string& what);

    Engine& engine_;
    int goals_;
    Plays plays_;
    int goalsDone_ = 0;
    State state_ = State::Playing;
    std::string stuckLine_;
    BotControls controls_;
    Watchdog watchdog_;
    double settleUntil_ = 0.0;
    std::string lastPressed_;
    std::string completing_;    // a completed card's title, from pressing its button till it goes
    bool levelChosen_ = false;  // a level picked on the level selection screen, "Next" to go
    size_t enemiesInView_ = 0;
    bool besideDoor_ = false;
    // Driving: where the player was a moment ago, to tell a car that is stuck, and how long to back up.
    Vec3 lastPlace_{0.0f};
    double lastPlaceTime_ = 0.0;
    double reverseUntil_ = 0.0;
    Vec3 lastSelf_{0.0f};
    double lastFrameTime_ = 0.0;
    float lastSteer_ = 0.0f;
    std::optional<Vec2> heading_;  // the road point it drives for
};

}  // namespace vb
