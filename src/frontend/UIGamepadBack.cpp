/*
 * Turns one back press into a click on the first reachable button, tried in the order popup
 * button2, popup button1, screen back button, and falls back to the manager's GoBack.
 */
#include "frontend/UIGamepadBack.h"

#include "frontend/UIManager.h"
#include "frontend/UIPopup.h"
#include "frontend/UIScreen.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"

void UIGamepadBack::describe(vb::TypeInfo<UIGamepadBack>& t) {
    t.field("manager", &UIGamepadBack::manager)
        .field("navigator", &UIGamepadBack::navigator)
        .method("Back", &UIGamepadBack::Back);
}

// Returns true only after a click, so callers can chain attempts. Without a navigator nothing
// counts as reachable.
bool UIGamepadBack::pressIfReachable(vb::Button* button) const {
    vb::FocusNavigator* nav = navigator.get();
    if (!button || !nav || !nav->canFocus(*button)) return false;
    button->click();
    return true;
}

void UIGamepadBack::Back() {
    UIManager* ui = manager.get();
    if (!ui) ui = engine().findFirst<UIManager>();
    if (!ui) return;
    if (UIPopup* popup = ui->popup.get()) {
        // The short-circuit stops after the first click, so button1 is tried only when button2 is
        // unset or cannot take the focus.
        if (pressIfReachable(popup->button2.get()) || pressIfReachable(popup->button1.get())) return;
    }
    UIScreen* screen = ui->activeScreen.get();
    if (screen && pressIfReachable(screen->backButton.get())) return;
    // A popup with no buttons (loading) or a screen still fading in: nothing a finger could press either.
    if (vb::FocusNavigator* nav = navigator.get(); nav && nav->focusable().empty()) return;
    ui->GoBack();
}
