/*
 * Turns look input into a clamped orbit and places the camera behind its target each late frame.
 * Input only changes the yaw and pitch; follow then smooths the pivot and shoulder, casts sideways
 * and backward for obstacles, and writes the transform and field of view. The smoothed values
 * carry over from frame to frame, so activation clears placed_ to make the next follow snap
 * instead of gliding in from an old place.
 */
#include "platform/character/OnFootCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/render/Camera.h"

namespace vb {

void OnFootCamera::describe(TypeInfo<OnFootCamera>& t) {
    t.field("target", &OnFootCamera::target)
        .field("distance", &OnFootCamera::distance)
        .field("aimDistance", &OnFootCamera::aimDistance)
        .field("pivotHeight", &OnFootCamera::pivotHeight)
        .field("shoulderOffset", &OnFootCamera::shoulderOffset)
        .field("aimShoulderOffset", &OnFootCamera::aimShoulderOffset)
        .field("minPitch", &OnFootCamera::minPitch)
        .field("maxPitch", &OnFootCamera::maxPitch)
        .field("lookSpeed", &OnFootCamera::lookSpeed)
        .field("followTime", &OnFootCamera::followTime)
        .field("armRadius", &OnFootCamera::armRadius)
        .field("fieldOfView", &OnFootCamera::fieldOfView)
        .field("aimFieldOfView", &OnFootCamera::aimFieldOfView)
        .field("sensitivityKey", &OnFootCamera::sensitivityKey)
        .method("SwitchShoulder", &OnFootCamera::switchShoulder);
}

void OnFootCamera::onCreate() {
    if (Entity* t = target.get()) yaw_ = math::eulerAngles(t->transform().rotation()).y;
}

// Returns null while no entity has the tag; the search is then repeated on the next follow, so a
// player spawned late is still picked up.
Entity* OnFootCamera::followed() {
    // Without a target set in the scene the camera follows the player.
    if (!target) target = Ref<Entity>(engine().findWithTag("Player"));
    return target.get();
}

void OnFootCamera::onActivate() {
    placed_ = false;
}

float OnFootCamera::sensitivity() const {
    // An absent or nonsensical setting plays at the normal speed.
    PreferenceSystem* prefs = engine().system<PreferenceSystem>();
    float s = prefs ? prefs->store().getFloat(sensitivityKey, 1.0f) : 1.0f;
    return std::isfinite(s) && s > 0.0f ? std::min(s, 10.0f) : 1.0f;
}

// Input is a rate, scaled by frame time: 1 unit at the default speed and sensitivity 1 turns 120 /
// 60 = 2 degrees in a 1/60 s frame. Positive pitch input lowers the pitch, which tips the view up.
// A NaN or infinity must not reach the angles, where it would stay.
void OnFootCamera::look(float yawInput, float pitchInput) {
    float dt = Time::deltaTime();
    float scale = lookSpeed * sensitivity() * (dt > 0.0f ? dt : 0.0f);
    if (!std::isfinite(yawInput) || !std::isfinite(pitchInput)) return;
    setAngles(yaw_ + yawInput * scale, pitch_ - pitchInput * scale);
}

void OnFootCamera::setAngles(float yaw, float pitch) {
    yaw_ = math::repeat(yaw, 360.0f);
    pitch_ = std::clamp(pitch, minPitch, maxPitch);
}

uint32_t OnFootCamera::obstacleMask() const {
    uint32_t mask = obstacleLayers;
    // The target and whatever shares its layer (the player's own ragdoll, say) never block the view.
    if (Entity* t = target.get()) mask &= ~(1u << t->layer());
    return mask;
}

void OnFootCamera::onLateFrame() {
    follow(Time::deltaTime());
}

void OnFootCamera::follow(float dt) {
    Entity* t = followed();
    if (!t) return;
    Vec3 wantedPivot = t->transform().position() + Vec3(0.0f, pivotHeight, 0.0f);
    // A snap also drops the pivot's stored speed, or the next smoothed frame would start off with
    // motion from before the jump.
    if (!placed_ || dt <= 0.0f) {
        pivot_ = wantedPivot;
        pivotVelocity_ = Vec3(0.0f);
        shoulder_ = rightShoulder_ ? shoulderOffset : -shoulderOffset;
    } else {
        pivot_ = math::smoothDamp(pivot_, wantedPivot, pivotVelocity_, followTime, dt);
        float side = aiming_ ? aimShoulderOffset : shoulderOffset;
        shoulder_ = math::smoothDamp(shoulder_, rightShoulder_ ? side : -side, shoulderVelocity_, 0.1f, dt);
    }

    Quat orbit = math::euler(pitch_, yaw_, 0.0f);
    Vec3 back = orbit * Vec3(0.0f, 0.0f, -1.0f);
    Vec3 side = orbit * Vec3(1.0f, 0.0f, 0.0f);
    float wanted = aiming_ ? aimDistance : distance;

    // The arm starts at the pivot: the shoulder swing is cast first, then the pull back from there.
    Vec3 start = pivot_;
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    Vec3 shoulderPoint = start + side * shoulder_;
    // The offset passes through zero while the shoulders switch, and normalizing a zero vector
    // below would give NaN.
    if (physics && std::abs(shoulder_) > math::kEpsilon) {
        if (auto hit = physics->sphereCast(start, armRadius, side * shoulder_, std::abs(shoulder_),
                                           obstacleMask(), QueryTriggers::Ignore))
            shoulderPoint = start + glm::normalize(side * shoulder_) * hit->distance;
    }
    float free = wanted;
    if (physics) {
        // Cast from where the sideways cast stopped, so an obstacle beside the target counts too.
        // Without a hit the full length is free. At 6 m/s an arm of 1.0 m takes 25 frames of 1/60
        // s to regain 3.5 m.
        if (auto hit = physics->sphereCast(shoulderPoint, armRadius, back, wanted, obstacleMask(),
                                           QueryTriggers::Ignore))
            free = hit->distance;
    }
    // In at once, out gently, so a wall never shows and the view does not pump.
    if (!placed_ || free < arm_ || dt <= 0.0f)
        arm_ = free;
    else
        arm_ = std::min(free, arm_ + armReturnSpeed * dt);
    placed_ = true;

    transform().position(shoulderPoint + back * arm_);
    transform().rotation(orbit);
    if (Camera* cam = entity().getComponent<Camera>()) {
        float fov = aiming_ ? aimFieldOfView : fieldOfView;
        // At 120 degrees a second the default change from 60 to 45 takes an eighth of a second; a
        // zero dt sets the angle at once.
        cam->fieldOfView = dt > 0.0f ? math::moveTowards(cam->fieldOfView, fov, 120.0f * dt) : fov;
    }
}

}  // namespace vb
