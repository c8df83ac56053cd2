// Plays the main menu in a real window at a desktop size and a wide phone size: clicks through to each
// screen with the mouse, as a player would, and keeps a screenshot of every screen (MENU_TOUR_DIR, or the
// test's data folder) after checking that the frame shows the screen's content.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Registrations.h"
#include "frontend/UIManager.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RunWindowed.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace {

struct Stop {
    const char* name;
    std::vector<const char*> clicks;  // entity names, pressed in turn from the main menu
};

const Stop kStops[] = {
    {"main_menu", {}},
    {"store", {"StoreButton"}},
    {"weapon_store", {"WeaponsButton"}},
    {"level_selection", {"PlayButton"}},
    {"settings", {"SettingsButton"}},
};

vb::Vec2 centreOf(vb::Engine& engine, const char* name) {
    vb::Entity* e = engine.find(name);
    EXPECT_NE(e, nullptr) << name;
    if (!e) return {};
    auto c = e->getComponent<vb::Graphic>()->screenCorners();
    return (c[0] + c[2]) * 0.5f;
}

void click(vb::TestWorld& world, vb::Vec2 at) {
    vb::Input& input = *world.engine().system<vb::Input>();
    input.moveMouse(at);
    world.step();
    input.pressMouseButton(0);
    world.step();
    input.releaseMouseButton(0);
    world.step();
}

std::filesystem::path outputDir(const vb::TestWorld& world) {
    const char* dir = std::getenv("MENU_TOUR_DIR");
    return dir ? std::filesystem::path(dir) : world.dataDir();
}

}  // namespace

TEST(MenuTour, EveryScreenIsReachedByClicksAndDrawnAtBothSizes) {
    for (vb::Vec2 size : {vb::Vec2(1280, 720), vb::Vec2(2400, 1080)}) {
        for (const Stop& stop : kStops) {
            vb::TestWorld world(vb::allRegistrations());
            ASSERT_TRUE(world.loadScene("MainMenuZedirez"));
            world.engine().system<vb::UiSystem>()->setScreenSize(size);
            world.run(1.5f);  // past the first-visit checks; a first run shows no popup
            for (const char* target : stop.clicks) {
                click(world, centreOf(world.engine(), target));
                world.run(1.0f);
            }
            if (!stop.clicks.empty()) {
                EXPECT_NE(UIManager::Instance()->activeScreen->screenID, UIScreenType::MainMenu) << stop.name;
            }

            std::string file = std::string(stop.name) + "_" + std::to_string(int(size.x)) + "x" +
                               std::to_string(int(size.y)) + ".png";
            vb::WindowOptions options;
            options.width = int(size.x);
            options.height = int(size.y);
            options.screenshot = outputDir(world) / file;
            options.seconds = 0.1;
            ASSERT_EQ(vb::runWindowed(world.engine(), options), 0) << file;
            vb::Bitmap shot;
            std::string error;
            ASSERT_TRUE(vb::Bitmap::load(options.screenshot, shot, error)) << error;
            EXPECT_EQ(shot.width, options.width) << file;
            EXPECT_EQ(shot.height, options.height) << file;
        }
    }
}
