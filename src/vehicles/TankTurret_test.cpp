#include "vehicles/TankTurret.h"

#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "vehicles/CarComponents.h"
#include "vehicles/testkit/VehicleYard.h"

using namespace vb;
using vehiclekit::Yard;

namespace {

// Boards the yard's tank by the get-in key and waits until the player is seated.
TankTurret& seatInTank(Yard& y) {
    y.standAtHandle("Tank");
    y.press("F");
    if (!y.stepUntil([&] { return y.drive->playerCarStatus == PlayerCarStatus::Sit; }, 12.0f))
        throw std::runtime_error("never seated in the tank");
    return *y.vehicle("Tank").getComponent<TankTurret>();
}

Vec3 muzzleDirection(Yard& y) {
    return y.vehicle("Tank").getComponent<CarComponents>()->MissileFirePoint->transform().forward();
}

}  // namespace

// The right stick lays the gun: round without end, up and down only to the limits, and the muzzle
// (where missiles leave) points where the gun does.
TEST(TankTurret, TheLookStickTurnsTheTurretAndRaisesTheGunWithinItsLimits) {
    Yard y;
    TankTurret& gun = seatInTank(y);
    Vec3 before = muzzleDirection(y);
    float yaw0 = gun.yaw();

    y.input().setGamepadAxis("RightStickX", 1.0f);
    y.world.run(1.0f);  // a quarter turn at 90 degrees a second
    y.input().setGamepadAxis("RightStickX", 0.0f);
    y.world.step();
    EXPECT_NEAR(math::deltaAngle(yaw0, gun.yaw()), 90.0f, 5.0f);
    Vec3 after = muzzleDirection(y);
    EXPECT_LT(std::abs(glm::dot(glm::normalize(Vec3(before.x, 0, before.z)),
                                glm::normalize(Vec3(after.x, 0, after.z)))),
              0.1f);

    y.input().setGamepadAxis("RightStickY", 1.0f);
    y.world.run(2.0f);
    EXPECT_FLOAT_EQ(gun.elevation(), gun.maxElevation);
    EXPECT_GT(muzzleDirection(y).y, std::sin(glm::radians(gun.maxElevation)) - 0.05f);

    y.input().setGamepadAxis("RightStickY", -1.0f);
    y.world.run(2.0f);
    EXPECT_FLOAT_EQ(gun.elevation(), gun.minElevation);
    EXPECT_LT(muzzleDirection(y).y, 0.0f);
}

// On foot the look controls turn the player's camera, never a tank standing nearby.
TEST(TankTurret, LookInputOnFootLeavesTheTurretAlone) {
    Yard y;
    y.standAtHandle("Tank");
    auto& gun = *y.vehicle("Tank").getComponent<TankTurret>();
    Quat turret = gun.turret->transform().localRotation();
    y.input().setGamepadAxis("RightStickX", 1.0f);
    y.input().setGamepadAxis("RightStickY", 1.0f);
    y.world.run(1.0f);
    EXPECT_GT(std::abs(glm::dot(turret, gun.turret->transform().localRotation())), 0.9999f);
    EXPECT_FLOAT_EQ(gun.elevation(), 0.0f);
}
