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
    ExplosionSpec spec;
    spec.center = transform().position();
    spec.radius = radius;
    spec.force = force;
    spec.damage = damage;
    spec.effect = effect;
    spec.source = Ref<Entity>(&entity());
    particles::explode(engine(), spec);
}
