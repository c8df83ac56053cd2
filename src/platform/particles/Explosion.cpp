#include "platform/particles/Explosion.h"

#include <algorithm>
#include <set>

#include "platform/particles/ParticlePool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace vb::particles {

namespace {

ExplosionDamageHook& damageHook() {
    static ExplosionDamageHook hook;
    return hook;
}

// How far the blast has faded at this point: 0 at the centre, 1 at the edge.
float fadeAt(const ExplosionSpec& spec, const Vec3& point) {
    if (spec.radius <= 0.0f) return 0.0f;
    return std::clamp(glm::length(point - spec.center) / spec.radius, 0.0f, 1.0f);
}

void strike(const ExplosionSpec& spec, Entity& receiver, bool bodyPushed, ExplosionResult& result) {
    Vec3 at = receiver.transform().position();
    float fade = fadeAt(spec, at);
    Vec3 away = at - (spec.center - Vec3(0.0f, spec.upwardsModifier, 0.0f));
    Vec3 direction = glm::length(away) > 1e-6f ? glm::normalize(away) : math::up();
    ExplosionHit hit;
    hit.damage = spec.damage * (1.0f - 0.75f * fade);
    hit.point = at;
    hit.impulse = direction * (spec.force * (1.0f - fade));
    hit.source = spec.source;
    hit.bodyPushed = bodyPushed;
    damageHook().damage(receiver, hit);
    ++result.receiversDamaged;
}

}  // namespace

void setExplosionDamageHook(ExplosionDamageHook hook) {
    damageHook() = std::move(hook);
}

ExplosionResult explode(Engine& scene, const ExplosionSpec& spec) {
    ExplosionResult result;
    if (!spec.effect.empty()) spawn(scene, spec.effect, spec.center);
    PhysicsWorld* world = PhysicsWorld::of(scene);
    if (!world || !(spec.radius > 0.0f)) return result;

    std::vector<Collider*> touched =
        world->overlapSphere(spec.center, spec.radius, spec.layerMask, QueryTriggers::Ignore);
    std::set<const RigidBody*> pushed;
    std::vector<Ref<Entity>> receivers;
    const ExplosionDamageHook& hook = damageHook();
    for (Collider* c : touched) {
        RigidBody* body = c->attachedRigidbody();
        bool inReach = body && glm::length(body->worldCenterOfMass() - spec.center) <= spec.radius;
        if (inReach && !body->isKinematic() && pushed.insert(body).second) {
            body->addExplosionForce(spec.force, spec.center, spec.radius, spec.upwardsModifier,
                                    ForceMode::Impulse);
            ++result.bodiesPushed;
        }
        Entity* receiver = hook.receiverOf && hook.damage ? hook.receiverOf(c->entity()) : nullptr;
        if (receiver &&
            std::find(receivers.begin(), receivers.end(), Ref<Entity>(receiver)) == receivers.end())
            receivers.push_back(Ref<Entity>(receiver));
    }
    // Damage last: a receiver that dies may turn into a ragdoll or destroy colliders seen above.
    for (const Ref<Entity>& r : receivers) {
        if (!r) continue;
        const RigidBody* body = r->getComponent<RigidBody>();
        strike(spec, *r, body && pushed.count(body), result);
    }
    return result;
}

}  // namespace vb::particles
