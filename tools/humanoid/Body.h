#pragma once
// The segmented body: where each bone sits (the rig's standard skeleton for a 1.8 m character) and the
// low-poly pieces that dress it, coloured per look.
#include <array>
#include <string>
#include <vector>

#include "JsonText.h"
#include "platform/animation/HumanBone.h"
#include "platform/math/Math.h"

namespace humanoid {

using vb::HumanBone;
using vb::kHumanBoneCount;
using vb::Vec3;

// Bone offsets from their parent bone in the T-pose (+X right, +Y up, +Z forward).
Vec3 boneOffset(HumanBone bone);
// Where a bone sits in the rest pose, relative to the character's feet.
Vec3 restPosition(HumanBone bone);

inline constexpr float kUpperLeg = 0.42f;
inline constexpr float kLowerLeg = 0.42f;
inline constexpr float kAnkleHeight = 0.06f;  // the ankle above the sole

enum class Hair { Short, Long, Bald, Bun };
enum class Legs { Trousers, Shorts, Skirt };
enum class Accessory { None, Cap, Hat, Glasses, Bag, PoliceCap, Mask };

struct Look {
    std::string file;      // under templates/characters/
    std::string name;      // the root entity's name
    std::string animator;  // path of its animator asset
    std::string skin, hair, shirt, trousers, shoes;
    std::string accent;  // accessory, belt and trim colour
    Hair hairStyle = Hair::Short;
    Legs legs = Legs::Trousers;
    bool shortSleeves = false;
    bool slim = false;  // narrower shoulders and waist
    Accessory accessory = Accessory::None;
    std::string shirtTexture;  // optional body texture on the shirt pieces
    // Accessories carried but switched off, for a body that is dressed at run time.
    std::vector<std::pair<std::string, Accessory>> spareAccessories;
};

const std::vector<Look>& looks();
Json lookTemplate(const Look& look);

}  // namespace humanoid
