#include "platform/character/OnFootCamera.h"

#include <gtest/gtest.h>

#include "platform/character/testkit/CharacterTestKit.h"
#include "platform/prefs/PreferenceSystem.h"

using namespace vb;
using namespace vb::testkit;

namespace {
bool inside(const Vec3& p, const Vec3& centre, const Vec3& size) {
    Vec3 d = glm::abs(p - centre);
    return d.x < size.x * 0.5f && d.y < size.y * 0.5f && d.z < size.z * 0.5f;
}
}  // namespace

TEST(OnFootCamera, SpringArmNeverEndsInsideAWallBehindThePlayer) {
    Walker w;
    makeGround(w.world);
    const Vec3 wallCentre(0, 2, -2.0f), wallSize(8, 4, 1.0f);
    makeBox(w.world, "Wall", wallCentre, wallSize, 0.0f);
    w.spawn();
    w.run(0.5f);
    EXPECT_LT(w.camera->armLength(), 1.6f);  // pulled in short of the wall
    // Swing the view round with the mouse and the right stick, looking up and down as well.
    bool clipped = false, lengthened = false;
    Vec2 mouse(0.0f);
    for (int frame = 0; frame < 240; ++frame) {
        mouse += Vec2(12.0f, frame < 120 ? 3.0f : -3.0f);
        w.keys().moveMouse(mouse);
        w.world.step(1);
        clipped |= inside(w.camera->transform().position(), wallCentre, wallSize);
        lengthened |= w.camera->armLength() > 3.0f;
    }
    EXPECT_FALSE(clipped);
    EXPECT_TRUE(lengthened);  // facing away from the wall the arm grows back
}

TEST(OnFootCamera, LookFollowsTheStoredSensitivityWithinThePitchLimits) {
    struct Case {
        float sensitivity;
        float yawAfter;  // 10 frames of 10 px at 1/60 s and 120 degrees per 10 px a second
    };
    for (Case c : {Case{1.0f, 20.0f}, Case{2.0f, 40.0f}}) {
        Walker w;
        w.world.engine().system<PreferenceSystem>()->store().setFloat("MouseSensitivity", c.sensitivity);
        makeGround(w.world);
        w.spawn();
        w.world.step(1);
        float start = w.camera->yaw();
        Vec2 mouse(0.0f);
        for (int i = 0; i < 10; ++i) {
            mouse += Vec2(10.0f, 0.0f);
            w.keys().moveMouse(mouse);
            w.world.step(1);
        }
        EXPECT_NEAR(math::deltaAngle(start, w.camera->yaw()), c.yawAfter, 0.5f) << c.sensitivity;
    }
    Walker w;
    makeGround(w.world);
    w.spawn();
    w.keys().setGamepadAxis("RightStickY", -1.0f);  // held down: the view tips down to its limit
    w.run(3.0f);
    EXPECT_FLOAT_EQ(w.camera->pitch(), w.camera->maxPitch);
}
