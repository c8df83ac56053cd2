#pragma once
// The menus' side of gamepad play. When another screen comes up, the focus starts afresh on it. The back
// button (Back, wired to the navigator's onBack): with the popup open it presses the popup's second
// button ("No"), or its only one ("OK"); otherwise it presses the active screen's own back button, so
// whatever that button does besides going back happens too; a screen without one goes back through the
// screen service's history.
//
// The run report's "menu" block lists the screens in the order they came up and names the focused widget.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace vb {
class Button;
class FocusNavigator;
}  // namespace vb

class UIManager;

class UIGamepadNavigation : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIGamepadNavigation>& t);

    vb::Ref<UIManager> manager;             // the scene's screen service when empty
    vb::Ref<vb::FocusNavigator> navigator;  // tells which buttons a finger could press now

    void Back();

    void onCreate() override;
    void onDestroy() override;
    void onFrame() override;

private:
    UIManager* screens() const;
    vb::Ref<vb::Component> shownScreen_;
    std::vector<std::string> screensShown_;
    int reportSection_ = 0;
    bool pressIfReachable(vb::Button* button) const;
};
