#pragma once
// One hit, as every attacker hands it to a Health: fists, bullets, blasts, cars, falls and powers.
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace vb {

class Entity;

enum class DamageKind { Melee = 0, Bullet = 1, Explosion = 2, Vehicle = 3, Fall = 4, Effect = 5 };

struct Damage {
    float amount = 0.0f;
    Ref<Entity> source;  // who dealt it; may be empty or already gone
    DamageKind kind = DamageKind::Melee;
    Vec3 point{0.0f};    // where it landed, in the world
    Vec3 impulse{0.0f};  // newton-seconds pushed into whatever is hit there
};

}  // namespace vb
