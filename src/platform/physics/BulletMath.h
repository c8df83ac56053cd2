#pragma once
// Conversions between the game's glm types and Bullet's; only the physics sources include this.
#include <btBulletDynamicsCommon.h>

#include "platform/math/Math.h"

namespace vb {

inline btVector3 toBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion toBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform toBt(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}
inline Vec3 toVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// A position and rotation without scale: the frame bodies and collision objects live in.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};

    Pose operator*(const Pose& local) const {
        return {position + rotation * local.position, rotation * local.rotation};
    }
    Pose inverse() const {
        Quat inv = glm::inverse(rotation);
        return {inv * -position, inv};
    }
    bool operator==(const Pose&) const = default;
    btTransform bt() const { return toBt(position, rotation); }
    static Pose of(const btTransform& t) { return {toVec3(t.getOrigin()), toQuat(t.getRotation())}; }
};

}  // namespace vb
