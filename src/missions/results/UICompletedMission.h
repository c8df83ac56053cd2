#pragma once
// The mission-completed card. The reward it shows is for display: the manager pays the reward itself.
#include "missions/results/MissionResultCard.h"

class UICompletedMission : public MissionResultCard {
public:
    static void describe(vb::TypeInfo<UICompletedMission>& t);

    void SetScreenAttributes(const std::string& missionObj, const std::string& description, int rewards);
};
