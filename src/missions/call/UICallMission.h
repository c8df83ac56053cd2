#pragma once
// The mission card: objective, reward and time lines with accept and decline buttons. A mission
// controller fills it through one of the three fill operations, one per kind of mission.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class UICallMission : public vb::Component {
public:
    static void describe(vb::TypeInfo<UICallMission>& t);

    vb::Ref<vb::Entity> MessageBox;
    vb::Ref<vb::Entity> MissionBody;
    vb::Ref<vb::Text> ObjectiveTxt;
    vb::Ref<vb::Text> RewardTxt;
    vb::Ref<vb::Text> TimeTxt;
    vb::Ref<vb::Button> AcceptBtn;
    vb::Ref<vb::Button> DeclineBtn;

    float missionTime = 0.0f;
    int missionTarget = 0;

    void SetGangsterMissionAttributes(const std::string& objective, int reward, float time, int totalTarget);
    void SetRidingVehicleMissionAttributes(const std::string& objective, int reward, float totalRidingTime,
                                           const std::string& ridingType);
    void SetUltimateKillingMissionAttributes(const std::string& objective, int reward, float time);
    void OnAcceptMission();
    void OnDeclineMission();
    void SetMissionScreenStatus(bool show);

    void onActivate() override;

private:
    void fill(const std::string& objective, int reward, float time, const char* timePattern);
};
