/*
 * Plays out short fights in a small physics world and checks the outcome through the enemy's
 * state, shot count and callbacks and the player's health. Each case gets a fresh Fight, places
 * the player, creates enemies, adjusts their public settings and only then lets time run. The
 * distances are chosen against the default ranges in AIEnemy.h, so changing a default there can
 * alter what a case proves.
 */
#include "platform/character/AIEnemy.h"

#include <gtest/gtest.h>

#include "platform/character/Health.h"
#include "platform/character/MeleeManager.h"
#include "platform/character/testkit/CharacterTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {

struct Fight {
    Walker w;
    Entity* player = nullptr;
    Health* playerHealth = nullptr;

    Fight() {
        makeGround(w.world);
        // A still target standing on its feet, tagged as the player.
        player = &makeBox(w.world, "Player", Vec3(0), Vec3(0.5f, 1.8f, 0.5f), 80.0f);
        // The box is 1.8 high, so lifting its centre by 0.9 puts the entity's position at its
        // feet.
        player->getComponent<BoxCollider>()->center(Vec3(0, 0.9f, 0));
        player->tag("Player");
        // Kinematic, so blows, shots and a chasing enemy cannot push the target and distances stay
        // as placed.
        player->getComponent<RigidBody>()->isKinematic(true);
        playerHealth = &player->addComponent<Health>();
        playerHealth->maxHealth(1000.0f);
        playerHealth->currentHealth(1000.0f);
    }
    // An enemy at `at` looking along +Z.
    AIEnemy& enemy(const Vec3& at, float yaw = 0.0f) {
        Entity& e = w.world.create("Enemy");
        e.transform().position(at);
        e.transform().eulerAngles({0, yaw, 0});
        e.addComponent<CharacterLocomotion>();
        e.addComponent<Health>();
        e.addComponent<MeleeManager>();
        return e.addComponent<AIEnemy>();
    }
    void place(const Vec3& at) { player->transform().position(at); }
};

}  // namespace

TEST(AIEnemy, NoticesThePlayerOnlyInRangeInViewAndInSight) {
    struct Case {
        const char* what;
        Vec3 player;
        bool wall, alerted, noticed;
    };
    // By default sight reaches 20 m, 70 degrees to either side, and hearing 8 m all round. So 25
    // is too far, -10 is out of view and unheard, and -6 is heard. The wall case stands at 10
    // because within 8 m hearing would notice the player regardless of the wall.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, false, false, true},
        {"beyond sight range", {0, 0, 25}, false, false, false},
        {"behind", {0, 0, -10}, false, false, false},
        {"behind, within hearing", {0, 0, -6}, false, false, true},
        {"behind a wall", {0, 0, 10}, true, false, false},
        {"behind, but alerted", {0, 0, -10}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fight f;
        f.place(c.player);
        if (c.wall) makeBox(f.w.world, "Wall", Vec3(0, 1.5f, 5), Vec3(4, 3, 0.3f), 0.0f);
        AIEnemy& e = f.enemy({0, 0, 0});
        e.alerted = c.alerted;
        f.w.run(0.5f);
        EXPECT_EQ(e.seesTarget(), c.noticed);
        EXPECT_EQ(e.state() == AIEnemyState::Chase, c.noticed);
    }
}

TEST(AIEnemy, OneThatNoticesThePlayerCallsTheOthersNearby) {
    Fight f;
    f.place({0, 0, 10});
    AIEnemy& spotter = f.enemy({0, 0, 0});
    // Both helpers face away beyond hearing, so only a call can rouse them. This one is 12 m from
    // the spotter, inside the 25 m of callForHelp; the other is 40 m away.
    AIEnemy& near = f.enemy({12, 0, 0}, 90.0f);  // looking away, 15 m off
    AIEnemy& far = f.enemy({-40, 0, 0}, -90.0f);
    f.w.world.step(1);
    EXPECT_TRUE(spotter.seesTarget());
    EXPECT_TRUE(near.seesTarget());
    EXPECT_FALSE(far.seesTarget());
}

TEST(AIEnemy, ChasesThePlayerAndPunchesWithinReach) {
    Fight f;
    // About 8.5 m off and 21 degrees to the side, past hearing, so the chase has to start by
    // sight.
    f.place({3, 0, 8});
    AIEnemy& e = f.enemy({0, 0, 0});
    f.w.run(6.0f);
    float gap = glm::length(f.player->transform().position() - e.transform().position());
    EXPECT_LT(gap, e.attackRange + 0.3f);
    EXPECT_EQ(e.state(), AIEnemyState::Attack);
    EXPECT_LT(f.playerHealth->currentHealth(), 1000.0f);  // the fists landed
}

TEST(AIEnemy, ABlowStaggersAndAlertsItAndDeathFiresOnceAndClearsTheBody) {
    Fight f;
    f.place({0, 0, -10});  // behind it: unseen
    AIEnemy& e = f.enemy({0, 0, 0});
    Entity& marker = f.w.world.create("Marker", &e.entity());
    e.minimapMarker = Ref<Entity>(&marker);
    e.destroyAfterDeath = 1.0f;
    int onDeath = 0, died = 0, anyDied = 0;
    e.OnDeath.addListener([&] { ++onDeath; });
    e.died.add([&](Entity&) { ++died; });
    // The event is static and outlives the test while the listener captures a local counter, hence
    // the removal by token at the end.
    int token = AIEnemy::anyDied().add([&](Entity&) { ++anyDied; });
    f.w.run(0.5f);
    ASSERT_FALSE(e.seesTarget());

    Health& health = *e.getComponent<Health>();
    Damage blow;
    blow.amount = 30.0f;
    health.applyDamage(blow);
    f.w.world.step(1);
    EXPECT_EQ(e.state(), AIEnemyState::Stagger);
    EXPECT_TRUE(e.seesTarget());
    f.w.run(e.staggerTime + 0.1f);
    EXPECT_EQ(e.state(), AIEnemyState::Chase);

    blow.amount = 500.0f;
    health.applyDamage(blow);
    // This second lethal blow lands on a dead enemy; the counters below must still read 1.
    health.applyDamage(blow);
    EXPECT_TRUE(e.isDead());
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_EQ(onDeath, 1);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(anyDied, 1);
    // The Ref turns empty once the entity is destroyed; after the wait, e itself must not be
    // touched.
    Ref<Entity> body(&e.entity());
    f.w.run(1.2f);
    EXPECT_FALSE(body);
    AIEnemy::anyDied().remove(token);
}

TEST(AIEnemy, AGunmanShootsFromRangeWhenInSightOnly) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "wall between" : "open ground");
        Fight f;
        f.place({0, 0, 10});
        if (wall) makeBox(f.w.world, "Wall", Vec3(0, 1.5f, 5), Vec3(4, 3, 0.3f), 0.0f);
        AIEnemy& e = f.enemy({0, 0, 0});
        e.alerted = true;
        e.shootRange = 15.0f;
        e.shotSpread = 0.0f;
        f.w.run(3.0f);
        if (wall) {
            EXPECT_EQ(e.shotsFired(), 0);
            EXPECT_EQ(e.state(), AIEnemyState::Chase);  // it goes round to get a shot
        } else {
            // At one shot per 0.8 s, three seconds leave room for three. The health bound asks for
            // only half their damage, 3 * 6 * 0.5 = 9, so 991 or less passes.
            EXPECT_GE(e.shotsFired(), 3);
            EXPECT_LT(glm::length(e.transform().position()), 0.5f);  // it holds its ground to shoot
            EXPECT_LE(f.playerHealth->currentHealth(), 1000.0f - 3 * e.shotDamage * 0.5f);
        }
    }
}
