#pragma once
// What the mission-completed and mission-failed cards share: an objective, a typed-out description, a
// figure, and an accept button that appears once the description is complete.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class MissionResultCard : public vb::Component {
public:
    static void describe(vb::TypeInfo<MissionResultCard>& t);

    vb::Ref<vb::Text> objTxt;
    vb::Ref<vb::Text> descriptionTxt;
    vb::Ref<vb::Text> rewardTxt;
    vb::Ref<vb::Button> AcceptBtn;

    std::string des;
    int reward = 0;

    void OnAcceptReward();
    bool isTyping() const;

    void onActivate() override;
    void onDeactivate() override;

protected:
    MissionResultCard() = default;
    void fillCard(const std::string& missionObj, const std::string& description, int figure);
};
