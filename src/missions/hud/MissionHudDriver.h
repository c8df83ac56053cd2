#pragma once
// Drives the open-world HUD from play: the mission clock (game time, so it stands still while paused),
// the cash line, the gangster and civilian kill counters, the live mission's panel group and riding
// clock once it is accepted, the call panel when the offer opens, the shoot button while on foot, and
// the texts of the completed and failed cards. A street pedestrian counts as a civilian kill when the
// player dealt him the last hit or ran him over. It also fails the live mission when its vehicle is
// destroyed or one of its passengers dies. The run report's "hud" block shows what the HUD shows.
#include <string>
#include <vector>

#include "missions/hud/HealthWatch.h"
#include "missions/hud/UIGamePlayManager.h"
#include "platform/core/Engine.h"

class AICharacterControl;

class MissionHudDriver : public vb::Component {
public:
    static void describe(vb::TypeInfo<MissionHudDriver>& t);

    vb::Ref<UIGamePlayManager> Hud;
    std::vector<std::string> Objectives;    // by mission: the completed and failed cards' first line
    std::vector<std::string> Descriptions;  // by mission: typed out on the completed card
    std::string FailedMessage = "The job is off.";
    float RideTime = 180.0f;                              // seconds a riding mission's clock counts down from
    std::vector<std::string> CivilianTags{"Pedestrian"};  // whose deaths by the player are civilian kills

    float missionClock() const { return clock_; }
    int civiliansKilled() const { return civilians_; }

    void onCreate() override;
    void onFirstRun() override;
    void onFrame() override;
    void onDestroy() override;

private:
    void followCash();
    void followKills();
    void followOffer();
    void followAcceptance();
    void followRide();
    void followCards();
    void followFailure();
    void onDeath(vb::Entity& dead, vb::Entity* killer);
    void countPedestrianDeaths();
    bool killedByPlayer(vb::Entity& pedestrian) const;
    const std::string& textFor(const std::vector<std::string>& list) const;

    HealthWatch healths_;
    float clock_ = 0.0f;
    float rideClock_ = 0.0f;  // seconds ridden since the mission was accepted
    float sinceScan_ = 0.0f;
    int civilians_ = 0;
    int shownCash_ = -1, shownKills_ = -1, shownRideSecond_ = -1;
    bool offerOpen_ = false, accepted_ = false, onFoot_ = false, shootShown_ = false;
    bool completedShown_ = false, failedShown_ = false, failed_ = false, rideEnabled_ = false;
    bool hadVehicle_ = false;
    int reportId_ = 0;
    Velbrook::LevelType kind_ = Velbrook::LevelType::Ultimate_Killing;
    vb::Ref<vb::Entity> vehicle_;  // the accepted mission's vehicle, while it lasts
    struct Walker {
        vb::Ref<AICharacterControl> controller;
        vb::Ref<vb::Entity> body;
    };
    std::vector<Walker> walkers_;  // street pedestrians alive at the last look
};
