/*
 * Covers the emitter, the effect files and the pool by stepping a test world with a fixed frame
 * time, so particle counts and velocities can be worked out by hand. Emitter tests start from a
 * silenced emitter, set only the values they depend on and then play or emit. Effect tests follow
 * a bad name or file to the reason it produces, and the pool test relies on the order of its
 * spawns, since each one changes which emitters are idle.
 */
#include "platform/particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "platform/particles/ParticlePool.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

// A new emitter plays on awake by default, so it is stopped and emptied here to let each test
// count from zero.
ParticleEmitter& emitter(TestWorld& world) {
    Entity& e = world.create("Sparks");
    auto& p = e.addComponent<ParticleEmitter>();
    p.stop();
    p.clear();
    return p;
}

const std::vector<RegisterFn> kTypes = {registerRenderTypes, registerParticleTypes};

}  // namespace

TEST(ParticleEmitter, EmitsAtItsRateAndInBurstsAndLetsParticlesDie) {
    TestWorld world(kTypes);
    world.frameTime = 0.05f;
    ParticleEmitter& p = emitter(world);
    p.settings.rate = 20.0f;
    p.settings.burst = 5;
    p.settings.lifetime = 0.5f;
    p.settings.duration = 10.0f;
    p.play();
    EXPECT_EQ(p.particles().size(), 5u);
    world.step(2);  // 0.1 s at 20 a second: two more
    EXPECT_EQ(p.particles().size(), 7u);
    p.stop();
    // Longer than the 0.5 s lifetime, so even the particles born in the last step have died.
    world.run(0.6f);
    EXPECT_TRUE(p.particles().empty());
    EXPECT_FALSE(p.isAlive());
}

TEST(ParticleEmitter, ParticlesFlyInTheConeFallAndFade) {
    TestWorld world(kTypes);
    world.frameTime = 0.1f;
    ParticleEmitter& p = emitter(world);
    p.transform().eulerAngles({-90, 0, 0});  // forward points up
    p.settings.spread = 10.0f;
    p.settings.speed = 5.0f;
    p.settings.gravity = 1.0f;
    p.settings.lifetime = 2.0f;
    p.settings.color = {1, 1, 1, 1};
    p.settings.endColor = {1, 1, 1, 0};
    p.emit(50);
    // The slowest climb is at the cone's edge: 5 * cos(10 degrees) is about 4.92.
    for (const auto& q : p.particles()) EXPECT_GT(q.velocity.y, 5.0f * std::cos(glm::radians(10.0f)) - 1e-4f);
    world.step(5);
    for (const auto& q : p.particles()) {
        // Half a second of gravity takes off 4.905, so even a particle shot straight up keeps less
        // than 0.1 of its 5.
        EXPECT_LT(q.velocity.y, 5.0f - 9.81f * 0.5f + 1e-3f);
        // Age 0.5 of a 2 s life is a quarter of the fade from 1 to 0.
        EXPECT_NEAR(p.colorAt(q).a, 0.75f, 1e-4f);
    }
}

TEST(ParticleEmitter, CapsLoopsAndPausesWithTheGame) {
    TestWorld world(kTypes);
    world.frameTime = 0.1f;
    ParticleEmitter& p = emitter(world);
    p.settings.maxParticles = 30;
    // Far longer than the test runs, so no particle dies and the counts measure emission alone.
    p.settings.lifetime = 100.0f;
    p.emit(100);
    EXPECT_EQ(p.particles().size(), 30u);
    p.clear();

    p.loop = false;
    // With no steady rate, only bursts can add particles.
    p.settings.rate = 0.0f;
    p.settings.burst = 3;
    p.settings.duration = 0.5f;
    p.play();
    world.run(1.0f);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particles().size(), 3u);  // one burst, no loop

    p.clear();
    p.loop = true;
    p.play();
    // Cycles of 0.5 s end at 0.5 and 1.0, so three bursts of 3 make 9. The extra 0.05 s puts the
    // second end clearly within the run.
    world.run(1.05f);
    EXPECT_EQ(p.particles().size(), 9u);  // a burst at the start and one per looped cycle
    Vec3 before = p.particles()[0].position;
    p.settings.speed = 1.0f;
    // A zero time scale makes the frame's delta zero, so nothing moves, ages or is owed.
    Time::setTimeScale(0.0f);
    world.step(5);
    EXPECT_EQ(p.particles()[0].position, before);
    EXPECT_EQ(p.particles().size(), 9u);
}

TEST(ParticleEffect, EveryEffectTheGameNamesLoadsWithItsOwnLook) {
    TestWorld world(kTypes);
    std::vector<std::string> names = {"sparks", "smoke", "fire",  "explosion",
                                      "debris", "dust",  "blood", "muzzle"};
    for (const std::string& name : names) {
        std::string error;
        Asset<ParticleEffect> effect = ParticleEffect::find(world.engine().assets(), name, error);
        ASSERT_TRUE(effect) << name << ": " << error;
        EXPECT_GT(effect->lifetime, 0.0f) << name;
        // An effect needs a burst or a rate; with both at zero it would load but stay invisible.
        EXPECT_GT(effect->burst + effect->rate, 0.0f) << name << " never shows a particle";
    }
}

TEST(ParticleEffect, BadNamesAndBrokenFilesAreRefusedWithTheReason) {
    std::filesystem::path assets = std::filesystem::temp_directory_path() / "vb_particles_bad";
    std::filesystem::create_directories(assets / "particles");
    std::ofstream(assets / "particles" / "typo.json") << R"({"burst": 5, "sped": 3})";
    std::ofstream(assets / "particles" / "wrong.json") << R"({"burst": "many"})";
    // The temporary folder becomes the asset root, so the lookups below find the two broken files.
    TestWorld world(kTypes, 1, assets);
    struct Case {
        std::string name, fragment;
    };
    // Each case stops at a different stage: the name check, the missing file, an unknown key and a
    // value of the wrong type.
    for (const Case& c : std::vector<Case>{{"../scenes/Gameplay", "not an effect name"},
                                           {"nothing", "missing asset \"particles/nothing.json\""},
                                           {"typo", "particles/typo.json: unknown field \"sped\""},
                                           {"wrong", "particles/wrong.json: burst"}}) {
        std::string error;
        EXPECT_FALSE(ParticleEffect::find(world.engine().assets(), c.name, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
    }
    ParticleEmitter& p = emitter(world);
    // Where find only returns the reason, useEffect also logs it with the entity's name.
    EXPECT_FALSE(p.useEffect("typo"));
    EXPECT_TRUE(world.logged("ParticleEmitter on \"Sparks\": particles/typo.json"));
    std::filesystem::remove_all(assets);
}

TEST(ParticleEffect, ASceneNamingAnUnknownEffectDoesNotLoad) {
    TestWorld world(kTypes);
    std::filesystem::path file = world.dataDir() / "bad_effect.json";
    std::ofstream(file) << R"({"entities": [{"id": "fx", "name": "Fx", "components": [
        {"type": "ParticleEmitter", "effect": "smok"}]}]})";
    // The misspelt name is caught by the check on the effect field, which fails the whole scene.
    EXPECT_FALSE(world.scenes().loadFileNow(file, "bad_effect"));
    EXPECT_TRUE(world.logged("effect \"smok\""));
    EXPECT_TRUE(world.logged("ParticleEmitter"));
}

TEST(ParticlePool, OneShotsReuseIdleEmittersAndTakeOverTheOldestWhenAllAreBusy) {
    TestWorld world(kTypes);
    ParticleEmitter* first = particles::spawn(world.engine(), "sparks", {1, 2, 3}, {0, 1, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), Vec3(1, 2, 3));
    EXPECT_NEAR(glm::dot(first->transform().forward(), Vec3(0, 1, 0)), 1.0f, 1e-4f);
    EXPECT_EQ(first->effect, "sparks");
    EXPECT_FALSE(first->loop);
    EXPECT_FALSE(first->particles().empty());
    world.run(2.0f);  // sparks are long gone: the emitter is free again
    // Getting the same pointer back proves reuse, and the look must change with the new effect.
    EXPECT_EQ(particles::spawn(world.engine(), "smoke", {0, 0, 0}), first);
    EXPECT_EQ(first->effect, "smoke");

    ParticlePool& pool = *world.engine().system<ParticlePool>();
    // Starts at 1 because first is already in the pool. No frame runs in between, so all 96 are
    // busy by the end.
    for (size_t i = 1; i < ParticlePool::kMaxEmitters; ++i)
        particles::spawn(world.engine(), "smoke", {0, 0, 0});
    EXPECT_EQ(pool.size(), ParticlePool::kMaxEmitters);
    EXPECT_NE(particles::spawn(world.engine(), "blood", {0, 0, 0}), nullptr);
    EXPECT_EQ(pool.size(), ParticlePool::kMaxEmitters);

    EXPECT_EQ(particles::spawn(world.engine(), "nope", {0, 0, 0}), nullptr);
    // The second request is refused from memory, which is why the log names the effect just once.
    EXPECT_EQ(particles::spawn(world.engine(), "nope", {0, 0, 0}), nullptr);
    EXPECT_EQ(std::count_if(world.log().begin(), world.log().end(),
                            [](const std::string& l) { return l.find("nope") != std::string::npos; }),
              1);
}
