/*
 * Builds a Bullet capsule from a radius, a full height and an axis. Each setter ignores an
 * unchanged value and otherwise calls shapeChanged, while makeShape turns the stored values and
 * the entity's scale into the shape.
 */
#include "platform/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsInternal.h"

namespace vb {

void CapsuleCollider::describe(TypeInfo<CapsuleCollider>& t) {
    t.inherit<Collider>()
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::radius(float r) {
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::height(float h) {
    if (h == height_) return;
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::direction(int axis) {
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

ColliderShape CapsuleCollider::makeShape(const Vec3& scale, bool) const {
    int axis = direction_;
    if (axis < 0 || axis > 2) {
        // A bad axis is reported and replaced for this shape only; direction_ keeps its value.
        log("CapsuleCollider on \"" + entity().name() + "\": direction " + std::to_string(axis) +
            " is not an axis (0, 1 or 2); using 1 (Y)");
        axis = 1;
    }
    Vec3 s = glm::abs(scale);
    // A capsule stays round, so the larger of the two scales across the axis sets its radius.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Radius 0.5 and height 2 at scale 1 leave a straight part of 1; a height below twice the
    // radius leaves 0, a sphere.
    float r = std::max(std::abs(radius_) * across, 1e-4f);
    // Bullet's height is the straight part between the caps.
    float straight = std::max(std::abs(height_) * s[axis] - 2.0f * r, 0.0f);
    std::unique_ptr<btCollisionShape> shape;
    if (axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 2)
        shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    else
        shape = std::make_unique<btCapsuleShape>(r, straight);
    return {std::move(shape), nullptr};
}

}  // namespace vb
