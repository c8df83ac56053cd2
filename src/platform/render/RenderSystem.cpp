/*
 * Turns the live scene objects and the user interface into one frame plan and hands it to the
 * attached device. render() plans, draws and then serves a waiting screenshot, in that order;
 * without a device it returns before any of this. The plan is a member that is refilled on each
 * call of plan(), so a reference to it shows the newest frame.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraImage.h"
#include "platform/render/FontCache.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace vb {

RenderSystem::RenderSystem(Engine& engine)
    : System(engine),
      screenWidth_(Screen::kDefaultWidth),
      screenHeight_(Screen::kDefaultHeight),
      fonts_(std::make_unique<FontCache>()),
      painter_(std::make_unique<UiPainter>(*fonts_)) {}

// Defined here because the header knows FontCache and UiPainter by forward declaration alone, and
// unique_ptr needs the full types to delete them.
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::current() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->system<RenderSystem>() : nullptr;
}

void RenderSystem::setScreenSize(int width, int height) {
    // At least one pixel each way, so a window shrunk to nothing gives no zero size to divide by.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
    if (UiSystem* ui = engine().system<UiSystem>()) ui->setScreenSize({screenWidth_, screenHeight_});
}

void RenderSystem::attachDevice(GlDevice* device) {
    device_ = device;
}

void RenderSystem::requestScreenshot(std::filesystem::path file) {
    // A second request before the next drawn frame replaces the first, and the old outcome is
    // forgotten so it cannot pass for the new one.
    screenshot_ = std::move(file);
    screenshotWritten_.reset();
}

const FramePlan& RenderSystem::plan() {
    SceneLists scene{cameras.items(), lights.items(), renderers.items(), emitters.items(), &statics};
    builder_.build(scene, settings, screenWidth_, screenHeight_, plan_);
    if (UiSystem* ui = engine().system<UiSystem>())
        painter_->paint(ui->drawList(), settings.fontFile, plan_.ui);
    else
        plan_.ui.clear();
    plan_.ui.fontPages = fonts_->pages();
    return plan_;
}

void RenderSystem::render() {
    if (!device_) return;
    plan();
    device_->draw(plan_, stats_);
    if (screenshot_) writeScreenshot();
}

void RenderSystem::writeScreenshot() {
    Bitmap image;
    std::string error;
    // If reading the screen fails, writePng() is not reached and error stays empty, which is how
    // the log line below tells the two failures apart.
    bool ok = device_->readScreen(screenWidth_, screenHeight_, image) && image.writePng(*screenshot_, error);
    if (ok)
        log("Screenshot written to " + screenshot_->string());
    else
        log("Screenshot not written: " + (error.empty() ? "the screen could not be read" : error));
    screenshotWritten_ = ok;
    // Cleared after a failure as well, so one request means one attempt and not a retry every
    // frame.
    screenshot_.reset();
}

void RenderSystem::shutdown() {
    device_ = nullptr;
}

void registerRenderTypes(Registry& registry) {
    // The numbers must equal the enumerator values, as primitiveMesh() uses them as an index:
    // "Capsule" is 2, the third mesh in its table.
    registry.enumeration<PrimitiveType>(
        "PrimitiveType",
        {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}, {"Quad", 5}});
    registry.enumeration<LightType>("LightType", {{"Directional", 0}, {"Point", 1}});
    registry.enumeration<CameraClearFlags>("CameraClearFlags",
                                           {{"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2}});
    registry.add<MeshRenderer>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<CameraImage>();
    registry.system<RenderSystem>();
}

}  // namespace vb
