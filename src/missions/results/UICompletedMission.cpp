/*
 * The completed card adds no fields of its own: it inherits the shared description and passes its
 * arguments on to fillCard.
 */
#include "missions/results/UICompletedMission.h"
#include "platform/core/TypeInfo.h"

void UICompletedMission::describe(vb::TypeInfo<UICompletedMission>& t) {
    t.inherit<MissionResultCard>();
}

void UICompletedMission::SetScreenAttributes(const std::string& missionObj, const std::string& description,
                                             int rewards) {
    fillCard(missionObj, description, rewards);
}
