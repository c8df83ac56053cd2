/*
 * Solves a two-bone chain in closed form. solve records the joints' local rotations, lets
 * solveFully pose the chain for the full target, then blends from the recorded rotations by the
 * weight. solveFully first sets the angle at the middle joint to get the distance right, then
 * turns the root to get the direction right, and last sets the end's rotation. Bone lengths stay
 * as they are, because just rotations are written.
 */
#include "platform/animation/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/HumanoidRig.h"

namespace vb {

namespace {
constexpr float kStraightSine = 1e-3f;  // below this the chain counts as straight
// Rounding can push the dot product slightly past 1, where acos gives NaN, hence the clamp.
// Neither vector may be zero.
float angleBetween(const Vec3& a, const Vec3& b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}
Vec3 perpendicularTo(const Vec3& v, const Vec3& axis) {
    return v - axis * glm::dot(v, axis);
}
}  // namespace

TwoBoneIK::TwoBoneIK(Entity& root, Entity& mid, Entity& end) : root_(&root), mid_(&mid), end_(&end) {}

TwoBoneIK TwoBoneIK::forHand(const HumanoidRig& rig, bool leftHand) {
    Entity* upper = rig.bone(leftHand ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm);
    Entity* lower = rig.bone(leftHand ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm);
    Entity* hand = rig.bone(leftHand ? HumanBone::LeftHand : HumanBone::RightHand);
    // The empty chain reports valid() as false, and solve leaves it alone.
    if (!upper || !lower || !hand) return {};
    TwoBoneIK ik(*upper, *lower, *hand);
    ik.bendDirection(Vec3(0.0f, -0.5f, -1.0f), &rig.entity());
    return ik;
}

void TwoBoneIK::weight(float w) {
    weight_ = std::clamp(w, 0.0f, 1.0f);
}

void TwoBoneIK::bendDirection(const Vec3& direction, Entity* space) {
    hintDirection_ = direction;
    hintSpace_ = Ref<Entity>(space);
}

Vec3 TwoBoneIK::bendHint() const {
    Entity* space = hintSpace_.get();
    return space ? space->transform().rotation() * hintDirection_ : hintDirection_;
}

void TwoBoneIK::solve() {
    Entity *root = root_.get(), *mid = mid_.get(), *end = end_.get();
    if (!root || !mid || !end || weight_ <= 0.0f) return;
    Transform &r = root->transform(), &m = mid->transform(), &e = end->transform();
    // The blend starts from the pose found now, so solving again at 0.5 without a fresh pose moves
    // closer to the target each time.
    const Quat r0 = r.localRotation(), m0 = m.localRotation(), e0 = e.localRotation();
    solveFully(r, m, e);
    if (weight_ >= 1.0f) return;
    // Blend joint by joint in local space, so each joint eases on its own arc.
    const Quat r1 = r.localRotation(), m1 = m.localRotation(), e1 = e.localRotation();
    r.localRotation(glm::slerp(r0, r1, weight_));
    m.localRotation(glm::slerp(m0, m1, weight_));
    e.localRotation(glm::slerp(e0, e1, weight_));
}

void TwoBoneIK::solveFully(Transform& root, Transform& mid, Transform& end) const {
    const Vec3 a = root.position(), b = mid.position(), c = end.position();
    const float upper = glm::length(b - a), lower = glm::length(c - b);
    if (upper < math::kEpsilon || lower < math::kEpsilon) return;

    // Bend the middle joint until the end is as far from the root as the target is.
    const float reach = std::clamp(glm::length(position_ - a), 1e-4f, (upper + lower) * 0.9999f);
    // Law of cosines for the angle at the middle joint: bones of 0.28 and 0.25 with a reach of 0.3
    // give a cosine of 0.364, about 69 degrees. The 0.9999 limit on reach keeps a slight bend,
    // from which the next solve can read its axis.
    const float wanted = std::acos(
        std::clamp((upper * upper + lower * lower - reach * reach) / (2.0f * upper * lower), -1.0f, 1.0f));
    const Vec3 toRoot = glm::normalize(a - b), toEnd = glm::normalize(c - b);
    const float current = angleBetween(toRoot, toEnd);
    Vec3 axis = glm::cross(toRoot, toEnd);
    if (glm::length(axis) < kStraightSine) {
        // Straight: bend so that the middle joint ends up on the hint's side.
        Vec3 hint = perpendicularTo(bendHint(), toEnd);
        // A hint along the chain leaves nothing to bend toward, so world Z and then X stand in;
        // the chain cannot be parallel to both.
        if (glm::length(hint) < math::kEpsilon) hint = perpendicularTo(Vec3(0, 0, 1), toEnd);
        if (glm::length(hint) < math::kEpsilon) hint = perpendicularTo(Vec3(1, 0, 0), toEnd);
        axis = glm::cross(toEnd, hint);
    }
    axis = glm::normalize(axis);
    // A positive angle about this axis opens the joint. From straight, wanted - current is
    // negative, which folds the end away from the hint and so leaves the middle joint on the
    // hint's side.
    mid.rotation(glm::angleAxis(wanted - current, axis) * mid.rotation());

    // Then swing the whole chain about the root onto the target.
    const Vec3 endNow = end.position() - a, toTarget = position_ - a;
    if (glm::length(endNow) > math::kEpsilon && glm::length(toTarget) > math::kEpsilon)
        root.rotation(math::fromToRotation(endNow, toTarget) * root.rotation());
    // Comes last, because turning the parents turns the end bone with them.
    if (rotation_) end.rotation(*rotation_);
}

}  // namespace vb
