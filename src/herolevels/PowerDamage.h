#pragma once
// The damage rules every power effect applies to what it touches. Only a target whose entity carries the
// effect's tag is hurt, by fixed amounts: an enemy health component takes 100 through its
// ApplyDamageCustom, an AI enemy's health loses 100 and the player's loses 50.
#include <string>

#include "platform/math/Math.h"

namespace vb {
class Entity;
}

namespace herolevels {

inline constexpr float kEnemyDamage = 100.0f;
inline constexpr float kPlayerDamage = 50.0f;

struct HitContext {
    const std::string& tagsToDamage;
    vb::Entity* source = nullptr;  // the effect, for the hit's push direction and its record
    vb::Vec3 point{0.0f};
};

// Whether the enemy health rule would hurt the target.
bool takesEnemyHealthDamage(const vb::Entity& target, const HitContext& hit);

// Each returns whether it hurt the target.
bool applyEnemyHealthRule(vb::Entity& target, const HitContext& hit);
bool applyAIEnemyRule(vb::Entity& target, const HitContext& hit);
bool applyPlayerRule(vb::Entity& target, const HitContext& hit);

}  // namespace herolevels
