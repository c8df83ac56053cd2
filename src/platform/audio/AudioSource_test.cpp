/*
 * Checks that a source's playing state follows scaled game time through pause, looping, stop and
 * one-shots, using silent clips made in memory.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {
// At 1000 mono samples a second, 2 seconds is 2000 samples, so clip lengths come out exact.
Asset<AudioClip> silence(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0);
    return Asset<AudioClip>(clip, "memory");
}
}  // namespace

TEST(AudioSource, PlaybackFollowsTheScaledClock) {
    TestWorld world;
    AudioSource& s = world.create("Speaker").addComponent<AudioSource>();
    s.clip = silence(2.0f);
    world.step();
    s.play();
    world.run(1.9f);
    EXPECT_TRUE(s.isPlaying());
    Time::setTimeScale(0.0f);  // a paused game holds the sound where it is
    world.run(5.0f);
    EXPECT_TRUE(s.isPlaying());
    Time::setTimeScale(1.0f);
    // 1.9 and 0.2 seconds pass the clip's 2 only if the pause added nothing.
    world.run(0.2f);
    EXPECT_FALSE(s.isPlaying());

    s.loop = true;
    s.play();
    world.run(5.0f);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    s.loop = false;
    s.playOneShot(silence(0.5f));
    EXPECT_TRUE(s.isPlaying());
    world.run(0.6f);
    EXPECT_FALSE(s.isPlaying());
}
