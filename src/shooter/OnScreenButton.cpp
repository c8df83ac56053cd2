#include "shooter/OnScreenButton.h"

#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"

using namespace vb;

void OnScreenButton::describe(TypeInfo<OnScreenButton>& t) {
    t.field("buttonName", &OnScreenButton::buttonName);
}

void OnScreenButton::onPointerDown(const PointerEvent&) {
    pressed_ = true;
    Input::current().virtualInput().press(buttonName);
}

void OnScreenButton::onPointerUp(const PointerEvent&) {
    if (!pressed_) return;
    pressed_ = false;
    Input::current().virtualInput().release(buttonName);
}

// A control hidden under the finger lets go, or the button would stay held.
void OnScreenButton::onDeactivate() {
    onPointerUp({});
}
