#pragma once
// Drives the interface with a gamepad: the left stick or the pad moves the focus to the nearest widget in
// that direction, A clicks the focused widget and B runs onBack. Only widgets a finger could press take
// the focus: active, interactable, and on top at their own centre, so an open popup keeps the focus on
// itself and a screen that has faded out gives it up. When the focused widget goes away (the screen
// changed), the focus moves to the widget nearest the top-left corner of what is on screen now.
//
// The focused widget shows in the highlighted tint of its selectable and, when an indicator is given, under
// a frame the navigator lays over it.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneEvent.h"

namespace vb {

class Input;
class RectTransform;
class Selectable;

class FocusNavigator : public Component {
public:
    static void describe(TypeInfo<FocusNavigator>& t);

    SceneEvent onBack;               // B
    std::vector<Ref<Entity>> roots;  // only widgets under these take the focus; any widget when empty
    Ref<RectTransform> indicator;    // laid over the focused widget; hidden while nothing has the focus
    float repeatDelay = 0.45f;       // a held stick or pad moves again after this long (real seconds) ...
    float repeatInterval = 0.15f;    // ... and then this often

    Selectable* focused() const { return focused_.get(); }
    void focus(Selectable* widget);
    bool canFocus(const Selectable& widget) const;
    std::vector<Selectable*> focusable() const;
    void moveFocus(Vec2 direction);  // to the nearest focusable widget that way; a slider steps instead
    void submit();                   // clicks the focused widget

    void onFrame() override;
    void onDeactivate() override { focus(nullptr); }

private:
    Vec2 heldDirection(const Input& input) const;
    void keepFocusOnScreen();
    void placeIndicator();

    Ref<Selectable> focused_;
    bool engaged_ = false;  // a gamepad has driven the interface since it last stopped
    Vec2 held_{0.0f};
    float nextRepeat_ = 0.0f;
};

// The centre of a widget on the screen, in pixels.
Vec2 screenCentreOf(const Selectable& widget);

}  // namespace vb
