/*
 * Plays swings, guards and blasts in a small simulated world and checks what damage lands. Each
 * case builds its own arena, whose targets log their damage events, in order, into one shared
 * list. A press starts a swing, stepping the world carries it through its hit window, and the list
 * then tells who was struck and for how much. The two Health tests need no swing and apply damage
 * or an explosion directly.
 */
#include "platform/character/MeleeManager.h"

#include <gtest/gtest.h>

#include "platform/character/Health.h"
#include "platform/character/testkit/CharacterTestKit.h"
#include "platform/particles/Explosion.h"

using namespace vb;
using namespace vb::testkit;

namespace {

// The damage handlers keep a pointer to the arena, so it must stay where it was built; a copy
// would leave them writing to the first one's list.
struct Arena {
    Arena() : world({registerPhysicsTypes, registerCharacterTypes}) {
        world.engine().clock().fixedDeltaTime = 1.0f / 60.0f;
        world.frameTime = 1.0f / 60.0f;
        Entity& e = world.create("Fighter");
        melee = &e.addComponent<MeleeManager>();
        melee->aimAssist = 0.0f;  // the swings go exactly where the fighter faces
        fighter = &e;
    }
    // A target with a body that does not fall, so only the blows move it.
    Health& dummy(const std::string& name, const Vec3& at) {
        Entity& e = makeBox(world, name, at, Vec3(0.4f, 1.8f, 0.4f), 80.0f);
        e.getComponent<RigidBody>()->useGravity(false);
        auto& h = e.addComponent<Health>();
        h.damaged.add([this](Health& hit, const Damage& d) {
            hits.push_back({hit.entity().name(), d.amount});
        });
        return h;
    }
    TestWorld world;
    Entity* fighter = nullptr;
    MeleeManager* melee = nullptr;
    std::vector<std::pair<std::string, float>> hits;
};

}  // namespace

TEST(MeleeManager, HitsEachTargetOncePerSwingOverTheWholeWindow) {
    // The fist reaches 0.6 m ahead of the chest, at 1.3 m.
    struct Case {
        const char* what;
        std::vector<Vec3> targets;
        bool movesIn;  // the target arrives while the window is open
        size_t hits;
    };
    // A box centred at z 0.7 and 0.4 m deep has its near face at z 0.5, inside the fist's 0.6 m
    // reach; one at z 3 begins at 2.8, far beyond it. The pair leaves a gap from x 0.08 to 0.12,
    // narrower than the 0.3 m wide striking sphere.
    const Case cases[] = {
        {"already overlapping", {Vec3(0, 0.9f, 0.7f)}, false, 1},
        {"entering mid-window", {Vec3(0, 0.9f, 3.0f)}, true, 1},
        {"two targets", {Vec3(-0.12f, 0.9f, 0.7f), Vec3(0.32f, 0.9f, 0.7f)}, false, 2},
        {"after the window", {Vec3(0, 0.9f, 3.0f)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        std::vector<Health*> targets;
        for (size_t i = 0; i < c.targets.size(); ++i)
            targets.push_back(&a.dummy("T" + std::to_string(i), c.targets[i]));
        a.world.step(1);
        a.melee->attack();
        const MeleeAttack& first = a.melee->attacks[0];
        bool wasOpen = false;
        for (int f = 0; f < 60 && a.melee->isAttacking(); ++f) {
            a.world.step(1);
            // Runs once, as wasOpen is set below. With the struct's default times the window lasts
            // 0.3 of 0.5 s, 9 frames at 60 a second, and 4.5 is cut to 4 steps, so the window is
            // still open when the target moves.
            if (a.melee->windowOpen() && !wasOpen && c.movesIn) {
                // Halfway through the window the target steps into the fist's path.
                a.world.step(static_cast<int>((first.hitEnd - first.hitStart) * first.length * 30.0f));
                targets[0]->entity().transform().position(Vec3(0, 0.9f, 0.7f));
            }
            wasOpen |= a.melee->windowOpen();
        }
        if (std::string(c.what) == "after the window") {
            targets[0]->entity().transform().position(Vec3(0, 0.9f, 0.7f));
            a.world.step(20);
        }
        EXPECT_EQ(a.hits.size(), c.hits);
    }
}

TEST(MeleeManager, ThreePressesPlayTheComboAndDealTheTablesDamage) {
    Arena a;
    Health& target = a.dummy("Dummy", Vec3(0, 0.9f, 0.7f));
    a.world.step(1);
    float before = target.currentHealth();
    a.melee->attack();
    a.world.step(5);
    a.melee->attack();  // queued while punching: the combo goes on
    std::vector<int> steps;
    for (int f = 0; f < 150; ++f) {
        if (a.melee->isAttacking() && (steps.empty() || steps.back() != a.melee->comboStep()))
            steps.push_back(a.melee->comboStep());
        // Pressed on each frame of the second swing while its window is shut. The queue holds a
        // single index, so the repeats still yield just one third swing.
        if (a.melee->comboStep() == 2 && !a.melee->windowOpen() && steps.size() == 2) a.melee->attack();
        a.world.step(1);
        // The dummy is put back after each blow so the next one reaches it too.
        target.entity().transform().position(Vec3(0, 0.9f, 0.7f));
        // Otherwise the push would go on carrying the body away from the next swing: 120
        // newton-seconds on 80 kg is 1.5 m/s.
        target.entity().getComponent<RigidBody>()->velocity(Vec3(0.0f));
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(a.hits.size(), 3u);
    float table = 0.0f;
    for (const MeleeAttack& m : a.melee->attacks) table += m.damage;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(a.hits[i].second, a.melee->attacks[i].damage);
    EXPECT_FLOAT_EQ(before - target.currentHealth(), table);
}

TEST(MeleeManager, AGuardFacingTheBlowTakesPartOfItAndOnlyThen) {
    struct Case {
        const char* what;
        Vec3 defenderFaces;  // the attacker stands at the origin, the defender 0.7 m ahead of it
        bool guardUp;
        bool guarded;
    };
    // The attacker lies toward -z from the defender. Facing (0.7, 0, -1) is about 35 degrees off
    // that line, inside the default 70 degree guard; side on is 90 degrees off and takes the full
    // blow.
    const Case cases[] = {
        {"facing the attacker", {0, 0, -1}, true, true},
        {"half turned, within the guard", {0.7f, 0, -1}, true, true},
        {"back to the attacker", {0, 0, 1}, true, false},
        {"side on", {1, 0, 0}, true, false},
        {"guard down", {0, 0, -1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        Health& defender = a.dummy("Defender", Vec3(0, 0.9f, 0.7f));
        defender.entity().transform().rotation(math::lookRotation(glm::normalize(c.defenderFaces)));
        MeleeManager& guard = defender.entity().addComponent<MeleeManager>();
        guard.block(c.guardUp);
        a.world.step(1);
        EXPECT_EQ(guard.isBlocking(), c.guardUp);
        a.melee->attack();
        a.world.run(1.0f);
        // The list must hold a hit before it is indexed. A guarded blow is logged too, with its
        // reduced amount: 10 at a factor of 0.2 lands as 2.
        ASSERT_EQ(a.hits.size(), 1u);
        const float full = a.melee->attacks[0].damage;
        EXPECT_FLOAT_EQ(a.hits[0].second, c.guarded ? full * guard.blockDamageFactor : full);
    }
}

TEST(MeleeManager, NoSwingWhileTheGuardIsUpAndTheGuardWaitsForTheSwingToEnd) {
    Arena a;
    a.world.step(1);
    a.melee->block(true);
    a.melee->attack();
    EXPECT_FALSE(a.melee->isAttacking());
    a.melee->block(false);
    a.melee->attack();
    ASSERT_TRUE(a.melee->isAttacking());
    a.melee->attack();     // a combo press queued...
    a.melee->block(true);  // ...is dropped when the guard goes up mid-swing
    EXPECT_FALSE(a.melee->isBlocking()) << "the swing is not cut short";
    a.world.run(1.5f);
    EXPECT_FALSE(a.melee->isAttacking());
    // The guard needs no second call: the button counts as held throughout, and isBlocking turns
    // true once no swing is current.
    EXPECT_TRUE(a.melee->isBlocking());
}

TEST(MeleeManager, ASwingTurnsTowardTheNearestFoeWithinReach) {
    struct Case {
        const char* what;
        Vec3 foe;
        bool turns;
    };
    // Measured along the ground, the first two foes are about 1.56 and 1.53 m away, within the 2.2
    // m reach; the last is 3.2 m away.
    for (const Case& c :
         {Case{"ahead and to the side", {1.2f, 0.9f, 1.0f}, true}, Case{"behind", {0.3f, 0.9f, -1.5f}, true},
          Case{"out of reach", {2.5f, 0.9f, 2.0f}, false}}) {
        SCOPED_TRACE(c.what);
        Arena a;
        a.melee->aimAssist = 2.2f;
        a.fighter->addComponent<Health>();
        a.dummy("Foe", c.foe).entity().layer(a.world.engine().layers().layer("Enemy"));
        // The crate is 1.0 m away and has a Health as well, so choosing by distance and Health
        // alone would turn the fighter to it; the Enemy layer sets the foe apart.
        a.dummy("Crate", {-0.8f, 0.9f, 0.6f});  // nearer, but no fighter
        a.world.step(1);
        a.melee->attack();
        // Read with no step in between, so the turn has to happen within attack itself. A dot
        // product above 0.999 means less than about 2.6 degrees off.
        Vec3 facing = a.fighter->transform().forward();
        Vec3 toFoe = glm::normalize(Vec3(c.foe.x, 0, c.foe.z));
        EXPECT_EQ(glm::dot(facing, toFoe) > 0.999f, c.turns);
    }
}

TEST(Health, DiesOnceAndIgnoresBlowsAfterwards) {
    Arena a;
    Health& h = a.dummy("Dummy", Vec3(0, 5, 0));
    int deaths = 0;
    h.died.add([&](Entity&) { ++deaths; });
    Damage d;
    d.amount = 60.0f;
    d.impulse = Vec3(0, 0, 80.0f);
    h.applyDamage(d);
    a.world.step(1);
    EXPECT_GT(h.entity().getComponent<RigidBody>()->velocity().z, 0.5f);  // pushed by the blow
    // Health starts at 100: the first 60 left 40, this blow kills, and the two calls after it
    // raise no damaged event, hence two logged hits and one death.
    h.applyDamage(d);
    h.applyDamage(d);
    d.amount = -50.0f;  // no healing through damage
    h.applyDamage(d);
    EXPECT_TRUE(h.isDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a.hits.size(), 2u);
}

TEST(Health, ABlastHurtsTheHealthOverTheStruckColliderWithinItsRadiusOnly) {
    Arena a;
    Health& inside = a.dummy("Inside", Vec3(2, 0, 0));
    // This sphere has no Health of its own, so the blast has to find the one on its parent, and
    // must not count it again for the parent's box.
    Entity& limb = makeSphere(a.world, "Limb", Vec3(2, 1, 0), 0.2f, 0.0f);
    limb.setParent(&inside.entity());
    Health& outside = a.dummy("Outside", Vec3(7, 0, 0));
    std::vector<DamageKind> kinds;
    inside.damaged.add([&](Health&, const Damage& d) { kinds.push_back(d.kind); });
    a.world.step(1);
    ExplosionSettings explosion;
    explosion.radius = 5.0f;
    explosion.damage = 50.0f;
    explosion.source = Ref<Entity>(a.fighter);
    particles::explode(a.world.engine(), explosion);
    EXPECT_EQ(kinds, std::vector<DamageKind>{DamageKind::Explosion});  // once, for two colliders
    EXPECT_LT(inside.currentHealth(), 100.0f);
    EXPECT_EQ(outside.currentHealth(), 100.0f);
    EXPECT_EQ(a.hits.size(), 1u);
}
