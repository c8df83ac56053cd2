#pragma once
// Flies a helicopter with a simple force model on its body: the engine force, raised and lowered by
// the throttle, lifts it with a strength that fades to nothing at EffectiveHeight, so it settles at
// the height where lift meets gravity; the movement input gives forward or backward thrust and a yaw
// torque, and the body's first child (the visible model) leans toward the movement. The rotors and
// the engine sound follow the engine force.
//
// The movement input comes from the on-screen joystick in the joystick layout; in the buttons layout
// from the direction buttons and keys, and in the tilt layout from the device's tilt (keys where the
// device has no accelerometer), each eased in and out at moveRate per second.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputBinding.h"

namespace vb {
class AudioSource;
class RigidBody;
}  // namespace vb

namespace Tarnwick {

class HeliInputJoystick;
class HeliRotorController;

enum class ControlMode { buttons = 1, joystick = 2, tilt = 3 };

class HelicopterController : public vb::Component {
public:
    static void describe(vb::TypeInfo<HelicopterController>& t);

    ControlMode controlMode = ControlMode::buttons;
    bool activeControl = true;
    vb::Ref<vb::AudioSource> HelicopterSound;
    vb::Ref<vb::RigidBody> HelicopterModel;
    vb::Ref<HeliRotorController> MainRotorController;
    vb::Ref<HeliRotorController> SubRotorController;
    float TurnForce = 10.0f;
    float ForwardForce = 10.0f;
    float ForwardTiltForce = 20.0f;
    float TurnTiltForce = 30.0f;
    float EffectiveHeight = 100.0f;
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;
    vb::Vec2 hMove{0.0f};
    bool IsOnGround = true;
    vb::Ref<HeliInputJoystick> JoystickController;
    float MaxY = 0.0f;
    float MaxX = 0.0f;
    // Layers whose touch counts as standing on the ground.
    std::vector<std::string> groundLayers{"MiniMap"};

    // The direction buttons' flags, and the buttons layout's own flag.
    bool up = false, down = false, forward = false, backward = false, right = false, left = false;
    bool buttonsLayout = true;
    // Keyboard and gamepad flying; the throttle also comes from the vehicle hub's buttons.
    vb::InputBinding throttleUpInput{"E", "RB", false, "HeliUp"};
    vb::InputBinding throttleDownInput{"Q", "LB", false, "HeliDown"};
    vb::InputBinding forwardInput{"W", "DPadUp", false, ""};
    vb::InputBinding backwardInput{"S", "DPadDown", false, ""};
    vb::InputBinding leftInput{"A", "DPadLeft", false, ""};
    vb::InputBinding rightInput{"D", "DPadRight", false, ""};
    float moveRate = 1.0f;

    float EngineForce() const { return engineForce_; }
    void EngineForce(float value);
    vb::Vec2 tilt() const { return tilt_; }
    float turn() const { return turn_; }

    void LiftProcess();
    void MoveProcess();
    void TiltProcess();

    void onFirstRun() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onCollisionEnter(const vb::Collision& c) override;
    void onCollisionExit(const vb::Collision& c) override;

private:
    void joystickInput(float dt);
    void directionInput(float dt);
    void throttleInput();
    bool isGround(const vb::Collision& c) const;

    float engineForce_ = 0.0f;
    vb::Vec2 tilt_{0.0f};
    float turn_ = 0.0f;
};

}  // namespace Tarnwick
