#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsInternal.h"

namespace vb {

void BoxCollider::describe(TypeInfo<BoxCollider>& t) {
    t.inherit<Collider>().field("size", &BoxCollider::size_);
}

void BoxCollider::size(const Vec3& s) {
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

ColliderShape BoxCollider::makeShape(const Vec3& scale, bool) const {
    Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return {std::move(box), nullptr};
}

}  // namespace vb
