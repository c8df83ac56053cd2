#pragma once
// One full-screen panel of the front end. Showing and hiding fade its opacity; a shown screen takes the
// touches, a hidden one lets them through. Its navigation buttons and back button talk to the UIManager.
#include <functional>
#include <vector>

#include "frontend/NavigationPair.h"
#include "frontend/UITypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

class UIScreen : public vb::Component {
public:
    using Action = std::function<void()>;

    static void describe(vb::TypeInfo<UIScreen>& t);

    bool visibility = true;
    bool isFading = false;
    float targetAlpha = 0.0f;
    float currentVelocity = 0.0f;
    float timeToFade = 0.15f;
    Action _postFadeAction;
    vb::Ref<vb::CanvasGroup> canvasGroup;

    UIScreenType screenID = UIScreenType::MainMenu;
    std::vector<NavigationPair> ButtonToScreenList;
    vb::Ref<vb::Button> backButton;
    vb::SceneEvent OnShow;
    vb::SceneEvent OnHide;

    void Show(Action postFadeAction = {});
    void Hide(Action postFadeAction = {});
    void ToggleInteractivity(bool val);

    bool isVisible() const { return visibility; }
    void isVisible(bool v);  // fades without touching input or running the events

    void onCreate() override;
    void onFrame() override;

private:
    void BackClicked();
    void ShowFromScene() { Show(); }
    void HideFromScene() { Hide(); }
};
