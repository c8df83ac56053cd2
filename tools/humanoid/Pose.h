#pragma once
// A pose of the whole body as the clips write it: Euler angles per bone (pitch about X, yaw about Y,
// roll about Z, degrees, relative to the T-pose) and the hips' shift from their rest position.
//
// Handy signs: a positive pitch swings a leg backward and bends a knee; a positive pitch leans the
// spine or head forward. Arms hang with a roll of -80 (right) or +80 (left); a positive pitch then
// swings them backward; a yaw of -90 (right) or +90 (left) points them forward.
#include <array>
#include <functional>

#include "Body.h"

namespace humanoid {

struct Pose {
    std::array<Vec3, kHumanBoneCount> rotation{};
    Vec3 hips{0.0f};  // shift of the Hips bone from where it rests

    Vec3& operator[](HumanBone b) { return rotation[static_cast<size_t>(b)]; }
    const Vec3& operator[](HumanBone b) const { return rotation[static_cast<size_t>(b)]; }
};

// A clip is a pose as a function of normalised time 0..1.
using PoseCurve = std::function<Pose(float)>;

Pose lerp(const Pose& a, const Pose& b, float t);
float smooth(float t);  // smoothstep on 0..1, clamped

// The standing pose every clip starts from: arms down at the sides, a slight bend at the elbows.
Pose standing();

// Places an ankle by bending hip and knee in the leg's forward plane, the foot kept level.
// ankle: where the ankle should be, in the character's frame (y up from the sole, z forward).
void placeFoot(Pose& pose, float side, Vec3 ankle);
// The highest the hip joints can sit while that ankle stays reachable.
float highestHip(Vec3 ankle);

// Arm helpers: swing (pitch) and spread of a hanging arm, elbow bend forward, for side -1 or +1.
void setArm(Pose& pose, float side, float swing, float spread, float elbow);

}  // namespace humanoid
