#pragma once
// The on-foot input loop of a player character: each frame it reads the bound controls and drives the
// locomotion (moving relative to the camera's yaw), the on-foot camera (look, aim, shoulder) and the
// melee attacks. Locked, it hands nothing on and the character stands. Game code derives from it and
// overrides the steps it needs.
#include "platform/core/Engine.h"

namespace vb {

class CharacterLocomotion;
class InputBindings;
class MeleeManager;
class OnFootCamera;

class CharacterInput : public Component {
public:
    static void describe(TypeInfo<CharacterInput>& t);

    Ref<OnFootCamera> camera;  // found by the "MainCamera" tag when empty
    bool lockInput = false;
    bool crouchToggles = true;

    void onCreate() override;
    void onFrame() override;
    void onDeactivate() override;

    CharacterLocomotion* locomotion() const { return locomotion_.get(); }
    OnFootCamera* cameraRig() const;
    bool isAiming() const { return aiming_; }

protected:
    virtual void InputHandle();
    virtual void MoveInput();
    virtual void CameraInput();
    virtual void ActionInput();
    const InputBindings& bindings() const;

    bool aiming_ = false;

private:
    void standStill();

    Ref<CharacterLocomotion> locomotion_;
    Ref<MeleeManager> melee_;
    mutable Ref<OnFootCamera> found_;
    bool crouched_ = false;
};

}  // namespace vb
