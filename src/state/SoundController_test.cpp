/*
 * Loads a small menu scene and checks the buttons, the mutes and the stored flags after the first
 * run and after each switch. The scene is loaded twice in one world to show that the choice lives
 * in the preference store and not in the component.
 */
#include "state/SoundController.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"
#include "state/StateTypes.h"

namespace {

// The switch entity has an AudioSource of its own besides the one mysource points to, so the tests
// can look at each separately.
constexpr const char* kMenu = R"({"entities": [
  {"id": "music", "name": "Music", "components": [{"type": "AudioSource", "loop": true}]},
  {"id": "on", "name": "MusicOnButton"},
  {"id": "off", "name": "MusicOffButton"},
  {"id": "switch", "name": "MusicSwitch", "components": [
    {"type": "AudioSource"},
    {"type": "SoundController", "mysource": {"entity": "#music", "component": "AudioSource"},
     "on": "#on", "off": "#off"}]}
]})";

struct Menu {
    vb::Entity* on;
    vb::Entity* off;
    vb::AudioSource* own;
    vb::AudioSource* music;
    SoundController* controller;
};

// Uses EXPECT_TRUE because an ASSERT cannot be used in a function that returns a value. The
// pointers returned belong to this load of the scene.
Menu loadMenu(vb::TestWorld& world) {
    auto file = world.dataDir() / "menu.json";
    std::ofstream(file) << kMenu;
    EXPECT_TRUE(world.scenes().loadFileNow(file, "menu.json"));
    world.step();  // the controller's first run
    vb::Entity* sw = world.engine().find("MusicSwitch");
    auto* controller = sw->getComponent<SoundController>();
    return {controller->on.get(), controller->off.get(), sw->getComponent<vb::AudioSource>(),
            controller->mysource.get(), controller};
}

vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}

}  // namespace

TEST(SoundController, FirstRunOnAFreshStoreTurnsMusicOn) {
    vb::TestWorld world({registerStateTypes});
    Menu menu = loadMenu(world);
    EXPECT_EQ(prefs().getInt("Initialized"), 1);
    EXPECT_EQ(prefs().getInt("PlayMusics"), 1);
    EXPECT_FALSE(menu.on->activeSelf());
    EXPECT_TRUE(menu.off->activeSelf());
    EXPECT_FALSE(menu.own->mute);
}

// MusicOff stores 0 and Initialized is already 1, so the second load skips writing the first-run
// 1, reads 0 and shows the on button.
TEST(SoundController, MusicOffIsRememberedByTheNextSceneLoadAndMusicOnUndoesIt) {
    vb::TestWorld world({registerStateTypes});
    Menu menu = loadMenu(world);
    // Sent by name, which also checks that the method is registered in describe().
    world.engine().sendMessage(menu.controller->entity(), "MusicOff");  // as its button does
    EXPECT_TRUE(menu.on->activeSelf());
    EXPECT_FALSE(menu.off->activeSelf());
    EXPECT_TRUE(menu.music->mute);
    EXPECT_EQ(prefs().getInt("PlayMusics"), 0);
    EXPECT_TRUE(world.logged(" Off Function Occured"));

    // Use the pointers in again from here on; those in menu came from the earlier load.
    Menu again = loadMenu(world);
    EXPECT_EQ(prefs().getInt("Initialized"), 1);
    EXPECT_EQ(prefs().getInt("PlayMusics"), 0);
    EXPECT_TRUE(again.on->activeSelf());
    EXPECT_FALSE(again.off->activeSelf());
    EXPECT_TRUE(again.own->mute);

    again.controller->MusicOn();
    EXPECT_FALSE(again.on->activeSelf());
    EXPECT_TRUE(again.off->activeSelf());
    EXPECT_FALSE(again.music->mute);
    EXPECT_EQ(prefs().getInt("PlayMusics"), 1);
}
