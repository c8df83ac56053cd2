/*
 * Eases a camera rig after a target in the physics step and passes on-screen button presses to the
 * helicopter controller as held flags. The first run looks up the controller and applies the
 * stored layout, and later activations apply it again, so the control mode and the visible buttons
 * change together. Follow sets the target and snaps the rig to it, after which onPhysicsStep
 * closes the remaining gap. The pointer handlers come in pairs that raise and lower one flag,
 * which the controller reads in its own frame update.
 */
#include "vehicles/FollowTargetCamera.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/VehicleSettings.h"

using namespace vb;
using Tarnwick::HelicopterController;

void FollowTargetCamera::describe(TypeInfo<FollowTargetCamera>& t) {
    t.field("forward", &FollowTargetCamera::forward)
        .field("backward", &FollowTargetCamera::backward)
        .field("leftBtn", &FollowTargetCamera::leftBtn)
        .field("rightBtn", &FollowTargetCamera::rightBtn)
        .field("joystick", &FollowTargetCamera::joystick)
        .field("Target", &FollowTargetCamera::Target)
        .field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
        .field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce)
        .method("SetButtonsPosition", &FollowTargetCamera::SetButtonsPosition)
        .method("speedup_pointerdown", &FollowTargetCamera::speedup_pointerdown)
        .method("speedup_pointerup", &FollowTargetCamera::speedup_pointerup)
        .method("speeddown_pointerdown", &FollowTargetCamera::speeddown_pointerdown)
        .method("speeddown_pointerup", &FollowTargetCamera::speeddown_pointerup)
        .method("Forward_move_pointerdown", &FollowTargetCamera::Forward_move_pointerdown)
        .method("Forward_move_pointerdoUp", &FollowTargetCamera::Forward_move_pointerdoUp)
        .method("Backward_move_pointerdown", &FollowTargetCamera::Backward_move_pointerdown)
        .method("Backward_move_pointerdoUp", &FollowTargetCamera::Backward_move_pointerdoUp)
        .method("Right_move_pointerdown", &FollowTargetCamera::Right_move_pointerdown)
        .method("Right_move_pointerdoUp", &FollowTargetCamera::Right_move_pointerdoUp)
        .method("Left_move_pointerdown", &FollowTargetCamera::Left_move_pointerdown)
        .method("Left_move_pointerdoUp", &FollowTargetCamera::Left_move_pointerdoUp);
}

void FollowTargetCamera::onFirstRun() {
    // The lookup comes before SetButtonsPosition, which needs the controller to hand it the
    // control mode.
    helicopter = engine().findFirst<HelicopterController>(true);
    if (!instance) instance = this;
    ran_ = true;
    SetButtonsPosition();
}

void FollowTargetCamera::onActivate() {
    // An activation before the first run is skipped, because helicopter is not looked up yet and
    // onFirstRun applies the layout itself.
    if (ran_) SetButtonsPosition();
}

void FollowTargetCamera::onDestroy() {
    // Clears the shared pointer only if it is this camera's, so destroying a second camera leaves
    // the first one registered.
    if (instance == this) instance = nullptr;
}

void FollowTargetCamera::SetButtonsPosition() {
    std::string layout = VehicleSettings::GetVehicleControl();
    HelicopterController* heli = helicopter.get();
    auto setActive = [](const Ref<Entity>& e, bool active) {
        if (Entity* x = e.get()) x->setActive(active);
    };
    // A string other than the two named ones counts as buttons, here and in the control mode
    // below, so an unknown value still gives the player something to steer with.
    bool buttons = layout != "tilt" && layout != "joystick";
    if (heli)
        heli->controlMode = layout == "tilt"       ? Tarnwick::ControlMode::tilt
                            : layout == "joystick" ? Tarnwick::ControlMode::joystick
                                                   : Tarnwick::ControlMode::buttons;
    // Tilt hides both sets: buttons is false, and so is the comparison for the stick.
    for (const Ref<Entity>* b : {&leftBtn, &rightBtn, &forward, &backward}) setActive(*b, buttons);
    setActive(joystick, layout == "joystick");
}

namespace {
// Flattens the target's forward direction and brings it back to unit length: pitched 60 degrees
// down, the level part is 0.5 long before normalizing. A target pointing straight up or down
// leaves a zero vector, which cannot be normalized, so the default forward stands in.
Quat headingOf(const Entity& target) {
    Vec3 f = target.transform().forward();
    f.y = 0.0f;
    f = glm::length(f) > 0.0f ? glm::normalize(f) : math::forward();
    return math::lookRotation(f, math::up());
}
}  // namespace

void FollowTargetCamera::Follow(Entity* target) {
    Target = target;
    if (target) transform().setPositionAndRotation(target->transform().position(), headingOf(*target));
    for (Camera* view : entity().getComponentsInChildren<Camera>(true)) view->enabled(target != nullptr);
}

bool FollowTargetCamera::hasView() const {
    return !entity().getComponentsInChildren<Camera>(true).empty();
}

void FollowTargetCamera::onPhysicsStep() {
    Entity* target = Target.get();
    if (!target) return;
    float dt = Time::deltaTime();
    Transform& me = transform();
    // With a force of 5 and a step of 0.02 s the rig covers a tenth of the gap. The clamp keeps a
    // long step from overshooting: 5 * 0.3 = 1.5 becomes 1 and lands on the target.
    me.position(math::lerp(me.position(), target->transform().position(),
                           std::clamp(PositionFolowForce * dt, 0.0f, 1.0f)));
    me.rotation(
        math::slerp(me.rotation(), headingOf(*target), std::clamp(RotationFolowForce * dt, 0.0f, 1.0f)));
}

// The member pointer picks the flag, so the handlers below share one null check; with no
// helicopter the press is dropped.
void FollowTargetCamera::setFlag(bool HelicopterController::*flag, bool value) {
    if (HelicopterController* heli = helicopter.get()) heli->*flag = value;
}

void FollowTargetCamera::speedup_pointerdown() {
    // Stays set until the matching release, and the controller's throttleInput raises the engine
    // force on each frame it finds it set.
    setFlag(&HelicopterController::up, true);
}
void FollowTargetCamera::speedup_pointerup() {
    setFlag(&HelicopterController::up, false);
}
void FollowTargetCamera::speeddown_pointerdown() {
    setFlag(&HelicopterController::down, true);
}
void FollowTargetCamera::speeddown_pointerup() {
    setFlag(&HelicopterController::down, false);
}
void FollowTargetCamera::Forward_move_pointerdown() {
    // The controller subtracts opposite directions, so forward and backward held together ask for
    // no movement.
    setFlag(&HelicopterController::forward, true);
}
void FollowTargetCamera::Forward_move_pointerdoUp() {
    setFlag(&HelicopterController::forward, false);
}
void FollowTargetCamera::Backward_move_pointerdown() {
    setFlag(&HelicopterController::backward, true);
}
void FollowTargetCamera::Backward_move_pointerdoUp() {
    setFlag(&HelicopterController::backward, false);
}
void FollowTargetCamera::Right_move_pointerdown() {
    setFlag(&HelicopterController::right, true);
}
void FollowTargetCamera::Right_move_pointerdoUp() {
    setFlag(&HelicopterController::right, false);
}
void FollowTargetCamera::Left_move_pointerdown() {
    setFlag(&HelicopterController::left, true);
}
void FollowTargetCamera::Left_move_pointerdoUp() {
    setFlag(&HelicopterController::left, false);
}
