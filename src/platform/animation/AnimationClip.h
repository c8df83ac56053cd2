#pragma once
// A simple pose clip: rotations of humanoid bones keyed over the normalised time of a state, relative
// to each bone's rest rotation. Keys are blended with slerp.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/HumanBone.h"
#include "platform/math/Math.h"

namespace vb {

struct BoneKey {
    float time = 0.0f;  // normalised, 0..1
    Quat rotation{1, 0, 0, 0};
};

struct BoneTrack {
    HumanBone bone = HumanBone::Hips;
    std::vector<BoneKey> keys;  // sorted by time, at least one
    Quat sample(float time) const;
};

class AnimationClip {
public:
    std::string name;
    std::vector<BoneTrack> tracks;

    const BoneTrack* track(HumanBone bone) const;

    // {"bones": {"LeftUpperLeg": [{"time": 0, "rotation": [30, 0, 0]}, ...]}}
    static bool parse(const nlohmann::json& j, AnimationClip& out, std::string& error);
};

}  // namespace vb
