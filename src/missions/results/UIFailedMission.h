#pragma once
// The mission-failed card: the completed card's layout with a failure text and a bonus figure.
#include "missions/results/MissionResultCard.h"

class UIFailedMission : public MissionResultCard {
public:
    static void describe(vb::TypeInfo<UIFailedMission>& t);

    void SetScreenAttributes(const std::string& missionObj, const std::string& fialedMsg, int bonus);
};
