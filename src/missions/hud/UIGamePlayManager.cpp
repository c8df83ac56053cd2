/*
 * Turns the figures and states its callers hand in into label text, dimming and visibility on the
 * open-world screen. Every operation writes straight through to the wired widgets and keeps no
 * copy of what it was given, so calls can come in any order and the last one wins. The two ride
 * clocks share one private helper, and the mission groups go through setGroup, for a reset as well
 * as for a change of mission kind. A widget that is not wired is skipped, so a partly built HUD
 * still works.
 */
#include "missions/hud/UIGamePlayManager.h"

#include <string>

#include "missions/call/ScreenWidgets.h"
#include "missions/zones/MissionPoint.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "state/ClockText.h"

// The operations with two or three arguments and the overloaded UpdateMissionMainUI are not
// registered here; the mission code reaches those by direct C++ calls.
void UIGamePlayManager::describe(vb::TypeInfo<UIGamePlayManager>& t) {
    t.field("CashTxt", &UIGamePlayManager::CashTxt)
        .field("TimerTxt", &UIGamePlayManager::TimerTxt)
        .field("_carRideTimeTxt", &UIGamePlayManager::_carRideTimeTxt)
        .field("_bikeRideTimeTxt", &UIGamePlayManager::_bikeRideTimeTxt)
        .field("GangsterKillCountTxt", &UIGamePlayManager::GangsterKillCountTxt)
        .field("CiviliansKillCountTxt", &UIGamePlayManager::CiviliansKillCountTxt)
        .field("ShootBtn", &UIGamePlayManager::ShootBtn)
        .field("CallerPanel", &UIGamePlayManager::CallerPanel)
        .field("PoliceThreat", &UIGamePlayManager::PoliceThreat)
        .field("OnCiviliansKillsMissionUI", &UIGamePlayManager::OnCiviliansKillsMissionUI)
        .field("OnGangsterKillsMissionUI", &UIGamePlayManager::OnGangsterKillsMissionUI)
        .field("OnCarRidingMissionUI", &UIGamePlayManager::OnCarRidingMissionUI)
        .field("OnBikeRidingMissionUI", &UIGamePlayManager::OnBikeRidingMissionUI)
        .field("OnBoxDelivery", &UIGamePlayManager::OnBoxDelivery)
        .field("playerDeadUI", &UIGamePlayManager::playerDeadUI)
        .field("MissionFailed", &UIGamePlayManager::MissionFailed)
        .field("MissionCompleted", &UIGamePlayManager::MissionCompleted)
        .field("MissionReceived", &UIGamePlayManager::MissionReceived)
        .method("UpdateCollectedCash", &UIGamePlayManager::UpdateCollectedCash)
        .method("SetTimer", &UIGamePlayManager::SetTimer)
        .method("UpdateCivilianKillsCount", &UIGamePlayManager::UpdateCivilianKillsCount)
        .method("SetShootBtnStatus", &UIGamePlayManager::SetShootBtnStatus)
        .method("SetCallerStatus", &UIGamePlayManager::SetCallerStatus)
        .method("ResetMissionUI", &UIGamePlayManager::ResetMissionUI);
}

void UIGamePlayManager::UpdateCollectedCash(int value) {
    missionui::setText(CashTxt, "$ " + std::to_string(value));
}

void UIGamePlayManager::SetTimer(float t) {
    missionui::setText(TimerTxt, ClockText::format(t, ClockText::kHoursMinutesSeconds));
}

void UIGamePlayManager::SetCarTimer(float totalTime, float rideTime, bool enable) {
    setRideTimer(_carRideTimeTxt, totalTime, rideTime, enable);
}

void UIGamePlayManager::SetBikeTimer(float totalTime, float rideTime, bool enable) {
    setRideTimer(_bikeRideTimeTxt, totalTime, rideTime, enable);
}

// Shows the time left, not the time ridden: a total of 120 with 30 ridden gives 90 seconds, "00h
// 01m 30s". Nothing clamps the difference, so 75 ridden out of 60 shows "-15s". The text is
// rewritten whether or not the ride is enabled; enable picks only the alpha the label fades to.
void UIGamePlayManager::setRideTimer(const vb::Ref<vb::Text>& text, float totalTime, float rideTime,
                                     bool enable) {
    vb::Text* label = text.get();
    if (!label) return;
    label->text = ClockText::format(totalTime - rideTime, ClockText::kHoursMinutesSeconds);
    // Real time, so the clock still dims or lights up while the game is paused.
    label->crossFadeAlpha(enable ? 1.0f : kRideTimerDimmedAlpha, kRideTimerFadeSeconds, true);
}

// The log line is written before the label is looked at, so a kill is logged even when the counter
// is not wired.
void UIGamePlayManager::UpdateTargetKillsCount(int killTarget, int totalTarget) {
    vb::log("Killed: " + std::to_string(killTarget));
    missionui::setText(GangsterKillCountTxt, std::to_string(killTarget) + "/" + std::to_string(totalTarget));
}

void UIGamePlayManager::UpdateCivilianKillsCount(int kills) {
    missionui::setText(CiviliansKillCountTxt, std::to_string(kills));
}

// Visibility is switched before the level is handed over, because hiding the gauge resets it; in
// the other order a level of 0 would be set and then lost to that reset.
void UIGamePlayManager::UpdatePoliceThreatStatus(int currentThreat, int /*totalThreat*/) {
    PoliceFine* gauge = PoliceThreat.get();
    if (!gauge) return;
    gauge->entity().setActive(currentThreat > 0);
    gauge->setThreatLevel(currentThreat);
}

void UIGamePlayManager::SetShootBtnStatus(bool enable) {
    missionui::setShown(ShootBtn, enable);
}

void UIGamePlayManager::SetCallerStatus(bool active) {
    missionui::setShown(CallerPanel, active);
}

// Entries are switched in list order, and a null entry is passed over without stopping the rest.
void UIGamePlayManager::setGroup(const Group& group, bool shown) {
    for (const auto& entity : group) missionui::setShown(entity, shown);
}

// Clears the kill and riding groups. OnBoxDelivery is not on the list and keeps the state it had.
void UIGamePlayManager::ResetMissionUI() {
    for (const Group* group : {&OnCiviliansKillsMissionUI, &OnGangsterKillsMissionUI, &OnBikeRidingMissionUI,
                               &OnCarRidingMissionUI})
        setGroup(*group, false);
}

// Only the kind of the call point matters here; nothing else of it is read.
void UIGamePlayManager::UpdateMissionMainUI(const MissionPoint& mp) {
    UpdateMissionMainUI(mp.typeOfLevel);
}

void UIGamePlayManager::UpdateMissionMainUI(Velbrook::LevelType typeOfLevel) {
    using Velbrook::LevelType;
    const Group& civilian = OnCiviliansKillsMissionUI;
    const Group& gangster = OnGangsterKillsMissionUI;
    const Group& car = OnCarRidingMissionUI;
    const Group& bike = OnBikeRidingMissionUI;
    // Holds pointers to the member groups, so choosing copies no entity lists. A choice is valid
    // only while this HUD lives, which is enough for a local.
    struct Choice {
        std::vector<const Group*> hidden;  // in the order they are switched off
        const Group* shown;
    };
    Choice choice;
    switch (typeOfLevel) {
        case LevelType::Ultimate_Killing:
            choice = {{&gangster, &bike, &car}, &civilian};
            break;
        case LevelType::Kill_Gangsters:
            choice = {{&civilian, &bike, &car}, &gangster};
            break;
        case LevelType::Vehicle_Steeling_Roaming:
            choice = {{&civilian, &gangster, &bike}, &car};
            break;
        case LevelType::Bike_Steeling_Roaming:
            choice = {{&civilian, &gangster, &car}, &bike};
            break;
        // Kinds without a group of their own, such as Box_Delivery or Agent_PickDrop, share the
        // delivery group, and all four other groups go off.
        default:
            choice = {{&civilian, &bike, &car, &gangster}, &OnBoxDelivery};
            break;
    }
    // Hiding comes first, so an entity listed both in a hidden group and in the shown one ends up
    // visible.
    for (const Group* group : choice.hidden) setGroup(*group, false);
    setGroup(*choice.shown, true);
}
