/*
 * Runs the arm solver on a generated skeleton and measures the joints' world positions afterwards.
 * Arm is the shared set-up: a turned body, its rig and the right arm's chain. One test covers
 * targets within reach, the other partial weights and a target too far away. The solver starts
 * from the pose the bones are in, so the order of solves inside a test matters.
 */
#include "platform/animation/TwoBoneIK.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {
struct Arm {
    explicit Arm(TestWorld& world) : body(world.create("Body")) {
        body.transform().rotation(math::euler(0, 30, 0));  // the hint follows the body
        rig = &body.addComponent<HumanoidRig>();
        // buildSkeleton is false by default, so the skeleton is asked for here; forHand returns an
        // empty chain if the bones do not exist yet.
        rig->buildDefaultSkeleton();
        ik = TwoBoneIK::forHand(*rig, false);
    }
    Vec3 at(HumanBone b) const { return rig->boneTransform(b)->position(); }
    Entity& body;
    HumanoidRig* rig;
    TwoBoneIK ik;
};
}  // namespace

TEST(TwoBoneIK, PutsTheHandOnReachableTargetsWithTheElbowOnTheHintSide) {
    TestWorld world({registerAnimationTypes});
    Arm arm(world);
    ASSERT_TRUE(arm.ik.valid());
    const Vec3 shoulder = arm.at(HumanBone::RightUpperArm);
    const Quat grip = math::euler(10, 20, 30);
    // The first target is reached from the straight T-pose, the second from the bent arm.
    const Vec3 targets[] = {arm.body.transform().transformPoint(Vec3(0.35f, 1.2f, 0.3f)),
                            arm.body.transform().transformPoint(Vec3(0.1f, 1.0f, 0.35f))};
    for (const Vec3& target : targets) {
        arm.ik.position(target);
        arm.ik.rotation(grip);
        arm.ik.solve();
        EXPECT_LT(glm::length(arm.at(HumanBone::RightHand) - target), 1e-3f);
        EXPECT_LT(math::angle(arm.rig->boneTransform(HumanBone::RightHand)->rotation(), grip), 0.1f);
        EXPECT_LT(glm::length(arm.at(HumanBone::RightUpperArm) - shoulder), 1e-5f);  // the root stays put
        // Bone lengths are kept.
        EXPECT_NEAR(glm::length(arm.at(HumanBone::RightLowerArm) - shoulder), 0.28f, 1e-4f);
        // 0.28 and 0.25 are the arm offsets of the generated skeleton, unscaled because the
        // default height equals its reference of 1.8.
        EXPECT_NEAR(glm::length(arm.at(HumanBone::RightHand) - arm.at(HumanBone::RightLowerArm)), 0.25f,
                    1e-4f);
    }
    // Elbow backward and down from the body, as the hand chain's hint says.
    const Vec3 line = glm::normalize(targets[1] - shoulder);
    Vec3 elbow = arm.at(HumanBone::RightLowerArm) - shoulder;
    // Removes the part along the shoulder-to-hand line; what is left points to the side the elbow
    // bends to.
    Vec3 offLine = elbow - line * glm::dot(elbow, line);
    EXPECT_GT(glm::dot(offLine, arm.body.transform().rotation() * Vec3(0, -0.5f, -1)), 0.0f);
}

TEST(TwoBoneIK, WeightBlendsAndFarTargetsStretchTheArmTowardThem) {
    TestWorld world({registerAnimationTypes});
    Arm arm(world);
    const Vec3 start = arm.at(HumanBone::RightHand);
    const Vec3 target = arm.body.transform().transformPoint(Vec3(0.35f, 1.2f, 0.3f));

    arm.ik.weight(0.0f);
    arm.ik.position(target);
    arm.ik.solve();
    EXPECT_LT(glm::length(arm.at(HumanBone::RightHand) - start), 1e-6f);

    arm.ik.weight(0.5f);
    arm.ik.solve();
    float left = glm::length(arm.at(HumanBone::RightHand) - target);
    // The 0.01 margins on both sides show that half weight moves the hand, yet not all the way.
    EXPECT_GT(left, 0.01f);
    EXPECT_LT(left, glm::length(start - target) - 0.01f);

    // Undoes the half-weight pose, so that the stretch starts from the T-pose.
    arm.rig->resetPose();
    arm.ik.weight(1.0f);
    const Vec3 shoulder = arm.at(HumanBone::RightUpperArm);
    // About 3.6 units away, against an arm of 0.28 + 0.25 = 0.53.
    const Vec3 far = shoulder + Vec3(0.0f, -3.0f, 2.0f);
    arm.ik.position(far);
    arm.ik.solve();
    Vec3 hand = arm.at(HumanBone::RightHand) - shoulder;
    EXPECT_NEAR(glm::length(hand), 0.53f, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(hand), glm::normalize(far - shoulder)), 0.9999f);
}
