// The damage rules the power effects carry: who is hurt, by how much, how often, and who never is.
#include <gtest/gtest.h>

#include "herolevels/AreaForceEffect.h"
#include "herolevels/ProjectileEffect.h"
#include "herolevels/RayEffect.h"
#include "herolevels/testkit/HeroTestKit.h"
#include "platform/physics/SphereCollider.h"

namespace {

using herotest::hitsTaken;

// One frame is made exactly one physics step long, so step(n) in the tests below also counts the
// damage steps of a blast.
struct Field {
    herotest::HeroWorld h;
    Field() {
        h.world.frameTime = h.engine().clock().fixedDeltaTime;  // one physics step a frame
        h.ground();
    }
    // Returns the blast still switched off, so that a test can set further fields, such as the
    // duration, before setActive(true) runs onActivate with the final values.
    AreaForceEffect& blast(const std::string& tags, float radius = 4.0f) {
        vb::Entity& e = h.world.create("Blast");
        e.setActive(false);
        auto& effect = e.addComponent<AreaForceEffect>();
        effect.TagsToDamage = tags;
        effect.radius = radius;
        return effect;
    }
};

// The blast stays at the origin with a radius of 4. The near enemy is about 2.2 away and the far
// one about 7.1. The civilian, the AI enemy and the hero are all inside the radius too, so the
// civilian and the hero can only be spared by the tag rules, not by distance.
TEST(AreaForceEffectTest, AHeroBlastKillsEnemiesInItsRadiusInItsFirstStepAndSparesTheRest) {
    Field f;
    EnemyHealthHandlerCustom& near = f.h.enemy(vb::Vec3(2, 1, 0));
    EnemyHealthHandlerCustom& far = f.h.enemy(vb::Vec3(7, 1, 0));
    EnemyHealthHandlerCustom& civilian = f.h.enemy(vb::Vec3(-2, 1, 0), "Civilian");
    vb::Health& ai = f.h.aiEnemy(vb::Vec3(0, 1, 2));
    vb::Health& hero = f.h.player(vb::Vec3(0, 1, -1));
    f.h.world.step();
    f.blast("Enemy").entity().setActive(true);
    f.h.world.step(2);  // its first run, then its first physics step
    EXPECT_EQ(hitsTaken(near), 1);
    EXPECT_LE(near.CurrentHitPoints, 0.0f);
    EXPECT_TRUE(ai.isDead());
    EXPECT_EQ(hitsTaken(far), 0) << "beyond the radius";
    EXPECT_EQ(hitsTaken(civilian), 0) << "another tag is never hurt";
    EXPECT_EQ(hero.currentHealth(), 100.0f) << "the hero's own power";
    EXPECT_TRUE(f.h.world.logged("Damage Applied"));
    EXPECT_TRUE(f.h.world.logged("Enemy"));
}

// Health is raised to 400 because the usual 100 would be gone after two hits of 50. The first two
// frames give one hit, 400 to 350, since the first run takes a frame; the next two give two hits,
// 350 to 250.
TEST(AreaForceEffectTest, AnEnemyBlastTakesFiftyFromThePlayerEveryStepWhileInside) {
    Field f;
    vb::Health& hero = f.h.player(vb::Vec3(1, 1, 0));
    hero.maxHealth(400.0f);
    hero.currentHealth(400.0f);
    EnemyHealthHandlerCustom& caster = f.h.enemy(vb::Vec3(0, 1, 1));
    f.h.world.step();
    f.blast("Player").entity().setActive(true);
    f.h.world.step(2);
    EXPECT_EQ(hero.currentHealth(), 350.0f) << "its first physics step";
    f.h.world.step(2);
    EXPECT_EQ(hero.currentHealth(), 250.0f);
    EXPECT_EQ(hitsTaken(caster), 0) << "an enemy's power spares enemies";
    // A distance of 20 is far beyond the radius of 4. The health is read only after one more step,
    // because that step may still find the hero at the old place.
    hero.entity().transform().position(vb::Vec3(20, 1, 0));
    f.h.world.step();  // the world takes the move in at its next step
    float left = hero.currentHealth();
    f.h.world.step(3);
    EXPECT_EQ(hero.currentHealth(), left) << "out of the area";
}

// A thousand health leaves room for twenty hits of 50. Were the hero brought down to zero, the
// second comparison would hold even if the blast never stopped.
TEST(AreaForceEffectTest, ABlastWithADurationStopsHurtingWhenItEnds) {
    Field f;
    vb::Health& hero = f.h.player(vb::Vec3(1, 1, 0));
    hero.maxHealth(1000.0f);
    hero.currentHealth(1000.0f);
    f.h.world.step();
    AreaForceEffect& pulse = f.blast("Player");
    pulse.duration = 0.1f;
    pulse.entity().setActive(true);
    f.h.world.run(0.3f);
    float left = hero.currentHealth();
    EXPECT_LT(left, 1000.0f);
    f.h.world.run(0.3f);
    EXPECT_EQ(hero.currentHealth(), left) << "the pulse is over though the entity stays";
}

// The beam starts at height 1, level with the enemies, and reaches 20 along +z. The enemy at z 10
// is in its path, the one at z 30 is past its end, and the one at x 6 is well to the side.
TEST(RayEffectTest, TheBeamHurtsAlongItsForwardUpToItsReach) {
    Field f;
    EnemyHealthHandlerCustom& ahead = f.h.enemy(vb::Vec3(0, 1, 10));
    EnemyHealthHandlerCustom& beyond = f.h.enemy(vb::Vec3(0.3f, 1, 30));
    EnemyHealthHandlerCustom& aside = f.h.enemy(vb::Vec3(6, 1, 10));
    f.h.world.step();
    vb::Entity& beam = f.h.world.create("Beam");
    beam.setActive(false);
    beam.transform().position(vb::Vec3(0, 1, 0));
    auto& ray = beam.addComponent<RayEffect>();
    ray.rayDistance = 20.0f;
    ray.delay = 0.1f;
    beam.setActive(true);
    // No frame has run since the activation, so this shows that switching the beam on does not
    // strike by itself.
    EXPECT_EQ(hitsTaken(ahead), 0) << "waits its delay";
    f.h.world.run(0.2f);
    EXPECT_EQ(hitsTaken(ahead), 1);
    EXPECT_EQ(hitsTaken(beyond), 0);
    EXPECT_EQ(hitsTaken(aside), 0);
    EXPECT_TRUE(f.h.world.logged("Enemy"));
    f.h.world.run(0.5f);
    EXPECT_EQ(hitsTaken(ahead), 1) << "once, unless it follows in real time";

    // The beam is switched off and on so that it starts again with the new setting. The one hit
    // from the first part is still in the count, so more than 3 means at least three new hits.
    ray.updateRealtime = true;
    beam.setActive(false);
    beam.setActive(true);
    f.h.world.run(0.3f);
    EXPECT_GT(hitsTaken(ahead), 3) << "again every frame";
}

TEST(ProjectileEffectTest, AThrowStrikesOnceThenStopsAndHidesItsBody) {
    struct Case {
        std::string tags;
        bool enemyHurt, playerHurt;
    };
    // Each case builds its own world, so hits and health start afresh. Both targets are present in
    // both cases, which lets the test also check that the one not aimed at stays unhurt.
    for (const Case& c : {Case{"Enemy", true, false}, Case{"Player", false, true}}) {
        Field f;
        EnemyHealthHandlerCustom& enemy = f.h.enemy(vb::Vec3(0, 1, 6));
        vb::Health& player = f.h.player(vb::Vec3(0, 1, -6));
        vb::Entity& shot = f.h.world.create("Ice");
        shot.setActive(false);
        // The shot starts 3 units short of its target: from z 3 towards the enemy at 6, or from z
        // -3 towards the player at -6, where a half turn about the vertical axis points it along
        // -z. At speed 20 that takes about 0.15 seconds, well within the one-second run.
        shot.transform().position(vb::Vec3(0, 1, c.enemyHurt ? 3.0f : -3.0f));
        if (!c.enemyHurt) shot.transform().rotation(vb::math::euler(0, 180, 0));
        auto& rb = shot.addComponent<vb::RigidBody>();
        rb.useGravity(false);
        shot.addComponent<vb::SphereCollider>().radius(0.3f);
        // The visible part is a child entity, so the test can see it hidden separately from the
        // shot that carries the projectile.
        vb::Entity& look = f.h.world.create("Look", &shot);
        auto& projectile = shot.addComponent<ProjectileEffect>();
        projectile.TagsToDamage = c.tags;
        projectile.speed = 20.0f;
        projectile.body = &look;
        projectile.impactEffect = "hero_ice_burst";
        shot.setActive(true);
        f.h.world.run(1.0f);
        EXPECT_TRUE(projectile.struck()) << c.tags;
        EXPECT_FALSE(look.activeSelf()) << c.tags;
        EXPECT_EQ(hitsTaken(enemy), c.enemyHurt ? 1 : 0) << c.tags;
        EXPECT_EQ(player.currentHealth(), c.playerHurt ? 50.0f : 100.0f) << c.tags;
    }
}

// A straight flight along +z would pass 6 units to the side of the player, so a hit proves the
// turn. The player is about 8.5 units away, some 1.2 seconds at speed 7, and the 3-second run
// leaves time for the curve.
TEST(ProjectileEffectTest, ASeekingOrbTurnsOntoThePlayerItWasNotAimedAt) {
    Field f;
    vb::Health& player = f.h.player(vb::Vec3(6, 1, 6));
    vb::Entity& orb = f.h.world.create("Orb");
    orb.setActive(false);
    orb.transform().position(vb::Vec3(0, 1, 0));  // launched north; the player stands north-east
    auto& rb = orb.addComponent<vb::RigidBody>();
    rb.useGravity(false);
    orb.addComponent<vb::SphereCollider>().radius(0.4f);
    auto& projectile = orb.addComponent<ProjectileEffect>();
    projectile.TagsToDamage = "Player";
    projectile.speed = 7.0f;
    projectile.seekTag = "Player";
    projectile.turnRate = 120.0f;
    orb.setActive(true);
    f.h.world.run(3.0f);
    EXPECT_TRUE(projectile.struck());
    EXPECT_EQ(player.currentHealth(), 50.0f);
}

}  // namespace
