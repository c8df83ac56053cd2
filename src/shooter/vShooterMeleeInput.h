#pragma once
// The player's input on foot with a gun: on top of walking, jumping and melee it aims while the aim
// input is held, fires, reloads, swaps the camera shoulder and toggles the scope view; it keeps the
// upper-body animation in step with the weapon and picks the camera's state. After each pose it
// corrects the posture (spine lean, right arm and hand on the aim, left hand on the grip), decides
// whether anything blocks the aim in front of the arm, finds the aim point by a ray from the camera,
// places the crosshair and drives the scope; the shot of that update uses that very aim point.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/animation/TwoBoneIK.h"
#include "platform/character/AimCanvas.h"
#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/HeadTracker.h"
#include "platform/character/OnFootCamera.h"
#include "platform/character/ShooterManager.h"
#include "platform/input/InputBinding.h"

namespace vb {
class AnimationController;
class MeleeManager;
}  // namespace vb
class vShooterWeapon;

enum class LocomotionType { FreeWithStrafe = 0, OnlyStrafe = 1, OnlyFree = 2 };

class vShooterMeleeInput : public vb::CharacterInput {
public:
    static void describe(vb::TypeInfo<vShooterMeleeInput>& t);

    vb::InputBinding aimInput{"Mouse1", "LT", true, "LT"};
    vb::InputBinding shotInput{"Mouse0", "RT", true, "RT"};
    vb::InputBinding reloadInput{"R", "LB", false, "LB"};
    vb::InputBinding switchCameraSideInput{"Tab", "RightStickClick", false, "RightStickClick"};
    vb::InputBinding switchScopeViewInput{"Z", "RB", false, "RB"};
    LocomotionType locomotionType = LocomotionType::FreeWithStrafe;

    vb::Ref<vb::ShooterManager> shooterManager;
    bool isAiming = false;
    bool isReloading = false;
    vb::Ref<vb::Entity> leftHand, rightHand, rightUpperArm;
    int onlyArmsLayer = -1;
    bool aimConditions = false;
    bool isUsingScopeView = false;
    bool isCameraRightSwitched = false;
    bool updateIK = false;
    float onlyArmsLayerWeight = 0.0f;
    float lIKWeight = 0.0f, rightRotationWeight = 0.0f, aimWeight = 0.0f, lastAimDistance = 100.0f;
    vb::Quat handRotation{1, 0, 0, 0}, upperArmRotation{1, 0, 0, 0};
    vb::TwoBoneIK leftIK;
    vb::Vec3 aimPosition{0.0f};
    vb::Ref<vb::HeadTracker> headTrack;
    vb::Ref<vb::AimCanvas> controlAimCanvas;

    void onFirstRun() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onDestroy() override;

    // Input steps, each frame.
    void InputHandle() override;
    void BlockingInput();
    void ExitGameInput();
    void AimInput();
    void ShotInput();
    void ReloadInput();
    void SwitchCameraSide();
    void SwitchScopeViewInput();
    void RotateWithCamera();
    void UpdateMeleeAnimations();
    void UpdateShooterAnimations();
    void UpdateCameraStates();
    bool lockInventory() const;

    // The aim update, after each pose.
    void UpdateAimBehaviour();
    void SetHeadTrackOffSet();
    void RotateRightArm();
    void RotateRightHand();
    void CheckAimCondiction();
    void UpdateLeftIK();
    void UpdateAimPosition();
    void UpdateAimHud();
    vb::Vec2 AimDirection() const;

    vShooterWeapon* weapon() const;
    const std::string& cameraState() const { return cameraState_; }
    // Degrees between the weapon's axis and the line from it to the aim point.
    float muzzleAimError() const;

protected:
    void CameraInput() override;  // look only: the shooter owns aim and shoulder

private:
    vb::AnimationController* animator() const;
    vb::AimCanvas* aimCanvas();
    vb::MeleeManager* melee() const;
    bool meleeAttacking() const;
    bool actionInProgress() const;
    vb::Vec3 armAimPoint() const;
    vb::Transform* mainCamera() const;
    void hideAim();
    bool held(const vb::InputBinding& own, std::string_view named) const;
    bool pressed(const vb::InputBinding& own, std::string_view named) const;
    // Turns a bone so the weapon's aim reference points from `from` at the aim point (raised by the
    // recoil while firing), eased, and kept while the aim strays past the hand's limit outside the scope.
    void alignBone(vb::Transform& bone, const vb::Vec3& from, vb::Quat& smoothed);
    void updateRightWeight(const vShooterWeapon& w);
    vb::Vec3 recoilRaised(const vShooterWeapon& w, const vb::Vec3& d) const;
    // Bends the right arm so the hand holds the gun in front of the chest on the aim line.
    void holdRightHand(const vShooterWeapon& w, vb::Entity& arm);
    void poseUpdated(vb::AnimationController&);
    void report(nlohmann::json& j) const;

    bool canvasLooked_ = false;
    bool shotPressed_ = false;  // a press seen by the frame's input, kept for the next aim update
    bool wasAligned_ = false;
    vb::TwoBoneIK rightIK_;
    vb::Vec3 holdPoint_{0.0f};
    int reportId_ = 0;
    std::string cameraState_ = "Default";
};
