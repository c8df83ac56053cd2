/*
 * Fills a result card and types its description, holding back the accept button until the typing
 * ends. fillCard, called by the derived cards, starts the typing under a shared name, by which it
 * is also stopped and queried. Accepting hides the card, and hiding it stops the typing.
 */
#include "missions/results/MissionResultCard.h"

#include "missions/call/ScreenWidgets.h"
#include "missions/results/DescriptionTyping.h"
#include "platform/core/TypeInfo.h"

void MissionResultCard::describe(vb::TypeInfo<MissionResultCard>& t) {
    t.field("objTxt", &MissionResultCard::objTxt)
        .field("descriptionTxt", &MissionResultCard::descriptionTxt)
        .field("rewardTxt", &MissionResultCard::rewardTxt)
        .field("AcceptBtn", &MissionResultCard::AcceptBtn)
        .method("OnAcceptReward", &MissionResultCard::OnAcceptReward);
}

void MissionResultCard::onActivate() {
    missionui::replaceClickAction(AcceptBtn, *this, &MissionResultCard::OnAcceptReward);
}

void MissionResultCard::onDeactivate() {
    stop(missionui::kDescriptionTyping);
}

void MissionResultCard::OnAcceptReward() {
    entity().setActive(false);
}

bool MissionResultCard::isTyping() const {
    return engine().scheduler().running(*this, missionui::kDescriptionTyping);
}

void MissionResultCard::fillCard(const std::string& missionObj, const std::string& description, int figure) {
    missionui::setText(objTxt, missionObj);
    missionui::setText(rewardTxt, std::to_string(figure));
    reward = figure;
    // An earlier description must stop first, or its letters would mix with the new ones and its
    // end would show the button too early.
    stop(missionui::kDescriptionTyping);
    des = description;
    // Typed afresh, so the button waits for the new description too.
    missionui::setShown(AcceptBtn, false);
    // The callback holds its own reference to the button instead of the card.
    vb::Ref<vb::Button> button = AcceptBtn;
    start(missionui::kDescriptionTyping,
          missionui::typeDescription(descriptionTxt, des, [button] { missionui::setShown(button, true); }));
}
