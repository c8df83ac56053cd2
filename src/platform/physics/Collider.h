#pragma once
// Base of the collider shapes. Colliders on an entity and its children up to the nearest RigidBody
// form that body's shape; colliders with no body above them are static geometry (a static trigger
// follows its entity when the entity moves).
#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionShape;

namespace vb {

struct ColliderState;
class PhysicsWorld;

// A built Bullet shape and whatever it borrows data from.
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const void> keepAlive;
};

class Collider : public Component {
public:
    static void describe(TypeInfo<Collider>& t);
    ~Collider() override;

    Vec3 center() const { return center_; }
    void center(const Vec3& c);
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool trigger);

    // The body this collider moves with, once the world has placed it; null for static geometry.
    RigidBody* attachedRigidbody() const;

    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

    // The shape around the collider's centre, sized for the entity's world scale. Under a body a
    // shape must be convex (a mesh becomes its hull).
    virtual ColliderShape makeShape(const Vec3& scale, bool underBody) const = 0;

protected:
    void shapeChanged();  // size, radius, mesh, ... changed: rebuilt before the next step or query

private:
    friend class PhysicsWorld;
    friend class PhysicsScene;
    Vec3 center_{0.0f};
    bool isTrigger_ = false;
    ColliderState* state_ = nullptr;
};

}  // namespace vb
