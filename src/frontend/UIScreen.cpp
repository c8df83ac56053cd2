/*
 * Fades one screen in or out and connects its buttons to the UIManager. Show and Hide switch touch
 * blocking at once, set a target opacity and raise isFading; onFrame then moves the CanvasGroup
 * towards the target and runs the stored action when it arrives. Without a CanvasGroup, found in
 * onCreate, the fade never advances and the action never runs.
 */
#include "frontend/UIScreen.h"

#include "frontend/Approach.h"
#include "frontend/FadeInOut.h"
#include "frontend/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

void UIScreen::describe(vb::TypeInfo<UIScreen>& t) {
    t.field("visibility", &UIScreen::visibility)
        .field("timeToFade", &UIScreen::timeToFade)
        .field("screenID", &UIScreen::screenID)
        .field("ButtonToScreenList", &UIScreen::ButtonToScreenList)
        .field("backButton", &UIScreen::backButton)
        .field("OnShow", &UIScreen::OnShow)
        .field("OnHide", &UIScreen::OnHide)
        .method("Show", &UIScreen::ShowFromScene)
        .method("Hide", &UIScreen::HideFromScene);
}

void UIScreen::onCreate() {
    canvasGroup = getComponent<vb::CanvasGroup>();
    if (!canvasGroup) vb::log("UIScreen on \"" + entity().name() + "\" has no CanvasGroup; it cannot fade");
    for (const NavigationPair& pair : ButtonToScreenList) {
        vb::Button* button = pair.button.get();
        if (!button) continue;
        // Copied into the listener, so a click does not depend on the list entry; the manager is
        // looked up at the click.
        UIScreenType target = pair.screen;
        button->onClick.addListener([target] {
            if (UIManager* manager = UIManager::Instance()) manager->GoToScreen(target);
        });
    }
    if (vb::Button* back = backButton.get()) {
        vb::Ref<UIScreen> self(this);
        back->onClick.addListener([self] {
            if (UIScreen* screen = self.get()) screen->BackClicked();
        });
    }
}

void UIScreen::BackClicked() {
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    manager->GoBack();
    // Tests this screen's own ID, so it does not matter which screen GoBack made active.
    if (screenID == UIScreenType::WeaponSelection)
        if (FadeInOut* overlay = manager->wsFade.get()) overlay->SetAlpha(0.0f, 0.15f);
}

// A call during a fade replaces both the target and the waiting action, so the earlier action is
// dropped. OnShow runs as the fade starts, not when it ends.
void UIScreen::Show(Action postFadeAction) {
    visibility = true;
    isFading = true;
    targetAlpha = 1.0f;
    ToggleInteractivity(true);
    _postFadeAction = std::move(postFadeAction);
    OnShow.invoke();
}

void UIScreen::Hide(Action postFadeAction) {
    visibility = false;
    isFading = true;
    targetAlpha = 0.0f;
    ToggleInteractivity(false);
    _postFadeAction = std::move(postFadeAction);
    OnHide.invoke();
}

void UIScreen::ToggleInteractivity(bool val) {
    if (vb::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = val;
}

void UIScreen::isVisible(bool v) {
    visibility = v;
    targetAlpha = v ? 1.0f : 0.0f;
    isFading = true;
}

void UIScreen::onFrame() {
    vb::CanvasGroup* group = canvasGroup.get();
    if (!isFading || !group) return;
    if (!frontend::fadeStep(*group, targetAlpha, currentVelocity, timeToFade)) return;
    // Cleared before the action runs: if the action shows or hides this screen, the new fade's
    // flag must survive.
    isFading = false;
    if (_postFadeAction) {
        Action action = _postFadeAction;  // it may replace itself by showing or hiding this screen
        action();
    }
}
