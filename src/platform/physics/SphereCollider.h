/*
 * A collider whose radius, in the entity's unscaled units, becomes a sphere when makeShape applies
 * the scale.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace vb {

class SphereCollider : public Collider {
public:
    static void describe(TypeInfo<SphereCollider>& t);

    float radius() const { return radius_; }
    void radius(float r);

    ColliderShape makeShape(const Vec3& scale, bool underBody) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace vb
