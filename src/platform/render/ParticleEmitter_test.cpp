/*
 * Steps a test world with fixed frame times and counts or measures the particles of one emitter.
 * The helper hands out a silent, empty emitter, so the numbers expected below come from what the
 * test itself sets and starts.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

ParticleEmitter& emitter(TestWorld& world) {
    Entity& e = world.create("Sparks");
    auto& p = e.addComponent<ParticleEmitter>();
    // playOnAwake is on by default, so the emitter may already be running with default settings
    // when it is returned.
    p.stop();
    p.clear();
    return p;
}

}  // namespace

TEST(ParticleEmitter, EmitsAtItsRateAndInBurstsAndLetsParticlesDie) {
    TestWorld world({registerRenderTypes});
    world.frameTime = 0.05f;
    ParticleEmitter& p = emitter(world);
    p.rate = 20.0f;
    p.burst = 5;
    p.lifetime = 0.5f;
    p.duration = 10.0f;
    p.play();
    // play() fires the burst at once, before a frame has passed.
    EXPECT_EQ(p.particles().size(), 5u);
    world.step(2);  // 0.1 s at 20 a second: two more
    EXPECT_EQ(p.particles().size(), 7u);
    p.stop();
    // Longer than the 0.5 s lifetime, so the youngest particle has died too.
    world.run(0.6f);
    EXPECT_TRUE(p.particles().empty());
    EXPECT_FALSE(p.isAlive());
}

TEST(ParticleEmitter, ParticlesFlyInTheConeFallAndFade) {
    TestWorld world({registerRenderTypes});
    world.frameTime = 0.1f;
    ParticleEmitter& p = emitter(world);
    p.transform().eulerAngles({-90, 0, 0});  // forward points up
    p.spread = 10.0f;
    p.speed = 5.0f;
    p.gravity = 1.0f;
    p.lifetime = 2.0f;
    p.color = {1, 1, 1, 1};
    p.endColor = {1, 1, 1, 0};
    p.emit(50);
    // A particle on the rim of the cone has the least upward speed, 5 * cos(10 degrees), about
    // 4.92.
    for (const auto& q : p.particles()) EXPECT_GT(q.velocity.y, 5.0f * std::cos(glm::radians(10.0f)) - 1e-4f);
    world.step(5);
    for (const auto& q : p.particles()) {
        // Half a second of gravity takes 4.905 off, so even one fired straight up keeps no more
        // than 0.095. At age 0.5 of 2 s a quarter of the fade is done, hence alpha 0.75.
        EXPECT_LT(q.velocity.y, 5.0f - 9.81f * 0.5f + 1e-3f);
        EXPECT_NEAR(p.colorAt(q).a, 0.75f, 1e-4f);
    }
}

TEST(ParticleEmitter, CapsLoopsAndPausesWithTheGame) {
    TestWorld world({registerRenderTypes});
    world.frameTime = 0.1f;
    ParticleEmitter& p = emitter(world);
    p.maxParticles = 30;
    // Nothing dies of age during this test, so the counts show emission alone.
    p.lifetime = 100.0f;
    p.emit(100);
    EXPECT_EQ(p.particles().size(), 30u);
    p.clear();

    p.loop = false;
    p.rate = 0.0f;
    p.burst = 3;
    p.duration = 0.5f;
    p.play();
    world.run(1.0f);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particles().size(), 3u);  // one burst, no loop

    p.clear();
    p.loop = true;
    p.play();
    // Bursts of 3 fall at 0, 0.5 and 1.0 s, and the extra 0.05 s keeps rounding from losing the
    // last one.
    world.run(1.05f);
    EXPECT_EQ(p.particles().size(), 9u);  // a burst at the start and one per looped cycle
    Vec3 before = p.particles()[0].position;
    p.speed = 1.0f;
    Time::setTimeScale(0.0f);
    world.step(5);
    EXPECT_EQ(p.particles()[0].position, before);
    EXPECT_EQ(p.particles().size(), 9u);
}
