/*
 * Drops a default humanoid onto a ground plane and checks the ragdoll from outside, through bone
 * positions and body velocities. The tests cover coming to rest, carrying over motion and
 * impulses, and returning to the animated pose. Each one builds its own world, so no state passes
 * between them.
 */
#include "platform/physics/Ragdoll.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/physics/testkit/PhysicsTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {

struct Dummy {
    Dummy() : world({registerAnimationTypes, registerPhysicsTypes}) {
        // Physics step and frame both last 1/60 s, so speeds worked out per frame match those of
        // the simulation.
        world.engine().clock().fixedDeltaTime = 1.0f / 60.0f;
        world.frameTime = 1.0f / 60.0f;
        makeGround(world);
        Entity& e = world.create("Dummy");
        // Added before the ragdoll, which looks for the rig when it is created.
        rig = &e.addComponent<HumanoidRig>();
        rig->buildDefaultSkeleton();
        ragdoll = &e.addComponent<Ragdoll>();
        character = &e;
    }
    float lowestBone() const {
        float y = 1e9f;
        for (int b = 0; b < kHumanBoneCount; ++b)
            y = std::min(y, rig->boneTransform(HumanBone(b))->position().y);
        return y;
    }
    // Seconds until every part is slower than 0.1 m/s, watching that nothing sinks below the floor.
    float settle(float limit, float& lowest) {
        lowest = 1e9f;
        float t = 0.0f;
        while (t < limit) {
            world.step(1);
            t += world.frameTime;
            lowest = std::min(lowest, lowestBone());
            // The T-pose case starts with no speed, so slow readings in the first 0.3 s do not
            // count as rest.
            if (t > 0.3f && ragdoll->maxSpeed() < 0.1f) break;
        }
        // A ragdoll that never settles returns about the limit, which fails the caller's tighter
        // bound.
        return t;
    }
    TestWorld world;
    HumanoidRig* rig = nullptr;
    Ragdoll* ragdoll = nullptr;
    Entity* character = nullptr;
};

}  // namespace

TEST(Ragdoll, ComesToRestOnTheFloorFromATPoseAndFromACarHit) {
    struct Case {
        const char* what;
        Vec3 push;
    };
    for (Case c : {Case{"T-pose", Vec3(0.0f)}, Case{"car hit", Vec3(20.0f, 2.0f, 0.0f)}}) {
        SCOPED_TRACE(c.what);
        Dummy d;
        // One tracked frame gives every bone a velocity of zero, so the push is the only starting
        // speed.
        d.world.step(1);
        d.ragdoll->enableRagdoll(c.push);
        ASSERT_TRUE(d.ragdoll->isRagdolled());
        float lowest = 0.0f;
        float rest = d.settle(4.0f, lowest);
        EXPECT_LT(rest, 2.0f);
        EXPECT_GT(lowest, -0.1f);  // a hard landing may dip a joint into the floor for a step, no more
        EXPECT_GT(d.lowestBone(), -0.02f);
        // Joints hold: no part drifts away from the one it hangs from.
        for (HumanBone b : {HumanBone::Head, HumanBone::LeftLowerArm, HumanBone::RightFoot}) {
            // RightFoot has no body of its own, so this also checks that it travels with the lower
            // leg.
            Vec3 p = d.rig->boneTransform(b)->position();
            Vec3 parent = d.rig->boneTransform(*humanBoneParent(b))->position();
            EXPECT_LT(glm::length(p - parent), 0.5f) << humanBoneName(b);
        }
    }
}

TEST(Ragdoll, KeepsTheVelocityTheBonesHadAndTakesImpulsesAtABone) {
    Dummy d;
    d.character->transform().position(Vec3(0, 0.05f, 0));
    for (int i = 0; i < 10; ++i) {  // carried along at 5 m/s, as a running character's bones are
        // Moving 0.0833 m per 1/60 s frame is what the tracker reads as 5 m/s. It needs two
        // samples at least, since the first gives zero.
        d.character->transform().position(d.character->transform().position() + Vec3(0, 0, 5.0f / 60.0f));
        d.world.step(1);
    }
    d.ragdoll->enableRagdoll();
    d.world.step(1);
    EXPECT_NEAR(d.ragdoll->bodyOf(HumanBone::Chest)->velocity().z, 5.0f, 0.5f);
    // The head weighs about 6.5 kg, so 50 newton-seconds would give it some 7.7 m/s if it were
    // free. The neck joint shares that with the chest, hence the lower bound of 2.
    d.ragdoll->addImpulse(HumanBone::Head, Vec3(50, 0, 0));
    d.world.step(1);
    EXPECT_GT(d.ragdoll->bodyOf(HumanBone::Head)->velocity().x, 2.0f);
}

TEST(Ragdoll, TurnsBackIntoTheAnimatedPoseAndItsBodiesGo) {
    Dummy d;
    Vec3 handBefore = d.rig->boneTransform(HumanBone::LeftHand)->localPosition();
    d.world.step(1);
    d.ragdoll->enableRagdoll();
    d.world.run(1.0f);
    d.ragdoll->disableRagdoll();
    d.world.step(2);
    EXPECT_FALSE(d.ragdoll->isRagdolled());
    EXPECT_EQ(d.rig->bone(HumanBone::Hips)->getComponent<RigidBody>(), nullptr);
    EXPECT_EQ(d.rig->boneTransform(HumanBone::LeftHand)->localPosition(), handBefore);
    // Works only if the first round left no bodies, joints or flags behind.
    d.ragdoll->enableRagdoll();  // and falls again
    d.world.run(0.5f);
    EXPECT_TRUE(d.ragdoll->isRagdolled());
    // Takes the path through onDestroy with the ragdoll on; the steps after it would run into any
    // constraint left behind.
    d.world.engine().destroy(*d.character);  // with its joints in the world
    d.world.step(3);
}
