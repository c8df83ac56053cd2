#pragma once
// The statistics panel: player name, cash, both kill counts and the play time. One second after it
// first runs it asks every counter to report itself once, so every label is filled.
#include <string>

#include "frontend/UIBaseScreen.h"
#include "platform/ui/Text.h"

class Statististics : public UIBaseScreen {
public:
    static void describe(vb::TypeInfo<Statististics>& t);

    bool isStatMenu = false;
    vb::Ref<vb::Text> SelectedPlayerNameTxt;
    vb::Ref<vb::Text> PlayerCashTxt;
    vb::Ref<vb::Text> TotalKills_CiviliansTxt;
    vb::Ref<vb::Text> TotalKills_GangstersTxt;
    vb::Ref<vb::Text> GameplayTimerTxt;
    bool isReady = true;
    std::string TextInfo;

    void UpdateAllData();
    void SwitchToggleStats() { isStatMenu = !isStatMenu; }
    void SwitchToggle() { isReady = !isReady; }

    void PlayerCashUpdated(int PlayerCash) override;
    void PlayerInfo(const std::string& PlayerName) override;
    void PlayerGameTime(float GameTime) override;
    void CiviliansKills(int CivilianKills) override;
    void GangsterKills(int GangsterKills) override;

    void onFirstRun() override;
};
