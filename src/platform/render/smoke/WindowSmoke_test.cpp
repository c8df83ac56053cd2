// Opens a real window on the test display, renders the smoke fixture and checks the screenshot.
#include <gtest/gtest.h>

#include <set>

#include "platform/particles/ParticleTypes.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RunWindowed.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

using namespace vb;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb rgbAt(const Bitmap& image, Vec2 pixel) {
    uint32_t p = image.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    return {int(p >> 24 & 0xff), int(p >> 16 & 0xff), int(p >> 8 & 0xff)};
}

// A point of a widget's rectangle in screen pixels, by fractions across and up.
Vec2 inWidget(Engine& engine, const char* name, Vec2 fraction) {
    auto corners = engine.find(name)->getComponent<Graphic>()->screenCorners();
    return corners[0] + (corners[3] - corners[0]) * fraction.x + (corners[1] - corners[0]) * fraction.y;
}

bool isTitleYellow(Rgb c) {
    return c.r > 180 && c.g > 140 && c.b < 120;
}

Vec2 onScreen(const Vec3& world) {
    Vec3 s = Camera::main()->worldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace

TEST(WindowSmoke, ScreenshotShowsTheSceneTheInterfaceTheMinimapAndParticles) {
    TestWorld world({registerUiTypes, registerRenderTypes, registerParticleTypes});
    ASSERT_TRUE(world.loadFixture("render_smoke.json"));
    std::filesystem::path file = world.dataDir() / "smoke.png";
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.screenshot = file;
    options.seconds = 0.25;
    ASSERT_EQ(runWindowed(world.engine(), options), 0) << (world.log().empty() ? "" : world.log().back());

    Bitmap shot;
    std::string error;
    ASSERT_TRUE(Bitmap::load(file, shot, error)) << error;
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);

    // The sky: the camera's background colour, untouched (the panel covers the top-left corner).
    Rgb sky = rgbAt(shot, {620, 340});
    EXPECT_NEAR(sky.r, 0x33, 2);
    EXPECT_NEAR(sky.g, 0x66, 2);
    EXPECT_NEAR(sky.b, 0xCC, 2);

    // The box: red, and lit, so its top face (towards the sun) is brighter than its shadowed side.
    Rgb top = rgbAt(shot, onScreen({0.0f, 1.5f, 0.0f}) + Vec2(0, -4));
    EXPECT_GT(top.r, 2 * top.g);
    EXPECT_GT(top.r, 2 * top.b);
    Rgb front = rgbAt(shot, onScreen({0.0f, 0.75f, -0.8f}));
    EXPECT_GT(front.r, 2 * front.g);
    EXPECT_NE(top.r, front.r);

    // The ground: the checker texture gives two clearly different colours along a line across it.
    std::set<int> shades;
    for (float x = -2.5f; x <= 2.5f; x += 0.1f) {
        Rgb g = rgbAt(shot, onScreen({x, 0.0f, -2.2f}));
        shades.insert((g.r + g.g + g.b) / 60);
    }
    EXPECT_GE(shades.size(), 2u);

    // The panel: nearly black behind its yellow title, and the title's letters are there.
    Engine& e = world.engine();
    Rgb panel = rgbAt(shot, inWidget(e, "Panel", {0.02f, 0.05f}));
    EXPECT_LT(panel.r + panel.g + panel.b, 3 * 0x40);
    int yellow = 0;
    for (float x = 0.0f; x <= 1.0f; x += 0.01f)
        for (float y = 0.2f; y <= 0.8f; y += 0.05f)
            yellow += isTitleYellow(rgbAt(shot, inWidget(e, "Title", {x, y})));
    EXPECT_GT(yellow, 40);
    EXPECT_FALSE(
        isTitleYellow(rgbAt(shot, inWidget(e, "Title", {0.02f, 0.5f}))));  // centred: the edge is bare

    // The bar is filled half way: green on the left, sky on the right.
    Rgb filled = rgbAt(shot, inWidget(e, "Bar", {0.25f, 0.5f})),
        empty = rgbAt(shot, inWidget(e, "Bar", {0.75f, 0.5f}));
    EXPECT_GT(filled.g, filled.r + 80);
    EXPECT_GT(filled.g, filled.b + 80);
    EXPECT_NEAR(empty.b, 0xCC, 2);

    // The minimap camera draws into a texture that the corner widget shows: the box from above.
    Rgb mapCentre = rgbAt(shot, inWidget(e, "Minimap", {0.5f, 0.5f}));
    EXPECT_GT(mapCentre.r, 2 * mapCentre.g);
    EXPECT_GT(mapCentre.r, 2 * mapCentre.b);

    // A puff of particles: a bright billboard where the sky would be.
    Rgb puff = rgbAt(shot, onScreen({-2.6f, 2.2f, 0.0f}));
    EXPECT_GT(puff.r, 200);
    EXPECT_GT(puff.g, 200);

    EXPECT_GE(e.system<RenderSystem>()->stats().drawCalls, 8);
}
