/*
 * Carries out a blast in three steps: spawn the effect, push the bodies, then deal the damage. One
 * overlap query finds the colliders; the loop over them pushes each body at most once and gathers
 * the distinct receivers, and strike then hands each receiver its hit through the registered hook.
 * The set of pushed bodies links the two stages, telling the hook whether the receiver's own body
 * has already moved.
 */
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
float fadeAt(const ExplosionSettings& explosion, const Vec3& point) {
    // Avoids dividing by a zero radius.
    if (explosion.radius <= 0.0f) return 0.0f;
    return std::clamp(glm::length(point - explosion.center) / explosion.radius, 0.0f, 1.0f);
}

void strike(const ExplosionSettings& explosion, Entity& receiver, bool bodyPushed, ExplosionResult& result) {
    Vec3 at = receiver.transform().position();
    float fade = fadeAt(explosion, at);
    // Measured from a point upwardsModifier below the centre, so the direction tilts upwards; if
    // the receiver sits on that very point, straight up is used, since a zero vector cannot be
    // normalized.
    Vec3 away = at - (explosion.center - Vec3(0.0f, explosion.upwardsModifier, 0.0f));
    Vec3 direction = glm::length(away) > 1e-6f ? glm::normalize(away) : math::up();
    ExplosionHit hit;
    // With damage 100 and force 600, a receiver halfway out has fade 0.5 and gets 62.5 damage and
    // an impulse of 300; at the edge it gets 25 and none.
    hit.damage = explosion.damage * (1.0f - 0.75f * fade);
    hit.point = at;
    hit.impulse = direction * (explosion.force * (1.0f - fade));
    hit.source = explosion.source;
    hit.bodyPushed = bodyPushed;
    damageHook().damage(receiver, hit);
    ++result.receiversDamaged;
}

}  // namespace

void setExplosionDamageHook(ExplosionDamageHook hook) {
    damageHook() = std::move(hook);
}

ExplosionResult explode(Engine& scene, const ExplosionSettings& explosion) {
    ExplosionResult result;
    if (!explosion.effect.empty()) spawn(scene, explosion.effect, explosion.center);
    PhysicsWorld* world = PhysicsWorld::of(scene);
    // Written as a negated comparison so that a NaN radius is turned away too. The effect has
    // already been spawned by then.
    if (!world || !(explosion.radius > 0.0f)) return result;

    std::vector<Collider*> touched =
        world->overlapSphere(explosion.center, explosion.radius, explosion.layerMask, QueryTriggers::Ignore);
    std::set<const RigidBody*> pushed;
    std::vector<Ref<Entity>> receivers;
    const ExplosionDamageHook& hook = damageHook();
    for (Collider* c : touched) {
        RigidBody* body = c->attachedRigidbody();
        // The query finds bodies by their colliders, so a large one can be touched while its
        // centre of mass lies outside the radius; it is not pushed.
        bool inReach = body && glm::length(body->worldCenterOfMass() - explosion.center) <= explosion.radius;
        // The insert comes last, so only bodies that are really pushed enter the set, and a second
        // collider of the same body fails here.
        if (inReach && !body->isKinematic() && pushed.insert(body).second) {
            body->addExplosionForce(explosion.force, explosion.center, explosion.radius,
                                    explosion.upwardsModifier, ForceMode::Impulse);
            ++result.bodiesPushed;
        }
        // Both halves of the hook are needed; otherwise no receivers are gathered and the blast
        // only pushes.
        Entity* receiver = hook.receiverOf && hook.damage ? hook.receiverOf(c->entity()) : nullptr;
        if (receiver &&
            std::find(receivers.begin(), receivers.end(), Ref<Entity>(receiver)) == receivers.end())
            receivers.push_back(Ref<Entity>(receiver));
    }
    // Damage last: a receiver that dies may turn into a ragdoll or destroy colliders seen above.
    for (const Ref<Entity>& r : receivers) {
        // Damage to an earlier receiver may have destroyed this one.
        if (!r) continue;
        const RigidBody* body = r->getComponent<RigidBody>();
        strike(explosion, *r, body && pushed.count(body), result);
    }
    return result;
}

}  // namespace vb::particles
