/*
 * Checks the breakable crate, the wreck that sheds its parts, the deep water and the exploding
 * barrels, all in the combat arena. The Crate fixture builds a breakable with an inactive broken
 * child and counts its broken events. Since breaking destroys the entity, the tests look
 * afterwards at that count, at handles or at the freed broken version. The other components get
 * their scenes built by hand, with their fields set before the first step.
 */
#include "population/vBreakableObject.h"

#include <gtest/gtest.h>

#include "platform/particles/Explosion.h"
#include "population/Destroyables.h"
#include "population/Explosive.h"
#include "population/WaterCollision.h"
#include "population/testkit/CombatTestKit.h"

using namespace vb;
using namespace combatkit;

namespace {

// The listener captures this, so a Crate has to stay where it was constructed.
struct Crate {
    CombatArena arena;
    Entity* crate = nullptr;
    Entity* broken = nullptr;
    vBreakableObject* breakable = nullptr;
    int onBroken = 0;

    // A crate at `at`, with its broken version as an inactive child; with a body unless told not to.
    explicit Crate(const Vec3& at = {0, 0.5f, 0}, bool body = true, bool health = false) {
        crate = &vb::testkit::makeBox(arena.world, "Crate", at, Vec3(1), body ? 20.0f : 0.0f);
        // Added before the first step, because the breakable looks for a Health only in its first
        // run.
        if (health) crate->addComponent<Health>();
        broken = &arena.world.create("Crate Broken", crate);
        broken->setActive(false);
        breakable = &crate->addComponent<vBreakableObject>();
        breakable->brokenObject = Ref<Entity>(broken);
        breakable->OnBroken.addListener([this] { ++onBroken; });
        crateHandle = Ref<Entity>(crate);
        arena.world.step(2);
    }
    // Held from the start: once the crate is gone its pointer may not even be read.
    bool gone() const { return !crateHandle; }
    Ref<Entity> crateHandle;
};

}  // namespace

TEST(vBreakableObject, BreaksOnlyAboveItsSpeedInACollision) {
    struct Case {
        float speed;
        bool breaks;
    };
    // The first speed equals the default limit and must not break the crate; the second lies above
    // it.
    for (Case c : {Case{5.0f, false}, Case{7.0f, true}}) {
        SCOPED_TRACE(c.speed);
        Crate k({0, 0.6f, 0});
        // The wall's near face is at z = 1.1 and the crate's front at 0.5, a gap of 0.6. At speed
        // 5 a step covers about 0.083, so contact comes around the eighth of the 20 steps, and
        // sooner at 7.
        vb::testkit::makeBox(k.arena.world, "Wall", {0, 1, 1.2f}, Vec3(4, 2, 0.2f), 0.0f);
        RigidBody& body = *k.crate->getComponent<RigidBody>();
        body.useGravity(false);
        body.freezeRotation(true);
        // Held at exactly that speed up to the wall, so the contact sees it. Breaking takes the crate and
        // its body away, so only the broken event is read after it.
        for (int i = 0; i < 20 && k.onBroken == 0; ++i) {
            body.velocity({0, 0, c.speed});
            k.arena.world.step(1);
        }
        EXPECT_EQ(k.onBroken, c.breaks ? 1 : 0);
    }
}

TEST(vBreakableObject, WithoutABodyOnlyARollingPlayerOrDamageBreaksIt) {
    Crate k({0, 0.5f, 0}, false);
    Entity& player = k.arena.addPlayer({0, 0, 5});
    // The crate has no body here, so the player brings the one body of the pair.
    player.addComponent<RigidBody>().isKinematic(true);
    // A roll is noticed through the trigger callback, so the crate's box must be a trigger.
    k.crate->getComponent<BoxCollider>()->isTrigger(true);
    vb::testkit::makeBox(k.arena.world, "Rock", {0, 3, 0}, Vec3(0.5f), 5.0f);  // falls on it
    // Under ordinary gravity the rock falls the 1.75 units to the crate's top in about 0.6
    // seconds, well within these 60 steps.
    k.arena.world.step(60);
    player.transform().position({0, 0, 0});  // walks through it
    k.arena.world.step(10);
    EXPECT_FALSE(k.breakable->isBroken);
    // The player is already inside when the roll begins, so this rests on the check that repeats
    // during the stay.
    k.arena.controller().isRolling = true;
    k.arena.world.step(3);
    EXPECT_EQ(k.onBroken, 1);
}

TEST(vBreakableObject, TwoCausesInOneFrameBreakItOnceIntoItsBrokenVersion) {
    Crate k;
    Vec3 at = k.crate->transform().position();
    Damage blow;
    blow.amount = 5.0f;
    // No step runs between these causes, so they all fall within one frame.
    k.breakable->TakeDamage(blow, true);
    k.breakable->TakeDamage(blow, false);
    k.crate->getComponent<RigidBody>()->velocity({0, 0, 20});
    k.arena.world.step(2);
    EXPECT_EQ(k.onBroken, 1);
    EXPECT_TRUE(k.gone());
    ASSERT_TRUE(Ref<Entity>(k.broken));
    EXPECT_TRUE(k.broken->activeSelf());
    EXPECT_EQ(k.broken->parent(), nullptr);
    // The broken version must stay where the crate stood, although it has lost its parent.
    EXPECT_LT(glm::length(k.broken->transform().position() - at), 0.5f);
}

TEST(vBreakableObject, ABlastThroughItsHealthShattersIt) {
    Crate k({0, 0.5f, 0}, true, true);
    ExplosionSettings blast;
    // Two units from the crate's centre with a radius of four, so the crate is well in reach. The
    // blast damages the Health, whose damaged event leads to the break.
    blast.center = k.crate->transform().position() + Vec3(2, 0, 0);
    blast.radius = 4.0f;
    particles::explode(k.arena.world.engine(), blast);
    k.arena.world.step(2);
    EXPECT_EQ(k.onBroken, 1);
}

TEST(Destroyables, LoosensBarePartsPushesAllAndClearsThemAfterTenSeconds) {
    CombatArena arena;
    Entity& wreck = arena.world.create("Wreck");
    wreck.transform().position({0, 1, 0});
    Entity& door = arena.world.create("Door", &wreck);
    door.transform().localPosition({1, 0, 0});
    // Unlike the door, the wheel has a body and a box from the start, so the two parts take the
    // two different paths checked below.
    Entity& wheel = vb::testkit::makeBox(arena.world, "Wheel", {-1, 1, 0}, Vec3(0.5f), 10.0f, false, &wreck);
    wheel.getComponent<RigidBody>()->useGravity(false);
    auto& d = wreck.addComponent<Destroyables>();
    d.BodyParts = {Ref<Entity>(&door), Ref<Entity>(&wheel)};
    d.ExplosionEffect = arena.world.engine().assets().load<Template>("templates/effects/wreck_fire.json");
    d.Radius = 10.0f;
    d.ForceApplied = 200.0f;
    d.forceMode = ForceMode::Impulse;
    arena.world.step(2);
    // The bare door came loose: a body, a box, the fire riding on it, and no parent.
    EXPECT_NE(door.getComponent<RigidBody>(), nullptr);
    EXPECT_NE(door.getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(door.parent(), nullptr);
    EXPECT_NE(door.findChild("Wreck Fire"), nullptr);
    // The wheel had its body already: pushed, but no fire, no second box, and still on the wreck.
    EXPECT_EQ(wheel.parent(), &wreck);
    EXPECT_EQ(wheel.getComponents<BoxCollider>().size(), 1u);
    EXPECT_EQ(wheel.findChild("Wreck Fire"), nullptr);
    // An impulse of 200 on a mass of 10 would give a speed of 20 at full strength; the low bound
    // leaves room for a weaker push at a distance.
    EXPECT_GT(glm::length(wheel.getComponent<RigidBody>()->velocity()), 1.0f);
    // Handles, because the parts are destroyed below and plain pointers could not be asked whether
    // they still exist.
    Ref<Entity> doorRef(&door), wheelRef(&wheel);
    arena.world.run(9.5f);
    EXPECT_TRUE(doorRef && wheelRef);
    // 9.5 + 0.6 = 10.1 seconds, so the two checks lie on either side of the ten seconds.
    arena.world.run(0.6f);
    EXPECT_FALSE(doorRef);
    EXPECT_FALSE(wheelRef);
}

TEST(WaterCollision, EachDeepWaterEntryCostsAHundred) {
    CombatArena arena;
    Entity& player = arena.addPlayer({0, 0, 0}, 250.0f);
    player.addComponent<RigidBody>().isKinematic(true);
    player.addComponent<WaterCollision>();
    Entity& water = vb::testkit::makeBox(arena.world, "Water", {0, 0.5f, 10}, Vec3(4, 1, 4), 0.0f, true);
    water.tag("DeadZone");
    // A trigger just like the water but without the tag, to show that the tag decides.
    Entity& puddle = vb::testkit::makeBox(arena.world, "Puddle", {0, 0.5f, -10}, Vec3(4, 1, 4), 0.0f, true);
    Health& health = *player.getComponent<Health>();
    // 250 - 100 = 150, then 150 - 100 = 50. Each round stays three steps in the water and pays
    // once, and steps out again so that the next round is a new entry.
    for (float expected : {150.0f, 50.0f}) {
        player.transform().position({0, 0, 10});
        arena.world.step(3);
        player.transform().position({0, 0, 0});
        arena.world.step(3);
        EXPECT_FLOAT_EQ(health.currentHealth(), expected);
        EXPECT_FALSE(arena.controller().isPlayerDead);
    }
    player.transform().position(puddle.transform().position());
    arena.world.step(3);
    EXPECT_FLOAT_EQ(health.currentHealth(), 50.0f);  // not deep water
    // A third entry costs more than the 50 points left, so the controller must find the player
    // dead.
    player.transform().position({0, 0, 10});
    arena.world.step(3);
    EXPECT_TRUE(arena.controller().isPlayerDead);
}

// Follows a chain: a shot damages the first barrel's Health, the barrel breaks, its pieces become
// active and explode, and the blast reaches the next barrel's Health.
TEST(Explosive, ABarrelThatBreaksBlowsUpAndSetsOffOnlyTheBarrelsInReach) {
    CombatArena arena;
    auto barrel = [&](const std::string& name, const Vec3& at) {
        Entity& b = vb::testkit::makeBox(arena.world, name, at, Vec3(0.6f, 1.0f, 0.6f), 0.0f);
        b.addComponent<Health>();
        Entity& pieces = arena.world.create(name + " Pieces", &b);
        // Kept inactive so that the explosive waits until the break switches the pieces on.
        pieces.setActive(false);
        pieces.addComponent<Explosive>().radius = 6.0f;
        b.addComponent<vBreakableObject>().brokenObject = Ref<Entity>(&pieces);
        return Ref<Entity>(&b);
    };
    // The radius is 6. Near is 4 units from First and is caught; Far is 15 from First and 11 from
    // Near, beyond both blasts. The bystander, 3 units from First and 7 from Near, is hit by the
    // first blast alone.
    Ref<Entity> first = barrel("First", {0, 0.5f, 0}), near = barrel("Near", {4, 0.5f, 0}),
                far = barrel("Far", {15, 0.5f, 0});
    Health& bystander = *arena.addPlayer({-3, 0, 0}, 200.0f).getComponent<Health>();
    arena.world.step(2);
    Damage shot;
    // A single point is enough, as the breakable does not look at the amount.
    shot.amount = 1.0f;
    shot.kind = DamageKind::Bullet;
    first->getComponent<Health>()->applyDamage(shot);
    // Each break waits for the end of a frame, so the chain needs several steps to run through.
    arena.world.step(6);
    EXPECT_FALSE(first);
    EXPECT_FALSE(near);  // caught in the first blast
    EXPECT_TRUE(far);
    EXPECT_LT(bystander.currentHealth(), 200.0f);
    EXPECT_GT(bystander.currentHealth(), 0.0f);
}
