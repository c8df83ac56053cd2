/*
 * Fires real explosions into a small physics world and checks who is pushed, who is hurt and what
 * is shown. Blast builds a world without gravity, so velocity comes from the explosion alone, and
 * its explode() runs the blast at the origin, then steps the world once. Ledger hooks into the
 * damage side and records what each receiver was dealt. Tests place bodies, step the world,
 * explode and then read velocities or the ledger.
 */
#include "platform/particles/Explosion.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/testkit/PhysicsTestKit.h"
#include "platform/render/RenderSystem.h"

using namespace vb;
using namespace vb::testkit;

namespace {

// Stands in for the game's hit points: entities tagged "Hurtable" (or under one) take the damage.
struct Ledger {
    std::map<std::string, ExplosionHit> hits;
    std::map<std::string, int> count;
    Ledger() {
        // The second lambda captures this, so the hook must not outlive the Ledger; the destructor
        // replaces it with an empty one.
        particles::setExplosionDamageHook({[](Entity& struck) -> Entity* {
                                               // Walks up from the struck entity, so a collider on
                                               // a child counts for its tagged ancestor.
                                               for (Entity* e = &struck; e; e = e->parent())
                                                   if (e->compareTag("Hurtable")) return e;
                                               return nullptr;
                                           },
                                           [this](Entity& receiver, const ExplosionHit& hit) {
                                               hits[receiver.name()] = hit;
                                               ++count[receiver.name()];
                                           }});
    }
    ~Ledger() { particles::setExplosionDamageHook({}); }
};

struct Blast {
    TestWorld world{{registerRenderTypes, registerPhysicsTypes, registerParticleTypes}};
    Blast() {
        fixedFrames(world);
        physics(world).gravity({0, 0, 0});
    }
    Entity& crate(const std::string& name, const Vec3& at) {
        return makeBox(world, name, at, Vec3(0.5f), 10.0f);
    }
    Entity& victim(const std::string& name, const Vec3& at) {
        Entity& e = makeSphere(world, name, at, 0.3f, 0.0f);
        e.tag("Hurtable");
        return e;
    }
    ExplosionResult explode(float radius = 5.0f) {
        ExplosionSettings explosion;
        explosion.center = {0, 0, 0};
        explosion.radius = radius;
        explosion.force = 100.0f;
        explosion.damage = 80.0f;
        explosion.upwardsModifier = 0.0f;
        // The result is taken before the step, so its counts describe the blast alone.
        ExplosionResult r = particles::explode(world.engine(), explosion);
        world.step();
        return r;
    }
};

}  // namespace

TEST(Explosion, PushesBodiesWithinItsRadiusAwayFromTheCentreAndNothingBeyond) {
    Blast b;
    Entity& near = b.crate("Near", {1, 0, 0});
    Entity& edge = b.crate("Edge", {0, 0, -4});
    Entity& far = b.crate("Far", {6, 0, 0});
    Entity& heavyStatic = makeBox(b.world, "Wall", {0, 0, 2}, Vec3(1), 0.0f);
    b.world.step();
    ExplosionResult r = b.explode();
    EXPECT_EQ(r.bodiesPushed, 2);
    Vec3 vNear = near.getComponent<RigidBody>()->velocity(),
         vEdge = edge.getComponent<RigidBody>()->velocity();
    EXPECT_GT(vNear.x, 0.0f);
    // At distance 1 of 5 the impulse is 100 * 0.8 = 80, which gives a mass of 10 a speed of 8.
    EXPECT_NEAR(vNear.x, 100.0f * (1.0f - 1.0f / 5.0f) / 10.0f, 0.5f);  // impulse / mass, faded by distance
    EXPECT_LT(vEdge.z, 0.0f);
    EXPECT_GT(glm::length(vNear), glm::length(vEdge));
    EXPECT_EQ(far.getComponent<RigidBody>()->velocity(), Vec3(0));
    EXPECT_EQ(heavyStatic.transform().position(), Vec3(0, 0, 2));
}

TEST(Explosion, DamagesEachReceiverOnceFadingWithDistanceAndNothingBeyond) {
    Blast b;
    Ledger ledger;
    b.victim("Centre", {0, 0, 0});
    Entity& twoColliders = b.victim("Big", {3, 0, 0});
    // Arm is untagged and resolves to Big through its parent, so two colliders in range must still
    // make one hit.
    makeSphere(b.world, "Arm", {3.3f, 0, 0}, 0.2f, 0.0f).setParent(&twoColliders);
    // With a radius of 0.3, even its nearest point is 5.2 from the centre, beyond the blast radius
    // of 5.
    b.victim("Outside", {5.5f, 0, 0});
    b.crate("Crate", {0, 0, 2});  // pushed, not hurt: the hook finds no receiver
    b.world.step();
    ExplosionResult r = b.explode();
    EXPECT_EQ(r.receiversDamaged, 2);
    EXPECT_EQ(ledger.count["Centre"], 1);
    EXPECT_EQ(ledger.count["Big"], 1);
    EXPECT_EQ(ledger.count.count("Outside"), 0u);
    EXPECT_FLOAT_EQ(ledger.hits["Centre"].damage, 80.0f);
    // Three quarters of the damage fades across the radius: at 3 of 5 that is 80 * (1 - 0.45) =
    // 44.
    EXPECT_FLOAT_EQ(ledger.hits["Big"].damage, 80.0f * (1.0f - 0.75f * 3.0f / 5.0f));
    EXPECT_GT(ledger.hits["Big"].impulse.x, 0.0f);
    EXPECT_FALSE(ledger.hits["Big"].bodyPushed);
}

TEST(Explosion, ShowsItsEffectAtTheCentre) {
    Blast b;
    ExplosionSettings explosion;
    explosion.center = {4, 1, 2};
    particles::explode(b.world.engine(), explosion);
    // No frame has run since the blast, so the emitter is still in its first cycle.
    auto emitters = b.world.engine().findAll<ParticleEmitter>();
    ASSERT_EQ(emitters.size(), 1u);
    EXPECT_EQ(emitters[0]->effect, "explosion");
    EXPECT_EQ(emitters[0]->transform().position(), Vec3(4, 1, 2));
    EXPECT_TRUE(emitters[0]->isPlaying());
}
