/*
 * Derives world poses by recursing through the parents up to the root, and turns world values back
 * into local ones when they are set. Nothing is cached, so each world read walks the whole chain
 * and a parent's change shows at once.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Entity.h"

namespace vb {

Vec3 Transform::position() const {
    const Entity* p = owner_.parent();
    return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::position(const Vec3& world) {
    const Entity* p = owner_.parent();
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    localPosition_ = p ? p->transform().inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Entity* p = owner_.parent();
    return p ? glm::normalize(p->transform().rotation() * localRotation_) : localRotation_;
}

void Transform::rotation(const Quat& world) {
    const Entity* p = owner_.parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    const Entity* p = owner_.parent();
    // Multiplies axis by axis and ignores rotation, so it is inexact below a rotated parent with
    // uneven scale.
    return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& r) {
    position(p);
    rotation(r);
}

glm::mat4 Transform::localToWorld() const {
    // Applied right to left: scale, then rotate, then translate.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Entity* p = owner_.parent();
    return p ? p->transform().localToWorld() * local : local;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

void Transform::translate(const Vec3& delta, bool inWorldSpace) {
    // A local delta is turned by the rotation but not scaled.
    position(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::rotate(const Vec3& eulerDegrees, bool inWorldSpace) {
    Quat q = math::euler(eulerDegrees);
    if (inWorldSpace)
        rotation(q * rotation());
    else
        localRotation_ = glm::normalize(localRotation_ * q);
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    // A target at nearly the same position gives no usable direction, so the rotation stays.
    if (glm::length(dir) > 1e-6f) rotation(math::lookRotation(dir, worldUp));
}

}  // namespace vb
