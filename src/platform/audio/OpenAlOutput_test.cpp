/*
 * Runs the OpenAL output against OpenAL's null driver and reads back what the device was told for
 * each source. The driver is chosen by an environment variable during static initialization,
 * before a test can open a device. Tests that need a device get it from the rig and skip
 * themselves if none opens; the others check that the game stays silent but keeps its playback
 * state.
 */
#include <gtest/gtest.h>

#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

// OpenAL's "no output" driver mixes like a real card without one, so these tests run anywhere.
const bool nullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

// world must stay declared before audio, because audio is a reference taken from the world's
// engine while the rig is being built.
struct Rig {
    TestWorld world;
    AudioSystem& audio = *world.engine().system<AudioSystem>();
    Asset<AudioClip> clip(const char* name) { return world.engine().assets().load<AudioClip>(name); }
    AudioSource& source(const char* clipName, bool loop = false) {
        auto& s = world.create("Speaker").addComponent<AudioSource>();
        s.clip = clip(clipName);
        s.loop = loop;
        return s;
    }
    // Null if no device opens. Until this is called the world runs on the silent output.
    OpenAlOutput* device() {
        return audio.openDevice() ? dynamic_cast<OpenAlOutput*>(&audio.output()) : nullptr;
    }
};

int linesContaining(const TestWorld& world, const std::string& fragment) {
    const auto& lines = world.log();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

}  // namespace

TEST(OpenAlOutput, HeadlessRunsOpenNoDevice) {
    ASSERT_TRUE(nullDriver);
    Rig rig;
    AudioSource& hum = rig.source("audio/engine_hum.wav", true);
    hum.play();
    rig.world.run(0.5f);
    EXPECT_TRUE(hum.isPlaying());
    EXPECT_FALSE(rig.audio.output().audible());
    // Playing a sound must not open a device by itself; only openDevice() may.
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST(OpenAlOutput, MissingDeviceRunsSilentAndSaysSoOnce) {
    Rig rig;
    EXPECT_FALSE(rig.audio.openDevice("Velbrook test: no such device"));
    // The second failure must return false again but add no second log line.
    EXPECT_FALSE(rig.audio.openDevice("Velbrook test: no such device"));
    EXPECT_EQ(linesContaining(rig.world, "the game runs silent"), 1);
    AudioSource& click = rig.source("audio/click.wav");
    click.play();
    rig.world.step();
    // The clip counts as playing although nothing can be heard, since the source keeps its own
    // time.
    EXPECT_TRUE(click.isPlaying());
    EXPECT_FALSE(rig.audio.output().audible());
}

TEST(OpenAlOutput, VoicesFollowVolumePitchMuteLoopAndStop) {
    Rig rig;
    OpenAlOutput* out = rig.device();
    if (!out) GTEST_SKIP() << "OpenAL has no null driver here";
    AudioSource& hum = rig.source("audio/engine_hum.wav", true);
    hum.volume = 0.5f;
    hum.play();
    auto voices = out->voicesOf(hum);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].playing);
    EXPECT_TRUE(voices[0].looping);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);

    hum.pitch = -1.5f;  // reverse play is not a thing the device does: it plays forwards
    hum.mute = true;
    // Changed fields reach the voice in the output's per-frame update, so a step is needed here.
    // The values checked before came straight from play().
    rig.world.step();
    voices = out->voicesOf(hum);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.0f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);

    hum.mute = false;
    hum.playOneShot(rig.clip("audio/gunshot.wav"), 0.5f);
    voices = out->voicesOf(hum);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_TRUE(voices[1].oneShot);
    EXPECT_FALSE(voices[1].looping);
    // Source volume 0.5 times the one-shot's scale 0.5. Unmuting needs no step here, as starting a
    // voice reads the source's current fields.
    EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);

    hum.stop();
    EXPECT_TRUE(out->voicesOf(hum).empty());
    EXPECT_EQ(out->voicesInUse(), 0u);
}

TEST(OpenAlOutput, VoicesEndWithTheGameClockAndWithTheirSource) {
    Rig rig;
    OpenAlOutput* out = rig.device();
    if (!out) GTEST_SKIP() << "OpenAL has no null driver here";
    AudioSource& click = rig.source("audio/click.wav");
    AudioSource& door = rig.source("audio/door.wav");
    click.play();
    door.play();
    EXPECT_EQ(out->voicesInUse(), 2u);
    // The stock clip test bounds the click to at most 0.2 seconds and the door to at least 0.3, so
    // this falls between their ends.
    rig.world.run(0.2f);  // the click is over by the game clock, the door is not
    EXPECT_TRUE(out->voicesOf(click).empty());
    EXPECT_EQ(out->voicesOf(door).size(), 1u);
    // With the entity gone the voice has no owner, and the next update must free it though its
    // clip is not over.
    rig.world.engine().destroy(door.entity());
    rig.world.step(2);
    EXPECT_EQ(out->voicesInUse(), 0u);
}

TEST(OpenAlOutput, PicksUpSourcesPlayingBeforeTheDeviceOpened) {
    Rig rig;
    AudioSource& hum = rig.source("audio/engine_hum.wav", true);
    hum.play();
    rig.world.run(0.5f);
    OpenAlOutput* out = rig.device();
    if (!out) GTEST_SKIP() << "OpenAL has no null driver here";
    auto voices = out->voicesOf(hum);
    ASSERT_EQ(voices.size(), 1u);
    // The hum lasts at least 0.9 seconds, so half a second in it has not looped yet. The margin
    // allows for the device running on a clock of its own.
    EXPECT_NEAR(voices[0].offset, hum.time(), 0.05f);
}

TEST(OpenAlOutput, OneShotFloodStaysWithinTheVoicePool) {
    Rig rig;
    OpenAlOutput* out = rig.device();
    if (!out) GTEST_SKIP() << "OpenAL has no null driver here";
    AudioSource& hum = rig.source("audio/engine_hum.wav", true);
    hum.play();
    AudioSource& gun = rig.source("audio/gunshot.wav");
    // The hum holds one of the 48 voices, so 47 shots fill the pool and each of the other 53
    // replaces the oldest shot. No frame runs in between, so no voice is freed by ending.
    for (int i = 0; i < 100; ++i) gun.playOneShot(gun.clip);
    EXPECT_EQ(out->voicesInUse(), OpenAlOutput::kMaxVoices);
    EXPECT_EQ(out->voicesOf(hum).size(), 1u);  // one-shots give way to each other first
}
