/*
 * Runs the router and the music switch together in one scene and checks both the audio sources and
 * the counts in the run report. Switches are changed through the controller or directly in the
 * store, and a world step must follow, because the router acts only during a frame. Besides the
 * music there are two looping effects, one of which the scene itself mutes.
 */
#include "state/SoundRouter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"
#include "state/SoundController.h"
#include "state/StateTypes.h"

namespace {

// A looping music track behind the music switch, and a looping effect that has its own mute.
constexpr const char* kScene = R"({"entities": [
  {"id": "music", "name": "Music", "components": [
    {"type": "AudioSource", "clip": "audio/music/menu.wav", "loop": true},
    {"type": "SoundRouter", "music": [{"entity": "#music", "component": "AudioSource"}]}]},
  {"id": "engine", "name": "Engine", "components": [
    {"type": "AudioSource", "clip": "audio/engine_hum.wav", "loop": true, "playOnAwake": true}]},
  {"id": "quiet", "name": "Quiet", "components": [
    {"type": "AudioSource", "clip": "audio/engine_hum.wav", "loop": true, "playOnAwake": true, "mute": true}]},
  {"id": "on", "name": "MusicOnButton"},
  {"id": "off", "name": "MusicOffButton"},
  {"id": "switch", "name": "MusicSwitch", "components": [
    {"type": "SoundController", "mysource": {"entity": "#music", "component": "AudioSource"},
     "on": "#on", "off": "#off"}]}
]})";

// Loads the scene and runs one frame on construction, so the router has already applied the
// switches when a test begins. The source pointers stay useful only as long as world does, hence
// both live in one object.
struct Scene {
    vb::TestWorld world{{registerStateTypes}};
    vb::AudioSource *music, *effect, *quiet;
    Scene() {
        auto file = world.dataDir() / "sounds.json";
        std::ofstream(file) << kScene;
        EXPECT_TRUE(world.scenes().loadFileNow(file, "sounds.json"));
        world.step();
        music = world.engine().find("Music")->getComponent<vb::AudioSource>();
        effect = world.engine().find("Engine")->getComponent<vb::AudioSource>();
        quiet = world.engine().find("Quiet")->getComponent<vb::AudioSource>();
    }
    // Builds a new report on each call, so the counts reflect the moment of asking.
    nlohmann::json audio() {
        nlohmann::json report;
        world.engine().reportSections().write(report);
        return report["audio"];
    }
};

vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}

}  // namespace

TEST(SoundRouter, MusicFollowsTheMusicSwitch) {
    Scene s;
    // The music source has no playOnAwake in the scene, so it is the router that started it.
    EXPECT_TRUE(s.music->playingClip());  // a fresh store plays music
    EXPECT_EQ(s.audio()["music"], nlohmann::json({{"playing", 1}, {"audible", 1}}));

    s.world.engine().find("MusicSwitch")->getComponent<SoundController>()->MusicOff();
    // MusicOff by itself only mutes the source and stores 0; this step lets the router stop the
    // track.
    s.world.step();
    EXPECT_FALSE(s.music->playingClip());
    EXPECT_EQ(s.audio()["music"], nlohmann::json({{"playing", 0}, {"audible", 0}}));
    EXPECT_EQ(s.audio()["PlayMusics"], false);

    s.world.engine().find("MusicSwitch")->getComponent<SoundController>()->MusicOn();
    s.world.step();
    EXPECT_TRUE(s.music->playingClip());
    // MusicOff left the source muted, so a restart alone would not be enough for it to be heard.
    EXPECT_FALSE(s.music->mute);
}

// Each row is a pair of switch values and whether the effect should be heard. Only 1 for
// PlaySounds with 0 for sound lets it through.
TEST(SoundRouter, EffectsAreHeardOnlyWithBothSoundSwitchesOnAndKeepTheirOwnMute) {
    struct Case {
        int playSounds, sound;
        bool heard;
    };
    for (Case c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, 1, false}}) {
        // A new scene per row, so no mute or stored switch is left over from the row before.
        Scene s;
        prefs().setInt("PlaySounds", c.playSounds);
        prefs().setInt("sound", c.sound);
        s.world.step();
        // Effects are silenced by muting and not by stopping, so the loop keeps running in all
        // three rows.
        EXPECT_TRUE(s.effect->isPlaying());
        EXPECT_EQ(!s.effect->mute, c.heard) << c.playSounds << c.sound;
        // At most 1, although two effects play: the quiet one is muted and never counts as
        // audible.
        EXPECT_EQ(s.audio()["effects"]["audible"], c.heard ? 1 : 0);
        EXPECT_TRUE(s.music->playingClip());  // music has its own switch

        // Turns both switches on again to check that the router lifts its own mute and no other.
        prefs().setInt("PlaySounds", 1);
        prefs().setInt("sound", 0);
        s.world.step();
        EXPECT_FALSE(s.effect->mute);
        EXPECT_TRUE(s.quiet->mute);  // muted by its own scene, not by the switch
    }
}
