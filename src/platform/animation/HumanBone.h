#pragma once
// The bones of a humanoid character, named as the bone entities under the character are named.
#include <array>
#include <optional>
#include <string_view>

namespace vb {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::RightFoot) + 1;

std::string_view humanBoneName(HumanBone bone);
std::optional<HumanBone> humanBoneFromName(std::string_view name);
// The bone a bone hangs from; Hips is the root and has none.
std::optional<HumanBone> humanBoneParent(HumanBone bone);

}  // namespace vb
