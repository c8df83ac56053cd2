#include "herolevels/ProjectileEffect.h"

#include "herolevels/PowerDamage.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

void ProjectileEffect::describe(vb::TypeInfo<ProjectileEffect>& t) {
    t.field("TagsToDamage", &ProjectileEffect::TagsToDamage)
        .field("speed", &ProjectileEffect::speed)
        .field("body", &ProjectileEffect::body)
        .field("impact", &ProjectileEffect::impact)
        .field("lifetime", &ProjectileEffect::lifetime);
}

void ProjectileEffect::onActivate() {
    struck_ = false;
    if (auto* rb = getComponent<vb::RigidBody>(); rb && speed > 0.0f)
        rb->velocity(transform().forward() * speed);
}

void ProjectileEffect::onFirstRun() {
    if (lifetime > 0.0f) vb::destroy(entity(), lifetime);
}

void ProjectileEffect::onCollisionEnter(const vb::Collision& collision) {
    if (struck_) return;  // one strike per throw
    struck_ = true;
    if (vb::Entity* target = collision.entity()) {
        vb::Vec3 point =
            collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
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
}
