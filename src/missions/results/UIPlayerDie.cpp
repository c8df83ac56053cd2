/*
 * Runs the death screen: onFrame counts timeToPay down in game time, then swaps the video panel
 * for the payment panel. SetAttributes sets the fee and types the message, and OnPayingFee takes
 * that fee from the mission cash. The timesUp flag ends the countdown for good, since nothing here
 * clears it.
 */
#include "missions/results/UIPlayerDie.h"

#include "missions/call/MissionCash.h"
#include "missions/call/ScreenWidgets.h"
#include "missions/results/DescriptionTyping.h"
#include "platform/core/TypeInfo.h"
#include "state/ClockText.h"

void UIPlayerDie::describe(vb::TypeInfo<UIPlayerDie>& t) {
    t.field("timeToPay", &UIPlayerDie::timeToPay)
        .field("TimeTxt", &UIPlayerDie::TimeTxt)
        .field("descriptionTxt", &UIPlayerDie::descriptionTxt)
        .field("fineTxt", &UIPlayerDie::fineTxt)
        .field("PayFineBtn", &UIPlayerDie::PayFineBtn)
        .field("WatchVideoBtn", &UIPlayerDie::WatchVideoBtn)
        .field("PayCashPanel", &UIPlayerDie::PayCashPanel)
        .field("WatchVideoPanel", &UIPlayerDie::WatchVideoPanel)
        .method("OnPayingFee", &UIPlayerDie::OnPayingFee)
        .method("OnWatchVideo", &UIPlayerDie::OnWatchVideo);
}

void UIPlayerDie::onActivate() {
    missionui::setShown(WatchVideoPanel, true);
    missionui::replaceClickAction(PayFineBtn, *this, &UIPlayerDie::OnPayingFee);
    missionui::replaceClickActionWithNothing(WatchVideoBtn);
}

void UIPlayerDie::onFrame() {
    if (timesUp) return;
    timeToPay -= vb::Time::deltaTime();
    // The overshoot of the last frame is cut to zero, so the clock written below ends at zero and
    // not on a negative time. Later frames return early and leave the text alone.
    if (timeToPay < 0.0f) {
        timeToPay = 0.0f;
        timesUp = true;
        missionui::setShown(WatchVideoPanel, false);
        missionui::setShown(PayCashPanel, true);
    }
    missionui::setText(TimeTxt, ClockText::format(timeToPay, ClockText::kHoursMinutesSeconds));
}

void UIPlayerDie::SetAttributes(const std::string& recoverMsg, int fineToPay) {
    missionui::setText(fineTxt, std::to_string(fineToPay));
    fine = fineToPay;
    // Stops a message still being typed, so that two sequences do not append to the same text.
    stop(missionui::kDescriptionTyping);
    des = recoverMsg;
    start(missionui::kDescriptionTyping, missionui::typeDescription(descriptionTxt, des, {}));
}

void UIPlayerDie::OnPayingFee() {
    // If the payment is refused, the screen stays open and the player can try again.
    if (!missionui::payFromMissionCash(fine)) return;
    entity().setActive(false);
}

void UIPlayerDie::OnWatchVideo() {}

bool UIPlayerDie::isTyping() const {
    return engine().scheduler().running(*this, missionui::kDescriptionTyping);
}
