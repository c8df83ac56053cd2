#pragma once
// The bone hierarchy of a humanoid character: child entities named after the bones (Hips, Spine,
// LeftHand, ...) anywhere under the rig's entity. With buildSkeleton the rig makes a standard
// T-posed skeleton of the given height when it is created and finds no Hips of its own.
#include <array>

#include "platform/animation/HumanBone.h"
#include "platform/core/Engine.h"

namespace vb {

class HumanoidRig : public Component {
public:
    static void describe(TypeInfo<HumanoidRig>& t);

    bool buildSkeleton = false;
    float height = 1.8f;

    void onCreate() override;

    Entity* bone(HumanBone which) const;
    Transform* boneTransform(HumanBone which) const;
    bool hasBone(HumanBone which) const { return bone(which) != nullptr; }
    // The local rotation the bone had when the rig found it; clip poses are relative to it.
    Quat restRotation(HumanBone which) const {
        if (!found_) findBones();
        return rest_[index(which)];
    }

    // Makes the standard skeleton under the entity unless it has Hips already, then finds the bones.
    void buildDefaultSkeleton();
    // The local position the bone had when the rig found it; clip offsets are relative to it.
    Vec3 restPosition(HumanBone which) const {
        if (!found_) findBones();
        return restPosition_[index(which)];
    }

    // Looks the bones up again (after bones were added or renamed) and takes their rest rotations.
    void findBones() const;
    // Puts every bone back to its rest rotation and position.
    void resetPose();

private:
    static size_t index(HumanBone b) { return static_cast<size_t>(b); }

    // Found on first use when a bone is asked for before the rig was created.
    mutable std::array<Ref<Entity>, kHumanBoneCount> bones_{};
    mutable std::array<Quat, kHumanBoneCount> rest_{};
    mutable std::array<Vec3, kHumanBoneCount> restPosition_{};
    mutable bool found_ = false;
};

}  // namespace vb
