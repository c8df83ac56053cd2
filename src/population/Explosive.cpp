/*
 * Builds a single explosion at the entity's position on the first run from the four registered
 * fields, names the entity itself as its source, and hands it to the particles code along with the
 * engine.
 */
#include "population/Explosive.h"

#include "platform/core/TypeInfo.h"
#include "platform/particles/Explosion.h"

using namespace vb;

void Explosive::describe(TypeInfo<Explosive>& t) {
    t.field("radius", &Explosive::radius)
        .field("force", &Explosive::force)
        .field("damage", &Explosive::damage)
        .field("effect", &Explosive::effect);
}

void Explosive::onFirstRun() {
    ExplosionSettings explosion;
    explosion.center = transform().position();
    explosion.radius = radius;
    explosion.force = force;
    explosion.damage = damage;
    explosion.effect = effect;
    explosion.source = Ref<Entity>(&entity());
    particles::explode(engine(), explosion);
}
