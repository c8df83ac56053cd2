/*
 * Decides whether a touched entity is hurt by an effect and deals the damage. Each rule wants the
 * effect's tag and its own kind of component on the target, and returns false without doing
 * anything when one is missing. The AI enemy and player rules then share hurtHealth, while the
 * enemy health rule goes through its own component.
 */
#include "herolevels/PowerDamage.h"

#include "platform/character/AIEnemy.h"
#include "platform/character/Health.h"
#include "platform/character/PlayerController.h"
#include "platform/core/Engine.h"
#include "population/EnemyHealthHandlerCustom.h"

namespace herolevels {
namespace {

bool tagged(const vb::Entity& target, const HitContext& hit) {
    return target.tag() == hit.tagsToDamage;
}

bool hurtHealth(vb::Entity& target, const HitContext& hit, float amount) {
    auto* health = target.getComponent<vb::Health>();
    // Returning false for a dead target keeps callers from counting a hit that did no damage.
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
    return tagged(target, hit) && target.getComponent<EnemyHealthHandlerCustom>() != nullptr;
}

bool applyEnemyHealthRule(vb::Entity& target, const HitContext& hit) {
    if (!takesEnemyHealthDamage(target, hit)) return false;
    // The lookup needs no null check, because takesEnemyHealthDamage has just found the component.
    target.getComponent<EnemyHealthHandlerCustom>()->ApplyDamageCustom(kEnemyDamage);
    return true;
}

bool applyAIEnemyRule(vb::Entity& target, const HitContext& hit) {
    auto* ai = target.getComponent<vb::AIEnemy>();
    // The target needs a Health besides its AIEnemy, and both must say it is alive: this line asks
    // the AI, hurtHealth asks the health.
    if (!tagged(target, hit) || !ai || ai->isDead()) return false;
    return hurtHealth(target, hit, kEnemyDamage);
}

bool applyPlayerRule(vb::Entity& target, const HitContext& hit) {
    auto* player = target.getComponent<vb::PlayerController>();
    if (!tagged(target, hit) || !player || player->isPlayerDead) return false;
    return hurtHealth(target, hit, kPlayerDamage);
}

}  // namespace herolevels
