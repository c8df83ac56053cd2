/*
 * Polls the screen manager each frame to notice a change of active screen, records the new screen
 * and clears the focus. Back works apart from that polling and clicks the first button the
 * navigator can reach. A report section registered for the component's lifetime exposes the
 * recorded screens and the current focus.
 */
#include "frontend/UIGamepadNavigation.h"

#include <nlohmann/json.hpp>

#include "frontend/UITypes.h"

#include "frontend/UIManager.h"
#include "frontend/UIPopup.h"
#include "frontend/UIScreen.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Selectable.h"

void UIGamepadNavigation::describe(vb::TypeInfo<UIGamepadNavigation>& t) {
    t.field("manager", &UIGamepadNavigation::manager)
        .field("navigator", &UIGamepadNavigation::navigator)
        .method("Back", &UIGamepadNavigation::Back);
}

bool UIGamepadNavigation::pressIfReachable(vb::Button* button) const {
    vb::FocusNavigator* nav = navigator.get();
    if (!button || !nav || !nav->canFocus(*button)) return false;
    button->click();
    return true;
}

// An assigned manager wins; otherwise the scene is searched on each call, and the result may be
// null.
UIManager* UIGamepadNavigation::screens() const {
    if (UIManager* m = manager.get()) return m;
    return engine().findFirst<UIManager>();
}

void UIGamepadNavigation::onCreate() {
    // The callback captures this, so the section has to be removed in onDestroy before the object
    // goes away.
    reportSection_ = engine().reportSections().add("menu", [this](nlohmann::json& j) {
        j["screens"] = screensShown_;
        vb::FocusNavigator* nav = navigator.get();
        vb::Selectable* f = nav ? nav->focused() : nullptr;
        j["focused"] = f ? f->entity().name() : "";
    });
}

void UIGamepadNavigation::onDestroy() {
    engine().reportSections().remove(reportSection_);
}

void UIGamepadNavigation::onFrame() {
    UIManager* ui = screens();
    vb::FocusNavigator* nav = navigator.get();
    if (!ui || !nav) return;
    UIScreen* now = ui->activeScreen.get();
    // The rest runs once per change, not once per frame; returning to an earlier screen is a
    // change too, so its name is listed again.
    if (shownScreen_.get() == now) return;
    shownScreen_ = vb::Ref<vb::Component>(now);
    // A change to no screen at all is remembered above but adds no name.
    if (now) screensShown_.emplace_back(screenTypeName(now->screenID));
    if (nav->focused()) nav->focus(nullptr);  // picked again on the new screen
}

void UIGamepadNavigation::Back() {
    UIManager* ui = screens();
    if (!ui) return;
    if (UIPopup* popup = ui->popup.get()) {
        // At most one of the two is clicked, button2 first. If neither is reachable, the active
        // screen's back button is still tried below.
        if (pressIfReachable(popup->button2.get()) || pressIfReachable(popup->button1.get())) return;
    }
    UIScreen* screen = ui->activeScreen.get();
    if (screen && pressIfReachable(screen->backButton.get())) return;
    // A popup with no buttons (loading) or a screen still fading in: nothing a finger could press either.
    if (vb::FocusNavigator* nav = navigator.get(); nav && nav->focusable().empty()) return;
    ui->GoBack();
}
