/*
 * Turns the bound controls into calls on the camera rig, the locomotion and the melee manager once
 * per frame. The camera step runs first because the move step uses the yaw and the aiming flag it
 * has just updated. When input is locked or time is stopped, the steps are skipped and the
 * character is told to stand instead.
 */
#include "platform/character/CharacterInput.h"

#include "platform/character/CharacterLocomotion.h"
#include "platform/character/MeleeManager.h"
#include "platform/character/OnFootCamera.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"

namespace vb {

void CharacterInput::describe(TypeInfo<CharacterInput>& t) {
    t.field("camera", &CharacterInput::camera)
        .field("lockInput", &CharacterInput::lockInput)
        .field("crouchToggles", &CharacterInput::crouchToggles);
}

void CharacterInput::onCreate() {
    locomotion_ = Ref<CharacterLocomotion>(entity().getComponent<CharacterLocomotion>());
    melee_ = Ref<MeleeManager>(entity().getComponentInChildren<MeleeManager>());  // with the animator
}

const InputBindings& CharacterInput::bindings() const {
    return InputBindings::standard();
}

// The assigned camera wins; otherwise the tagged one is looked up once and cached. While nothing
// is found, each call searches again, so a camera that appears later is still picked up.
OnFootCamera* CharacterInput::cameraRig() const {
    if (OnFootCamera* c = camera.get()) return c;
    if (!found_) {
        if (Entity* main = engine().findWithTag("MainCamera"))
            found_ = Ref<OnFootCamera>(main->getComponent<OnFootCamera>());
    }
    return found_.get();
}

void CharacterInput::onFrame() {
    if (lockInput || Time::timeScale() == 0.0f) {
        standStill();
        return;
    }
    InputHandle();
}

void CharacterInput::InputHandle() {
    CameraInput();
    MoveInput();
    ActionInput();
}

void CharacterInput::CameraInput() {
    OnFootCamera* cam = cameraRig();
    if (!cam || !cam->isActiveAndEnabled()) return;
    const Input& in = Input::current();
    cam->look(bindings().axis("Mouse X", in), bindings().axis("Mouse Y", in));
    aiming_ = bindings().held("Aim", in);
    cam->aim(aiming_);
    if (bindings().wentDown("SwitchShoulder", in)) cam->switchShoulder();
}

void CharacterInput::MoveInput() {
    CharacterLocomotion* loco = locomotion_.get();
    if (!loco) return;
    const Input& in = Input::current();
    // The stick lies in the ground plane. With the camera at yaw 90, pushing forward, (0, 0, 1),
    // becomes (1, 0, 0) in the world.
    Vec3 stick(bindings().axis("Horizontal", in), 0.0f, bindings().axis("Vertical", in));
    // Moves are relative to where the camera looks; without a camera, to where the character faces.
    float yaw = math::eulerAngles(transform().rotation()).y;
    if (OnFootCamera* cam = cameraRig()) yaw = cam->yaw();
    Vec3 direction = math::euler(0.0f, yaw, 0.0f) * stick;
    loco->move(direction);
    loco->sprint(bindings().held("Sprint", in));
    loco->strafe(aiming_, yaw);
    if (bindings().wentDown("Jump", in)) loco->jump();
    // In toggle mode crouched_ carries over between frames; in hold mode it is overwritten from
    // the key each frame.
    if (crouchToggles) {
        if (bindings().wentDown("Crouch", in)) crouched_ = !crouched_;
    } else {
        crouched_ = bindings().held("Crouch", in);
    }
    loco->crouch(crouched_);
}

void CharacterInput::ActionInput() {
    if (MeleeManager* melee = melee_.get(); melee && bindings().wentDown("Attack", Input::current()))
        melee->attack();
}

// The locomotion keeps its last move until given another, so without this the character would walk
// on while input is locked or this component is off. Crouching is left as it was.
void CharacterInput::standStill() {
    if (CharacterLocomotion* loco = locomotion_.get()) {
        loco->move(Vec3(0.0f));
        loco->sprint(false);
    }
}

void CharacterInput::onDeactivate() {
    standStill();
}

}  // namespace vb
