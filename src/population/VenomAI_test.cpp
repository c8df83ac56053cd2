/*
 * Checks the melee fighter, the component that switches its attack colliders, and the damage a
 * fist does, using the real enemy template in a small arena. Most tests build a Fighter, which
 * places the player and the enemy and steps the world until the enemy has found its parts. They
 * then move the player, deal damage or step further, and read the animator's parameters and the
 * enemy's components. The fist damage test builds its arena by hand, without an enemy.
 */
#include "population/VenomAI.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationController.h"
#include "platform/character/AIEnemy.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/CapsuleCollider.h"
#include "population/ApplyDamage.h"
#include "population/EnemyHealthHandlerCustom.h"
#include "population/FightwithPlayer.h"
#include "population/testkit/CombatTestKit.h"

using namespace vb;
using namespace combatkit;

namespace {

// The enemy stands at z = -8, so a test sets the distance between the two through the player's z
// alone.
struct Fighter {
    CombatArena arena;
    Entity* enemy = nullptr;
    VenomAI* ai = nullptr;
    AnimationController* anim = nullptr;

    explicit Fighter(const Vec3& playerAt, float playerHealth = 1000.0f) {
        // The player comes before the first step because the enemy looks for the "Player" tag just
        // once, in its first run.
        arena.addPlayer(playerAt, playerHealth);
        enemy = &arena.place("templates/enemies/melee_enemy.json", {0, 0, -8});
        ai = enemy->getComponent<VenomAI>();
        arena.world.step(2);
        // Read only after the steps, since the first run is what fills the AI's reference.
        anim = ai->anim.get();
    }
    EnemyHealthHandlerCustom& hp() { return *enemy->getComponent<EnemyHealthHandlerCustom>(); }
};

}  // namespace

TEST(VenomAI, ChasesThePlayerOnlyWithinFiftyUnits) {
    struct Case {
        float distance;
        bool follows;
    };
    for (Case c : {Case{49.9f, true}, Case{50.0f, false}}) {
        SCOPED_TRACE(c.distance);
        Fighter f({0, 0, -8 + c.distance});
        f.arena.world.step(3);
        EXPECT_EQ(f.anim->getBool("Follow"), c.follows);
        EXPECT_FALSE(f.anim->getBool("Attack"));
        Vec3 destination = f.ai->nav->destination();
        // A follower heads for the player, at z = 41.9 in the first case, and an idle one for its
        // own place at -8. These lie about 50 units apart, so the tolerance cannot confuse them.
        EXPECT_NEAR(destination.z, c.follows ? -8 + c.distance : -8.0f, 0.6f);
    }
}

// Follows one attack from the choice, through the frames in which it must hold, to the state that
// allows the next. The enemy at -8 and the player at -6.5 are 1.5 units apart.
TEST(VenomAI, AttacksWithinTheStoppingDistanceAndChoosesAnewOnlyAfterRecovering) {
    Fighter f({0, 0, -6.5f});  // inside the stopping distance of 1.6
    f.arena.world.step(1);
    ASSERT_TRUE(f.anim->getBool("Attack"));
    int chosen = f.anim->getInt("_AttackCode");
    EXPECT_TRUE(chosen == 1 || chosen == 2);
    EXPECT_FALSE(f.ai->canAttack);
    // Within the attack, the choice holds however many frames pass.
    for (int i = 0; i < 10 && !f.anim->hasTag("RTA"); ++i) {
        f.arena.world.step(1);
        // Asked again after the step, because that step may itself have reached the tagged state,
        // where the code returns to 0.
        if (!f.anim->hasTag("RTA")) {
            EXPECT_EQ(f.anim->getInt("_AttackCode"), chosen);
        }
    }
    // Enters the recovery state by name instead of waiting for the attack to play out.
    f.anim->play("Recover");
    f.arena.world.step(1);  // passing the "RTA" state re-arms the choice and clears the code
    EXPECT_TRUE(f.ai->canAttack);
    // The player is still in reach, yet no new code shows, because the frame clears the code after
    // the chase check has run.
    EXPECT_EQ(f.anim->getInt("_AttackCode"), 0);
}

TEST(VenomAI, DamageToExactlyNothingKillsOnceAndShutsTheFighterDown) {
    // From -8 to 10 is 18 units, so the fighter is already following, and the Follow flag checked
    // below has really been cleared by its death.
    Fighter f({0, 0, 10});
    int kills = 0;
    // The event belongs to no single enemy and the listener refers to a local count, so it is
    // removed by its token before the test returns.
    int token = AIEnemy::anyDied().add([&](Entity&) { ++kills; });
    f.hp().ApplyDamageCustom(40.0f);
    EXPECT_EQ(kills, 0);
    f.hp().ApplyDamageCustom(60.0f);  // 100 - 40 - 60 = 0
    // A hit after death must not report a second kill.
    f.hp().ApplyDamageCustom(100.0f);
    f.arena.world.step(1);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(f.anim->getBool("Die"));
    EXPECT_FALSE(f.anim->getBool("Follow"));
    EXPECT_FALSE(f.ai->enabled());
    EXPECT_FALSE(f.enemy->getComponent<NavigationAgent>()->enabled());
    // The body is destroyed, so the lookup finds nothing, while the agent and the capsule are only
    // disabled and can still be found.
    EXPECT_EQ(f.enemy->getComponent<RigidBody>(), nullptr);
    EXPECT_FALSE(f.enemy->getComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(f.ai->minimapMarker->activeSelf());
    AIEnemy::anyDied().remove(token);
}

TEST(VenomAI, APowerHitOfAHundredKillsAndBlowsThroughItsHealthCountToo) {
    // A hit of 100 overshoots 60 points by 40 and uses up 100 points exactly; both must kill.
    for (float hitPoints : {60.0f, 100.0f}) {
        Fighter f({0, 0, 10});
        f.hp().HitPoints = hitPoints;
        // The fixture's steps have already passed this component's first run, so it is called
        // again by hand after HitPoints has changed.
        f.hp().onFirstRun();
        f.hp().ApplyDamageCustom(100.0f);
        EXPECT_FALSE(f.ai->enabled()) << hitPoints;
    }
    Fighter f({0, 0, 10});
    Damage bullet;
    bullet.amount = 30.0f;
    bullet.kind = DamageKind::Bullet;
    // This hit takes the other road, through the platform's Health, and must reach the custom
    // count as well: 100 - 30 = 70.
    f.enemy->getComponent<Health>()->applyDamage(bullet);
    EXPECT_FLOAT_EQ(f.hp().CurrentHitPoints, 70.0f);
}

TEST(VenomAI, IdlesOnceThePlayerIsDead) {
    // At 1.5 units the fighter would attack a living player, so Idle here comes from the player's
    // death.
    Fighter f({0, 0, -6.5f}, 10.0f);
    f.arena.controller().TakeDamage(20.0f);
    ASSERT_TRUE(f.arena.controller().isPlayerDead);
    f.arena.world.step(20);
    EXPECT_EQ(f.anim->currentStateName(), "Idle");
}

TEST(FightwithPlayer, SwitchesEachAttackColliderWithItsLogLine) {
    Fighter f({0, 0, 10});
    FightwithPlayer& fists = *f.enemy->getComponentInChildren<FightwithPlayer>();
    struct Case {
        void (FightwithPlayer::*call)();
        const char* line;
        const Ref<SphereCollider>* collider;
        bool on;
    };
    // The enabling rows come first, so each disabling row starts from a collider that is on and
    // proves a real change.
    const Case cases[] = {
        {&FightwithPlayer::EnableLeftCollider, "Enable Left Hand Collider", &fists.leftHandCollider, true},
        {&FightwithPlayer::EnableRightCollider, "Enable Right Hand Collider", &fists.rightHandCollider, true},
        {&FightwithPlayer::EnableLegCollider, "Enable leg Hand Collider", &fists.RightlegCollider, true},
        {&FightwithPlayer::disbleLeftCollider, "Disable Left Hand Collider", &fists.leftHandCollider, false},
        {&FightwithPlayer::disableRightCollider, "Disable Right Hand Collider", &fists.rightHandCollider,
         false},
        {&FightwithPlayer::disableLegCollider, "Disable Leg Collider", &fists.RightlegCollider, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the line found below was written by this call.
        f.arena.world.clearLog();
        (fists.*c.call)();
        EXPECT_TRUE(f.arena.world.logged(c.line)) << c.line;
        ASSERT_TRUE(*c.collider);
        EXPECT_EQ((*c.collider)->enabled(), c.on) << c.line;
    }
}

TEST(FightwithPlayer, NotesOnlyThePlayerInsideItsReach) {
    Fighter f({0, 0, 10});
    FightwithPlayer& fists = *f.enemy->getComponentInChildren<FightwithPlayer>();
    // The crate stands one unit from the fighter while the player is still far off, so a contact
    // noted now would be the crate's.
    Entity& crate = vb::testkit::makeBox(f.arena.world, "Crate", {0, 0.5f, -7}, Vec3(0.5f), 5.0f);
    f.arena.world.step(3);
    EXPECT_FALSE(fists.isClosed);
    // Out of the way, which leaves the player as the one thing in reach.
    crate.transform().position({0, 0.5f, 30});
    f.arena.player->transform().position({0, 0, -7.5f});
    f.arena.world.step(3);
    EXPECT_TRUE(fists.isClosed);
    f.arena.player->transform().position({0, 0, 10});
    f.arena.world.step(3);
    EXPECT_FALSE(fists.isClosed);
}

TEST(ApplyDamage, AFistHurtsThePlayerOnlyAndTenOfTenKillsThroughTheDeathCheck) {
    CombatArena arena;
    Entity& player = arena.addPlayer({0, 0, 0}, 10.0f);
    int onDeath = 0;
    arena.controller().OnDeath.addListener([&] { ++onDeath; });
    Entity& fist = vb::testkit::makeSphere(arena.world, "Fist", {5, 1, 0}, 0.2f, 0.0f, true);
    fist.addComponent<RigidBody>().isKinematic(true);  // as the fighter's body carries its fists
    fist.addComponent<ApplyDamage>();
    // Placed right on the fist, with gravity off below so that it stays there, while the player is
    // five units away.
    Entity& crate = vb::testkit::makeBox(arena.world, "Crate", {5, 1, 0}, Vec3(0.3f), 1.0f);
    crate.getComponent<RigidBody>()->useGravity(false);
    arena.world.step(3);
    EXPECT_FALSE(arena.world.logged("Player Detected"));  // the crate is no player
    // One unit above the feet is inside the player's box, which reaches from 0 to 1.8.
    fist.transform().position(player.transform().position() + Vec3(0, 1, 0));
    arena.world.step(3);
    EXPECT_TRUE(arena.world.logged("Player Detected"));
    EXPECT_FLOAT_EQ(player.getComponent<Health>()->currentHealth(), 0.0f);
    EXPECT_TRUE(arena.controller().isPlayerDead);
    EXPECT_TRUE(arena.world.logged("PlayerDead"));
    // The fist stays in the player for three steps, yet the death is announced once.
    EXPECT_EQ(onDeath, 1);
    bool blood = false;
    for (ParticleEmitter* e : arena.world.engine().findAll<ParticleEmitter>()) blood |= e->effect == "blood";
    EXPECT_TRUE(blood);
}
