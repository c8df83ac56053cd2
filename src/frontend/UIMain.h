#pragma once
// The navigation main menu: play, settings, exit, free cash for a rewarded video, and the rate-us,
// privacy-policy and more-games popups. It also reminds the player to rate the game on later visits.
#include <string>

#include "frontend/UITypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "state/PrefKeys.h"

class UIManager;

class UIMain : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIMain>& t);

    static inline const std::string isRated = PrefKeys::Rated;
    static inline const std::string isPlayedOnce = PrefKeys::PlayedOnce;
    static constexpr int kFreeCashReward = 100;

    vb::Ref<vb::Button> btn_PrivacyPolicy;
    vb::Ref<vb::Button> btn_MoreGames;
    vb::Ref<vb::Button> btn_RateUs;
    vb::Ref<vb::Button> btn_Setting;
    vb::Ref<vb::Button> btn_DailyBonus;
    vb::Ref<vb::Button> btn_FreeCash;
    vb::Ref<vb::Button> btn_Exit;
    vb::Ref<vb::Button> btn_Play;
    vb::Ref<vb::Entity> welcomeNotice;  // shown to a returning player only
    // Empty ones fall back to the addresses in assets/config/app.json.
    std::string link_PrivacyPolicy;
    std::string link_MoreGames;
    int displayPopupAfter = 3;
    int rateUScount = 0;

    void OnPrivacyPolicy();
    void OnMoreGame();
    void OnRateUs();
    void OnSetting();
    void OnDailyBonus();
    void OnFreeCash();
    void FreeCashCallBack();
    void OnExit();
    void OnPlay();
    void OnNo();
    void Defaultpopup();
    void CheckRateUS();
    void SetGameAsRated();
    void OnLoadSaveGame();
    void OnNewGame();
    void OnNewGameDeleteSaveData();

    void onCreate() override;
    void onFirstRun() override;

private:
    // Each popup action runs only while this menu lives.
    PopupButtonParam button(const std::string& label, void (UIMain::*action)());
    void showTwoButtons(PopupInEffects from, const std::string& title, const std::string& description,
                        void (UIMain::*yes)(), void (UIMain::*no)());
    void showRateUs();
    void OpenPrivacyPolicy();
    void OpenMoreGames();
    void OpenStorePage();
    void QuitGame();
    void WatchFreeCashVideo();
    void DeclineMoreGames();
};
