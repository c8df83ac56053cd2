/*
 * Box-shaped collider whose size is a full edge length, halved and scaled when the Bullet shape is
 * built.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace vb {

class BoxCollider : public Collider {
public:
    static void describe(TypeInfo<BoxCollider>& t);

    Vec3 size() const { return size_; }
    void size(const Vec3& s);

    ColliderShape makeShape(const Vec3& scale, bool underBody) const override;

private:
    Vec3 size_{1.0f};
};

}  // namespace vb
