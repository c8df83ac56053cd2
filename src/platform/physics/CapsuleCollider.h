/*
 * Stores the settings of a capsule-shaped collider and builds its shape through makeShape. Height
 * counts the caps, so the defaults (radius 0.5, height 2) leave a straight part of 2 - 2 * 0.5 =
 * 1.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace vb {

class CapsuleCollider : public Collider {
public:
    static void describe(TypeInfo<CapsuleCollider>& t);

    float radius() const { return radius_; }
    void radius(float r);
    float height() const { return height_; }  // end to end, caps included
    void height(float h);
    int direction() const { return direction_; }  // axis: 0 X, 1 Y, 2 Z
    void direction(int axis);

    ColliderShape makeShape(const Vec3& scale, bool underBody) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace vb
