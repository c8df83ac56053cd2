/*
 * Flies a projectile by looking ahead before it moves. Each physics step ages it, sweeps the
 * stretch it is about to cover, and either strikes the first thing that counts or moves on. A
 * strike works out the damage from the distance to the start point, hands it to a Health or pushes
 * a body, tells the listeners and destroys the entity. Once done_ is set, by a strike or by age,
 * later steps do nothing.
 */
#include "platform/character/Projectile.h"

#include <algorithm>

#include "platform/character/Health.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace vb {

void Projectile::describe(TypeInfo<Projectile>& t) {
    t.field("shooter", &Projectile::shooter)
        .field("ignoreTags", &Projectile::ignoreTags)
        .field("damageSender", &Projectile::damageSender)
        .field("velocity", &Projectile::velocity)
        .field("radius", &Projectile::radius)
        .field("maxDamage", &Projectile::maxDamage)
        .field("minDamage", &Projectile::minDamage)
        .field("dropOffStart", &Projectile::dropOffStart)
        .field("dropOffEnd", &Projectile::dropOffEnd)
        .field("impulse", &Projectile::impulse)
        .field("lifetime", &Projectile::lifetime);
}

void Projectile::onCreate() {
    // The drop-off is measured from here, so the entity must be in place before this runs, or
    // startPosition must be called afterwards.
    start_ = transform().position();
}

float Projectile::damageAt(float distance) const {
    if (dropOffEnd <= dropOffStart) return distance <= dropOffStart ? maxDamage : minDamage;
    // With the default settings a hit at 40 m is halfway from 20 to 60, so it deals 12.5, halfway
    // from 20 to 5.
    return math::lerp(maxDamage, minDamage, math::inverseLerp(dropOffStart, dropOffEnd, distance));
}

bool Projectile::ignores(const Entity& e) const {
    // The walk up the parents lets one shooter or one tagged root cover all the colliders beneath
    // it.
    for (const Entity* p = &e; p; p = p->parent()) {
        if (p == shooter.get() || p == &entity()) return true;
        if (std::find(ignoreTags.begin(), ignoreTags.end(), p->tag()) != ignoreTags.end()) return true;
    }
    return false;
}

void Projectile::onPhysicsStep() {
    if (done_) return;
    const float dt = Time::fixedDeltaTime();
    age_ += dt;
    if (age_ > lifetime) {
        done_ = true;
        engine().destroy(entity());
        return;
    }
    RigidBody* body = getComponent<RigidBody>();
    Vec3 v = body ? body->velocity() : velocity;
    float length = glm::length(v) * dt;
    // A projectile at rest has no direction to sweep and would divide by zero below; its age has
    // already grown, so it still expires.
    if (length <= math::kEpsilon) return;
    Vec3 direction = v / glm::length(v);
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (physics) {
        // Nearest first: the first one not ignored is what it meets.
        for (const RaycastHit& h : physics->sphereCastAll(transform().position(), radius, direction, length,
                                                          hitLayers, QueryTriggers::Ignore)) {
            Entity* e = h.entity();
            if (!e || ignores(*e)) continue;
            strike(h, direction);
            return;
        }
    }
    if (!body) transform().position(transform().position() + v * dt);
}

void Projectile::strike(const RaycastHit& h, const Vec3& direction) {
    done_ = true;
    if (Health* health = h.entity()->getComponentInParent<Health>()) {
        Damage d;
        d.amount = damageAt(glm::length(h.point - start_));
        d.source = damageSender ? damageSender : shooter;
        d.kind = kind;
        d.point = h.point;
        d.impulse = direction * impulse;
        health->applyDamage(d);
    } else if (RigidBody* body = h.rigidbody.get(); body && !body->isKinematic()) {
        body->addForceAtPosition(direction * impulse, h.point, ForceMode::Impulse);
    }
    // Listeners are told before the destroy call, while the projectile is still theirs to read.
    hit(*this, h);
    engine().destroy(entity());
}

}  // namespace vb
