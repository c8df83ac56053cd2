/*
 * Flies a physics-driven projectile and ends its flight at the first collision. Activation clears
 * struck_ and sets the launch velocity; each physics step may then bend that velocity towards the
 * tagged quarry without changing its speed. The first collision sets struck_, which ends both the
 * steering and any further strikes, then applies the damage rules and swaps the flying body for
 * the impact.
 */
#include "herolevels/ProjectileEffect.h"

#include <algorithm>

#include "herolevels/PowerDamage.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/particles/ParticlePool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

void ProjectileEffect::describe(vb::TypeInfo<ProjectileEffect>& t) {
    t.field("TagsToDamage", &ProjectileEffect::TagsToDamage)
        .field("speed", &ProjectileEffect::speed)
        .field("body", &ProjectileEffect::body)
        .field("impact", &ProjectileEffect::impact)
        .field("impactEffect", &ProjectileEffect::impactEffect)
        .field("seekTag", &ProjectileEffect::seekTag)
        .field("turnRate", &ProjectileEffect::turnRate)
        .field("lifetime", &ProjectileEffect::lifetime);
}

void ProjectileEffect::onActivate() {
    struck_ = false;
    if (auto* rb = getComponent<vb::RigidBody>(); rb && speed > 0.0f)
        rb->velocity(transform().forward() * speed);
}

void ProjectileEffect::onFirstRun() {
    // Counted from the first run, so hiding and showing the entity again does not extend its life.
    if (lifetime > 0.0f) vb::destroy(entity(), lifetime);
}

void ProjectileEffect::onPhysicsStep() {
    if (struck_ || seekTag.empty()) return;
    auto* rb = getComponent<vb::RigidBody>();
    vb::Entity* quarry = engine().findWithTag(seekTag);
    if (!rb || !quarry) return;
    vb::Vec3 velocity = rb->velocity();
    float speedNow = glm::length(velocity);
    // Aims one unit above the quarry's position rather than at the position itself.
    vb::Vec3 toQuarry = quarry->transform().position() + vb::Vec3(0, 1, 0) - transform().position();
    // A projectile at rest has no heading to turn, and the division below needs a speed above
    // zero.
    if (speedNow < 1e-3f || glm::length(toQuarry) < 1e-3f) return;
    vb::Vec3 heading = velocity / speedNow;
    float apart = vb::math::angle(heading, toQuarry);
    if (apart < 1e-3f) return;
    // The part of the remaining angle that may be turned in this step. At 90 degrees a second and
    // a step of 0.02 s the limit is 1.8 degrees: a quarry 45 degrees off gives 0.04, one 1 degree
    // off is capped at 1, so the turn never overshoots.
    float share = std::min(1.0f, turnRate * vb::Time::fixedDeltaTime() / apart);
    vb::Quat turn = vb::math::slerp(vb::Quat(1, 0, 0, 0), vb::math::fromToRotation(heading, toQuarry), share);
    rb->velocity(turn * heading * speedNow);
}

void ProjectileEffect::onCollisionEnter(const vb::Collision& collision) {
    if (struck_) return;  // one strike per throw
    struck_ = true;
    // Without a contact the projectile's own position stands in, so the damage rules and the
    // particles still get a place.
    vb::Vec3 point = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    if (vb::Entity* target = collision.entity()) {
        herolevels::HitContext hit{TagsToDamage, &entity(), point};
        if (herolevels::applyEnemyHealthRule(*target, hit)) vb::log("Damage Applied");
        herolevels::applyPlayerRule(*target, hit);
    }
    if (auto* rb = getComponent<vb::RigidBody>()) {
        rb->velocity(vb::Vec3(0.0f));
        rb->isKinematic(true);
    }
    if (auto* collider = getComponent<vb::Collider>()) collider->enabled(false);
    if (vb::Entity* b = body.get()) b->setActive(false);
    if (vb::Entity* i = impact.get()) i->setActive(true);
    if (!impactEffect.empty()) vb::particles::spawn(engine(), impactEffect, point);
}
