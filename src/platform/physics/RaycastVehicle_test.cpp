/*
 * Drives a four-wheeled box car through real physics steps and checks what the vehicle reports
 * against where its entity ends up. The helper fills in the wheel settings before the first step;
 * the tests then alternate between setting controls and stepping. Phases in the driving test build
 * on each other, so its order matters.
 */
#include "platform/physics/RaycastVehicle.h"

#include <gtest/gtest.h>

#include "platform/physics/testkit/PhysicsTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {

// Wheel order is left front, left rear, right front, right rear, so index 0 and index 3 are
// diagonal. The front pair steers, the rear pair drives, and all four brake by default.
RaycastVehicle& makeCar(TestWorld& w, const Vec3& at) {
    Entity& car = makeBox(w, "Car", at, Vec3(1.8f, 0.6f, 4.0f), 1200.0f);
    auto& v = car.addComponent<RaycastVehicle>();
    for (float x : {-0.8f, 0.8f})
        for (float z : {1.4f, -1.4f}) {
            WheelSettings wheel;
            wheel.position = Vec3(x, -0.2f, z);
            wheel.steered = z > 0;
            wheel.powered = z < 0;
            v.wheels.push_back(wheel);
        }
    return v;
}

}  // namespace

TEST(RaycastVehicle, StandsOnItsSuspensionDrivesAndSteers) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    makeGround(w);
    RaycastVehicle& car = makeCar(w, Vec3(0, 1.2f, 0));
    Entity& body = car.entity();
    auto& log = body.addComponent<Recorder>();
    w.step(100);
    for (int i = 0; i < car.wheelCount(); ++i) EXPECT_TRUE(car.wheelOnGround(i)) << i;
    EXPECT_TRUE(log.events.empty());  // the chassis floats above the ground on the wheels
    float rest = body.transform().position().y;
    // The box is 0.6 high, so a centre above 0.6 leaves more than 0.3 of clearance below it.
    EXPECT_GT(rest, 0.6f);
    EXPECT_NEAR(car.speedKmh(), 0.0f, 0.5f);

    car.engineForce(3000.0f);
    w.step(100);
    EXPECT_GT(car.speedKmh(), 15.0f);
    EXPECT_NEAR(car.forwardSpeed() * 3.6f, car.speedKmh(), 1e-3f);
    EXPECT_GT(body.transform().position().z, 5.0f);
    EXPECT_NEAR(body.transform().position().x, 0.0f, 0.1f);

    car.steering(20.0f);
    w.step(50);
    EXPECT_GT(body.transform().position().x, 1.0f);  // positive steering turns right

    car.engineForce(0.0f);
    car.steering(0.0f);
    car.brake(400.0f);
    w.step(200);
    EXPECT_NEAR(car.speedKmh(), 0.0f, 0.5f);

    car.engineForce(-2000.0f);
    car.brake(0.0f);
    w.step(50);
    EXPECT_LT(car.speedKmh(), -3.0f);
}

TEST(RaycastVehicle, WheelsIgnoreTriggersAndFollowTheBody) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    makeGround(w);
    makeBox(w, "Zone", Vec3(0, 0.3f, 0), Vec3(6, 0.6f, 6), 0.0f, true);
    RaycastVehicle& car = makeCar(w, Vec3(0, 1.2f, 0));
    Entity& hub = w.create("Hub");
    car.wheels[0].visual = Ref<Entity>(&hub);
    car.rebuild();
    w.step(100);
    // Equal lengths on diagonal wheels mean the chassis stands level.
    EXPECT_NEAR(car.suspensionLength(0), car.suspensionLength(3), 0.02f);
    EXPECT_GT(car.suspensionLength(0), 0.1f);  // not standing on the zone's top at 0.6
    // This is the mount point of wheel 0; its hub must hang below it, since the suspension ray
    // points down.
    Vec3 mount = car.entity().transform().transformPoint(Vec3(-0.8f, -0.2f, 1.4f));
    EXPECT_NEAR(hub.transform().position().x, mount.x, 0.05f);
    EXPECT_LT(hub.transform().position().y, mount.y);
    // Without a body there is nothing to drive.
    destroy(*car.entity().getComponent<RigidBody>());
    w.step(2);
    EXPECT_EQ(car.speedKmh(), 0.0f);
    EXPECT_FALSE(car.wheelOnGround(0));
}
