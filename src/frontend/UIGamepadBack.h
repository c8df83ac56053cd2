#pragma once
// What the gamepad's back button does in the menus: with the popup open it presses the popup's second
// button ("No", "Cancel"), or its only one ("OK"); otherwise it presses the active screen's own back
// button, so whatever that button does besides going back happens too; a screen without one goes back
// through the screen service's history.
#include "platform/core/Engine.h"

namespace vb {
class Button;
class FocusNavigator;
}  // namespace vb

class UIManager;

class UIGamepadBack : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIGamepadBack>& t);

    vb::Ref<UIManager> manager;             // the scene's screen service when empty
    vb::Ref<vb::FocusNavigator> navigator;  // tells which buttons a finger could press now

    void Back();

private:
    bool pressIfReachable(vb::Button* button) const;
};
