/*
 * Gathers the player's vehicle controls behind one component that other code reaches through
 * find(). Presses of the get-in and get-out buttons pass through one shared cooldown before they
 * change drivingRequest, so a quick second press of either button is dropped. The driving getters
 * store nothing: each call reads the bindings and the current Input again.
 */
#include "platform/traffic/VehicleInputHub.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace vb {

namespace {
VehicleInputHub* g_hub = nullptr;
}

void VehicleInputHub::describe(TypeInfo<VehicleInputHub>& t) {
    t.field("inputMode", &VehicleInputHub::inputMode)
        .field("getInButton", &VehicleInputHub::getInButton)
        .field("pressCooldown", &VehicleInputHub::pressCooldown)
        .field("throttleInput", &VehicleInputHub::throttleInput)
        .field("brakeInput", &VehicleInputHub::brakeInput)
        .field("leftInput", &VehicleInputHub::leftInput)
        .field("rightInput", &VehicleInputHub::rightInput)
        .field("handbrakeInput", &VehicleInputHub::handbrakeInput)
        .field("steerAxis", &VehicleInputHub::steerAxis)
        .field("padSteerAxis", &VehicleInputHub::padSteerAxis)
        .method("GetInPressed", &VehicleInputHub::GetInPressed)
        .method("GetOutPressed", &VehicleInputHub::GetOutPressed)
        .method("ShowGetInButton", &VehicleInputHub::ShowGetInButton)
        .method("ThrottleUpDown", &VehicleInputHub::ThrottleUpDown)
        .method("ThrottleDownDown", &VehicleInputHub::ThrottleDownDown);
}

VehicleInputHub* VehicleInputHub::find(Engine& engine) {
    // The cached hub answers only for the engine it belongs to; with several engines in one
    // process, the others fall through to the search.
    if (g_hub && !g_hub->destroyed() && &g_hub->engine() == &engine) return g_hub;
    return engine.findFirst<VehicleInputHub>();
}

void VehicleInputHub::onCreate() {
    g_hub = this;
}
void VehicleInputHub::onDestroy() {
    // A hub created later may already hold the slot, and clearing it unconditionally would forget
    // that one.
    if (g_hub == this) g_hub = nullptr;
}

bool VehicleInputHub::acceptPress() {
    double now = engine().clock().time;
    // A refused press leaves lastPress_ alone, so it does not prolong the wait: after a press
    // accepted at 10.0, one at 12.9 is dropped and one at 13.0 counts.
    if (now - lastPress_ < pressCooldown) return false;
    lastPress_ = now;
    return true;
}

void VehicleInputHub::GetInPressed() {
    if (acceptPress()) drivingRequest = true;
}
void VehicleInputHub::GetOutPressed() {
    if (acceptPress()) drivingRequest = false;
}

void VehicleInputHub::ShowGetInButton(bool show) {
    if (Entity* b = getInButton.get()) b->setActive(show);
}

float VehicleInputHub::throttle() const {
    return throttleInput.held() ? 1.0f : 0.0f;
}
float VehicleInputHub::brake() const {
    return brakeInput.held() ? 1.0f : 0.0f;
}
bool VehicleInputHub::handbrake() const {
    return handbrakeInput.held();
}

float VehicleInputHub::steer() const {
    float s = (rightInput.held() ? 1.0f : 0.0f) - (leftInput.held() ? 1.0f : 0.0f);
    const Input& in = Input::current();
    float screen = in.virtualInput().axis(steerAxis);
    float pad = in.gamepadAxis(padSteerAxis);
    // The strongest deflection wins and a tie keeps the earlier source. With no key held, screen
    // -0.4 and pad 0.7 give 0.7; with the right key held the same readings give 1.
    if (std::abs(screen) > std::abs(s)) s = screen;
    if (std::abs(pad) > std::abs(s)) s = pad;
    return std::clamp(s, -1.0f, 1.0f);
}

}  // namespace vb
