#pragma once
// The device's tilt as a two-axis input (x to the right, y forward, each in [-1, 1]) from the first
// accelerometer SDL finds, opened the first time it is asked for. Empty in headless runs and on
// machines without one, where the tilt layout falls back to keys.
#include <optional>

#include "platform/math/Math.h"

namespace TiltSensor {

std::optional<vb::Vec2> read();

}  // namespace TiltSensor
