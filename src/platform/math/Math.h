#pragma once
// Vector, rotation and easing helpers the game leans on. Angles in the API are degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

namespace math {

inline constexpr float kEpsilon = 1e-6f;

Vec3 forward();  // +Z
Vec3 up();       // +Y
Vec3 right();    // +X

float clamp01(float t);
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float value);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
float pingPong(float t, float length);
float repeat(float t, float length);
bool approximately(float a, float b);
float deltaAngle(float current, float target);

// Critically damped spring towards target; velocity is the caller's state between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

// Euler angles are (pitch about X, yaw about Y, roll about Z), composed yaw * pitch * roll.
Quat euler(const Vec3& degrees);
Quat euler(float x, float y, float z);
Vec3 eulerAngles(const Quat& q);  // each in [0, 360)
Quat angleAxis(float degrees, const Vec3& axis);
Quat slerp(const Quat& a, const Quat& b, float t);
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat fromToRotation(const Vec3& from, const Vec3& to);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);
float angle(const Quat& a, const Quat& b);      // degrees
float angle(const Vec3& from, const Vec3& to);  // degrees, unsigned
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 clampMagnitude(const Vec3& v, float maxLength);

}  // namespace math
}  // namespace vb
