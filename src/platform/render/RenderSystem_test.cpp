/*
 * Checks the render service inside a test world that has no device: what a headless run leaves
 * undone, how bad scene data is reported, and that the screen size is passed on.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/particles/ParticleTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneFile.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/UiSystem.h"

using namespace vb;

TEST(RenderSystem, HeadlessRunsLoadTheSceneButTouchNoWindowOrGpu) {
    TestWorld world({registerUiTypes, registerRenderTypes, registerParticleTypes});
    ASSERT_TRUE(world.loadFixture("render_smoke.json")) << (world.log().empty() ? "" : world.log().back());
    RenderSystem& render = *world.engine().system<RenderSystem>();
    // The request is there to stay unanswered. render() returns before planning when no device is
    // attached, so the outcome remains unset, which differs from false, the mark of a failed
    // attempt.
    render.requestScreenshot(world.dataDir() / "never.png");
    world.run(0.5f);
    EXPECT_EQ(render.device(), nullptr);
    // Asking with 0 returns the mask of all SDL subsystems in use, so zero means that not one was
    // started.
    EXPECT_EQ(SDL_WasInit(0), 0u);
    EXPECT_EQ(render.lastPlan().usedPasses, 0u);  // nothing was even planned
    EXPECT_FALSE(render.screenshotWritten().has_value());
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "never.png"));
    // The scene itself is all there for game code: the main camera, the renderers.
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(render.renderers.items().size(), 2u);
    EXPECT_EQ(render.cameras.items().size(), 2u);  // the main one and the minimap's
}

TEST(RenderSystem, ABadRenderFieldNamesTheFileEntityAndField) {
    TestWorld world({registerRenderTypes});
    SceneDoc doc;
    std::string error;
    // "Cube" is not a registered PrimitiveType name; the box is called "Box".
    const char* bad =
        R"({"entities": [{"id": "box", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]})";
    EXPECT_FALSE(SceneFile::parse(bad, "city.json", world.engine(), doc, error));
    // The message must lead an author from the file through entity, component and field to the
    // wrong value.
    for (const char* part : {"city.json", "box", "MeshRenderer", "mesh", "Cube"})
        EXPECT_NE(error.find(part), std::string::npos) << error;
    // Here the JSON is well formed and the field exists, but the texture it names does not, so
    // parsing must fail on the asset.
    const char* missing =
        R"({"entities": [{"id": "box", "components": [{"type": "MeshRenderer", "material": {"mainTexture": "textures/nope.png"}}]}]})";
    EXPECT_FALSE(SceneFile::parse(missing, "city.json", world.engine(), doc, error));
    EXPECT_NE(error.find("textures/nope.png"), std::string::npos) << error;
}

TEST(RenderSystem, TheScreenSizeReachesTheInterface) {
    TestWorld world({registerUiTypes, registerRenderTypes});
    world.engine().system<RenderSystem>()->setScreenSize(1920, 1080);
    // setScreenSize() forwards to the UI system itself, so no frame has to run first.
    EXPECT_EQ(world.engine().system<UiSystem>()->screenSize(), Vec2(1920, 1080));
}
