#pragma once
// The open-world HUD: cash line, mission clock, riding clocks, kill counters, the police gauge, the
// shoot button, the call panel, and one group of mission-specific elements per kind of mission. It has
// no frame step of its own; a mission controller drives it through the operations below and reaches the
// mission screens through it.
#include <vector>

#include "missions/call/UICallMission.h"
#include "missions/manager/LevelType.h"
#include "missions/police/PoliceFine.h"
#include "missions/results/UICompletedMission.h"
#include "missions/results/UIFailedMission.h"
#include "missions/results/UIPlayerDie.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class MissionPoint;

class UIGamePlayManager : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIGamePlayManager>& t);

    static constexpr float kRideTimerFadeSeconds = 1.0f;
    static constexpr float kRideTimerDimmedAlpha = 0.5f;

    vb::Ref<vb::Text> CashTxt;
    vb::Ref<vb::Text> TimerTxt;
    vb::Ref<vb::Text> _carRideTimeTxt;
    vb::Ref<vb::Text> _bikeRideTimeTxt;
    vb::Ref<vb::Text> GangsterKillCountTxt;
    vb::Ref<vb::Text> CiviliansKillCountTxt;
    vb::Ref<vb::Entity> ShootBtn;
    vb::Ref<vb::Entity> CallerPanel;
    vb::Ref<PoliceFine> PoliceThreat;
    std::vector<vb::Ref<vb::Entity>> OnCiviliansKillsMissionUI;
    std::vector<vb::Ref<vb::Entity>> OnGangsterKillsMissionUI;
    std::vector<vb::Ref<vb::Entity>> OnCarRidingMissionUI;
    std::vector<vb::Ref<vb::Entity>> OnBikeRidingMissionUI;
    std::vector<vb::Ref<vb::Entity>> OnBoxDelivery;
    vb::Ref<UIPlayerDie> playerDeadUI;
    vb::Ref<UIFailedMission> MissionFailed;
    vb::Ref<UICompletedMission> MissionCompleted;
    vb::Ref<UICallMission> MissionReceived;

    void UpdateCollectedCash(int value);
    void SetTimer(float t);
    void SetCarTimer(float totalTime, float rideTime, bool enable);
    void SetBikeTimer(float totalTime, float rideTime, bool enable);
    void UpdateTargetKillsCount(int killTarget, int totalTarget);
    void UpdateCivilianKillsCount(int kills);
    void UpdatePoliceThreatStatus(int currentThreat, int totalThreat);
    void SetShootBtnStatus(bool enable);
    void SetCallerStatus(bool active);
    void ResetMissionUI();
    // Shows the group of the call point's kind of mission and hides the others.
    void UpdateMissionMainUI(const MissionPoint& mp);
    void UpdateMissionMainUI(Velbrook::LevelType typeOfLevel);

private:
    using Group = std::vector<vb::Ref<vb::Entity>>;
    static void setGroup(const Group& group, bool shown);
    static void setRideTimer(const vb::Ref<vb::Text>& text, float totalTime, float rideTime, bool enable);
};
