#pragma once
// The one approach test and smoothing step the screens, the popup and the overlays share.
#include <cmath>

#include "platform/core/Time.h"
#include "platform/math/Math.h"

namespace frontend {

inline constexpr float kApproachTolerance = 0.01f;

inline bool approximatelyEqual(float a, float b) {
    return std::fabs(a - b) < kApproachTolerance;
}

// One frame of the critically damped move of value towards target in scaled time.
inline float smoothStep(float value, float target, float& velocity, float smoothTime) {
    return vb::math::smoothDamp(value, target, velocity, smoothTime, vb::Time::deltaTime());
}

// One frame of a group's fade towards target; true on the frame it arrives (and snaps to it).
template <class Group>
bool fadeStep(Group& group, float target, float& velocity, float smoothTime) {
    group.alpha = smoothStep(group.alpha, target, velocity, smoothTime);
    if (!approximatelyEqual(group.alpha, target)) return false;
    group.alpha = target;
    return true;
}

}  // namespace frontend
