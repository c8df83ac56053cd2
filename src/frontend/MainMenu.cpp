/*
 * Wires the panel's buttons, writes the player's name and cash into their texts, and runs the
 * slideshow from the frame callback. Four buttons lead to actions inherited from UIBaseScreen and
 * the cash button to this class's own method. The slideshow keeps its state in two timers and an
 * index, and moves only while _playScreens is set.
 */
#include "frontend/MainMenu.h"

#include "frontend/FrontendWidgets.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

void MainMenu::describe(vb::TypeInfo<MainMenu>& t) {
    t.inherit<UIBaseScreen>()
        .field("isMainMenu", &MainMenu::isMainMenu)
        .field("MainScreens", &MainMenu::MainScreens)
        .field("MainScreen", &MainMenu::MainScreen)
        .field("timeToStay", &MainMenu::timeToStay)
        .field("timeOfFade", &MainMenu::timeOfFade)
        .field("_playScreens", &MainMenu::_playScreens)
        .field("SelectedPlayerNameTxt", &MainMenu::SelectedPlayerNameTxt)
        .field("PlayerCashTxt", &MainMenu::PlayerCashTxt)
        .field("WatchVideoBtn", &MainMenu::WatchVideoBtn)
        .field("SocializeBtn", &MainMenu::SocializeBtn)
        .field("PlayBtn", &MainMenu::PlayBtn)
        .field("exitBtn", &MainMenu::exitBtn)
        .field("cashBtn", &MainMenu::cashBtn)
        .field("isReady", &MainMenu::isReady)
        .field("TextInfo", &MainMenu::TextInfo)
        .method("SwitchToggleMainMenu", &MainMenu::SwitchToggleMainMenu)
        .method("SwitchToggle", &MainMenu::SwitchToggle)
        .method("OpenCashPanel", &MainMenu::OpenCashPanel);
}

void MainMenu::onFirstRun() {
    frontend::replaceClick(WatchVideoBtn, static_cast<UIBaseScreen*>(this), &UIBaseScreen::WatchVideo);
    frontend::replaceClick(SocializeBtn, static_cast<UIBaseScreen*>(this), &UIBaseScreen::ShareGame);
    frontend::replaceClick(PlayBtn, static_cast<UIBaseScreen*>(this), &UIBaseScreen::PlayGame);
    frontend::replaceClick(exitBtn, static_cast<UIBaseScreen*>(this), &UIBaseScreen::ExitGame);
    frontend::replaceClick(cashBtn, this, &MainMenu::OpenCashPanel);
}

void MainMenu::PlayerCashUpdated(int PlayerCash) {
    frontend::setText(PlayerCashTxt, "$ " + std::to_string(PlayerCash));
}

void MainMenu::PlayerInfo(const std::string& PlayerName) {
    frontend::setText(SelectedPlayerNameTxt, PlayerName);
}

void MainMenu::onFrame() {
    if (_playScreens) advanceSlideshow();
}

// With the defaults of 10 and 0.2 seconds, the picture is held at full alpha until timerScreen
// reaches 10, then faded out until timerFade reaches 0.2. The sprite is swapped at that point, and
// the next frame starts fading the new one in.
void MainMenu::advanceSlideshow() {
    vb::Image* picture = MainScreen.get();
    float dt = vb::Time::deltaTime();
    timerScreen += dt;
    if (timerScreen < timeToStay) {
        if (picture) picture->crossFadeAlpha(1.0f, timeOfFade, false);
        return;
    }
    // timerScreen is not reset until the fade ends, so every frame of the fade comes back to this
    // point.
    timerFade += dt;
    if (picture) picture->crossFadeAlpha(0.0f, timeOfFade, false);
    if (timerFade < timeOfFade) return;
    timerScreen = 0.0f;
    timerFade = 0.0f;
    // With no pictures there is nothing to swap in; the one the scene set stays.
    if (MainScreens.empty()) return;
    // The index is public, so it is brought back into range before use. With three pictures it
    // then runs 0, 1, 2, 0.
    if (indexOfScreen < 0 || indexOfScreen >= static_cast<int>(MainScreens.size())) indexOfScreen = 0;
    if (picture) picture->sprite = MainScreens[static_cast<size_t>(indexOfScreen)];
    indexOfScreen = (indexOfScreen + 1) % static_cast<int>(MainScreens.size());
}
