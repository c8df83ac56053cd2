/*
 * Runs the main menu: it wires the buttons, asks for confirmation through the shared popup and
 * moves to other screens. A click reaches a handler that plays the button sound and, where there
 * is more to do, shows a popup or changes screen; the popup's buttons then call back into the
 * menu. One second after creation, Defaultpopup either stores the first-visit mark or considers
 * asking for a rating. Ads, operating-system services and the screen manager are looked up at each
 * use and may be absent.
 */
#include "frontend/UIMain.h"

#include "ads/IntegrationManager.h"
#include "frontend/FrontendWidgets.h"
#include "frontend/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/os/OsServices.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/GameConfiguration.h"
#include "state/PrefKeys.h"

namespace {
constexpr float kDefaultPopupDelay = 1.0f;
const std::string kFirstTimeDailyBonus = PrefKeys::FirstTimeDailyBonus;
const std::string kConfirmation = "Confirmation";

// Without an ad manager the event is dropped silently, so callers need no check of their own.
void reportGameEvent(EventName event) {
    if (IntegrationManager* ads = IntegrationManager::Instance()) ads->GameEvent(event);
}

// May return null after logging, so callers still have to test the result.
vb::OsServices* os() {
    vb::OsServices* services = vb::Engine::current().system<vb::OsServices>();
    if (!services) vb::log("UIMain: no operating-system services in this engine; nothing opened");
    return services;
}

void openAddress(const std::string& address) {
    if (vb::OsServices* services = os()) services->openUrl(address);
}
}  // namespace

void UIMain::describe(vb::TypeInfo<UIMain>& t) {
    t.field("btn_PrivacyPolicy", &UIMain::btn_PrivacyPolicy)
        .field("btn_MoreGames", &UIMain::btn_MoreGames)
        .field("btn_RateUs", &UIMain::btn_RateUs)
        .field("btn_Setting", &UIMain::btn_Setting)
        .field("btn_DailyBonus", &UIMain::btn_DailyBonus)
        .field("btn_FreeCash", &UIMain::btn_FreeCash)
        .field("btn_Exit", &UIMain::btn_Exit)
        .field("btn_Play", &UIMain::btn_Play)
        .field("link_PrivacyPolicy", &UIMain::link_PrivacyPolicy)
        .field("link_MoreGames", &UIMain::link_MoreGames)
        .field("welcomeNotice", &UIMain::welcomeNotice)
        .field("displayPopupAfter", &UIMain::displayPopupAfter)
        .field("rateUScount", &UIMain::rateUScount)
        .method("OnPrivacyPolicy", &UIMain::OnPrivacyPolicy)
        .method("OnMoreGame", &UIMain::OnMoreGame)
        .method("OnRateUs", &UIMain::OnRateUs)
        .method("OnSetting", &UIMain::OnSetting)
        .method("OnDailyBonus", &UIMain::OnDailyBonus)
        .method("OnFreeCash", &UIMain::OnFreeCash)
        .method("FreeCashCallBack", &UIMain::FreeCashCallBack)
        .method("OnExit", &UIMain::OnExit)
        .method("OnPlay", &UIMain::OnPlay)
        .method("OnNo", &UIMain::OnNo)
        .method("Defaultpopup", &UIMain::Defaultpopup)
        .method("CheckRateUS", &UIMain::CheckRateUS)
        .method("SetGameAsRated", &UIMain::SetGameAsRated)
        .method("OnLoadSaveGame", &UIMain::OnLoadSaveGame)
        .method("OnNewGame", &UIMain::OnNewGame)
        .method("OnNewGameDeleteSaveData", &UIMain::OnNewGameDeleteSaveData);
}

void UIMain::onCreate() {
    if (vb::OsServices* services = engine().system<vb::OsServices>()) {
        // A link set in the scene takes precedence; the application's own address fills in only an
        // empty one.
        if (link_PrivacyPolicy.empty()) link_PrivacyPolicy = services->app().privacyPolicy;
        if (link_MoreGames.empty()) link_MoreGames = services->app().moreGames;
    }
    frontend::onClick(btn_PrivacyPolicy, this, &UIMain::OnPrivacyPolicy);
    frontend::onClick(btn_MoreGames, this, &UIMain::OnMoreGame);
    frontend::onClick(btn_RateUs, this, &UIMain::OnRateUs);
    frontend::onClick(btn_Setting, this, &UIMain::OnSetting);
    frontend::onClick(btn_DailyBonus, this, &UIMain::OnDailyBonus);
    frontend::onClick(btn_FreeCash, this, &UIMain::OnFreeCash);
    frontend::onClick(btn_Exit, this, &UIMain::OnExit);
    frontend::onClick(btn_Play, this, &UIMain::OnPlay);
    // Read before the first-visit mark is stored: only a returning player is welcomed back.
    frontend::setActive(welcomeNotice, GameConfiguration::GetIntegerGameKeyValue(isPlayedOnce) == 1);
    // The delay also puts the write of isPlayedOnce after the read above.
    invoke("Defaultpopup", kDefaultPopupDelay);
}

void UIMain::onFirstRun() {
    if (GameConfiguration::GetIntegerGameKeyValue(kFirstTimeDailyBonus) == 0)
        GameConfiguration::SetIntegerGameKeyValue(kFirstTimeDailyBonus, 1);
}

// ---- popups -----------------------------------------------------------------------------------------

PopupButtonParam UIMain::button(const std::string& label, void (UIMain::*action)()) {
    // The popup may outlive this menu, so its button holds a reference and not a bare this; once
    // the menu has gone, a click does nothing.
    vb::Ref<UIMain> self(this);
    return {label, [self, action] {
                if (UIMain* menu = self.get()) (menu->*action)();
            }};
}

// The order of the list matters: the first entry is Yes and the second No, the one the gamepad's
// back button tries first.
void UIMain::showTwoButtons(PopupInEffects from, const std::string& title, const std::string& description,
                            void (UIMain::*yes)(), void (UIMain::*no)()) {
    if (UIManager* screens = UIManager::Instance())
        screens->ShowPopup(from, UIPopupType::TwoButtonPopup, title, description,
                           {button("Yes", yes), button("No", no)});
}

// Serves as the common way to close the popup: the Yes actions that open something call it as
// well, so they also end with the button sound.
void UIMain::OnNo() {
    GameConfiguration::PlayButtonSound();
    if (UIManager* screens = UIManager::Instance()) screens->DismissPopup();
}

void UIMain::OnPrivacyPolicy() {
    GameConfiguration::PlayButtonSound();
    showTwoButtons(PopupInEffects::Top, kConfirmation, "Do you want to review our privacy policy?",
                   &UIMain::OpenPrivacyPolicy, &UIMain::OnNo);
}

void UIMain::OpenPrivacyPolicy() {
    openAddress(link_PrivacyPolicy);
    OnNo();
}

void UIMain::OnMoreGame() {
    GameConfiguration::PlayButtonSound();
    showTwoButtons(PopupInEffects::Bottom, kConfirmation, "Do you want to play more games from our store?",
                   &UIMain::OpenMoreGames, &UIMain::DeclineMoreGames);
}

void UIMain::OpenMoreGames() {
    openAddress(link_MoreGames);
    OnNo();
}

void UIMain::DeclineMoreGames() {
    // The popup is dismissed before the ad event is reported, and the event belongs to declining:
    // accepting goes through OpenMoreGames, which reports none.
    OnNo();
    reportGameEvent(EventName::OnMoreGames);
}

void UIMain::OnRateUs() {
    GameConfiguration::PlayButtonSound();
    showRateUs();
}

// Kept apart from OnRateUs so that the popup can be shown without the button sound.
void UIMain::showRateUs() {
    vb::OsServices* services = engine().system<vb::OsServices>();
    // With no services the name is empty and the question is shown without it.
    std::string product = services ? services->productName() : std::string();
    showTwoButtons(PopupInEffects::Right, "Rate Us", "Please take a moment to rate " + product + " game?",
                   &UIMain::OpenStorePage, &UIMain::OnNo);
}

void UIMain::OpenStorePage() {
    if (vb::OsServices* services = os()) services->openStorePage();
    // Runs even when no services were found and no page opened, so the reminders stop in that case
    // too.
    SetGameAsRated();  // a player who went to rate is not asked again
    OnNo();
}

void UIMain::OnExit() {
    GameConfiguration::PlayButtonSound();
    // Reported when the question is asked, not when the player confirms, so answering No still
    // counts as one exit event.
    reportGameEvent(EventName::OnExitScreen);
    showTwoButtons(PopupInEffects::Left, kConfirmation, "Do you want to exit from game?", &UIMain::QuitGame,
                   &UIMain::OnNo);
}

void UIMain::QuitGame() {
    // Falls back to the engine's own quit request, so that Yes still ends the game when the
    // services are absent.
    if (vb::OsServices* services = engine().system<vb::OsServices>())
        services->quit();
    else
        engine().requestQuit();
}

// ---- free cash --------------------------------------------------------------------------------------

void UIMain::OnFreeCash() {
    GameConfiguration::PlayButtonSound();
    IntegrationManager* ads = IntegrationManager::Instance();
    // The offer is made only when a video is ready now; with no ad manager or no video, the player
    // gets the one-button apology below.
    if (ads && ads->HasRewardedVideo()) {
        showTwoButtons(PopupInEffects::Left, kConfirmation, "Would you like to watch AD to get free cash?",
                       &UIMain::WatchFreeCashVideo, &UIMain::OnNo);
        return;
    }
    if (UIManager* screens = UIManager::Instance())
        screens->ShowPopup(PopupInEffects::Left, UIPopupType::OneButtonPopup, "Sorry",
                           "AD is not available! \nPlease check your internet connection.",
                           {button("OK", &UIMain::OnNo)});
}

void UIMain::WatchFreeCashVideo() {
    if (IntegrationManager* ads = IntegrationManager::Instance()) {
        vb::Ref<UIMain> self(this);
        // The reward is paid even if the menu has gone by the time the video ends.
        ads->ShowRewardedVideo([self] {
            if (UIMain* menu = self.get())
                menu->FreeCashCallBack();
            else
                GameConfiguration::SetVariableIntegerGameKeyValue(GameConfiguration::gameCashKey,
                                                                  kFreeCashReward);
        });
    }
    // Closes the question straight after the request, without waiting for the reward callback.
    OnNo();
}

void UIMain::FreeCashCallBack() {
    // The cash is changed before UpdateValues, so the refresh can pick up the new amount.
    GameConfiguration::SetVariableIntegerGameKeyValue(GameConfiguration::gameCashKey, kFreeCashReward);
    if (UIManager* screens = UIManager::Instance()) screens->UpdateValues();
}

// ---- navigation -------------------------------------------------------------------------------------

void UIMain::OnSetting() {
    GameConfiguration::PlayButtonSound();
    if (UIManager* screens = UIManager::Instance()) screens->GoToScreen(UIScreenType::Settings);
    reportGameEvent(EventName::OnSettingsScreen);
}

void UIMain::OnPlay() {
    GameConfiguration::PlayButtonSound();
    if (UIManager* screens = UIManager::Instance()) screens->GoToScreen(UIScreenType::LevelSelection);
}

void UIMain::OnDailyBonus() {
    GameConfiguration::PlayButtonSound();
}

// ---- rate-us reminder -------------------------------------------------------------------------------

void UIMain::Defaultpopup() {
    // On the first visit the mark is still unset, so it is stored and no popup appears. On a later
    // visit it reads 1 and the rating question comes up, unless isRated has been set.
    if (GameConfiguration::GetIntegerGameKeyValue(isPlayedOnce) == 1) {
        if (GameConfiguration::GetIntegerGameKeyValue(isRated) == 0) OnRateUs();
        return;
    }
    GameConfiguration::SetIntegerGameKeyValue(isPlayedOnce, 1);
}

void UIMain::CheckRateUS() {
    if (GameConfiguration::GetIntegerGameKeyValue(isRated) != 0) return;
    // Counts calls and asks once the count passes displayPopupAfter. With a limit of 3, the calls
    // that bring it to 1, 2 and 3 stay silent; the fourth makes it 4, resets it to 0 and asks.
    ++rateUScount;
    if (rateUScount <= displayPopupAfter) return;
    rateUScount = 0;
    OnRateUs();
}

void UIMain::SetGameAsRated() {
    // Defaultpopup and CheckRateUS both read this mark and stay quiet once it is 1; the Rate Us
    // button does not check it and still works.
    GameConfiguration::SetIntegerGameKeyValue(isRated, 1);
}

// ---- saved-game hooks -------------------------------------------------------------------------------

void UIMain::OnLoadSaveGame() {
    // Records just the chosen kind of start as text; nothing is loaded here.
    GameConfiguration::SetStringGameKeyValue(GameConfiguration::gameTypeKey, "LoadGame");
}

void UIMain::OnNewGame() {
    GameConfiguration::SetStringGameKeyValue(GameConfiguration::gameTypeKey, "NewGame");
}

void UIMain::OnNewGameDeleteSaveData() {
    // Differs from OnNewGame by this step: the stored heliMission entry is removed, so progress
    // under that key does not carry into the new game.
    vb::PreferenceStore::current().deleteKey(GameConfiguration::heliMission);
    GameConfiguration::SetStringGameKeyValue(GameConfiguration::gameTypeKey, "NewGame");
}
