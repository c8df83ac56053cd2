/*
 * Runs the mission card: a message box first, then the mission's terms with an accept and a
 * decline button. One of the three Set...Attributes methods supplies the terms, and all three go
 * through fill, differing in the time pattern and the objective's wording. Either button closes
 * the card by deactivating its entity.
 */
#include "missions/call/UICallMission.h"

#include "missions/call/ScreenWidgets.h"
#include "platform/core/TypeInfo.h"
#include "state/ClockText.h"

void UICallMission::describe(vb::TypeInfo<UICallMission>& t) {
    t.field("MessageBox", &UICallMission::MessageBox)
        .field("MissionBody", &UICallMission::MissionBody)
        .field("ObjectiveTxt", &UICallMission::ObjectiveTxt)
        .field("RewardTxt", &UICallMission::RewardTxt)
        .field("TimeTxt", &UICallMission::TimeTxt)
        .field("AcceptBtn", &UICallMission::AcceptBtn)
        .field("DeclineBtn", &UICallMission::DeclineBtn)
        .method("OnAcceptMission", &UICallMission::OnAcceptMission)
        .method("OnDeclineMission", &UICallMission::OnDeclineMission)
        .method("SetMissionScreenStatus", &UICallMission::SetMissionScreenStatus);
}

void UICallMission::onActivate() {
    // Each opening starts again from the message box with the body hidden, whatever was showing
    // when the card closed.
    missionui::setShown(MessageBox, true);
    missionui::setShown(MissionBody, false);
    missionui::replaceClickAction(DeclineBtn, *this, &UICallMission::OnDeclineMission);
}

void UICallMission::SetGangsterMissionAttributes(const std::string& objective, int reward, float time,
                                                 int totalTarget) {
    fill(objective, reward, time, ClockText::kHoursMinutesSeconds);
    // Only this kind of mission sets a target count; the other two setters leave missionTarget as
    // it was.
    missionTarget = totalTarget;
}

void UICallMission::SetRidingVehicleMissionAttributes(const std::string& objective, int reward,
                                                      float totalRidingTime, const std::string& ridingType) {
    // The riding type leads the objective: "Taxi" and "Reach the docks" give "Taxi: Reach the
    // docks".
    fill(ridingType + ": " + objective, reward, totalRidingTime, ClockText::kColonsTrailing);
}

void UICallMission::SetUltimateKillingMissionAttributes(const std::string& objective, int reward,
                                                        float time) {
    fill(objective, reward, time, ClockText::kColons);
}

// Shared by the three setters. The time is shown through the caller's pattern but kept unformatted
// in missionTime.
void UICallMission::fill(const std::string& objective, int reward, float time, const char* timePattern) {
    missionui::setText(TimeTxt, ClockText::format(time, timePattern));
    missionui::setText(ObjectiveTxt, objective);
    missionui::setText(RewardTxt, std::to_string(reward) + " $");
    // Accept gets its action here rather than in onActivate, so it is wired once terms have been
    // given; repeated calls replace the action instead of stacking it.
    missionui::replaceClickAction(AcceptBtn, *this, &UICallMission::OnAcceptMission);
    missionTime = time;
}

void UICallMission::OnAcceptMission() {
    entity().setActive(false);
}
void UICallMission::OnDeclineMission() {
    entity().setActive(false);
}
void UICallMission::SetMissionScreenStatus(bool show) {
    // Showing a hidden card activates its entity, so onActivate runs and brings back the message
    // box.
    entity().setActive(show);
}
