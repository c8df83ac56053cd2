#pragma once
// A float that follows its target with a critically damped spring (the velocity is its state between
// frames) and settles, landing exactly on the target, once it is within the tolerance.
#include "platform/math/Math.h"

namespace vb {

struct DampedFloat {
    static constexpr float kTolerance = 0.01f;

    float value = 0.0f;
    float target = 0.0f;
    float velocity = 0.0f;
    float smoothTime = 0.15f;

    // One frame; true when it has settled on the target.
    bool step(float deltaTime) {
        value = math::smoothDamp(value, target, velocity, smoothTime, deltaTime);
        if (!near(value, target)) return false;
        value = target;
        velocity = 0.0f;
        return true;
    }
    bool settled() const { return value == target; }
    static bool near(float a, float b) { return (a > b ? a - b : b - a) < kTolerance; }
};

}  // namespace vb
