#pragma once
// The front end's screen service, on the screen root: one screen shown at a time with a fade between
// screens, a history for the back action, the shared popup over a dimmer, and the cash and gold header.
#include <map>
#include <optional>
#include <stack>
#include <string>

#include "frontend/FadeInOut.h"
#include "frontend/UIPopup.h"
#include "frontend/UIScreen.h"
#include "frontend/UITypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Singleton.h"

class UIManager : public Singleton<UIManager> {
public:
    static void describe(vb::TypeInfo<UIManager>& t);

    std::map<UIScreenType, vb::Ref<UIScreen>> screenRefs;
    vb::Ref<UIPopup> popup;
    vb::Ref<UIScreen> activeScreen;
    std::stack<UIScreenType> historyStack;
    vb::Ref<vb::Button> btn_Cash;
    vb::Ref<vb::Button> btn_Gold;
    vb::Ref<vb::Text> txt_CashValue;
    vb::Ref<vb::Text> txt_GoldValue;
    // The C and D keys (top up both balances, redraw the header): debug builds and developer runs only.
    bool developerShortcuts = false;
    vb::Ref<FadeInOut> wsFade;
    vb::Ref<FadeInOut> fade;

    void GoToScreen(UIScreenType type);
    void GoBack();
    void ShowScreen(UIScreenType type);
    void HideScreen(UIScreenType type);
    void ShowPopup(UIPopupType type, const std::string& title, const std::string& description,
                   const PopupButtonParams& buttonparams);
    void ShowPopup(PopupInEffects effect, UIPopupType type, const std::string& title,
                   const std::string& description, const PopupButtonParams& buttonparams);
    void DismissPopup();
    void UpdateValues();
    void SetWeaponSelection(bool val);
    void OnCash();
    void OnGold();

    // Replaces the singleton's own creation step: the screen root stays with its scene.
    void onCreate() override;
    void onFrame() override;

private:
    void Init();
    void OpenStore(int category);
    std::optional<UIScreenType> headingTo_;  // the last screen navigated to
    void goToScreenByValue(int type) { GoToScreen(static_cast<UIScreenType>(type)); }
    void showScreenByValue(int type) { ShowScreen(static_cast<UIScreenType>(type)); }
    void hideScreenByValue(int type) { HideScreen(static_cast<UIScreenType>(type)); }
};
