/*
 * Registers the character components and the damage enumeration with a registry, and connects
 * explosions to Health. The connection is a pair of functions handed to the particle code: one
 * finds who is hurt by a blast, the other turns the hit into a Damage. This way the blast code
 * needs no knowledge of Health.
 */
#include "platform/character/CharacterTypes.h"

#include "platform/character/AIEnemy.h"
#include "platform/character/AimCanvas.h"
#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/CharacterMotor.h"
#include "platform/character/HeadTracker.h"
#include "platform/character/Health.h"
#include "platform/character/Inventory.h"
#include "platform/character/MeleeManager.h"
#include "platform/character/OnFootCamera.h"
#include "platform/character/OnFootTouchControls.h"
#include "platform/character/PlayerController.h"
#include "platform/character/Projectile.h"
#include "platform/character/ShooterManager.h"
#include "platform/core/Registry.h"
#include "platform/core/TypeInfo.h"
#include "platform/particles/Explosion.h"
#include "platform/particles/ParticleTypes.h"

namespace vb {

namespace {

// Blasts hurt whatever has a Health on the struck entity or above it, as a bullet would.
void hurtByExplosions() {
    // The walk upward starts at the struck entity itself, so a limb's collider leads to the
    // character that owns it. A disabled Health is passed over and the search goes on to the
    // parents.
    particles::setExplosionDamageHook({[](Entity& struck) -> Entity* {
                                           for (Entity* e = &struck; e; e = e->parent())
                                               if (Health* h = e->getComponent<Health>(); h && h->enabled())
                                                   return e;
                                           return nullptr;
                                       },
                                       [](Entity& receiver, const ExplosionHit& hit) {
                                           Damage damage;
                                           damage.amount = hit.damage;
                                           damage.source = hit.source;
                                           damage.kind = DamageKind::Explosion;
                                           damage.point = hit.point;
                                           // When the blast has already pushed the body, the
                                           // impulse is zeroed, since applyDamage would otherwise
                                           // push it a second time.
                                           damage.impulse = hit.bodyPushed ? Vec3(0.0f) : hit.impulse;
                                           // Not checked for null: it relies on the receiver being
                                           // an entity the first function returned, which has a
                                           // Health.
                                           receiver.getComponent<Health>()->applyDamage(damage);
                                       }});
}

}  // namespace

void registerCharacterTypes(Registry& registry) {
    registerParticleTypes(registry);  // blood, muzzle flashes and blasts
    // These numbers repeat the values of DamageKind in Damage.h, and the two must change together.
    registry.enumeration<DamageKind>(
        "DamageKind",
        {{"Melee", 0}, {"Bullet", 1}, {"Explosion", 2}, {"Vehicle", 3}, {"Fall", 4}, {"Effect", 5}});
    registry.add<Health>();
    registry.add<CharacterLocomotion>();
    registry.add<CharacterMotor>();
    registry.add<OnFootCamera>();
    registry.add<MeleeManager>();
    registry.add<CharacterInput>();
    registry.add<OnFootTouchControls>();
    registry.add<Projectile>();
    registry.add<Inventory>();
    registry.add<ShooterManager>();
    registry.add<AimCanvas>();
    registry.add<HeadTracker>();
    registry.add<AIEnemy>();
    registry.add<PlayerController>();
    hurtByExplosions();
}

}  // namespace vb
