/*
 * Passes a finger's press and release on in three ways: to a virtual button, to the vehicle hub
 * and to a scene event. The held_ flag joins the two ends, so lifting the finger and deactivating
 * the control share one release path.
 */
#include "vehicles/VehicleControlButton.h"
#include "platform/core/TypeInfo.h"

#include "platform/input/Input.h"
#include "platform/traffic/VehicleInputHub.h"

using namespace vb;

void VehicleControlButton::describe(TypeInfo<VehicleControlButton>& t) {
    t.field("virtualButton", &VehicleControlButton::virtualButton)
        .field("hubPress", &VehicleControlButton::hubPress)
        .field("onPressed", &VehicleControlButton::onPressed)
        .field("onReleased", &VehicleControlButton::onReleased);
}

void VehicleControlButton::onPointerDown(const PointerEvent&) {
    held_ = true;
    if (!virtualButton.empty()) Input::current().virtualInput().press(virtualButton);
    tellHub(true);
    onPressed.invoke();
}

void VehicleControlButton::onPointerUp(const PointerEvent&) {
    release();
}

// A control that goes away under the finger lets go, so nothing stays held.
void VehicleControlButton::onDeactivate() {
    release();
}

void VehicleControlButton::release() {
    if (!held_) return;
    // Cleared before the calls below, so an onReleased handler that deactivates this control comes
    // back into release() and returns at once.
    held_ = false;
    if (!virtualButton.empty()) Input::current().virtualInput().release(virtualButton);
    tellHub(false);
    onReleased.invoke();
}

void VehicleControlButton::tellHub(bool pressed) {
    VehicleInputHub* hub = VehicleInputHub::find(engine());
    if (!hub) return;
    // Getting in and out are single requests, sent on the press alone. The throttle cases pass
    // both edges on, because the hub has to hear the release as well.
    switch (hubPress) {
        case HubPress::GetIn:
            if (pressed) hub->GetInPressed();
            break;
        case HubPress::GetOut:
            if (pressed) hub->GetOutPressed();
            break;
        case HubPress::ThrottleUp:
            hub->ThrottleUpDown(pressed);
            break;
        case HubPress::ThrottleDown:
            hub->ThrottleDownDown(pressed);
            break;
        case HubPress::None:
            break;
    }
}
