/*
 * Fills the type registry with what the vehicle scenes need, after the traffic and character types
 * it builds on. Enumerations go in as name and number pairs, components by their C++ type alone.
 */
#include "vehicles/VehiclesTypes.h"
#include "platform/core/TypeInfo.h"

#include "platform/character/CharacterTypes.h"
#include "platform/traffic/TrafficTypes.h"
#include "vehicles/AIContoller.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/CarComponents.h"
#include "vehicles/CommonOnScreenControl.h"
#include "vehicles/DriveVehicle.h"
#include "vehicles/FollowTargetCamera.h"
#include "vehicles/GameUI.h"
#include "vehicles/HeliInputJoystick.h"
#include "vehicles/HeliRotorController.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HelicopterJoystick.h"
#include "vehicles/MissileBlast.h"
#include "vehicles/TankTurret.h"
#include "vehicles/VehicleControlButton.h"
#include "vehicles/VehicleSettings.h"

void registerVehiclesTypes(vb::Registry& registry) {
    vb::registerTrafficTypes(registry);
    vb::registerCharacterTypes(registry);  // the player, and the missiles' projectiles
    // The numbers are particular to this enumeration: Sit is 4 here, after the door steps, but 2
    // for a bike, so a status number cannot be carried from one to the other.
    registry.enumeration<PlayerCarStatus>("PlayerCarStatus", {{"Idle", 0},
                                                              {"OpenDoor", 1},
                                                              {"inCar", 2},
                                                              {"RollDoor", 3},
                                                              {"Sit", 4},
                                                              {"OutCar", 5},
                                                              {"CloseDoor", 6}});
    registry.enumeration<PlayerBikeStatus>("PlayerBikeStatus",
                                           {{"Idle", 0}, {"GettingOn", 1}, {"Sit", 2}, {"GettingOff", 3}});
    registry.enumeration<CarComponents::vehicleType>("vehicleType", {{"Tank", 0}, {"FireBrigade", 1}});
    // Numbering starts at 1, so 0 matches none of the listed modes.
    registry.enumeration<Tarnwick::ControlMode>("ControlMode",
                                                {{"buttons", 1}, {"joystick", 2}, {"tilt", 3}});
    registry.enumeration<Tarnwick::HeliRotorController::Axis>("Axis", {{"X", 0}, {"Y", 1}, {"Z", 2}});
    // "Both" is 0 here but 3 in ControlMovementDirection below, so the same word gives a different
    // number depending on which joystick enumeration it is read for.
    registry.enumeration<Tarnwick::HeliInputJoystick::AxisOption>(
        "AxisOption", {{"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2}});
    registry.add<AIContoller>();
    registry.add<CarComponents>();
    registry.add<BikeComponents>();
    registry.add<DriveVehicle>();
    registry.add<Tarnwick::HelicopterController>();
    registry.add<Tarnwick::HeliRotorController>();
    registry.add<Tarnwick::HeliInputJoystick>();
    registry.add<MissileBlast>();
    registry.add<TankTurret>();
    registry.enumeration<Tarnwick::ControlMovementDirection>(
        "ControlMovementDirection", {{"Horizontal", 1}, {"Vertical", 2}, {"Both", 3}});
    registry.add<Tarnwick::HelicopterJoystick>();
    registry.add<CommonOnScreenControl>();
    // These pairs repeat the values declared in VehicleControlButton::HubPress. A value added or
    // renumbered there has to be changed here too, or the name and the C++ value drift apart.
    registry.enumeration<VehicleControlButton::HubPress>(
        "HubPress", {{"None", 0}, {"GetIn", 1}, {"GetOut", 2}, {"ThrottleUp", 3}, {"ThrottleDown", 4}});
    registry.add<VehicleControlButton>();
    registry.add<GameUI>();
    registry.add<VehicleSettings>();
    registry.add<FollowTargetCamera>();
}
