#include "vehicles/DriveVehicle.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/OnFootCamera.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/VehicleChaseCamera.h"
#include "platform/traffic/VehicleInputHub.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/CarComponents.h"
#include "vehicles/FollowTargetCamera.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/testkit/VehicleYard.h"

using namespace vb;
using vehiclekit::Yard;

namespace {

float yawOf(const Entity& e) {
    float y = e.transform().localEulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

VehicleChaseCamera& chase() {
    return *AIContoller::manager->vehicleCamera;
}
Component& onFoot() {
    return *AIContoller::manager->playerCamera;
}

}  // namespace

// The whole road of a car: walk to the handle, the door opens, the driver is thrown out, the player
// sits and drives, then gets out again and the used car is removed.
TEST(DriveVehicle, BoardsACarPhaseByPhaseAndLeavesItStandingWithItsEngineOn) {
    Yard y;
    Entity& car = y.vehicle("Car");
    auto& record = *car.getComponent<CarComponents>();
    auto& driver = *car.getComponent<TrafficDriver>();
    Ref<Entity> aiDriver = record.driver;
    Entity& door = *record.door;
    AIContoller::manager->currentVehicles = 3;

    y.standAtHandle("Car");
    y.input().pressKey("F");
    std::vector<PlayerCarStatus> phases{PlayerCarStatus::Idle};
    float widestDoor = 0.0f;
    ASSERT_TRUE(y.stepUntil(
        [&] {
            if (phases.back() != y.drive->playerCarStatus) phases.push_back(y.drive->playerCarStatus);
            widestDoor = std::max(widestDoor, std::abs(yawOf(door)));
            if (y.drive->playerCarStatus == PlayerCarStatus::OpenDoor) y.input().releaseKey("F");
            return y.drive->playerCarStatus == PlayerCarStatus::Sit;
        },
        10.0f));
    EXPECT_EQ(phases, (std::vector<PlayerCarStatus>{PlayerCarStatus::Idle, PlayerCarStatus::OpenDoor,
                                                    PlayerCarStatus::inCar, PlayerCarStatus::RollDoor,
                                                    PlayerCarStatus::Sit}));
    EXPECT_NEAR(widestDoor, 45.0f, 0.5f);
    EXPECT_NEAR(yawOf(door), 0.0f, 0.5f);  // shut again
    y.world.step();

    // Seated: the car is the player's, the cameras swapped, the character out of normal control.
    EXPECT_TRUE(y.drive->gettingOnCar);
    EXPECT_EQ(driver.status, VehicleStatus::Player);
    EXPECT_TRUE(chase().enabled());
    EXPECT_EQ(chase().target.get(), &car);
    EXPECT_EQ(chase().vehicleType, VehicleType::Car);
    EXPECT_FALSE(onFoot().enabled());
    // One view draws while driving: the chase camera's, not the on-foot one under it as well.
    Camera& footView = *onFoot().getComponent<Camera>();
    EXPECT_FALSE(footView.enabled());
    EXPECT_TRUE(chase().getComponent<Camera>()->enabled());
    EXPECT_EQ(y.player().parent(), record.sitPoint.get());
    EXPECT_FALSE(y.drive->characterComponents.bodyCollider->enabled());
    EXPECT_TRUE(y.player().getComponent<CharacterInput>()->lockInput);
    EXPECT_FALSE(record.driving);
    ASSERT_TRUE(aiDriver);
    EXPECT_EQ(aiDriver->parent(), nullptr);  // thrown out beside the car

    // Out again: the engine stays on, the character stands upright by the handle.
    y.world.run(2.0f);
    y.input().pressKey("F");
    y.world.step(2);
    EXPECT_EQ(driver.status, VehicleStatus::EmptyOn);
    y.input().releaseKey("F");
    ASSERT_TRUE(y.stepUntil([&] { return !y.drive->gettingOnCar; }, 10.0f));
    EXPECT_EQ(y.drive->playerCarStatus, PlayerCarStatus::Idle);
    EXPECT_EQ(y.player().parent(), nullptr);
    Vec3 e = y.player().transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(y.player().transform().position() - record.handleTrigger->transform().position()),
              0.6f);
    EXPECT_TRUE(y.drive->characterComponents.bodyCollider->enabled());
    EXPECT_FALSE(y.player().getComponent<CharacterInput>()->lockInput);
    EXPECT_TRUE(onFoot().enabled());
    EXPECT_TRUE(footView.enabled());
    EXPECT_FALSE(chase().enabled());
    EXPECT_FALSE(chase().getComponent<Camera>()->enabled());
    EXPECT_EQ(driver.status, VehicleStatus::EmptyOn);

    // The street car was marked for removal after use: gone five seconds later, counted down once.
    EXPECT_EQ(AIContoller::manager->currentVehicles, 2);
    Ref<Entity> used = &car;
    y.world.run(5.5f);
    EXPECT_FALSE(used);
    EXPECT_FALSE(aiDriver);  // the thrown-out driver lives ten seconds
}

// Which sequence a vehicle gets, with its animation parameter, door angle and camera kind.
TEST(DriveVehicle, EachKindOfVehicleGetsItsOwnSequence) {
    struct Case {
        const char* vehicle;
        bool weaponry;  // flag the record so (the car only)
        bool DriveVehicle::*flag;
        const char* parameter;
        VehicleType camera;
        float doorAngle;
    };
    const Case cases[] = {
        {"Tank", false, &DriveVehicle::gettingOnTank, "TankStatus", VehicleType::Tank, 150.0f},
        {"Car", true, &DriveVehicle::gettingOnTank, "TankStatus", VehicleType::Tank, 150.0f},
        {"Helicopter", false, &DriveVehicle::gettingOnHeli, "HeliStatus", VehicleType::Heli, 150.0f},
        {"Bike", false, &DriveVehicle::gettingOnBike, "BikeStatus", VehicleType::Car, 0.0f},  // no door
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        Yard y;
        Entity& v = y.vehicle(c.vehicle);
        auto* car = v.getComponent<CarComponents>();
        if (c.weaponry) car->isWeaponaryVehicle = true;
        auto* heli = v.getComponentInChildren<Tarnwick::HelicopterController>();
        if (heli) heli->activeControl = false;
        auto* driver = v.getComponent<TrafficDriver>();

        y.standAtHandle(c.vehicle);
        y.press("F");
        EXPECT_TRUE((*y.drive).*c.flag);
        float widestDoor = 0.0f;
        ASSERT_TRUE(y.stepUntil(
            [&] {
                if (car && car->door) widestDoor = std::max(widestDoor, std::abs(yawOf(*car->door)));
                return chase().enabled();
            },
            10.0f));
        EXPECT_GE(y.animator().getFloat(c.parameter), 2.0f);
        EXPECT_EQ(chase().vehicleType, c.camera);
        if (car) {  // toward its open angle at 300 degrees a second for the last 0.4 of the clip
            EXPECT_LE(widestDoor, c.doorAngle + 0.5f);
            EXPECT_GT(widestDoor, 100.0f);
        }
        if (heli) {
            EXPECT_TRUE(heli->activeControl);
            EXPECT_EQ(driver, nullptr);
        } else {
            EXPECT_EQ(driver->status, VehicleStatus::Player);
        }
    }
}

TEST(DriveVehicle, AskingToBoardOutsideEveryHandleVolumeDoesNothing) {
    Yard y;
    y.player().transform().position(Vec3(-60, 0.02f, -60));
    y.input().pressKey("F");
    y.world.run(2.0f);
    EXPECT_FALSE(y.drive->boarding());
    EXPECT_EQ(y.player().parent(), nullptr);
    EXPECT_TRUE(onFoot().enabled());
}

// Keyboard: F both boards and leaves, so holding it makes the player get out once seated.
TEST(DriveVehicle, HoldingTheKeyThroughTheSeatingGetsThePlayerOutAgain) {
    Yard y;
    y.standAtHandle("Car");
    y.input().pressKey("F");
    ASSERT_TRUE(y.stepUntil([&] { return y.drive->playerCarStatus == PlayerCarStatus::OutCar; }, 12.0f));
    EXPECT_EQ(y.vehicle("Car").getComponent<TrafficDriver>()->status, VehicleStatus::EmptyOn);
}

// Touch: the get-out press within three seconds of the accepted get-in press is refused.
TEST(DriveVehicle, TouchGetOutTooSoonAfterGettingInIsIgnored) {
    Yard y;
    auto& hub = *VehicleInputHub::find(y.world.engine());
    hub.inputMode = InputMode::Touch;
    y.standAtHandle("Car");
    hub.GetInPressed();
    ASSERT_TRUE(y.stepUntil([&] { return y.drive->playerCarStatus == PlayerCarStatus::inCar; }, 5.0f));
    hub.GetOutPressed();  // about one second after the get-in press
    ASSERT_TRUE(y.stepUntil([&] { return y.drive->playerCarStatus == PlayerCarStatus::Sit; }, 5.0f));
    y.world.run(3.0f);
    EXPECT_EQ(y.drive->playerCarStatus, PlayerCarStatus::Sit);
    hub.GetOutPressed();  // long after: accepted
    EXPECT_TRUE(y.stepUntil([&] { return y.drive->playerCarStatus == PlayerCarStatus::OutCar; }, 1.0f));
}

// A car left empty is boarded again; there is nobody left in it to throw out.
TEST(DriveVehicle, AVehicleLeftEmptyCanBeBoardedAgain) {
    Yard y;
    auto& record = *y.vehicle("Car").getComponent<CarComponents>();
    record.DestroyedAfterUSe = false;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        y.standAtHandle("Car");
        y.press("F");
        ASSERT_TRUE(y.stepUntil([&] { return y.drive->playerCarStatus == PlayerCarStatus::Sit; }, 10.0f));
        y.world.run(2.5f);
        y.press("F");
        ASSERT_TRUE(y.stepUntil([&] { return !y.drive->boarding(); }, 10.0f));
        y.world.run(0.5f);
    }
    EXPECT_FALSE(record.driving);
}

// The helicopter is watched from its follow camera: handed over on boarding, the one view that draws
// while flying, taken back on leaving.
TEST(DriveVehicle, TheHelicopterFollowCameraWatchesTheHelicopterThePlayerFlies) {
    Yard y;
    Entity& rig = y.world.create("HeliFollowCamera");
    Entity& view = y.world.create("HeliCameraView");
    view.setParent(&rig, false);
    view.transform().localPosition(Vec3(0, 7, -16));
    Camera& followView = view.addComponent<Camera>();
    followView.enabled(false);
    auto& follow = rig.addComponent<FollowTargetCamera>();
    y.world.step();
    ASSERT_EQ(FollowTargetCamera::instance, &follow);
    Entity& heli = y.vehicle("Helicopter");
    Camera& chaseView = *chase().entity().getComponent<Camera>();

    y.standAtHandle("Helicopter");
    y.press("F");
    ASSERT_TRUE(y.stepUntil([&] { return chase().enabled(); }, 10.0f));
    y.world.step();
    EXPECT_EQ(follow.Target.get(), &heli);
    EXPECT_TRUE(followView.enabled());
    EXPECT_FALSE(chaseView.enabled());
    EXPECT_LT(glm::length(rig.transform().position() - heli.transform().position()), 0.5f);

    y.world.run(2.5f);
    y.press("F");
    ASSERT_TRUE(y.stepUntil([&] { return !y.drive->boarding(); }, 10.0f));
    EXPECT_EQ(follow.Target.get(), nullptr);
    EXPECT_FALSE(followView.enabled());
    EXPECT_FALSE(chaseView.enabled());
    EXPECT_TRUE(onFoot().getComponent<Camera>()->enabled());
}

// Without a follow camera in the scene the chase camera watches the helicopter itself.
TEST(DriveVehicle, WithoutAFollowCameraTheChaseCameraWatchesTheHelicopter) {
    Yard y;
    y.standAtHandle("Helicopter");
    y.press("F");
    ASSERT_TRUE(y.stepUntil([&] { return chase().enabled(); }, 10.0f));
    y.world.step();
    EXPECT_TRUE(chase().entity().getComponent<Camera>()->enabled());
}
