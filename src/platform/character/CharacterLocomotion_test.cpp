/*
 * Drives a walking character through small physics scenes with simulated key presses and checks
 * where its feet end up. Each test builds its scene in a Walker, spawns the character, holds or
 * taps keys and runs the world for some seconds, often sampling every frame through a callback.
 * Bodies are added before the spawn, so the character meets a finished scene. Expected distances
 * follow from the controller's default settings, such as a 5.5 m/s run and a 0.35 m step offset.
 */
#include "platform/character/CharacterLocomotion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/animation/HumanoidRig.h"
#include "platform/character/Health.h"
#include "platform/character/testkit/CharacterTestKit.h"
#include "platform/physics/Ragdoll.h"

using namespace vb;
using namespace vb::testkit;

TEST(CharacterLocomotion, SprintingIntoAWallNeverPassesIt) {
    Walker w;
    makeGround(w.world);
    // The wall is 0.3 m thick around z = 4, so its near face is at 3.85. The feet mark the
    // capsule's axis and must stay short of that face in every frame, not just at the end.
    makeBox(w.world, "Wall", Vec3(0, 0.5f, 4.0f), Vec3(6, 1, 0.3f), 0.0f);  // 1 m high
    w.spawn();
    w.keys().pressKey("W");
    w.keys().pressKey("LeftShift");
    float furthest = 0.0f;
    w.run(5.0f, [&](int) { furthest = std::max(furthest, w.feet().z); });
    EXPECT_LT(furthest, 4.0f - 0.15f);
    EXPECT_GT(furthest, 3.0f);  // it did reach the wall
}

TEST(CharacterLocomotion, KerbsBelowTheStepOffsetAreWalkedUpAndHigherOnesStopIt) {
    struct Case {
        float kerb;
        bool climbs;
    };
    // The two heights lie on either side of the default stepOffset of 0.35 m; changing that
    // default past 0.3 or 0.5 would turn a case round.
    for (Case c : {Case{0.3f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.kerb);
        Walker w;
        makeGround(w.world);
        // Centred at half its height, so its top is at c.kerb; 40 m long around z = 23, so it
        // begins at z = 3.
        makeBox(w.world, "Kerb", Vec3(0, c.kerb * 0.5f, 23.0f), Vec3(10, c.kerb, 40), 0.0f);  // from z = 3
        w.spawn();
        w.keys().pressKey("W");
        w.run(3.0f);
        if (c.climbs) {
            EXPECT_GT(w.feet().z, 5.0f);
            EXPECT_NEAR(w.feet().y, c.kerb, 0.03f);
            EXPECT_TRUE(w.loco->isGrounded());
        } else {
            EXPECT_LT(w.feet().z, 3.0f);
            EXPECT_NEAR(w.feet().y, 0.0f, 0.03f);
        }
    }
}

TEST(CharacterLocomotion, ClimbsSlopesWithinTheLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{30.0f, true}, Case{50.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        Walker w;
        makeGround(w.world);
        makeRamp(w.world, c.degrees, 2.0f, 60.0f);
        w.spawn();
        w.keys().pressKey("W");
        bool flickered = false;
        w.run(4.0f, [&](int frame) {
            // The first frames are left out because the character is still settling and reaching
            // the ramp.
            if (c.climbs && frame > 30 && !w.loco->isGrounded()) flickered = true;
        });
        if (c.climbs) {
            EXPECT_GT(w.feet().y, 3.0f);
            EXPECT_FALSE(flickered) << "grounded state flickered on the ramp";
        } else {
            EXPECT_LT(w.feet().y, 0.4f);
        }
    }
}

TEST(CharacterLocomotion, StandsStillOnAWalkableSlope) {
    Walker w;
    makeGround(w.world);
    makeRamp(w.world, 30.0f, 0.0f);
    // A 30 degree slope rising from z = 0 is 3 m high at z = 3 / tan 30 = 5.2, so the character
    // starts on its surface.
    w.spawn(Vec3(0, 3.0f, 3.0f / std::tan(glm::radians(30.0f))));
    w.run(1.0f);  // settles onto the slope
    Vec3 settled = w.feet();
    w.run(3.0f);
    EXPECT_LT(glm::length(w.feet() - settled), 0.01f);
    EXPECT_TRUE(w.loco->isGrounded());
}

TEST(CharacterLocomotion, JumpReachesItsHeightAndCannotBeRepeatedInTheAir) {
    // Tapping jump every frame must not fire again near the top of the jump.
    for (bool mashed : {false, true}) {
        SCOPED_TRACE(mashed);
        Walker w;
        makeGround(w.world);
        w.spawn();
        w.run(0.2f);
        w.keys().tapKey("Space");
        float top = 0.0f;
        w.run(1.0f, [&](int frame) {
            top = std::max(top, w.feet().y);
            // Taps come on odd frames, leaving a frame between presses. They stop before frame 50,
            // while a 1.2 m jump under ordinary gravity lasts about 59 frames, so a landing is not
            // followed by a second, permitted jump.
            if (mashed && frame % 2 == 1 && frame < 50) w.keys().tapKey("Space");
        });
        EXPECT_NEAR(top, w.loco->jumpHeight, w.loco->jumpHeight * 0.1f);
    }
}

TEST(CharacterLocomotion, DistanceDoesNotDependOnTheStepRate) {
    float distance[2];
    int i = 0;
    for (float rate : {30.0f, 60.0f}) {
        Walker w(rate);
        makeGround(w.world);
        w.spawn();
        w.run(0.5f);
        w.keys().pressKey("W");
        w.run(3.0f);
        distance[i++] = w.feet().z;
    }
    // Three seconds at 5.5 m/s is about 16.5 m, so the two rates may differ by some 0.17 m. The
    // check after it keeps two characters that never moved from passing as equal.
    EXPECT_NEAR(distance[0], distance[1], distance[1] * 0.01f);
    EXPECT_GT(distance[1], 10.0f);
}

TEST(CharacterLocomotion, RunsOverATiledFloorAtFullSpeedAndDownStepsWithoutLeavingThem) {
    Walker w;
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z < 40; ++z) makeBox(w.world, "Tile", Vec3(x, -0.5f, z), Vec3(1, 1, 1), 0.0f);
    // Six steps of 1.5 m run from z = 39.5 to 48.5, with tops from -0.3 to -1.8. The bottom
    // floor's top is at -2.1, one more 0.3 m drop, so each drop stays within the step offset.
    for (int s = 0; s < 6; ++s)  // stairs down from z = 39.5, 0.3 m a step
        makeBox(w.world, "Step", Vec3(0, -0.5f - 0.3f * (s + 1), 40.25f + 1.5f * s), Vec3(5, 1, 1.5f), 0.0f);
    makeBox(w.world, "Bottom", Vec3(0, -0.5f - 2.1f, 58.5f), Vec3(5, 1, 20), 0.0f);
    w.spawn();
    w.keys().pressKey("W");
    // Gets the character up to speed first, so that the slowest sample below measures the tiles
    // and not the start.
    w.run(2.0f);
    float slowest = 1e9f;
    bool airborne = false;
    w.run(8.0f, [&](int) {
        float z = w.feet().z;
        if (z < 38.0f) slowest = std::min(slowest, w.loco->velocity().z);
        if (z > 39.0f && z < 49.0f && !w.loco->isGrounded()) airborne = true;
    });
    EXPECT_GE(slowest, 0.95f * w.loco->runSpeed);
    EXPECT_FALSE(airborne);
    EXPECT_GT(w.feet().z, 52.0f);
}

TEST(CharacterLocomotion, MovesRelativeToTheCameraAndTurnsTowardTheMove) {
    Walker w;
    makeGround(w.world);
    w.spawn();
    w.camera->setAngles(90.0f, 10.0f);  // looking along +X
    w.keys().pressKey("W");
    w.run(1.0f);
    EXPECT_GT(w.feet().x, 3.0f);
    EXPECT_NEAR(w.feet().z, 0.0f, 0.05f);
    EXPECT_GT(glm::dot(w.player->transform().forward(), Vec3(1, 0, 0)), 0.99f);
}

TEST(CharacterLocomotion, PushesALightBoxOutOfTheWay) {
    Walker w;
    makeGround(w.world);
    // At 0.5 m the crate is taller than the step offset, so it meets the capsule instead of
    // passing under it.
    Entity& crate = makeBox(w.world, "Crate", Vec3(0, 0.25f, 3.0f), Vec3(0.5f, 0.5f, 0.5f), 5.0f);
    w.spawn();
    w.keys().pressKey("W");
    w.run(2.0f);
    EXPECT_GT(crate.transform().position().z, 5.0f);
}

TEST(CharacterLocomotion, SpawnedInsideABoxIsPushedOut) {
    Walker w;
    makeGround(w.world);
    makeBox(w.world, "Crate", Vec3(0.2f, 1.0f, 0), Vec3(1, 2, 1), 0.0f);
    w.spawn();
    w.run(1.0f);
    const Vec3 p = w.feet();
    // Clear on one axis is enough. Half the box plus the capsule radius is 0.5 + 0.3 = 0.8 m; 0.29
    // leaves a centimetre of tolerance.
    EXPECT_TRUE(std::abs(p.x - 0.2f) > 0.5f + 0.29f || std::abs(p.z) > 0.5f + 0.29f) << p.x << " " << p.z;
}

TEST(CharacterLocomotion, ARunningCharacterKilledFallsAsARagdollAndComesToRest) {
    Walker w;
    makeGround(w.world);
    Entity& p = w.spawn();
    p.addComponent<HumanoidRig>().buildDefaultSkeleton();
    auto& ragdoll = p.addComponent<Ragdoll>();
    auto& health = p.addComponent<Health>();
    w.keys().pressKey("W");
    w.run(1.5f);  // running at full speed
    Damage blow;
    // Ten times the default health, with no impulse set, so the chest speed checked below can come
    // only from the run.
    blow.amount = 1000.0f;
    health.applyDamage(blow);
    ASSERT_TRUE(ragdoll.isRagdolled());
    w.world.step(1);
    EXPECT_GT(ragdoll.bodyOf(HumanBone::Chest)->velocity().z, 0.8f * w.loco->runSpeed);  // falls on running
    // A restAt of -1 means the body never came to rest, which the check for at least 0 catches.
    float restAt = -1.0f, lowest = 1e9f;
    w.run(3.0f, [&](int frame) {
        for (int b = 0; b < kHumanBoneCount; ++b)
            lowest = std::min(
                lowest,
                ragdoll.entity().getComponent<HumanoidRig>()->boneTransform(HumanBone(b))->position().y);
        if (restAt < 0.0f && ragdoll.maxSpeed() < 0.1f) restAt = float(frame) / 60.0f;
    });
    EXPECT_GE(restAt, 0.0f);
    EXPECT_LT(restAt, 3.0f);
    EXPECT_GT(lowest, -0.1f);
    EXPECT_TRUE(p.getComponent<RigidBody>()->isKinematic());  // the capsule stays out of the way
}
