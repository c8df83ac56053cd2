#pragma once
// The player's vehicle controls in one place: the input mode (keyboard or touch), the on-screen get-in
// button, the shared driving-request flag that the get-in and get-out buttons set and clear (a press
// counts only when none was accepted in the previous 3 seconds), the helicopter's throttle flags, and
// the driving axes read from the input bindings (keys, gamepad, on-screen buttons and axes).
#include "platform/core/Engine.h"
#include "platform/input/InputBinding.h"

namespace vb {

enum class InputMode { Keyboard = 1, Touch = 2 };

class VehicleInputHub : public Component {
public:
    static void describe(TypeInfo<VehicleInputHub>& t);
    static VehicleInputHub* find(Engine& engine);

    InputMode inputMode = InputMode::Keyboard;
    Ref<Entity> getInButton;
    float pressCooldown = 3.0f;
    bool drivingRequest = false;
    bool heliThrottleUp = false;
    bool heliThrottleDown = false;

    InputBinding throttleInput{"W", "RT", true, "Throttle"};
    InputBinding brakeInput{"S", "LT", true, "Brake"};
    InputBinding leftInput{"A", "DPadLeft", false, "Left"};
    InputBinding rightInput{"D", "DPadRight", false, "Right"};
    InputBinding handbrakeInput{"Space", "A", false, "Handbrake"};
    std::string steerAxis = "Steer";  // an on-screen axis, when a joystick layout registers one
    std::string padSteerAxis = "LeftStickX";

    // On-screen buttons.
    void GetInPressed();   // sets the driving request
    void GetOutPressed();  // clears it
    void ShowGetInButton(bool show);
    void ThrottleUpDown(bool held) { heliThrottleUp = held; }
    void ThrottleDownDown(bool held) { heliThrottleDown = held; }

    // The driving controls this frame.
    float throttle() const;
    float brake() const;
    float steer() const;
    bool handbrake() const;

    void onCreate() override;
    void onDestroy() override;

private:
    bool acceptPress();
    double lastPress_ = -1.0e9;
};

}  // namespace vb
