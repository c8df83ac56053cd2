/*
 * Answers whether an action is held, pressed or released by asking its keyboard, gamepad and
 * on-screen sources in that order and stopping at the first yes. Empty names are skipped before
 * any lookup, so they are not logged as unknown. The versions without an argument use the current
 * engine's input.
 */
#include "platform/input/InputBinding.h"

#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"

namespace vb {

void InputBinding::describe(RecordInfo<InputBinding>& r) {
    r.field("keyboard", &InputBinding::keyboard)
        .field("joystick", &InputBinding::joystick)
        .field("joystickAxis", &InputBinding::joystickAxis)
        .field("mobile", &InputBinding::mobile);
}

bool InputBinding::padIsAxis() const {
    // The name alone is enough to choose axis reading, so a trigger works even without the flag.
    return joystickAxis || gamepadAxisFromName(joystick) != GamepadAxis::None;
}

bool InputBinding::held(const Input& in) const {
    if (!keyboard.empty() && in.key(keyboard)) return true;
    if (!joystick.empty() && (padIsAxis() ? in.gamepadAxisHeld(joystick) : in.gamepadButton(joystick)))
        return true;
    return !mobile.empty() && in.virtualInput().button(mobile);
}

bool InputBinding::wentDown(const Input& in) const {
    if (!keyboard.empty() && in.keyDown(keyboard)) return true;
    if (!joystick.empty() && (padIsAxis() ? in.gamepadAxisDown(joystick) : in.gamepadButtonDown(joystick)))
        return true;
    return !mobile.empty() && in.virtualInput().buttonDown(mobile);
}

// Each source reports its own release, so this can be true while another source still holds the
// action.
bool InputBinding::wentUp(const Input& in) const {
    if (!keyboard.empty() && in.keyUp(keyboard)) return true;
    if (!joystick.empty() && (padIsAxis() ? in.gamepadAxisUp(joystick) : in.gamepadButtonUp(joystick)))
        return true;
    return !mobile.empty() && in.virtualInput().buttonUp(mobile);
}

bool InputBinding::held() const {
    return held(Input::current());
}
bool InputBinding::wentDown() const {
    return wentDown(Input::current());
}
bool InputBinding::wentUp() const {
    return wentUp(Input::current());
}

}  // namespace vb
