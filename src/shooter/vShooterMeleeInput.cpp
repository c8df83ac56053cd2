/*
 * Turns the player's input into armed play: aiming, firing, reloading, scope view and shoulder
 * switching, plus the arm poses that keep the gun on target. InputHandle reads the controls and
 * sets isAiming and the pending shot; UpdateAimBehaviour, called after a pose, bends the arms,
 * looks for obstacles, finds the aim point and fires. The two sides meet in shared state such as
 * isAiming, aimConditions, isReloading and shotPressed_. The physics step raises updateIK to let
 * one aim update through, and weapon() decides whether the character counts as armed.
 */
#include "shooter/vShooterMeleeInput.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include "platform/animation/AnimationController.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/character/AimCanvas.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/HeadTracker.h"
#include "platform/character/MeleeManager.h"
#include "platform/character/OnFootCamera.h"
#include "platform/character/ShooterManager.h"

#include "platform/core/Log.h"
#include "platform/core/ReportSections.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "shooter/vShooterWeapon.h"

using namespace vb;

namespace {
constexpr float kAimReach = 100.0f;  // the aim point without a hit, ahead of the camera

// Covers a share of the remaining way, so it eases in and cannot overshoot. From 0 to 1 with a
// factor of 0.2 it gives 0.2, then 0.36; a long frame with a factor above 1 lands exactly on the
// target.
float approach(float from, float to, float factor) {
    return math::lerp(from, to, std::clamp(factor, 0.0f, 1.0f));
}

// Walks up the parents, so a gun parented to the hand counts as part of the player. A null entity
// belongs to nobody.
bool belongsTo(const Entity* e, const Entity& root) {
    for (; e; e = e->parent())
        if (e == &root) return true;
    return false;
}
}  // namespace

void vShooterMeleeInput::describe(TypeInfo<vShooterMeleeInput>& t) {
    t.field("camera", &CharacterInput::camera)
        .field("lockInput", &CharacterInput::lockInput)
        .field("crouchToggles", &CharacterInput::crouchToggles)
        .field("aimInput", &vShooterMeleeInput::aimInput)
        .field("shotInput", &vShooterMeleeInput::shotInput)
        .field("reloadInput", &vShooterMeleeInput::reloadInput)
        .field("switchCameraSideInput", &vShooterMeleeInput::switchCameraSideInput)
        .field("switchScopeViewInput", &vShooterMeleeInput::switchScopeViewInput)
        .field("locomotionType", &vShooterMeleeInput::locomotionType)
        .method("UpdateAimBehaviour", &vShooterMeleeInput::UpdateAimBehaviour);
}

// ---- set-up ----------------------------------------------------------------------------------------

void vShooterMeleeInput::onFirstRun() {
    // The bones and the manager are looked up once and kept as references; any of them may be
    // missing, so the methods below test for null before using them.
    shooterManager = Ref<ShooterManager>(getComponent<ShooterManager>());
    AnimationController* a = animator();
    if (HumanoidRig* rig = entity().getComponentInChildren<HumanoidRig>()) {
        leftHand = Ref<Entity>(rig->bone(HumanBone::LeftHand));
        rightHand = Ref<Entity>(rig->bone(HumanBone::RightHand));
        rightUpperArm = Ref<Entity>(rig->bone(HumanBone::RightUpperArm));
    }
    // The layer index is tested against 0 before each use, so a controller without this layer
    // simply goes without the arm blend.
    if (a) onlyArmsLayer = a->layerIndex("OnlyArms");
    headTrack = Ref<HeadTracker>(getComponent<HeadTracker>());
    // Without a head tracker the aim update follows the pose itself.
    if (HeadTracker* h = headTrack.get())
        h->onFinishUpdate.add(this, &vShooterMeleeInput::UpdateAimBehaviour);
    else if (a)
        a->poseApplied.add(this, &vShooterMeleeInput::poseUpdated);
    if (!aimCanvas()) log("Don't exist a AimCanvas in current scene");
    // In this mode UpdateAimBehaviour ignores poses until onPhysicsStep has set updateIK.
    if (a) a->updateMode = AnimationUpdateMode::AnimatePhysics;
    reportId_ = engine().reportSections().add("weapon", [this](nlohmann::json& j) { report(j); });
}

// The first four keys are written even when unarmed; the rest need a gun. Using shooterManager
// without a test is fine past the return, because weapon() is null whenever the manager is.
void vShooterMeleeInput::report(nlohmann::json& j) const {
    vShooterWeapon* w = weapon();
    j["equipped"] = w ? w->weaponName() : "";
    j["aiming"] = isAiming;
    j["reloading"] = isReloading;
    j["cameraState"] = cameraState_;
    if (!w) return;
    j["ammo"] = w->ammoCount();
    j["clipSize"] = w->clipSize;
    j["reserve"] = shooterManager->reserve(w->ammoID);
    j["shots"] = w->shotsFired();
    j["hits"] = w->hits();
    j["kills"] = w->kills();
    j["aimPosition"] = {aimPosition.x, aimPosition.y, aimPosition.z};
    j["muzzleAimError"] = muzzleAimError();
}

// Angle between where the gun points and the line from it to the aim point. It is 0 when the gun
// is dead on target and 180, the widest angle, when there is no gun.
float vShooterMeleeInput::muzzleAimError() const {
    vShooterWeapon* w = weapon();
    if (!w) return 180.0f;
    Entity* ref = w->aimReference ? w->aimReference.get() : &w->entity();
    return math::angle(ref->transform().forward(), aimPosition - ref->transform().position());
}

void vShooterMeleeInput::poseUpdated(AnimationController&) {
    UpdateAimBehaviour();
}

// The listeners and the report callback hold this object, so they have to be taken off before it
// goes. Both possible aim listeners are removed, whichever of them onFirstRun had added.
void vShooterMeleeInput::onDestroy() {
    if (reportId_) engine().reportSections().remove(reportId_);
    if (HeadTracker* h = headTrack.get())
        h->onFinishUpdate.remove(this, &vShooterMeleeInput::UpdateAimBehaviour);
    if (AnimationController* a = animator()) a->poseApplied.remove(this, &vShooterMeleeInput::poseUpdated);
}

AnimationController* vShooterMeleeInput::animator() const {
    return entity().getComponentInChildren<AnimationController>();
}

MeleeManager* vShooterMeleeInput::melee() const {
    return entity().getComponentInChildren<MeleeManager>();
}

AimCanvas* vShooterMeleeInput::aimCanvas() {
    // Looked up once: searching a whole city every frame for a canvas that is not there costs.
    if (!canvasLooked_) {
        // A failed search is remembered too: a canvas that appears later is not picked up. The
        // const methods read controlAimCanvas directly, since they cannot fill it.
        controlAimCanvas = Ref<AimCanvas>(engine().findFirst<AimCanvas>());
        canvasLooked_ = true;
    }
    return controlAimCanvas.get();
}

// A right-hand weapon of another type also gives null and so counts as unarmed. A non-null result
// guarantees that shooterManager is set, which many callers rely on.
vShooterWeapon* vShooterMeleeInput::weapon() const {
    ShooterManager* m = shooterManager.get();
    return m ? dynamic_cast<vShooterWeapon*>(m->rWeapon()) : nullptr;
}

bool vShooterMeleeInput::meleeAttacking() const {
    MeleeManager* m = melee();
    return m && m->isAttacking();
}

bool vShooterMeleeInput::actionInProgress() const {
    CharacterLocomotion* loco = locomotion();
    return loco && loco->isJumping();
}

bool vShooterMeleeInput::lockInventory() const {
    return isReloading;
}

Transform* vShooterMeleeInput::mainCamera() const {
    Camera* cam = Camera::main();
    if (cam) return &cam->transform();
    Entity* e = engine().findWithTag("MainCamera");
    return e ? &e->transform() : nullptr;
}

// ---- the frame's input -------------------------------------------------------------------------------

void vShooterMeleeInput::onFrame() {
    CharacterInput::onFrame();
    // Locked input or a paused game leaves the camera state as it was.
    if (lockInput || Time::timeScale() == 0.0f) return;
    UpdateCameraStates();
}

void vShooterMeleeInput::onPhysicsStep() {
    UpdateMeleeAnimations();
    // Set again on each physics step and cleared by UpdateAimBehaviour, so several poses between
    // two steps cause only one aim update.
    updateIK = true;
}

void vShooterMeleeInput::CameraInput() {
    OnFootCamera* cam = cameraRig();
    if (!cam || !cam->isActiveAndEnabled()) return;
    const Input& in = Input::current();
    cam->look(bindings().axis("Mouse X", in), bindings().axis("Mouse Y", in));
}

// Order matters here. Fists and movement come first and use the isAiming and aiming_ of the
// previous call, because AimInput runs near the end; the gun controls are read only when there is
// a gun.
void vShooterMeleeInput::InputHandle() {
    CharacterLocomotion* loco = locomotion();
    if (!loco) return;
    MeleeManager* fists = melee();
    if (isAiming || isReloading) {  // fists and guard only while the gun is not up
        if (fists) fists->block(false);
    } else {
        ActionInput();
        BlockingInput();
    }
    // An attack with the fists roots the character and also skips camera, quit and movement input
    // for this call. The gun controls further down are still read.
    if (meleeAttacking()) {
        loco->move(Vec3(0.0f));
    } else {
        ExitGameInput();
        CameraInput();
        MoveInput();
        // Has to follow MoveInput, whose movement it overrides.
        if (fists && fists->isBlocking()) loco->move(Vec3(0.0f));  // the guard stands its ground
        RotateWithCamera();
        UpdateMeleeAnimations();
    }
    // Losing the gun in mid-aim must also end the aim and the scope view, since AimInput is not
    // reached without one.
    if (!weapon()) {
        isAiming = false;
        hideAim();
        return;
    }
    AimInput();
    ReloadInput();
    SwitchCameraSide();
    SwitchScopeViewInput();
    if (pressed(shotInput, "Attack")) shotPressed_ = true;
}

// Each action answers to its own binding and to the control of the same purpose in the game's
// input file, so on-screen buttons of either naming work.
bool vShooterMeleeInput::held(const InputBinding& own, std::string_view named) const {
    return own.held() || bindings().held(named, Input::current());
}

bool vShooterMeleeInput::pressed(const InputBinding& own, std::string_view named) const {
    return own.wentDown() || bindings().wentDown(named, Input::current());
}

// Only bare hands guard: with a gun in hand the guard is down.
void vShooterMeleeInput::BlockingInput() {
    MeleeManager* fists = melee();
    if (!fists) return;
    const bool armed = shooterManager && weapon();
    fists->block(!armed && bindings().held("Block", Input::current()));
}

void vShooterMeleeInput::ExitGameInput() {
    // Escape does nothing during a reload, because lockInventory() is then true.
    if (Input::current().keyDown("Escape") && !lockInventory()) engine().requestQuit();
}

void vShooterMeleeInput::hideAim() {
    if (AimCanvas* c = aimCanvas()) {
        c->SetActiveAim(false);
        c->SetActiveScopeCamera(false);
    }
    isUsingScopeView = false;
}

void vShooterMeleeInput::AimInput() {
    if (locomotionType == LocomotionType::OnlyFree) {
        log("Shooter behaviour needs to be OnlyStrafe or Free with Strafe. \n Please change the Locomotion "
            "Type.");
        return;
    }
    vShooterWeapon* w = weapon();
    if (!w) {
        hideAim();
        isAiming = false;
        return;
    }
    ShooterManager& m = *shooterManager;
    const bool action = actionInProgress();
    // A jump freezes the aim. Started while aiming, it keeps the aim even if the button is let go;
    // started without, pressing the button has no effect until the jump is over. On the ground the
    // aim follows the button or alwaysAiming, and a reload ends it.
    isAiming = (!isReloading && (held(aimInput, "Aim") || m.alwaysAiming) && !action) || (action && isAiming);
    // Aiming always strafes; not aiming never does, unless the character only strafes.
    aiming_ = locomotionType == LocomotionType::OnlyStrafe || isAiming;
    if (AimCanvas* c = aimCanvas()) {
        if (isAiming && !c->isAimActive()) c->SetActiveAim(true);
        if (!isAiming && c->isAimActive()) c->SetActiveAim(false);
    }
    // isAiming is what the player asks for and aimConditions whether there is room. With a wall
    // too close the weapon's aim goes off while isAiming stays true, so it returns by itself once
    // the way is free.
    w->SetActiveAim(isAiming && aimConditions);
    w->SetActiveScope(isAiming && isUsingScopeView);
}

void vShooterMeleeInput::ShotInput() {
    // A press is kept from the frame that saw it: the aim update runs on physics steps, and a frame
    // without one would otherwise lose a tap.
    const bool tapped = shotPressed_;
    shotPressed_ = false;
    vShooterWeapon* w = weapon();
    ShooterManager* m = shooterManager.get();
    // The press was already cleared above, so a tap during a reload, a running shot or a blocked
    // aim is dropped and does not fire later.
    if (!w || !m || !isAiming || m->isShooting() || !aimConditions || isReloading || meleeAttacking()) return;
    // An automatic gun looks at the button as it is now and keeps firing while it is held; other
    // guns need a new press for each shot.
    if (w->automaticWeapon ? held(shotInput, "Attack") : tapped) m->Shoot(aimPosition);
}

void vShooterMeleeInput::ReloadInput() {
    if (weapon() && pressed(reloadInput, "Reload") && !actionInProgress()) shooterManager->ReloadWeapon();
}

void vShooterMeleeInput::SwitchCameraSide() {
    if (!pressed(switchCameraSideInput, "SwitchShoulder")) return;
    // The side comes from the flag and not from the rig. With the flag false, a press sets it and
    // asks for the left shoulder; the next press clears it and asks for the right. A rig already
    // on the wanted side is left alone.
    const bool wasSwitched = isCameraRightSwitched;
    isCameraRightSwitched = !isCameraRightSwitched;
    const bool right = wasSwitched;  // +1 when it was switched before, else -1
    if (OnFootCamera* cam = cameraRig(); cam && cam->rightShoulder() != right) cam->switchShoulder();
}

void vShooterMeleeInput::SwitchScopeViewInput() {
    vShooterWeapon* w = weapon();
    if (!shooterManager || !w) return;
    AimCanvas* c = aimCanvas();
    // The toggle needs a canvas and a gun with a scopeTarget. In calls without a press, lowering
    // the gun or a blocked aim closes the scope view, so it cannot outlast the aim.
    if (isAiming && aimConditions && switchScopeViewInput.wentDown()) {
        if (c && w->scopeTarget) {
            isUsingScopeView = !isUsingScopeView;
            c->SetActiveScopeCamera(isUsingScopeView, w->useUI);
        }
    } else if ((c && !isAiming) || !aimConditions) {
        isUsingScopeView = false;
        if (c) c->SetActiveScopeCamera(false);
    }
}

// The locomotion turns the character to the strafe yaw; while aiming that is the camera's yaw.
void vShooterMeleeInput::RotateWithCamera() {
    CharacterLocomotion* loco = locomotion();
    OnFootCamera* cam = cameraRig();
    if (!loco || !cam || !aiming_ || actionInProgress()) return;
    loco->strafe(true, cam->yaw());
}

void vShooterMeleeInput::UpdateMeleeAnimations() {
    if (!animator()) return;
    UpdateShooterAnimations();
}

// Hands the fight state to the animator and reads the reload state back from it. Runs from both
// InputHandle and the physics step.
void vShooterMeleeInput::UpdateShooterAnimations() {
    ShooterManager* m = shooterManager.get();
    AnimationController* a = animator();
    if (!m || !a) return;
    vShooterWeapon* w = weapon();
    MeleeManager* mm = melee();
    const float dt = Time::deltaTime();
    // Controllers differ in their parameters, so one that is absent is skipped.
    auto setIf = [&](const char* name, auto&& set) {
        if (a->hasParameter(name)) set(name);
    };
    // The fists' attack id counts only while not aiming; a character without a MeleeManager uses
    // the gun's id throughout.
    int attack = (isAiming || !mm) ? int(m->attackId()) : mm->attackId();
    setIf("AttackID", [&](const char* n) { a->setInt(n, attack); });
    onlyArmsLayerWeight = approach(onlyArmsLayerWeight, w ? 1.0f : 0.0f, dt * 6.0f);
    if (onlyArmsLayer >= 0) a->setLayerWeight(onlyArmsLayer, onlyArmsLayerWeight);
    if (w)
        setIf("MoveSet_ID",
              [&](const char* n) { a->setFloat(n, isAiming ? m->moveSetId() : 0.0f, 0.2f, dt); });
    setIf("UpperBody_ID", [&](const char* n) { a->setFloat(n, m->upperBodyId(), 0.2f, dt); });
    setIf("CanAim", [&](const char* n) { a->setBool(n, aimConditions); });
    const bool aimingNow = isAiming && !meleeAttacking();
    setIf("IsAiming", [&](const char* n) { a->setBool(n, aimingNow); });
    setIf("Aim", [&](const char* n) { a->setBool(n, aimingNow); });
    // Any one source is enough: the reload tag on the default layer, the same tag on the arms
    // layer, or the manager itself. Aiming, firing and the left-hand hold thus wait until the last
    // of them has ended.
    isReloading =
        a->hasTag("Reload") || (onlyArmsLayer >= 0 && a->hasTag("Reload", onlyArmsLayer)) || m->isReloading();
}

// The first match wins, so crouching hides the aiming states, and the rig is told to aim only in
// "Aiming" and "Zooming".
void vShooterMeleeInput::UpdateCameraStates() {
    OnFootCamera* cam = cameraRig();
    if (!cam) return;
    CharacterLocomotion* loco = locomotion();
    const bool withWeapon = weapon() != nullptr;
    if (loco && loco->isCrouching())
        cameraState_ = "Crouch";
    else if (aiming_ && !withWeapon)
        cameraState_ = "Strafing";
    else if (!isAiming)
        cameraState_ = "Default";
    else if (withWeapon && isUsingScopeView)
        cameraState_ = "Zooming";
    else
        cameraState_ = withWeapon ? "Aiming" : "Default";
    cam->aim(cameraState_ == "Aiming" || cameraState_ == "Zooming");
}

// ---- the aim update, after each pose -----------------------------------------------------------------

void vShooterMeleeInput::UpdateAimBehaviour() {
    AnimationController* a = animator();
    if (!updateIK && a && a->updateMode == AnimationUpdateMode::AnimatePhysics) return;
    updateIK = false;
    // The order carries data. The upper arm turns before the hand because it moves the hand, and
    // the left hand comes after both because its grip sits on the gun. The right arm works with
    // the aim point and aimConditions of the previous update; the shot comes last and uses fresh
    // ones.
    SetHeadTrackOffSet();
    RotateRightArm();
    RotateRightHand();
    CheckAimCondiction();
    UpdateLeftIK();
    UpdateAimPosition();
    UpdateAimHud();
    ShotInput();
}

// Eases the spine offset towards the gun's value while aiming and back to zero otherwise, so
// raising or lowering the gun does not make the spine jump.
void vShooterMeleeInput::SetHeadTrackOffSet() {
    HeadTracker* h = headTrack.get();
    if (!h) return;
    vShooterWeapon* w = weapon();
    CharacterLocomotion* loco = locomotion();
    Vec2 target(0.0f);
    if (w && isAiming) target = (loco && loco->isCrouching()) ? w->headTrackOffsetCrouch : w->headTrackOffset;
    h->offsetSpine = glm::mix(h->offsetSpine, target, std::clamp(h->smooth * Time::deltaTime(), 0.0f, 1.0f));
}

// In scope view the arm follows the main camera's axis at lastAimDistance, which UpdateAimPosition
// leaves unchanged while scoped. If the last hit before scoping was 30 m away, the point stays 30
// m ahead however the view turns.
Vec3 vShooterMeleeInput::armAimPoint() const {
    AimCanvas* c = controlAimCanvas.get();
    Transform* cam = mainCamera();
    if (isUsingScopeView && c && c->scopeCam() && cam)
        return cam->position() + cam->forward() * lastAimDistance;
    return aimPosition;
}

// A weight of 1 means straight on target and 0 means fully raised by recoil. Firing with ammo left
// pulls it to 0; afterwards it climbs back to aimWeight.
void vShooterMeleeInput::updateRightWeight(const vShooterWeapon& w) {
    const bool firing = shooterManager->isShooting() && w.HasAmmo();
    rightRotationWeight = approach(rightRotationWeight, firing ? 0.0f : aimWeight, Time::deltaTime() * 10.0f);
}

// Turns a bone so that the gun it carries points from the given position at the aim point. The
// caller must have checked that there is a weapon. The smoothed rotation belongs to the caller,
// one for the arm and one for the hand, and carries over between updates.
void vShooterMeleeInput::alignBone(Transform& bone, const Vec3& from, Quat& smoothed) {
    vShooterWeapon& w = *weapon();
    Entity* ref = w.aimReference ? w.aimReference.get() : (w.muzzle ? w.muzzle.get() : &w.entity());
    const Vec3 d = armAimPoint() - from;
    // A point this close gives no usable direction.
    if (glm::length(d) < 1e-4f) return;
    const Vec3 r = recoilRaised(w, d);
    const Vec3 forward = ref->transform().forward();
    // The gun hangs below the bone, so the turn that brings the gun's forward onto the target line
    // can be applied to the bone itself. q1 aims straight, q2 along the recoil, and the weight
    // blends them.
    const Quat q1 = math::fromToRotation(forward, d) * bone.rotation();
    const Quat q2 = math::fromToRotation(forward, r) * bone.rotation();
    const Quat target = math::slerp(q2, q1, std::clamp(rightRotationWeight, 0.0f, 1.0f));
    if (!wasAligned_) smoothed = bone.rotation();  // the aim starts from the animated pose

    AimCanvas* c = controlAimCanvas.get();
    const bool scope = c && c->isScopeCameraActive();
    Transform* cam = scope ? &c->scopeCam()->transform() : mainCamera();
    Vec3 muzzleAt = w.muzzle ? w.muzzle->transform().position() : w.transform().position();
    // When the gun's line to the target strays too far from the camera's, as with something right
    // beside the muzzle, the smoothed rotation is held and not led further. An active scope camera
    // lifts this limit.
    float off = cam ? math::angle(aimPosition - muzzleAt, cam->forward()) : 0.0f;
    if (off <= shooterManager->maxHandAngle || scope)
        smoothed = math::slerp(
            smoothed, target, std::clamp(shooterManager->smoothHandRotation * Time::deltaTime(), 0.0f, 1.0f));
    // A rotation with NaN in it would spoil the bone and all that hangs below it, so the animated
    // pose stays instead.
    if (!std::isnan(smoothed.x) && !std::isnan(smoothed.y) && !std::isnan(smoothed.z) &&
        !std::isnan(smoothed.w))
        bone.rotation(smoothed);
}

// The direction raised by the recoil: about the level axis across the aim, so a gun canted in the
// hand still kicks straight up.
Vec3 vShooterMeleeInput::recoilRaised(const vShooterWeapon& w, const Vec3& d) const {
    // For an aim along (0, 0, 1) this gives (1, 0, 0), and a turn about it by a negative angle
    // lifts the aim towards +y. Straight up or down there is no level axis, so the direction comes
    // back unchanged.
    Vec3 across = glm::cross(math::up(), d);
    if (glm::length(across) < 1e-5f) return d;
    return math::angleAxis(-w.recoilUp, glm::normalize(across)) * d;
}

void vShooterMeleeInput::RotateRightArm() {
    vShooterWeapon* w = weapon();
    Entity* arm = rightUpperArm.get();
    if (!w || !arm || !isAiming || !aimConditions || !w->alignRightUpperArmToAim) return;
    updateRightWeight(*w);
    // A positive aimHoldDistance places the hand by two-bone IK; otherwise the upper arm alone is
    // turned towards the target.
    if (shooterManager->aimHoldDistance > 0.0f)
        holdRightHand(*w, *arm);
    else
        alignBone(arm->transform(), arm->transform().position(), upperArmRotation);
}

// Puts the hand at a fixed distance from the shoulder on the line to the aim point. The solver is
// built on first use. Only a position is given here; RotateRightHand then turns the hand to point
// the gun.
void vShooterMeleeInput::holdRightHand(const vShooterWeapon& w, Entity& arm) {
    if (!rightIK_.valid())
        if (HumanoidRig* rig = entity().getComponentInChildren<HumanoidRig>())
            rightIK_ = TwoBoneIK::forHand(*rig, false);
    Entity* hand = rightHand.get();
    if (!rightIK_.valid() || !hand) return;
    const Vec3 shoulder = arm.transform().position();
    const Vec3 d = armAimPoint() - shoulder;
    if (glm::length(d) < 1e-4f) return;
    const Vec3 raised = glm::normalize(recoilRaised(w, d)), straight = glm::normalize(d);
    const Vec3 along =
        glm::normalize(glm::mix(raised, straight, std::clamp(rightRotationWeight, 0.0f, 1.0f)));
    // With the shoulder at the origin, the aim along +z, right along +x, a distance of 0.5 and an
    // inward shift of 0.1, the hand goes to (-0.1, 0, 0.5).
    const Vec3 target = shoulder + along * shooterManager->aimHoldDistance -
                        transform().right() * shooterManager->aimHoldInward;
    // The hold starts where the animation has the hand and eases onto the aim line.
    if (!wasAligned_) holdPoint_ = hand->transform().position();
    holdPoint_ = glm::mix(holdPoint_, target,
                          std::clamp(shooterManager->smoothHandRotation * Time::deltaTime(), 0.0f, 1.0f));
    rightIK_.position(holdPoint_);
    rightIK_.weight(1.0f);
    rightIK_.solve();
}

void vShooterMeleeInput::RotateRightHand() {
    vShooterWeapon* w = weapon();
    Entity* hand = rightHand.get();
    const bool active = w && hand && isAiming && aimConditions && w->alignRightHandToAim;
    // Clearing the flag makes the next aim start from the animated pose again and not from a stale
    // rotation.
    if (!active) {
        wasAligned_ = false;
        return;
    }
    // RotateRightArm has already moved the weight when it aligns the arm; doing it here as well
    // would make it run twice as fast.
    if (!w->alignRightUpperArmToAim) updateRightWeight(*w);
    Entity* ref = w->aimReference ? w->aimReference.get() : &w->entity();
    alignBone(hand->transform(), ref->transform().position(), handRotation);
    // Set only after arm and hand have both had their turn, so both start from the animated pose
    // in the first update of an aim.
    wasAligned_ = true;
    w->SetScopeLookTarget(armAimPoint());
}

// Looks for room to raise the gun: a sphere is swept from the upper arm along the camera's view
// for minDistanceToAim, and anything in the way that is not the player blocks the aim.
void vShooterMeleeInput::CheckAimCondiction() {
    vShooterWeapon* w = weapon();
    Entity* arm = rightUpperArm.get();
    Transform* cam = mainCamera();
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!w || !arm || !cam || !physics) {
        // Without the means to test, having a gun is enough to allow aiming.
        aimConditions = w != nullptr;
        return;
    }
    const ShooterManager& m = *shooterManager;
    bool blocked = false;
    for (const RaycastHit& h :
         physics->sphereCastAll(arm->transform().position(), m.checkAimRadius, cam->forward(),
                                m.minDistanceToAim, uint32_t(m.blockAimLayers), QueryTriggers::Ignore))
        if (!belongsTo(h.entity(), entity())) blocked = true;
    aimConditions = !blocked;
    // aimConditions switches at once, but the weight follows slowly: a step of 0.02 s covers 2 %
    // of the remaining way.
    aimWeight = approach(aimWeight, blocked ? 0.0f : 1.0f, Time::deltaTime());
}

// Holds the left hand to the gun's grip. The gun's flags say in which movements the hold is
// wanted, the character's state says whether it is possible, and the weight fades between the two
// so the hand does not snap.
void vShooterMeleeInput::UpdateLeftIK() {
    vShooterWeapon* w = weapon();
    ShooterManager* m = shooterManager.get();
    AnimationController* a = animator();
    if (!w || !m || !m->useLeftIK) return;
    CharacterLocomotion* loco = locomotion();
    const Vec3 move = loco ? loco->velocity() : Vec3(0.0f);
    const float moving = glm::length(Vec2(move.x, move.z));
    const bool strafing = aiming_;
    // Controllers without these parameters fall back to the ground speed as forward input and no
    // sideways input.
    const float vertical = a && a->hasParameter("InputVertical") ? a->getFloat("InputVertical") : moving;
    const float horizontal = a && a->hasParameter("InputHorizontal") ? a->getFloat("InputHorizontal") : 0.0f;
    bool allowed = true;
    if (moving < 0.1f && !w->useIkOnIdle) allowed = false;
    if (strafing && glm::length(Vec2(vertical, horizontal)) > 0.1f && !w->useIkOnStrafe) allowed = false;
    if (!strafing && vertical > 0.1f && !w->useIkOnFree) allowed = false;
    if (meleeAttacking() && !w->useIkAttacking) allowed = false;

    if (!leftIK.valid())
        if (HumanoidRig* rig = entity().getComponentInChildren<HumanoidRig>())
            leftIK = TwoBoneIK::forHand(*rig, true);
    const bool grounded = !loco || loco->isGrounded();
    const bool possible = w->handIKTarget && Time::timeScale() > 0.0f && !isReloading &&
                          !actionInProgress() && !lockInput && (grounded || isAiming);
    lIKWeight = approach(lIKWeight, allowed && possible ? 1.0f : 0.0f, Time::deltaTime() * 10.0f);
    // The eased weight only creeps towards zero, so the last trace is cut off and the solver left
    // out.
    if (lIKWeight <= 0.001f) {
        lIKWeight = 0.0f;
        return;
    }
    const Transform& grip = w->handIKTarget->transform();
    const Vec3 o = m->ikPositionOffset;
    leftIK.weight(lIKWeight);
    // The offset runs along the grip's own axes: x to its right, y up, z forward. It therefore
    // turns with the gun.
    leftIK.position(grip.position() + grip.forward() * o.z + grip.right() * o.x + grip.up() * o.y);
    leftIK.rotation(grip.rotation() * math::euler(m->ikRotationOffset));
    leftIK.solve();
}

// Takes the point far ahead of the camera first, then replaces it with a hit if both the manager
// and the gun want a raycast. Without a hit the far point stands.
void vShooterMeleeInput::UpdateAimPosition() {
    vShooterWeapon* w = weapon();
    Transform* main = mainCamera();
    if (!w || !main) return;
    AimCanvas* c = controlAimCanvas.get();
    const bool scope = isUsingScopeView && c && c->scopeCam();
    Transform* cam = main;
    // A gun with its own zoom camera aims through that one, ahead of the canvas's scope camera.
    if (scope) cam = w->zoomScopeCamera ? &w->zoomScopeCamera->transform() : &c->scopeCam()->transform();
    aimPosition = cam->position() + cam->forward() * kAimReach;
    if (!isUsingScopeView) lastAimDistance = kAimReach;
    if (!(shooterManager->raycastAimTarget && w->raycastAimTarget)) return;
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return;
    Vec3 origin = cam->position();
    // Starts one unit ahead of the scope camera, so things closer than that are passed over.
    if (c && c->isScopeCameraActive()) origin += cam->forward();
    Camera* mainCam = Camera::main();
    const float reach = mainCam ? mainCam->farClipPlane : 1000.0f;
    // The first hit outside the player is taken, which relies on the hits coming nearest first.
    for (const RaycastHit& h :
         physics->raycastAll(origin, cam->forward(), reach, uint32_t(shooterManager->aimTargetLayers),
                             QueryTriggers::Ignore)) {
        if (belongsTo(h.entity(), entity())) continue;  // never aim at our own body
        aimPosition = h.point;
        // Measured from the camera and not from the shifted origin, because armAimPoint adds it to
        // the camera's position.
        if (!isUsingScopeView) lastAimDistance = glm::length(h.point - cam->position());
        break;
    }
}

void vShooterMeleeInput::UpdateAimHud() {
    vShooterWeapon* w = weapon();
    AimCanvas* c = aimCanvas();
    if (!w || !c) return;
    c->SetAimCanvasID(w->scopeID);
    if (c->isScopeCameraActive()) {
        c->SetAimToCenter(aimConditions);
    } else if (isAiming && aimConditions) {
        PhysicsWorld* physics = PhysicsWorld::of(engine());
        Vec3 from = w->muzzle ? w->muzzle->transform().position() : w->transform().position();
        // The camera may see past a corner that the muzzle does not. If something lies between
        // muzzle and aim point, the reticle is placed on it, showing where the shot would be
        // stopped.
        std::optional<RaycastHit> hit;
        if (physics)
            hit = physics->linecast(from, aimPosition, uint32_t(shooterManager->blockAimLayers),
                                    QueryTriggers::Ignore);
        c->SetWordPositionAim(hit ? hit->point : aimPosition);
    } else {
        c->SetAimToCenter(false);
    }
    if (Entity* scope = w->scopeTarget.get()) {
        Transform* cam = mainCamera();
        if (!cam) return;
        // Uses the same distance as armAimPoint in scope view, so the scope picture and the gun
        // turn to the same point.
        Vec3 look = cam->position() + cam->forward() * (isUsingScopeView ? lastAimDistance : kAimReach);
        c->UpdateScopeCamera(scope->transform().position(), look, w->zoomScopeCamera ? 0.0f : w->scopeZoom);
    }
}

// Pitch and yaw from the upper arm to the aim point, relative to the character's own rotation.
// Zero for both when there is no gun, no arm or no distance.
Vec2 vShooterMeleeInput::AimDirection() const {
    vShooterWeapon* w = weapon();
    Entity* arm = rightUpperArm.get();
    if (!w || !arm) return Vec2(0.0f);
    Vec3 d = aimPosition - arm->transform().position();
    if (glm::length(d) < 1e-4f) return Vec2(0.0f);
    Vec3 look = math::eulerAngles(math::lookRotation(glm::normalize(d), transform().up()));
    Vec3 own = transform().eulerAngles();
    Vec2 out(look.x - own.x, look.y - own.y);
    for (int i = 0; i < 2; ++i) {
        // Keeps the difference on the short way round: a look yaw of 350 against an own yaw of 10
        // gives 340, which becomes -20.
        if (out[i] > 180.0f) out[i] -= 360.0f;
        if (out[i] < -180.0f) out[i] += 360.0f;
    }
    return out;
}
