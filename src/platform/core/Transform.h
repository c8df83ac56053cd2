/*
 * Holds position, rotation and scale in the parent's space and offers world-space views of them.
 * World setters convert to local before storing, so moving a parent carries its children along
 * without writing to them. For an entity with no parent, local and world values are the same.
 */
#pragma once
// Local pose of an entity relative to its parent; world values are derived on demand.
#include "platform/math/Math.h"

namespace vb {

class Entity;

class Transform {
public:
    explicit Transform(Entity& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void localPosition(const Vec3& p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    // Normalised on entry because products and inverses of rotations assume unit length.
    void localRotation(const Quat& r) { localRotation_ = glm::normalize(r); }
    Vec3 localScale() const { return localScale_; }
    void localScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void localEulerAngles(const Vec3& degrees) { localRotation_ = math::euler(degrees); }

    Vec3 position() const;
    void position(const Vec3& world);
    Quat rotation() const;
    void rotation(const Quat& world);
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void eulerAngles(const Vec3& degrees) { rotation(math::euler(degrees)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& r);

    Vec3 forward() const { return rotation() * math::forward(); }
    Vec3 up() const { return rotation() * math::up(); }
    Vec3 right() const { return rotation() * math::right(); }

    glm::mat4 localToWorld() const;
    // Inverts the whole matrix on each call, so keep the result when converting many points. It
    // needs a non-zero scale on every axis up the chain.
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    // Directions ignore position and scale and so keep their length, unlike transformPoint().
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    // By default delta is along the entity's own axes.
    void translate(const Vec3& delta, bool inWorldSpace = false);
    void rotate(const Vec3& eulerDegrees, bool inWorldSpace = false);
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = math::up());

    Entity& entity() const { return owner_; }

private:
    // Held by reference, so the owner must outlive its transform.
    Entity& owner_;
    Vec3 localPosition_{0.0f};
    // The identity rotation, with w first.
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
};

}  // namespace vb
