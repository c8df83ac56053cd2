// Ray, line and sphere casts and sphere overlaps. Bullet finds the candidates; each is then checked
// against the layer mask (the collider's own entity layer), the trigger choice and whether it is live.
#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "platform/physics/PhysicsInternal.h"

namespace vb {

namespace {

// Filters in two stages: object drops whole Bullet objects before the exact test, and accept
// judges the single collider behind a hit.
struct QueryFilter {
    uint32_t mask;
    bool triggers;

    // Only the trigger choice is settled here. Layers wait for accept, because one body's object
    // can hold colliders from entities on different layers.
    bool object(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || !(o->getUserIndex2() & kObjTrigger);
    }
    ColliderState* accept(const btCollisionObject* o, int child) const {
        ColliderState* s = PhysicsScene::colliderOf(o, child);
        // A state can outlive its component, and a change may still be queued while the old object
        // is in the Bullet world, so the collider's present condition is checked as well.
        if (!s || !s->collider || !s->placed || !s->collider->isActiveAndEnabled()) return nullptr;
        if (s->trigger && !triggers) return nullptr;
        // The layer number picks one bit: an entity on layer 8 passes only if the mask contains
        // 0x100.
        if (!((mask >> (s->collider->entity().layer() & 31)) & 1u)) return nullptr;
        return s;
    }
};

struct Found {
    ColliderState* state;
    float fraction;
    btVector3 point, normal;
};

RaycastHit toHit(const Found& f, float length) {
    RaycastHit h;
    h.collider = Ref<Collider>(f.state->collider);
    // The body state may have lost its component, in which case the hit reports the collider
    // alone.
    if (f.state->body && f.state->body->component) h.rigidbody = Ref<RigidBody>(f.state->body->component);
    h.point = toVec3(f.point);
    h.normal = glm::normalize(toVec3(f.normal));
    // The fraction runs from 0 to 1 along the path, so 0.4 of a 10 unit ray is a distance of 4.
    h.distance = f.fraction * length;
    return h;
}

// Nearest first; per collider only its nearest hit (a mesh can be hit on many triangles).
std::vector<RaycastHit> finish(std::vector<Found>& found, float length) {
    // Equal fractions fall back to the id, which keeps the order of ties repeatable.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.state->id < b.state->id;
    });
    std::vector<RaycastHit> out;
    std::vector<uint32_t> seen;
    for (const Found& f : found) {
        // The list is already sorted, so the first entry seen for a collider is its nearest and
        // later ones can be dropped.
        if (std::find(seen.begin(), seen.end(), f.state->id) != seen.end()) continue;
        seen.push_back(f.state->id);
        out.push_back(toHit(f, length));
    }
    return out;
}

// Gathers ray hits as Bullet finds them, in no promised order. The fraction returned from
// addSingleResult limits the rest of the search: in nearest mode it shrinks with each closer hit,
// while in all mode it stays at its initial value so that farther hits still arrive.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(QueryFilter f, bool all, const btVector3& from, const btVector3& to)
        : filter(f), all(all), from(from), to(to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.object(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex, which
        // colliderOf needs to tell a body's colliders apart; without shape info it is -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = filter.accept(r.m_collisionObject, child);
        // A refused hit returns the limit unchanged, so a filtered collider does not hide what
        // lies behind it.
        if (!s || (!all && r.m_hitFraction >= m_closestHitFraction)) return m_closestHitFraction;
        // Bullet may give the normal in the object's own frame; the object's rotation then brings
        // it into the world.
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Found f{s, r.m_hitFraction, from.lerp(to, r.m_hitFraction), normal};
        if (all) {
            found.push_back(f);
        } else {
            // Replaces the earlier candidate, so nearest mode never holds more than one hit.
            found.assign(1, f);
            m_closestHitFraction = r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
    QueryFilter filter;
    bool all;
    btVector3 from, to;
    std::vector<Found> found;
};

// The sweep counterpart of RayCollector, with the same handling of the fraction limit in nearest
// and all mode.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(QueryFilter f, bool all) : filter(f), all(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.object(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = filter.accept(r.m_hitCollisionObject, child);
        // Starting inside a collider is not a hit along the way.
        if (!s || r.m_hitFraction <= 0.0f || (!all && r.m_hitFraction >= m_closestHitFraction))
            return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The point comes from Bullet's result, because interpolating along the path would give
        // the sphere's centre instead of the place it touches.
        Found f{s, r.m_hitFraction, r.m_hitPointLocal, normal};
        if (all) {
            found.push_back(f);
        } else {
            found.assign(1, f);
            m_closestHitFraction = r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
    QueryFilter filter;
    bool all;
    std::vector<Found> found;
};

// Records the collider behind each contact point, so one collider can appear several times;
// overlapSphere removes the repeats.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(QueryFilter f, const btCollisionObject& probe) : filter(f), probe(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.object(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may present the probe as either side of the pair. The other object and its child
        // index must be taken from the same side, or a compound would resolve to the wrong
        // collider.
        bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        if (ColliderState* s = filter.accept(other->getCollisionObject(), probeFirst ? index1 : index0))
            found.push_back(s);
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject& probe;
    std::vector<ColliderState*> found;
};

// A vector too short to normalize becomes zero, which ray and sweep treat as a query with no hits.
Vec3 unit(const Vec3& v) {
    float l = glm::length(v);
    return l > 1e-12f ? v / l : Vec3(0.0f);
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::ray(const Vec3& from, const Vec3& to, uint32_t mask,
                                          QueryTriggers triggers, bool all) {
    float length = glm::length(to - from);
    // Written as a negated comparison so that a NaN length is turned away along with zero.
    if (!(length > 0.0f)) return {};
    // Must run before rayTest, which picks its candidates from the broadphase that this call
    // brings up to date.
    scene_->prepareQuery();
    RayCollector collect({mask, hitTriggers(triggers)}, all, toBt(from), toBt(to));
    scene_->dynamics->rayTest(toBt(from), toBt(to), collect);
    return finish(collect.found, length);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                uint32_t mask, QueryTriggers triggers) {
    // The cap bounds the end point even when maxDistance is infinite.
    float reach = std::min(maxDistance, kMaxQueryDistance);
    auto hits = ray(origin, origin + unit(direction) * reach, mask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t mask, QueryTriggers triggers) {
    float reach = std::min(maxDistance, kMaxQueryDistance);
    return ray(origin, origin + unit(direction) * reach, mask, triggers, true);
}

std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3& start, const Vec3& end, uint32_t mask,
                                                 QueryTriggers triggers) {
    // Distances come out in world units from start, since ray measures the segment's own length.
    auto hits = ray(start, end, mask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// Moves a sphere along a straight path for both sphere casts. A radius, reach or direction of zero
// gives an empty result before the scene is touched.
std::vector<RaycastHit> PhysicsWorld::sweep(const Vec3& origin, float radius, const Vec3& direction,
                                            float maxDistance, uint32_t mask, QueryTriggers triggers,
                                            bool all) {
    float reach = std::min(maxDistance, kMaxQueryDistance);
    Vec3 dir = unit(direction);
    if (!(reach > 0.0f) || dir == Vec3(0.0f) || !(radius > 0.0f)) return {};
    scene_->prepareQuery();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * reach));
    SweepCollector collect({mask, hitTriggers(triggers)}, all);
    scene_->dynamics->convexSweepTest(&sphere, from, to, collect);
    // The direction has unit length, so reach is the full path length and a hit's distance is how
    // far the centre has travelled.
    return finish(collect.found, reach);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, uint32_t mask, QueryTriggers triggers) {
    auto hits = sweep(origin, radius, direction, maxDistance, mask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, uint32_t mask,
                                                    QueryTriggers triggers) {
    return sweep(origin, radius, direction, maxDistance, mask, triggers, true);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& centre, float radius, uint32_t mask,
                                                   QueryTriggers triggers) {
    if (!(radius > 0.0f)) return {};
    scene_->prepareQuery();
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world; contactTest takes it directly
    // and compares it with the objects there.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapCollector collect({mask, hitTriggers(triggers)}, probe);
    scene_->dynamics->contactTest(&probe, collect);
    // Sorting by id puts repeats next to each other, as unique requires, and gives the answer a
    // stable order.
    std::sort(collect.found.begin(), collect.found.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    collect.found.erase(std::unique(collect.found.begin(), collect.found.end()), collect.found.end());
    std::vector<Collider*> out;
    out.reserve(collect.found.size());
    // accept has already dropped states whose collider is null, so each pointer here is set.
    for (ColliderState* s : collect.found) out.push_back(s->collider);
    return out;
}

}  // namespace vb
