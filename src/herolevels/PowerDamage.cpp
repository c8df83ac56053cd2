#include "herolevels/PowerDamage.h"

#include <algorithm>

#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/character/MeleeManager.h"
#include "platform/character/OnFootCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeDesc.h"

namespace herolevels {
namespace {

// The melee enemies keep their hit points in a game component the powers reach by its method, so the
// hero levels need not link the enemies' code (which reports its kills to the level controller here).
constexpr const char* kEnemyHealthType = "EnemyHealthHandlerCustom";
constexpr const char* kEnemyHealthMethod = "ApplyDamageCustom";

bool tagged(const vb::Entity& target, const HitContext& hit) {
    return target.tag() == hit.tagsToDamage;
}

bool hasEnemyHealth(const vb::Entity& target) {
    return std::any_of(target.components().begin(), target.components().end(),
                       [](const auto& c) { return !c->destroyed() && c->type().name == kEnemyHealthType; });
}

bool isPlayer(const vb::Entity& target) {
    return target.getComponent<vb::CharacterInput>() != nullptr;
}

bool hurtHealth(vb::Entity& target, const HitContext& hit, float amount) {
    auto* health = target.getComponent<vb::Health>();
    if (!health || health->isDead()) return false;
    vb::Damage damage;
    damage.amount = amount;
    damage.kind = vb::DamageKind::Effect;
    damage.source = hit.source;
    damage.point = hit.point;
    health->applyDamage(damage);
    return true;
}

}  // namespace

bool takesEnemyHealthDamage(const vb::Entity& target, const HitContext& hit) {
    return tagged(target, hit) && hasEnemyHealth(target);
}

bool applyEnemyHealthRule(vb::Entity& target, const HitContext& hit) {
    if (!takesEnemyHealthDamage(target, hit)) return false;
    target.engine().sendMessage(target, kEnemyHealthMethod, vb::Arg(kEnemyDamage));
    return true;
}

bool applyAIEnemyRule(vb::Entity& target, const HitContext& hit) {
    if (!tagged(target, hit) || hasEnemyHealth(target) || isPlayer(target)) return false;
    return hurtHealth(target, hit, kEnemyDamage);
}

bool applyPlayerRule(vb::Entity& target, const HitContext& hit) {
    if (!tagged(target, hit) || !isPlayer(target)) return false;
    return hurtHealth(target, hit, kPlayerDamage);
}

}  // namespace herolevels
