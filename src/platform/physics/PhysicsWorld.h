#pragma once
// The physics world (Bullet). Every fixed step: structural changes are applied, entity moves are
// carried into the world, Bullet steps, poses are written back, and the trigger and collision
// reports of that step are delivered in a stable order. Gameplay code never runs inside Bullet;
// what report handlers change (adding, disabling, destroying) takes effect after the reports.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/System.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {

class Registry;
class PhysicsScene;

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    static PhysicsWorld& current();
    static PhysicsWorld* of(Engine& engine);

    Vec3 gravity() const;
    void gravity(const Vec3& g);
    // What queries do with triggers when they say QueryTriggers::UseGlobal.
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void queriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    const CollisionMatrix& collisionMatrix() const { return matrix_; }
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const { return !matrix_.collides(a, b); }

    // Queries. Directions need not be normalised; hits on colliders of layers outside the mask are
    // skipped; "all" answers are sorted nearest first.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kMaxQueryDistance,
                                      uint32_t layerMask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kMaxQueryDistance,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::optional<RaycastHit> linecast(const Vec3& start, const Vec3& end,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // A sphere swept from origin; colliders it already overlaps at the start are not reported.
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = kMaxQueryDistance,
                                         uint32_t layerMask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<RaycastHit> sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance = kMaxQueryDistance,
                                          uint32_t layerMask = kDefaultRaycastLayers,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders touching the sphere, in a stable order (the order they joined the world).
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);

    void physicsStep(float dt) override;
    void sceneUnloaded() override;
    void shutdown() override;

private:
    friend PhysicsScene* existingSceneOf(Engine& engine);

    bool hitTriggers(QueryTriggers t) const {
        return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && queriesHitTriggers_);
    }
    std::vector<RaycastHit> sweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                  uint32_t layerMask, QueryTriggers triggers, bool all);
    std::vector<RaycastHit> ray(const Vec3& from, const Vec3& to, uint32_t layerMask, QueryTriggers triggers,
                                bool all);

    CollisionMatrix matrix_;
    bool queriesHitTriggers_ = true;
    std::unique_ptr<PhysicsScene> scene_;
};

void registerPhysicsTypes(Registry& registry);

}  // namespace vb
