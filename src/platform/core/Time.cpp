/*
 * Reads and changes the current engine's clock; each accessor fetches it anew through clock().
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace vb {

Clock& Time::clock() {
    static Clock idle;
    Engine* e = Engine::currentOrNull();
    return e ? e->clock() : idle;
}

float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
float Time::timeScale() {
    return clock().timeScale;
}
void Time::setTimeScale(float scale) {
    // A negative scale becomes 0, which keeps scaled time from running backwards.
    clock().timeScale = std::max(0.0f, scale);
}
float Time::time() {
    return static_cast<float>(clock().time);
}
float Time::unscaledTime() {
    return static_cast<float>(clock().unscaledTime);
}
float Time::timeSinceLevelLoad() {
    // Subtracts as doubles and narrows last, which keeps small differences exact late in a long
    // run.
    return static_cast<float>(clock().time - clock().sceneLoadTime);
}
int64_t Time::frameCount() {
    return clock().frameCount;
}
float Time::fixedDeltaTime() {
    return clock().fixedDeltaTime;
}

}  // namespace vb
