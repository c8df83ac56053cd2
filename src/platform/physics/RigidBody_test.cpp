/*
 * Checks a body's motion against values worked out by hand for steps of 0.02 s. Most tests use a
 * floating sphere without gravity or damping, so the velocity read back comes from the push under
 * test. The others use a ground plate and cover kinematic switching, rotation locks, teleporting,
 * drag, sleep and loading from a scene file. Each test builds its own world and must step it once
 * before a new body is live.
 */
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/testkit/PhysicsTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {

// Gravity and angular damping are off and linear drag starts at zero, so a velocity stays constant
// between pushes.
RigidBody& floatingBody(TestWorld& w, const Vec3& at, float mass = 2.0f) {
    Entity& e = makeSphere(w, "Body", at, 0.5f, mass);
    auto& body = *e.getComponent<RigidBody>();
    body.useGravity(false);
    body.angularDrag(0.0f);
    return body;
}

}  // namespace

TEST(RigidBody, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // metres per second after one step, for 10 units on 2 kg
    };
    // The expected speeds come to 0.1, 0.2, 5 and 10 metres per second.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        // Covers both paths: the push held in the component until the body enters the world, and
        // the push given straight to Bullet.
        for (bool beforeTheWorldHasIt : {false, true}) {
            // The last digit of the trace tells the path and the digits before it the mode.
            SCOPED_TRACE(int(c.mode) * 10 + beforeTheWorldHasIt);
            TestWorld w({registerPhysicsTypes});
            fixedFrames(w);
            RigidBody& body = floatingBody(w, Vec3(0.0f));
            if (!beforeTheWorldHasIt) w.step(1);
            body.addForce(Vec3(10, 0, 0), c.mode);
            w.step(1);
            EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
            w.step(1);  // continuous modes act for one step only
            EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
        }
    }
}

TEST(RigidBody, RelativeForcesAndTorquesUseTheBodysAxes) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    RigidBody& body = floatingBody(w, Vec3(0.0f));
    body.entity().transform().localRotation(math::euler(0, 90, 0));  // forward is now +X
    w.step(1);
    body.addRelativeForce(Vec3(0, 0, 3), ForceMode::VelocityChange);
    body.addRelativeTorque(Vec3(1, 0, 0), ForceMode::VelocityChange);  // about the body's right: world -Z
    w.step(1);
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-4f);
    EXPECT_NEAR(body.angularVelocity().z, -1.0f, 1e-3f);
    body.addTorque(Vec3(0, 2, 0), ForceMode::VelocityChange);
    w.step(1);
    EXPECT_NEAR(body.angularVelocity().y, 2.0f, 1e-3f);
}

TEST(RigidBody, ExplosionPushesAwayFromTheLoweredCentreAndFallsOffWithDistance) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    const Vec3 centre(0.0f);
    // The bodies are 2, 6 and 11 away from a blast of radius 10, which gives speeds of 8, 4 and 0.
    RigidBody& near = floatingBody(w, Vec3(2, 0, 0));
    RigidBody& far = floatingBody(w, Vec3(0, 0, 6));
    RigidBody& outside = floatingBody(w, Vec3(-11, 0, 0));
    w.step(1);
    for (RigidBody* b : {&near, &far, &outside})
        b->addExplosionForce(10.0f, centre, 10.0f, 0.0f, ForceMode::VelocityChange);
    w.step(1);
    EXPECT_NEAR(near.velocity().x, 10.0f * (1.0f - 2.0f / 10.0f), 1e-3f);
    EXPECT_NEAR(far.velocity().z, 10.0f * (1.0f - 6.0f / 10.0f), 1e-3f);
    EXPECT_NEAR(glm::length(outside.velocity()), 0.0f, 1e-6f);

    // Radius 0 reaches everything at full strength; the upward modifier adds lift.
    RigidBody& lifted = floatingBody(w, Vec3(0, 0, -11));
    w.step(1);
    // Lowering the centre by 11 puts the source at (0, -11, 0). The body at (0, 0, -11) is then
    // pushed along (0, 11, -11), which is 45 degrees upwards, so each part is 10 * sqrt(0.5),
    // about 7.07.
    lifted.addExplosionForce(10.0f, centre, 0.0f, 11.0f, ForceMode::VelocityChange);
    w.step(1);
    Vec3 v = lifted.velocity();
    EXPECT_NEAR(glm::length(v), 10.0f, 1e-3f);
    EXPECT_NEAR(v.z, -10.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(v.y, 10.0f * std::sqrt(0.5f), 1e-3f);

    // Impulses scale with mass; a kinematic body ignores the push.
    RigidBody& heavy = floatingBody(w, Vec3(2, 0, 0), 8.0f);
    RigidBody& pinned = floatingBody(w, Vec3(2, 0, 2));
    pinned.isKinematic(true);
    w.step(1);
    // An impulse of 16 on 8 kg gives 2 m/s; with radius 0 the distance does not matter.
    heavy.addExplosionForce(16.0f, centre, 0.0f, 0.0f, ForceMode::Impulse);
    pinned.addExplosionForce(16.0f, centre, 0.0f, 0.0f, ForceMode::Impulse);
    w.step(1);
    EXPECT_NEAR(heavy.velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(glm::length(pinned.velocity()), 0.0f, 1e-6f);
}

TEST(RigidBody, KinematicTogglingStopsAndRestartsTheSimulation) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    makeGround(w);
    Entity& crate = makeBox(w, "Crate", Vec3(0, 5, 0), Vec3(1), 1.0f);
    auto& body = *crate.getComponent<RigidBody>();
    w.step(10);
    float y = crate.transform().position().y;
    EXPECT_LT(y, 5.0f);
    body.isKinematic(true);
    w.step(10);
    EXPECT_FLOAT_EQ(crate.transform().position().y, y);  // hangs where it was
    // Moved by code it carries a resting crate's neighbour along and reports the move's speed.
    Entity& ball = makeSphere(w, "Ball", Vec3(3, 4.5f, 0), 0.5f, 1.0f);
    ball.getComponent<RigidBody>()->useGravity(false);
    for (int i = 0; i < 30; ++i) {
        // Moving 0.1 in each 0.02 s step is 5 m/s. The crate's front face travels from x = 0.5 to
        // 3.5 and meets the ball, whose near side starts at 2.5, about two thirds of the way.
        crate.transform().translate(Vec3(0.1f, 0, 0), true);
        w.step(1);
    }
    // The crate's face ends at 3.5, so the ball's centre must have been pushed past it.
    EXPECT_GT(ball.transform().position().x, 3.5f);
    EXPECT_GT(ball.getComponent<RigidBody>()->velocity().x, 1.0f);
    body.isKinematic(false);
    w.step(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // fell to the ground
}

TEST(RigidBody, FrozenRotationKeepsACharacterUpright) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    makeGround(w);
    Entity& hero = w.create("Hero");
    hero.transform().localPosition(Vec3(0, 1.0f, 0));
    hero.addComponent<CapsuleCollider>();
    auto& body = hero.addComponent<RigidBody>();
    // Turning about Y stays free; only tipping over is locked.
    body.constraints(FreezeRotationX | FreezeRotationZ);
    w.step(5);
    // The point is 0.8 above the entity's origin, so without the locks this shove would tip the
    // capsule over.
    body.addForceAtPosition(Vec3(50, 0, 0), Vec3(0, 1.8f, 0), ForceMode::Impulse);  // a shove at the head
    w.step(50);
    Vec3 up = hero.transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    EXPECT_GT(hero.transform().position().x, 0.5f);
}

TEST(RigidBody, EntityMovesByCodeTeleportTheBody) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    RigidBody& body = floatingBody(w, Vec3(0.0f));
    // Set before the first step, so it is held and handed over; ten steps at 1 m/s then cover 0.2.
    body.velocity(Vec3(1, 0, 0));
    w.step(10);
    EXPECT_NEAR(body.position().x, 0.2f, 1e-4f);
    body.entity().transform().localPosition(Vec3(50, 0, 0));
    w.step(1);
    // The step after the teleport still adds its own 0.02 of travel.
    EXPECT_NEAR(body.position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);  // keeps its velocity
    EXPECT_NEAR(body.worldCenterOfMass().x, 50.02f, 1e-4f);
}

TEST(RigidBody, DragAndSleep) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    RigidBody& body = floatingBody(w, Vec3(0.0f));
    body.drag(1.0f);
    body.velocity(Vec3(10, 0, 0));
    w.step(1);
    // Drag divides the speed by 1 + drag * step, here 10 / 1.02 = 9.804. The tolerance is tight
    // enough to tell this from 10 * (1 - 0.02) = 9.8.
    EXPECT_NEAR(body.velocity().x, 10.0f / 1.02f, 1e-3f);
    body.sleep();
    EXPECT_TRUE(body.isSleeping());
    w.step(5);
    EXPECT_TRUE(body.isSleeping());
    body.wakeUp();
    EXPECT_FALSE(body.isSleeping());
}

TEST(RigidBody, ATinyMassFromASceneFileIsClampedByTheSetterBeforeTheBodyIsLive) {
    TestWorld w({registerPhysicsTypes});
    ASSERT_TRUE(w.loadFixture("physics_tiny_mass.json"));
    for (const char* name : {"Crate", "Feather"}) {
        Entity* e = nullptr;
        for (auto& candidate : w.engine().entities())
            if (candidate->name() == name) e = candidate.get();
        ASSERT_NE(e, nullptr);
        RigidBody& body = *e->getComponent<RigidBody>();
        // Read before the entity is made active, so the clamp has to happen while loading.
        EXPECT_GT(body.mass(), 0.0f) << name << " before activation";
        e->setActive(true);
        w.step();
        // An impulse is divided by the mass, so a mass of zero would show up here as a speed that
        // is not finite.
        body.addForce(Vec3(0, 0, 1), ForceMode::Impulse);
        w.step();
        EXPECT_TRUE(std::isfinite(body.velocity().z)) << name;
    }
}
