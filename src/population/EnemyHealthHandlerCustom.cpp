/*
 * Keeps its own hit points beside the entity's Health: the damaged event runs through fromHealth
 * into ApplyDamageCustom, which tells VenomAI to die when the points run out.
 */
#include "population/EnemyHealthHandlerCustom.h"

#include "platform/character/Health.h"
#include "platform/core/TypeInfo.h"
#include "population/VenomAI.h"

using namespace vb;

void EnemyHealthHandlerCustom::describe(TypeInfo<EnemyHealthHandlerCustom>& t) {
    t.field("HitPoints", &EnemyHealthHandlerCustom::HitPoints)
        .method("ApplyDamageCustom", &EnemyHealthHandlerCustom::ApplyDamageCustom);
}

void EnemyHealthHandlerCustom::onFirstRun() {
    CurrentHitPoints = HitPoints;
    if (Health* health = getComponent<Health>())
        health->damaged.add(this, &EnemyHealthHandlerCustom::fromHealth);
}

void EnemyHealthHandlerCustom::onDestroy() {
    if (Health* health = getComponent<Health>())
        health->damaged.remove(this, &EnemyHealthHandlerCustom::fromHealth);
}

void EnemyHealthHandlerCustom::fromHealth(Health&, const Damage& damage) {
    ApplyDamageCustom(damage.amount);
}

// The enemy dies once: blows that land on a body already falling do not kill it again.
void EnemyHealthHandlerCustom::ApplyDamageCustom(float val) {
    CurrentHitPoints -= val;
    // Reaching exactly 0 kills: with 50 points, two blows of 25 are enough. Later blows still
    // lower the points but stop here.
    if (CurrentHitPoints > 0.0f || dead_) return;
    // Set before Die is called, so damage arriving during that call cannot start a second death.
    dead_ = true;
    if (VenomAI* ai = getComponent<VenomAI>()) ai->Die();
}
