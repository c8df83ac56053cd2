/*
 * Translates humanoid bones to and from their names and gives the skeleton's tree as a
 * child-to-parent mapping. The functions keep no state, and the two name lookups share one table
 * indexed by the enum's value.
 */
#include "platform/animation/HumanBone.h"

namespace vb {

namespace {
// Entries stand in the enum's order, since the value is the index: Neck is 3 and so is its name. A
// bone added to the enum needs its name at the same place.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",          "Spine",         "Chest",         "Neck",         "Head",
    "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "RightShoulder",
    "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg",
    "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
};
}  // namespace

std::string_view humanBoneName(HumanBone bone) {
    return kNames[static_cast<size_t>(bone)];
}

// Compares whole names with case, so "hips" gives nullopt.
std::optional<HumanBone> humanBoneFromName(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[i] == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

// Following it upward ends at Hips: LeftHand, LeftLowerArm, LeftUpperArm, LeftShoulder, Chest,
// Spine, Hips.
std::optional<HumanBone> humanBoneParent(HumanBone bone) {
    using B = HumanBone;
    switch (bone) {
        case B::Hips:
            return std::nullopt;
        case B::Spine:
            return B::Hips;
        case B::Chest:
            return B::Spine;
        case B::Neck:
            return B::Chest;
        case B::Head:
            return B::Neck;
        case B::LeftShoulder:
            return B::Chest;
        case B::LeftUpperArm:
            return B::LeftShoulder;
        case B::LeftLowerArm:
            return B::LeftUpperArm;
        case B::LeftHand:
            return B::LeftLowerArm;
        case B::RightShoulder:
            return B::Chest;
        case B::RightUpperArm:
            return B::RightShoulder;
        case B::RightLowerArm:
            return B::RightUpperArm;
        case B::RightHand:
            return B::RightLowerArm;
        case B::LeftUpperLeg:
            return B::Hips;
        case B::LeftLowerLeg:
            return B::LeftUpperLeg;
        case B::LeftFoot:
            return B::LeftLowerLeg;
        case B::RightUpperLeg:
            return B::Hips;
        case B::RightLowerLeg:
            return B::RightUpperLeg;
        case B::RightFoot:
            return B::RightLowerLeg;
    }
    // Reached just for a value outside the enumerators, as the switch has a case for each of them.
    return std::nullopt;
}

}  // namespace vb
