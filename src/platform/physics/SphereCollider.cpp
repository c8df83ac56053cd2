/*
 * Turns a radius and the entity's scale into a Bullet sphere.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsInternal.h"

namespace vb {

void SphereCollider::describe(TypeInfo<SphereCollider>& t) {
    t.inherit<Collider>().field("radius", &SphereCollider::radius_);
}

void SphereCollider::radius(float r) {
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

ColliderShape SphereCollider::makeShape(const Vec3& scale, bool) const {
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    Vec3 s = glm::abs(scale);
    float r = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), 1e-4f);
    return {std::make_unique<btSphereShape>(r), nullptr};
}

}  // namespace vb
