/*
 * Supplies the scalar, vector and rotation helpers on top of glm, with +Z as forward, +Y as up and
 * angles in degrees. The functions keep no state; smoothDamp() hands its velocity back to the
 * caller, who passes it in again on the next call. Rotations are built from angleAxis(), and
 * eulerAngles() undoes the order used by euler(). Many functions treat equal, zero-length or
 * parallel input separately, because the general formula would divide by zero there.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace vb::math {

Vec3 forward() {
    return {0, 0, 1};
}
Vec3 up() {
    return {0, 1, 0};
}
Vec3 right() {
    return {1, 0, 0};
}

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float value) {
    // An empty range would divide by zero, so it answers 0.
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    // A negative maxDelta moves away from the target.
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

float repeat(float t, float length) {
    // floor() makes negative input wrap upwards: repeat(-30, 360) is -30 + 360 = 330. The clamp
    // catches rounding just outside the range.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    // Folds the doubled range back: pingPong(5, 3) wraps to 5 within 6, then gives 3 - |5 - 3| =
    // 1.
    return length - std::fabs(t - length);
}

bool approximately(float a, float b) {
    // The tolerance grows with the larger value; the tiny floor lets two zeros compare as equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8.0f);
}

float deltaAngle(float current, float target) {
    // The shorter way round, in (-180, 180]: from 10 to 350 wraps to 340 and becomes -20.
    float delta = repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) for a critically damped spring, so large time steps decay instead of
    // blowing up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance still to cover is what enforces maxSpeed; the spring then aims at a
    // target moved closer.
    float change = std::clamp(current - target, -maxChange, maxChange);
    float adjustedTarget = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = adjustedTarget + (change + temp) * decay;
    // Never overshoot the original target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    Vec3 result;
    // Each component is damped alone, so maxSpeed limits each axis and not the length of the
    // movement.
    for (int i = 0; i < 3; ++i)
        result[i] = smoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return result;
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat euler(const Vec3& d) {
    // The rightmost factor acts first: roll, then pitch, then yaw.
    return angleAxis(d.y, up()) * angleAxis(d.x, right()) * angleAxis(d.z, forward());
}
Quat euler(float x, float y, float z) {
    return euler(Vec3(x, y, z));
}

static float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A hair below 360 becomes 0, so rounding noise around zero does not show up as 359.9999.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vec3 eulerAngles(const Quat& qIn) {
    // Inverse of yaw * pitch * roll: read pitch from the rotated forward's height.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // Columns are the rotated axes: m[2] = forward, m[1] = up, m[0] = right.
    float sinPitch = std::clamp(-m[2].y, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Near a pitch of 90 degrees up or down, yaw and roll turn about the same line and cannot be
    // told apart, so the whole turn goes to yaw.
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2].x, m[2].z);
        roll = std::atan2(m[0].y, m[1].y);
    } else {
        yaw = std::atan2(-m[0].z, m[0].x);
        roll = 0.0f;
    }
    return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

Quat lookRotation(const Vec3& fwdIn, const Vec3& upIn) {
    if (glm::length(fwdIn) < kEpsilon) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(fwdIn);
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < kEpsilon) {
        // Looking straight along up: pick any right axis.
        r = glm::cross(std::fabs(f.y) < 0.99f ? up() : forward(), f);
    }
    r = glm::normalize(r);
    // Up is recomputed from the other two axes, so upIn need not be perpendicular to the
    // direction.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = glm::normalize(from), b = glm::normalize(to);
    float d = glm::dot(a, b);
    if (d > 1.0f - kEpsilon) return Quat(1, 0, 0, 0);
    // Opposite vectors have no cross product to turn about; any perpendicular axis serves for the
    // half turn, and up replaces right when a lies along right.
    if (d < -1.0f + kEpsilon) {
        Vec3 axis = glm::cross(right(), a);
        if (glm::length(axis) < kEpsilon) axis = glm::cross(up(), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    Vec3 axis = glm::cross(a, b);
    // With w = 1 + cos and the cross product as the rest, normalizing yields the half angle: for
    // 90 degrees, (1, length 1) becomes w = 0.707 = cos 45.
    return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

float angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; min() keeps rounding from pushing
    // acos() out of its domain.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)));
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = angle(from, to);
    // Forward to right about up gives +90, since their cross product points along up.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
    float total = angle(from, to);
    if (total == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshooting.
    return glm::slerp(from, to, std::min(1.0f, maxDegreesDelta / total));
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < kEpsilon) return v;
    // Dividing by the squared length means normal need not be a unit vector.
    return v - normal * glm::dot(v, normal) / sq;
}

Vec3 clampMagnitude(const Vec3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength ? v / len * maxLength : v;
}

}  // namespace vb::math
