/*
 * Makes the traffic components and their enumerations known to a registry. It first runs the
 * registration of the physics, audio, input and render modules, so a caller needs only this one
 * function for a traffic scene.
 */
#include "platform/traffic/TrafficTypes.h"
#include "platform/core/TypeInfo.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/traffic/DrivingModel.h"
#include "platform/traffic/PopulationSpawner.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficLight.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/traffic/VehicleChaseCamera.h"
#include "platform/traffic/VehicleInputHub.h"

namespace vb {

void registerTrafficTypes(Registry& registry) {
    registerPhysicsTypes(registry);
    registerAudioTypes(registry);
    registerInputTypes(registry);
    registerRenderTypes(registry);
    // Names are paired with explicit numbers, and the tables do not agree with each other: Tank is
    // 2 in VehicleType but 3 in DrivingKind, FireBrigade 4 against 1. A number from one must not
    // be used as the other.
    registry.enumeration<VehicleStatus>(
        "VehicleStatus", {{"EmptyOff", 0}, {"EmptyOn", 1}, {"AI", 2}, {"Player", 3}, {"PoliceCar", 4}});
    registry.enumeration<VehicleType>(
        "VehicleType", {{"Car", 0}, {"Bike", 1}, {"Tank", 2}, {"Heli", 3}, {"FireBrigade", 4}});
    registry.enumeration<DrivingKind>("DrivingKind",
                                      {{"Car", 0}, {"FireBrigade", 1}, {"Motorbike", 2}, {"Tank", 3}});
    registry.enumeration<InputMode>("InputMode", {{"Keyboard", 1}, {"Touch", 2}});
    registry.add<TrafficNetwork>();
    registry.add<DrivingModel>();
    registry.add<TrafficDriver>();
    registry.add<VehicleChaseCamera>();
    registry.add<VehicleInputHub>();
    registry.add<PopulationSpawner>();
    registry.add<TrafficLight>();
}

}  // namespace vb
