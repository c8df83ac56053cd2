/*
 * Turns a sphere query into damage and pushes, once per physics step. Activation stamps a start
 * time that the step compares with the duration, so switching the entity off and on begins a new
 * period, while the lifetime is scheduled once, on the first run. Each distinct body found passes
 * through the three damage rules, which decide for themselves whether it is hurt.
 */
#include "herolevels/AreaForceEffect.h"

#include <algorithm>
#include <vector>

#include "herolevels/PowerDamage.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/particles/ParticlePool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

void AreaForceEffect::describe(vb::TypeInfo<AreaForceEffect>& t) {
    t.field("TagsToDamage", &AreaForceEffect::TagsToDamage)
        .field("radius", &AreaForceEffect::radius)
        .field("force", &AreaForceEffect::force)
        .field("upwardsModifier", &AreaForceEffect::upwardsModifier)
        .field("duration", &AreaForceEffect::duration)
        .field("lifetime", &AreaForceEffect::lifetime)
        .field("effect", &AreaForceEffect::effect);
}

void AreaForceEffect::onActivate() {
    startedAt_ = vb::Time::time();
    if (!effect.empty()) vb::particles::spawn(engine(), effect, transform().position());
}

void AreaForceEffect::onFirstRun() {
    if (lifetime > 0.0f) vb::destroy(entity(), lifetime);
}

void AreaForceEffect::onPhysicsStep() {
    vb::PhysicsWorld* physics = vb::PhysicsWorld::of(engine());
    // With a duration of 0.1 and a start at 2.0, a step at 2.05 still acts and one at 2.15 returns
    // here.
    if (!physics || (duration > 0.0f && vb::Time::time() - startedAt_ > duration)) return;
    const vb::Vec3 centre = transform().position();
    // A body made of several colliders is one target: it is hurt once a step, not once per collider.
    std::vector<vb::Entity*> done;
    for (vb::Collider* collider :
         physics->overlapSphere(centre, radius, vb::kAllLayers, vb::QueryTriggers::Ignore)) {
        vb::Entity& target = collider->entity();
        // Colliders whose entity carries no rigid body are passed over, so they are neither hurt
        // nor pushed.
        auto* body = target.getComponent<vb::RigidBody>();
        if (!body || std::find(done.begin(), done.end(), &target) != done.end()) continue;
        done.push_back(&target);
        herolevels::HitContext hit{TagsToDamage, &entity(), target.transform().position()};
        if (herolevels::takesEnemyHealthDamage(target, hit)) {
            vb::log(target.tag());
            herolevels::applyEnemyHealthRule(target, hit);
            vb::log("Damage Applied");
        }
        herolevels::applyAIEnemyRule(target, hit);
        herolevels::applyPlayerRule(target, hit);
        // A kinematic body has already been through the damage rules above; it only misses the
        // push.
        if (!body->isKinematic()) body->addExplosionForce(force, centre, radius, upwardsModifier);
    }
}
