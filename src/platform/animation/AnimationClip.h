#pragma once
// A simple pose clip: rotations of humanoid bones keyed over the normalised time of a state, relative
// to each bone's rest rotation, blended with slerp. A key may also shift its bone from its rest
// position ("position", in the parent's frame), which lets the hips sink and bob; a track with no
// such key leaves the bone where it rests.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/HumanBone.h"
#include "platform/math/Math.h"

namespace vb {

struct BoneKey {
    float time = 0.0f;  // normalised, 0..1
    Quat rotation{1, 0, 0, 0};
    Vec3 offset{0.0f};  // from the rest position
};

struct BoneTrack {
    HumanBone bone = HumanBone::Hips;
    std::vector<BoneKey> keys;  // sorted by time, at least one
    bool moves = false;         // some key shifts the bone
    Quat sample(float time) const;
    Vec3 sampleOffset(float time) const;
};

class AnimationClip {
public:
    std::string name;
    std::vector<BoneTrack> tracks;

    const BoneTrack* track(HumanBone bone) const;

    // {"bones": {"LeftUpperLeg": [{"time": 0, "rotation": [30, 0, 0]}, ...],
    //            "Hips": [{"time": 0, "rotation": [0, 0, 0], "position": [0, -0.05, 0]}]}}
    static bool parse(const nlohmann::json& j, AnimationClip& out, std::string& error);
};

}  // namespace vb
