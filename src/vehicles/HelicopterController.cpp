/*
 * Flies a helicopter in two stages, gathering input every frame and applying forces in the physics
 * step. onFrame eases hMove toward the wanted direction and steps the engine force; the physics
 * methods turn these two into lift, yaw, thrust and a visible lean of the model. Engine force is
 * changed through its setter, which keeps rotors and sound in line with it. Contact with a listed
 * ground layer blocks the direction input but not the throttle, so the machine can still take off.
 */
#include "vehicles/HelicopterController.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/VehicleInputHub.h"
#include "vehicles/HeliInputJoystick.h"
#include "vehicles/HeliRotorController.h"
#include "vehicles/TiltSensor.h"

using namespace vb;

namespace Tarnwick {

void HelicopterController::describe(TypeInfo<HelicopterController>& t) {
    t.field("controlMode", &HelicopterController::controlMode)
        .field("activeControl", &HelicopterController::activeControl)
        .field("HelicopterSound", &HelicopterController::HelicopterSound)
        .field("HelicopterModel", &HelicopterController::HelicopterModel)
        .field("MainRotorController", &HelicopterController::MainRotorController)
        .field("SubRotorController", &HelicopterController::SubRotorController)
        .field("TurnForce", &HelicopterController::TurnForce)
        .field("ForwardForce", &HelicopterController::ForwardForce)
        .field("ForwardTiltForce", &HelicopterController::ForwardTiltForce)
        .field("TurnTiltForce", &HelicopterController::TurnTiltForce)
        .field("EffectiveHeight", &HelicopterController::EffectiveHeight)
        .field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent)
        .field("turnForcePercent", &HelicopterController::turnForcePercent)
        .field("groundLayers", &HelicopterController::groundLayers)
        .field("throttleUpInput", &HelicopterController::throttleUpInput)
        .field("throttleDownInput", &HelicopterController::throttleDownInput)
        .field("forwardInput", &HelicopterController::forwardInput)
        .field("backwardInput", &HelicopterController::backwardInput)
        .field("leftInput", &HelicopterController::leftInput)
        .field("rightInput", &HelicopterController::rightInput)
        .field("moveRate", &HelicopterController::moveRate);
}

void HelicopterController::EngineForce(float value) {
    if (HeliRotorController* main = MainRotorController.get()) main->RotarSpeed(value * 80.0f);
    if (HeliRotorController* tail = SubRotorController.get()) tail->RotarSpeed(value * 40.0f);
    if (AudioSource* sound = HelicopterSound.get()) sound->pitch = std::clamp(value / 40.0f, 0.0f, 1.2f);
    engineForce_ = value;
}

void HelicopterController::onFirstRun() {
    // A stick assigned beforehand is kept; the search is the fallback.
    if (!JoystickController) JoystickController = engine().findFirst<HeliInputJoystick>(true);
}

// ---- input, every frame -----------------------------------------------------------------------------

void HelicopterController::onFrame() {
    // Without control, hMove and the engine force keep their last values, and the physics step
    // goes on applying them.
    if (!activeControl) return;
    float dt = Time::deltaTime();
    if (!IsOnGround) {
        if (controlMode == ControlMode::joystick)
            joystickInput(dt);
        else
            directionInput(dt);
    }
    throttleInput();
}

// The stick moves the input only on frames where its value changed; a released stick drifts back to
// a slow forward cruise.
void HelicopterController::joystickInput(float dt) {
    HeliInputJoystick* stick = JoystickController.get();
    const VirtualInput& vi = Input::current().virtualInput();
    if (stick && stick->getHelliInput()) {
        // Adds the stick's value times the frame time, not the change itself: moving from 0 to 0.5
        // in a 0.02 s frame adds 0.01. The first branch sets last to v, so the second cannot run
        // in the same call.
        auto take = [dt](float v, float& last, float& move) {
            if (v > last) {
                move = std::clamp(move + dt * v, -1.0f, 1.0f);
                last = v;
            }
            if (v < last) {
                move = std::clamp(move + dt * v, -1.0f, 1.0f);
                last = v;
            }
        };
        take(vi.axis("Move Vertical"), MaxY, hMove.y);
        take(vi.axis("Move Horizontal"), MaxX, hMove.x);
        return;
    }
    // At 0.5 per second, full forward input takes 1.6 seconds to settle at 0.2.
    hMove.y = math::moveTowards(hMove.y, 0.2f, 0.5f * dt);
    hMove.x = math::moveTowards(hMove.x, 0.0f, 0.5f * dt);
}

// Buttons, keys or tilt: eased toward what is held, and back to a hover when nothing is.
void HelicopterController::directionInput(float dt) {
    // Opposite directions cancel out, and a touch button and a key for the same direction count
    // once.
    Vec2 want{float(right || rightInput.held()) - float(left || leftInput.held()),
              float(forward || forwardInput.held()) - float(backward || backwardInput.held())};
    if (controlMode == ControlMode::tilt)
        if (auto tilted = TiltSensor::read()) want = *tilted;
    hMove.x = math::moveTowards(hMove.x, std::clamp(want.x, -1.0f, 1.0f), moveRate * dt);
    hMove.y = math::moveTowards(hMove.y, std::clamp(want.y, -1.0f, 1.0f), moveRate * dt);
}

void HelicopterController::throttleInput() {
    VehicleInputHub* hub = VehicleInputHub::find(engine());
    bool raise = up || throttleUpInput.held() || (hub && hub->heliThrottleUp);
    bool lower = down || throttleDownInput.held() || (hub && hub->heliThrottleDown);
    // The steps are per frame: 100 frames from idle to full force, 200 back down. With both held
    // the force still climbs by 0.5 a frame until it nears the top.
    if (raise) EngineForce(std::min(engineForce_ + 1.0f, 100.0f));
    if (lower) EngineForce(std::max(engineForce_ - 0.5f, 0.0f));
}

// ---- forces, every physics step ---------------------------------------------------------------------

void HelicopterController::onPhysicsStep() {
    LiftProcess();
    MoveProcess();
    TiltProcess();
}

void HelicopterController::LiftProcess() {
    RigidBody* body = HelicopterModel.get();
    if (!body) return;
    // Lift fades with height and is gone at EffectiveHeight, which must not be 0. Halfway up, an
    // engine force of 50 lifts with 25, so each force has a height where it balances gravity.
    // Multiplying by the mass makes the climb independent of how heavy the body is.
    float h = std::clamp(body->transform().position().y / EffectiveHeight, 0.0f, 1.0f);
    float lift = math::lerp(0.0f, engineForce_, 1.0f - h);
    body->addRelativeForce(Vec3(0.0f, lift * body->mass(), 0.0f));
}

void HelicopterController::MoveProcess() {
    RigidBody* body = HelicopterModel.get();
    if (!body) return;
    float dt = Time::deltaTime();
    // Forward input weakens the turn, weighted by hMove.y: with x and y at 1 and a
    // turnTiltForcePercent of 1.5, the turn drops to 0.5. Hovering or flying backward gives weight
    // 0 and leaves x as it is.
    float turnInput =
        math::lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::abs(hMove.y)), std::max(0.0f, hMove.y));
    // TurnForce sets both the strength of the turn and how fast it builds up, so raising it does
    // both at once.
    turn_ = math::lerp(turn_, TurnForce * turnInput, dt * TurnForce);
    body->addRelativeTorque(Vec3(0.0f, turn_ * body->mass(), 0.0f));
    // An input of exactly 0 falls to the second branch and adds no force.
    if (hMove.y > 0.0f)
        body->addRelativeForce(Vec3(0, 0, 1) * std::max(0.0f, hMove.y * ForwardForce * body->mass()));
    else
        body->addRelativeForce(Vec3(0, 0, -1) * std::max(-hMove.y * ForwardForce * body->mass(), 0.0f));
}

void HelicopterController::TiltProcess() {
    RigidBody* body = HelicopterModel.get();
    // Taking the front of an empty child list is undefined, hence the early exit.
    if (!body || body->entity().children().empty()) return;
    float dt = Time::deltaTime();
    tilt_.x = math::lerp(tilt_.x, hMove.x * TurnTiltForce, dt);
    tilt_.y = math::lerp(tilt_.y, hMove.y * ForwardTiltForce, dt);
    // Leaning the first child instead of the body leaves the axes along which lift and thrust act
    // unchanged.
    Transform& model = body->entity().children().front()->transform();
    // The model's own yaw is read back and kept, so only pitch and roll are eased. Positive
    // sideways input gives a negative roll.
    Quat target = math::euler(tilt_.y, model.localEulerAngles().y, -tilt_.x);
    model.localRotation(math::slerp(model.localRotation(), target, dt * turnForcePercent));
}

// ---- ground contact ---------------------------------------------------------------------------------

bool HelicopterController::isGround(const Collision& c) const {
    Entity* other = c.entity();
    if (!other) return false;
    // An empty list makes nothing count as ground, so collisions then leave IsOnGround alone.
    for (const std::string& name : groundLayers)
        if (engine().layers().layer(name) == other->layer()) return true;
    return false;
}

void HelicopterController::onCollisionEnter(const Collision& c) {
    if (isGround(c)) IsOnGround = true;
}

void HelicopterController::onCollisionExit(const Collision& c) {
    if (isGround(c)) IsOnGround = false;
}

}  // namespace Tarnwick
