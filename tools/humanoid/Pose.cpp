/*
 * Turns simple targets into joint angles: arms are set from swing, spread and elbow, while legs
 * are solved backward from where the ankle should be. A negative side means left, otherwise right.
 * The leg solution reads pose.hips, so the hips must be set before placeFoot() is called; moving
 * them later carries the foot away.
 */
#include "Pose.h"

#include <algorithm>
#include <cmath>

namespace humanoid {

using B = HumanBone;

namespace {
constexpr float kReach = (kUpperLeg + kLowerLeg) * 0.999f;
constexpr float kDegrees = 57.2957795f;
HumanBone pick(float side, HumanBone left, HumanBone right) {
    return side < 0 ? left : right;
}
}  // namespace

Pose lerp(const Pose& a, const Pose& b, float t) {
    Pose out;
    // Angles blend as plain numbers, not along the shortest turn: halfway from 170 to -170 is 0,
    // not 180.
    for (size_t i = 0; i < out.rotation.size(); ++i)
        out.rotation[i] = glm::mix(a.rotation[i], b.rotation[i], t);
    out.hips = glm::mix(a.hips, b.hips, t);
    return out;
}

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void setArm(Pose& pose, float side, float swing, float spread, float elbow) {
    // Spread 0 leaves a roll of 80 from the T-pose and spread 20 leaves 60, positive on the left
    // and negative on the right.
    pose[pick(side, B::LeftUpperArm, B::RightUpperArm)] = {swing, 0.0f, side * -(80.0f - spread)};
    pose[pick(side, B::LeftLowerArm, B::RightLowerArm)] = {0.0f, side * -elbow, 0.0f};
}

Pose standing() {
    Pose p;
    setArm(p, -1, 0, 0, 8);
    setArm(p, 1, 0, 0, 8);
    return p;
}

float highestHip(Vec3 ankle) {
    // The hip is taken to be at z 0. Capping z at the reach keeps the root below from going
    // negative.
    float z = std::min(std::abs(ankle.z), kReach);
    return ankle.y + std::sqrt(kReach * kReach - z * z);
}

void placeFoot(Pose& pose, float side, Vec3 ankle) {
    Vec3 hip = restPosition(pick(side, B::LeftUpperLeg, B::RightUpperLeg)) + pose.hips;
    float dy = ankle.y - hip.y;
    float dz = ankle.z - hip.z;
    // A target out of reach keeps its direction, but the leg stops short of it.
    float length = std::min(std::sqrt(dy * dy + dz * dz), kReach);
    const float a = kUpperLeg, b = kLowerLeg;
    // Law of cosines, with 0 for a straight leg. The clamp keeps acos defined when the target is
    // too close for the two bones.
    float knee = std::acos(std::clamp((length * length - a * a - b * b) / (2 * a * b), -1.0f, 1.0f));
    float direction = std::atan2(-dz, -dy);
    // A bent knee takes the ankle off the thigh's line, so the thigh pitches forward by that angle
    // to bring it back.
    float thigh = direction - std::atan2(b * std::sin(knee), a + b * std::cos(knee));
    pose[pick(side, B::LeftUpperLeg, B::RightUpperLeg)] = {thigh * kDegrees, 0.0f, 0.0f};
    pose[pick(side, B::LeftLowerLeg, B::RightLowerLeg)] = {knee * kDegrees, 0.0f, 0.0f};
    // Cancels the pitch inherited from thigh and knee: -30 and 50 give the foot -20.
    pose[pick(side, B::LeftFoot, B::RightFoot)] = {-(thigh + knee) * kDegrees, 0.0f, 0.0f};
}

}  // namespace humanoid
