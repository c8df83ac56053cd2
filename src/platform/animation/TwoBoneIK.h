#pragma once
// Places the end of a two-bone chain (upper arm, forearm, hand) on a target by turning the two upper
// joints, with the elbow bending toward a hint direction, and turns the end bone to a target rotation.
// The weight blends between the animated pose (0) and the solved one (1). Run it after animation.
#include <optional>

#include "platform/animation/HumanBone.h"
#include "platform/core/Entity.h"

namespace vb {

class HumanoidRig;

class TwoBoneIK {
public:
    TwoBoneIK() = default;
    TwoBoneIK(Entity& root, Entity& mid, Entity& end);
    // The arm chain of a rig; the elbow bends backward and down from the character.
    static TwoBoneIK forHand(const HumanoidRig& rig, bool leftHand);

    bool valid() const { return root_ && mid_ && end_; }

    float weight() const { return weight_; }
    void weight(float w);
    Vec3 position() const { return position_; }
    void position(const Vec3& worldTarget) { position_ = worldTarget; }
    std::optional<Quat> rotation() const { return rotation_; }
    void rotation(const Quat& worldTarget) { rotation_ = worldTarget; }
    void clearRotation() { rotation_.reset(); }
    // Which way the middle joint bends when the chain is straight, in the space of the given entity
    // (world space without one).
    void bendDirection(const Vec3& direction, Entity* space = nullptr);

    // Turns the bones; does nothing at weight 0 or when a bone is gone.
    void solve();

private:
    Vec3 bendHint() const;
    void solveFully(Transform& root, Transform& mid, Transform& end) const;

    Ref<Entity> root_, mid_, end_;
    Ref<Entity> hintSpace_;
    Vec3 hintDirection_{0.0f, -1.0f, 0.0f};
    float weight_ = 1.0f;
    Vec3 position_{0.0f};
    std::optional<Quat> rotation_;
};

}  // namespace vb
