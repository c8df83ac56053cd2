#pragma once
// The main stat panel: player name and cash, a few action buttons, and a slideshow that cross-fades
// through its pictures in one image widget.
#include <string>
#include <vector>

#include "frontend/UIBaseScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class MainMenu : public UIBaseScreen {
public:
    static void describe(vb::TypeInfo<MainMenu>& t);

    bool isMainMenu = false;
    std::vector<vb::Asset<vb::Sprite>> MainScreens;
    vb::Ref<vb::Image> MainScreen;
    float timeToStay = 10.0f;  // seconds a picture stays fully visible
    float timeOfFade = 0.2f;   // seconds of each cross-fade
    bool _playScreens = false;
    vb::Ref<vb::Text> SelectedPlayerNameTxt;
    vb::Ref<vb::Text> PlayerCashTxt;
    vb::Ref<vb::Button> WatchVideoBtn;
    vb::Ref<vb::Button> SocializeBtn;
    vb::Ref<vb::Button> PlayBtn;
    vb::Ref<vb::Button> exitBtn;
    vb::Ref<vb::Button> cashBtn;
    bool isReady = true;
    std::string TextInfo;
    int indexOfScreen = 0;
    float timerScreen = 0.0f;
    float timerFade = 0.0f;

    void SwitchToggleMainMenu() { isMainMenu = !isMainMenu; }
    void SwitchToggle() { isReady = !isReady; }
    void OpenCashPanel() {}

    void PlayerCashUpdated(int PlayerCash) override;
    void PlayerInfo(const std::string& PlayerName) override;

    void onFirstRun() override;
    void onFrame() override;

private:
    void advanceSlideshow();
};
