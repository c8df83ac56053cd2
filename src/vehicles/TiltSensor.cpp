#include "vehicles/TiltSensor.h"

#include <SDL.h>
#include <algorithm>

namespace TiltSensor {

namespace {
// A tilt of about 30 degrees (half of gravity along an axis) is a full input.
constexpr float kFullTilt = SDL_STANDARD_GRAVITY * 0.5f;

SDL_Sensor* open() {
    static bool tried = false;
    static SDL_Sensor* sensor = nullptr;
    if (tried) return sensor;
    // Only a windowed run has SDL up; a headless one never starts it for a sensor.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return nullptr;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return sensor = SDL_SensorOpen(i);
    return nullptr;
}
}  // namespace

std::optional<vb::Vec2> read() {
    SDL_Sensor* sensor = open();
    float g[3] = {0.0f, 0.0f, 0.0f};
    if (!sensor || SDL_SensorGetData(sensor, g, 3) != 0) return std::nullopt;
    SDL_SensorUpdate();
    // Held in landscape: rolling the device steers, tipping its top away flies forward.
    return vb::Vec2(std::clamp(g[1] / kFullTilt, -1.0f, 1.0f), std::clamp(-g[0] / kFullTilt, -1.0f, 1.0f));
}

}  // namespace TiltSensor
