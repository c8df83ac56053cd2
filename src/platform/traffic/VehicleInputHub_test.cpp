/*
 * Checks the shared press cooldown and the way from held keys to a car's driving model. Both tests
 * build a small world, let time pass in it and then read the resulting state.
 */
#include "platform/traffic/VehicleInputHub.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/traffic/TrafficTestKit.h"

using namespace vb;
using namespace vb::traffickit;

TEST(VehicleInputHub, APressWithinThreeSecondsOfTheLastAcceptedOneIsIgnored) {
    TestWorld w{{registerTrafficTypes}};
    auto& hub = w.create("Hub").addComponent<VehicleInputHub>();
    hub.GetInPressed();
    EXPECT_TRUE(hub.drivingRequest);
    w.run(2.9f);
    hub.GetOutPressed();  // too soon: still driving
    EXPECT_TRUE(hub.drivingRequest);
    // This makes 3.1 seconds since the accepted press. The refused press at 2.9 must not have
    // restarted the wait, or the next one would fail too.
    w.run(0.2f);
    hub.GetOutPressed();
    EXPECT_FALSE(hub.drivingRequest);
    hub.GetInPressed();  // the get-out press just counted
    EXPECT_FALSE(hub.drivingRequest);
}

TEST(VehicleInputHub, PlayerControlsReachTheDrivingModelOnlyWhileThePlayerDrives) {
    TestWorld w{{registerTrafficTypes}};
    w.frameTime = 0.02f;
    makeGround(w);
    w.create("Hub").addComponent<VehicleInputHub>();
    DrivingModel& car = makeVehicle(w, Vec3(0, 1, 0), DrivingKind::Car, 0.0f, VehicleStatus::EmptyOn);
    auto& driver = *car.entity().getComponent<TrafficDriver>();
    Input& in = *w.engine().system<Input>();
    in.pressKey("W");
    in.pressKey("D");
    w.step(20);
    EXPECT_EQ(car.throttle, 0.0f);  // nobody at the wheel
    // The keys stay held from before, so the change of status alone has to let them through to the
    // car.
    driver.status = VehicleStatus::Player;
    w.step(100);
    EXPECT_EQ(car.throttle, 1.0f);
    EXPECT_EQ(car.steer, 1.0f);
    EXPECT_GT(driver.speed, 10.0f);  // the dashboard follows
    EXPECT_GE(driver.currentGear, 1);
    EXPECT_FALSE(driver.neutralGear);
    EXPECT_GT(driver.powerShift, 0.0f);
}
