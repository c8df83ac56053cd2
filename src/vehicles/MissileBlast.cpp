/*
 * Sets off an explosion wherever the Projectile on the same entity reports a hit. The component
 * listens to that projectile's hit event from creation to destruction, and each hit passes its
 * point and the blast fields to particles::explode.
 */
#include "vehicles/MissileBlast.h"
#include "platform/core/TypeInfo.h"

#include "platform/character/Projectile.h"
#include "platform/particles/Explosion.h"

using namespace vb;

void MissileBlast::describe(TypeInfo<MissileBlast>& t) {
    t.field("radius", &MissileBlast::radius)
        .field("force", &MissileBlast::force)
        .field("damage", &MissileBlast::damage)
        .field("upwardsModifier", &MissileBlast::upwardsModifier);
}

void MissileBlast::onCreate() {
    // Without a Projectile on the entity nothing is subscribed.
    if (auto* p = getComponent<Projectile>()) p->hit.add(this, &MissileBlast::onHit);
}

void MissileBlast::onDestroy() {
    if (auto* p = getComponent<Projectile>()) p->hit.remove(this, &MissileBlast::onHit);
}

void MissileBlast::onHit(Projectile& p, const RaycastHit& hit) {
    ExplosionSettings blast;
    blast.center = hit.point;
    blast.radius = radius;
    blast.force = force;
    blast.damage = damage;
    // The shooter is named as the source only when no damageSender is set.
    blast.source = p.damageSender ? p.damageSender : p.shooter;
    blast.upwardsModifier = upwardsModifier;
    particles::explode(engine(), blast);
}
