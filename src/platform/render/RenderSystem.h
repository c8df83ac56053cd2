#pragma once
// The renderer as an engine service. It keeps the live cameras, lights, renderers and particle emitters;
// when a window's GPU device is attached it plans and draws every frame at the engine's render step.
// Headless runs attach no device and the service does nothing at all.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/System.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/FramePlan.h"
#include "platform/render/LiveList.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatches.h"

namespace vb {

class Camera;
class Light;
class MeshRenderer;
class ParticleSource;
class FontCache;
class GlDevice;
class Registry;
class UiPainter;

class RenderSystem : public System {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    static RenderSystem* current();  // the running engine's, or null

    RenderSettings settings;

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on) { fullScreen_ = on; }

    void attachDevice(GlDevice* device);  // null detaches; the caller owns the device
    GlDevice* device() const { return device_; }

    // Writes the next drawn frame to a PNG file; the outcome is logged and kept here.
    void requestScreenshot(std::filesystem::path file);
    std::optional<bool> screenshotWritten() const { return screenshotWritten_; }

    // Plans a frame, the scene and the user interface, without drawing it (benchmarks, tests); render()
    // does this and then draws.
    const FramePlan& plan();
    const FramePlan& lastPlan() const { return plan_; }
    const FrameStats& stats() const { return stats_; }

    LiveList<MeshRenderer> renderers;  // all but the static ones
    StaticBatches statics;
    LiveList<Camera> cameras;
    LiveList<Light> lights;
    LiveList<ParticleSource> emitters;

    void render() override;
    void shutdown() override;

private:
    void writeScreenshot();

    int screenWidth_, screenHeight_;
    bool fullScreen_ = false;
    GlDevice* device_ = nullptr;
    FrameBuilder builder_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<UiPainter> painter_;
    FramePlan plan_;
    FrameStats stats_;
    std::optional<std::filesystem::path> screenshot_;
    std::optional<bool> screenshotWritten_;
};

void registerRenderTypes(Registry& registry);

}  // namespace vb
