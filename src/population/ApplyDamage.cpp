/*
 * Takes health from an entity tagged "Player" on each entry into this trigger and shows blood
 * where it stands.
 */
#include "population/ApplyDamage.h"

#include "platform/character/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/particles/ParticlePool.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneBuilder.h"

using namespace vb;

void ApplyDamage::describe(TypeInfo<ApplyDamage>& t) {
    t.field("damageAmount", &ApplyDamage::damageAmount).field("bloodeffect", &ApplyDamage::bloodeffect);
}

void ApplyDamage::onTriggerEnter(Collider& other) {
    Entity& player = other.entity();
    if (!player.compareTag("Player")) return;
    Log::line("Player Detected");
    // A player without a controller takes no damage, yet the blood below still shows.
    if (PlayerController* controller = player.getComponent<PlayerController>())
        controller->TakeDamage(damageAmount);
    // The template is placed at the player's origin, while the fallback particles start 1.2 units
    // above it.
    Vec3 at = player.transform().position();
    if (bloodeffect)
        instantiate(bloodeffect, at, Quat(1, 0, 0, 0));
    else
        particles::spawn(engine(), "blood", at + Vec3(0, 1.2f, 0));
}
