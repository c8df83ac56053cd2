#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

Camera& addCamera(TestWorld& world, const char* name, Vec3 position, const char* tag = "MainCamera") {
    Entity& e = world.create(name);
    e.tag(tag);
    e.transform().position(position);
    return e.addComponent<Camera>();
}

}  // namespace

TEST(Camera, MainIsTheEnabledCameraTaggedMainCameraElseTheTopmostOnScreen) {
    TestWorld world({registerRenderTypes});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& low = addCamera(world, "Low", {}, "Untagged");
    Camera& chase = addCamera(world, "Chase", {}, "Untagged");
    chase.depth = 2;
    Camera& scope = addCamera(world, "Scope", {}, "Untagged");
    scope.depth = 5;
    scope.targetTexture = "scope";
    Camera& first = addCamera(world, "First", {});
    Camera& second = addCamera(world, "Second", {});
    EXPECT_EQ(Camera::main(), &first);
    first.enabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.entity().setActive(false);
    EXPECT_EQ(Camera::main(), &chase);  // the scope draws into a texture, not on the screen
    chase.enabled(false);
    EXPECT_EQ(Camera::main(), &low);
    low.enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, ScreenPointsFollowTheLeftHandedFrame) {
    TestWorld world({registerRenderTypes});
    Camera& camera = addCamera(world, "Eye", {0, 0, -10});
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);

    Vec3 ahead = camera.worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(ahead.x, 640.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 360.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(camera.worldToScreenPoint({1, 0, 0}).x, 640.0f);  // +X is to the right
    EXPECT_GT(camera.worldToScreenPoint({0, 1, 0}).y, 360.0f);  // +Y is up, screen y grows upwards
    // The top edge of the view is half the field of view above the axis.
    float top = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(camera.worldToScreenPoint({0, top, 0}).y, 720.0f, 0.01f);

    for (Vec2 pixel : {Vec2(0, 0), Vec2(1280, 720), Vec2(100, 600)}) {
        ScreenRay ray = camera.screenPointToRay(pixel);
        Vec3 back = camera.worldToScreenPoint(ray.origin + ray.direction * 25.0f);
        EXPECT_NEAR(back.x, pixel.x, 0.01f);
        EXPECT_NEAR(back.y, pixel.y, 0.01f);
        Vec3 world3 = camera.screenToWorldPoint({pixel.x, pixel.y, 7.0f});
        EXPECT_NEAR(camera.worldToScreenPoint(world3).z, 7.0f, 1e-3f);
    }

    // Turned to look along +X, a point ahead on +X is in the middle of the view.
    camera.transform().eulerAngles({0, 90, 0});
    Vec3 turned = camera.worldToScreenPoint({10, 0, -10});
    EXPECT_NEAR(turned.x, 640.0f, 1e-2f);
    EXPECT_NEAR(turned.z, 10.0f, 1e-4f);
}

TEST(Camera, TargetTexturesAndTheWindowSetTheAspect) {
    TestWorld world({registerRenderTypes});
    Camera& scope = addCamera(world, "Scope", {}, "Untagged");
    scope.targetTexture = "scope";
    scope.targetWidth = 256;
    scope.targetHeight = 128;
    EXPECT_FLOAT_EQ(scope.aspect(), 2.0f);
    Camera& main = addCamera(world, "Main", {});
    world.engine().system<RenderSystem>()->setScreenSize(800, 800);
    EXPECT_FLOAT_EQ(main.aspect(), 1.0f);
    // The interface's own screen size wins for canvases drawn through a camera.
    EXPECT_NEAR(main.worldToScreenPoint(Vec3(0, 0, 5), Vec2(400, 200)).x, 200.0f, 1e-3f);
}
