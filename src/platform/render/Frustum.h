#pragma once
// The six planes of a view volume, pointing inwards, taken from a combined projection-view matrix.
#include <array>

#include "platform/math/Math.h"

namespace vb {

struct Frustum {
    std::array<Vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        Vec4 rows[4];
        for (int i = 0; i < 4; ++i) rows[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = rows[3] + rows[i];
            planes[2 * i + 1] = rows[3] - rows[i];
        }
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    bool touches(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
    // Whether the axis-aligned box may be seen: no plane has all of it behind it.
    bool touches(const Vec3& lo, const Vec3& hi) const {
        for (const Vec4& p : planes) {
            Vec3 farthest(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
            if (glm::dot(Vec3(p), farthest) + p.w < 0.0f) return false;
        }
        return true;
    }
};

}  // namespace vb
