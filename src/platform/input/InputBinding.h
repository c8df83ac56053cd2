#pragma once
// One game action bound to a keyboard key (or mouse button), a gamepad button or axis, and an on-screen
// button (a VirtualInput button). It is held while any of them is held and goes down when any of them
// goes down. Empty names are unbound.
//
// Scene form: {"keyboard": "Mouse1", "joystick": "LT", "joystickAxis": true, "mobile": "LT"}
#include <string>

#include "platform/core/Codec.h"

namespace vb {

class Input;

struct InputBinding {
    std::string keyboard;
    std::string joystick;
    bool joystickAxis = false;  // read the gamepad name as an axis pressed past half way (triggers)
    std::string mobile;

    static void describe(RecordInfo<InputBinding>& r);

    bool held() const;
    bool wentDown() const;  // this frame
    bool wentUp() const;    // this frame
    bool held(const Input& input) const;
    bool wentDown(const Input& input) const;
    bool wentUp(const Input& input) const;

private:
    bool padIsAxis() const;
};

}  // namespace vb
