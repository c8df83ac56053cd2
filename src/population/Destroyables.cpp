/*
 * Breaks a wreck apart on its first run. ApplyExplosion first gives loose physics to the parts
 * that lack it, then pushes the parts and schedules their removal.
 */
#include "population/Destroyables.h"

#include "platform/core/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneBuilder.h"

using namespace vb;

void Destroyables::describe(TypeInfo<Destroyables>& t) {
    t.field("ExplosionEffect", &Destroyables::ExplosionEffect)
        .field("BodyParts", &Destroyables::BodyParts)
        .field("upwardsModifier", &Destroyables::upwardsModifier)
        .field("forceMode", &Destroyables::forceMode)
        .field("ForceApplied", &Destroyables::ForceApplied)
        .field("Radius", &Destroyables::Radius);
}

void Destroyables::onFirstRun() {
    ApplyExplosion(ForceApplied, Radius);
}

// A part that has no physics of its own comes loose: a body, the effect riding on it, off its parent,
// and a box to land on.
void Destroyables::loosen(Entity& part) {
    part.addComponent<RigidBody>();
    if (ExplosionEffect) {
        Entity* effect = instantiate(ExplosionEffect, &part);
        if (effect) effect->setParent(&part, false);
    }
    part.setParent(nullptr, true);
    part.addComponent<BoxCollider>();
}

void Destroyables::ApplyExplosion(float force, float radius) {
    // A part that already has a body keeps its parent and gets no effect or box. The same test
    // means a second call pushes the parts again without loosening them twice.
    for (const Ref<Entity>& part : BodyParts)
        if (part && !part->getComponent<RigidBody>()) loosen(*part);
    // Two units below the wreck, so the push lifts the parts: a wreck at height 3 is pushed from
    // height 1.
    Vec3 centre = transform().position() + Vec3(0.0f, -2.0f, 0.0f);
    for (const Ref<Entity>& part : BodyParts) {
        if (!part) continue;
        if (RigidBody* body = part->getComponent<RigidBody>()) {
            body->addExplosionForce(force, centre, radius, upwardsModifier, forceMode);
            engine().destroy(*part, kPartLifetime);
        }
    }
}
