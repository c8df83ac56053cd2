/*
 * The failed card works through fillCard too, with the failure text as description and the bonus
 * as figure.
 */
#include "missions/results/UIFailedMission.h"
#include "platform/core/TypeInfo.h"

void UIFailedMission::describe(vb::TypeInfo<UIFailedMission>& t) {
    t.inherit<MissionResultCard>();
}

void UIFailedMission::SetScreenAttributes(const std::string& missionObj, const std::string& fialedMsg,
                                          int bonus) {
    fillCard(missionObj, fialedMsg, bonus);
}
