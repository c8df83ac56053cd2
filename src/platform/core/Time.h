#pragma once
// Game clocks. Scaled time stands still at a time scale of 0; real (unscaled) time never does.
#include <cstdint>

namespace vb {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double sceneLoadTime = 0.0;
    int64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest stretch of scaled time one frame may simulate
    double fixedTime = 0.0;
    bool inFixedStep = false;  // deltaTime reads as the fixed step inside onPhysicsStep
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static float timeSinceLevelLoad();
    static int64_t frameCount();
    static float fixedDeltaTime();
    static Clock& clock();  // the running engine's clock
};

}  // namespace vb
