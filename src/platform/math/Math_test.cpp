/*
 * Checks the maths helpers and the seeded generator with GoogleTest. Rotations are judged by the
 * angle between them or by where they send an axis, never by raw components. Scalar helpers get
 * small hand-worked inputs, and the spring is stepped frame by frame to see how long it takes to
 * settle. The generator is tested by running two copies with one seed side by side.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "platform/math/Random.h"

using namespace vb;

TEST(Math, EulerRoundTripsAndComposesYawPitchRoll) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {0, 0, 45}, {10, 200, 30}, {350, 45, 10}};
    for (Vec3 e : cases) {
        Quat q = math::euler(e);
        Vec3 back = math::eulerAngles(q);
        // Compares rotations rather than angles, since different Euler triples can describe the
        // same turn.
        EXPECT_LT(math::angle(q, math::euler(back)), 0.05f) << e.x << " " << e.y << " " << e.z;
    }
    // Yaw 90 turns forward (+Z) to +X; pitch 90 turns it down to -Y.
    Vec3 f = math::euler(0, 90, 0) * math::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    f = math::euler(90, 0, 0) * math::forward();
    EXPECT_NEAR(f.y, -1, 1e-5);
}

TEST(Math, RotationHelpers) {
    Quat look = math::lookRotation({1, 0, 0});
    EXPECT_NEAR((look * math::forward()).x, 1, 1e-5);
    Quat ft = math::fromToRotation({0, 0, 1}, {0, 0, -1});  // opposite vectors still give a half turn
    EXPECT_NEAR((ft * Vec3(0, 0, 1)).z, -1, 1e-5);
    Quat step = math::rotateTowards(Quat(1, 0, 0, 0), math::euler(0, 90, 0), 30);
    EXPECT_NEAR(math::angle(Quat(1, 0, 0, 0), step), 30, 1e-3);
    EXPECT_NEAR(math::signedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-4);
}

TEST(Math, ScalarHelpers) {
    EXPECT_FLOAT_EQ(math::lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(math::moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(math::moveTowards(9, 10, 3), 10);
    // The value climbs to 2 and then turns back, so 3 lands on 1.
    EXPECT_FLOAT_EQ(math::pingPong(3, 2), 1);
    // The short way from 350 to 10 crosses 360, giving +20 rather than -340.
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20);
    EXPECT_TRUE(math::approximately(1.0f, 1.0f + 1e-7f));
    float v = 0, x = 0;
    int frames = 0;
    // The frame cap ends the loop even if the spring never settles, and the upper bound below then
    // fails.
    while (std::fabs(x - 1) > 0.01f && frames < 1000) {
        x = math::smoothDamp(x, 1, v, 0.3f, 1.0f / 60);
        ++frames;
    }
    EXPECT_GT(frames, 20);  // critically damped: no jump, no overshoot
    EXPECT_LT(frames, 90);
    EXPECT_LE(x, 1.0f);
}

TEST(Random, RangesSeedsAndSpheres) {
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 10000; ++i) {
        int r = a.range(0, 3);
        EXPECT_EQ(r, b.range(0, 3));
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);  // the upper bound never comes out
        float f = a.range(0.0f, 1.0f);
        // Repeats each draw of a on b, so both states stay in step for the next integer
        // comparison.
        b.range(0.0f, 1.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
        sawLow |= r == 0;
        sawHigh |= r == 2;
        EXPECT_LE(glm::length(a.insideUnitSphere()), 1.0f);
        b.insideUnitSphere();
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(Random(7).nextU32(), Random(7).nextU32());
}
