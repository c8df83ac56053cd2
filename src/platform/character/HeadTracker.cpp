/*
 * Bends the spine, neck and head on top of each pose the animator has written. Creation subscribes
 * track to the animator's poseApplied event and destruction removes it. Each pose eases the look
 * toward the main camera's direction, turns the bones and then raises onFinishUpdate, so listeners
 * see the finished head.
 */
#include "platform/character/HeadTracker.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationController.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void HeadTracker::describe(TypeInfo<HeadTracker>& t) {
    t.field("maxYaw", &HeadTracker::maxYaw)
        .field("maxPitch", &HeadTracker::maxPitch)
        .field("headWeight", &HeadTracker::headWeight)
        .field("smooth", &HeadTracker::smooth);
}

void HeadTracker::onCreate() {
    AnimationController* a = entity().getComponentInChildren<AnimationController>(true);
    animator_ = Ref<AnimationController>(a);
    if (a) a->poseApplied.add(this, &HeadTracker::track);
}

void HeadTracker::onDestroy() {
    if (AnimationController* a = animator_.get()) a->poseApplied.remove(this, &HeadTracker::track);
}

// Yaw and pitch of the camera's view relative to the body's facing, clamped to the limits.
Vec2 HeadTracker::wantedLook() const {
    Entity* main = engine().findWithTag("MainCamera");
    if (!main) return Vec2(0.0f);
    // In the body's own frame z is ahead and x is right, so yaw 0 is straight ahead. Negating y
    // makes looking down a positive pitch.
    Vec3 local = glm::inverse(transform().rotation()) * main->transform().forward();
    float yaw = glm::degrees(std::atan2(local.x, local.z));
    float pitch = glm::degrees(std::asin(std::clamp(-local.y, -1.0f, 1.0f)));
    // Tested before clamping: a yaw of 90 is held at the default limit of 60, while 130 sends the
    // head back to the front.
    if (std::abs(yaw) > 120.0f) return Vec2(0.0f);  // looking back: the head faces front again
    return Vec2(std::clamp(yaw, -maxYaw, maxYaw), std::clamp(pitch, -maxPitch, maxPitch));
}

void HeadTracker::track(AnimationController& animator) {
    const float dt = Time::deltaTime();
    // At 60 frames a second and smooth 10 this covers a sixth of the remaining angle per frame.
    // The clamp stops a long frame from overshooting.
    look_ = glm::mix(look_, wantedLook(), std::clamp(smooth * dt, 0.0f, 1.0f));
    const Vec3 up = transform().up(), right = transform().right();
    auto turn = [&](HumanBone bone, float yaw, float pitch) {
        // Multiplying from the left turns the bone about the body's axes, whatever its own
        // orientation in the pose.
        if (Transform* t = animator.boneTransform(bone))
            t->rotation(math::angleAxis(yaw, up) * math::angleAxis(pitch, right) * t->rotation());
    };
    turn(HumanBone::Spine, offsetSpine.x, offsetSpine.y);
    // A yaw of 50 with headWeight 0.6 gives the neck 20 and the head 30.
    turn(HumanBone::Neck, look_.x * (1.0f - headWeight), look_.y * (1.0f - headWeight));
    turn(HumanBone::Head, look_.x * headWeight, look_.y * headWeight);
    onFinishUpdate();
}

}  // namespace vb
