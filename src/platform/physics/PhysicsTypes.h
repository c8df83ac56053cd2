#pragma once
// Values shared by the physics components, the world's queries and the reports.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace vb {

class Collider;
class Entity;
class RigidBody;

// How addForce and its relatives apply their vector.
enum class ForceMode {
    Force = 0,           // newtons, over the next step
    Impulse = 1,         // newton-seconds, at once
    VelocityChange = 2,  // metres per second, at once, whatever the mass
    Acceleration = 5,    // metres per second squared, over the next step, whatever the mass
};

// Rotation and position locks; combine with |.
enum RigidBodyConstraint : uint32_t {
    ConstraintNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Whether a query reports trigger colliders.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

inline constexpr uint32_t kAllLayers = 0xffffffffu;
// Everything but layer 2, "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << 2);
// Longest reach of a query; "unlimited" distances are cut to this.
inline constexpr float kMaxQueryDistance = 1.0e5f;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;  // empty for static geometry
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Entity* entity() const;  // the hit collider's entity
};

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};        // points from the other collider towards this one
    float separation = 0.0f;  // negative while the two overlap
};

// What a collision report tells the collider (and its body) on one side about the other side.
struct Collision {
    Ref<Collider> collider;              // the other collider
    Ref<Collider> thisCollider;          // the receiving side's collider
    Ref<RigidBody> rigidbody;            // the other collider's body, empty for static geometry
    Vec3 velocity{0.0f};                 // the other body's velocity as they met
    Vec3 relativeVelocity{0.0f};         // the other body's velocity minus this side's, as they met
    std::vector<ContactPoint> contacts;  // empty on exit
    Entity* entity() const;              // the other collider's entity
};

}  // namespace vb
