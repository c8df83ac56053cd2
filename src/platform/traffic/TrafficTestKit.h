/*
 * Assembles traffic scenes in code, without scene files. makeVehicle() stacks collider, body,
 * wheels, driving model and driver on one entity, with sizes and forces chosen by kind, while the
 * other builders supply something to drive on and lanes to follow. They return references to what
 * they created in the test world, so a test can adjust it before stepping.
 */
#pragma once
// Builders shared by the traffic tests: ground, cars of each driving kind and a street grid.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"
#include "platform/testing/TestWorld.h"
#include "platform/traffic/DrivingModel.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficGrid.h"
#include "platform/traffic/TrafficTypes.h"

namespace vb::traffickit {

// The default layer 12 is in the chase camera's default collision mask, so these blocks can pull
// that camera in; vehicles sit on layer 9, which is not.
inline Entity& makeBlock(TestWorld& w, const std::string& name, const Vec3& at, const Vec3& size,
                         int layer = 12, const Quat& rotation = Quat(1, 0, 0, 0)) {
    Entity& e = w.create(name);
    e.layer(layer);
    e.transform().setPositionAndRotation(at, rotation);
    e.addComponent<BoxCollider>().size(size);
    return e;
}

inline Entity& makeGround(TestWorld& w, float size = 1200.0f, const Vec3& centre = Vec3(0)) {
    // Lowering the 1 m thick block by half its thickness puts its top at the centre's height.
    return makeBlock(w, "Ground", centre + Vec3(0, -0.5f, 0), Vec3(size, 1, size));
}

inline DrivingModel& makeVehicle(TestWorld& w, const Vec3& at, DrivingKind kind = DrivingKind::Car,
                                 float yaw = 0.0f, VehicleStatus status = VehicleStatus::Player) {
    Entity& e = w.create("Vehicle");
    e.layer(9);
    e.tag("Vehicle");
    e.transform().setPositionAndRotation(at, math::euler(0, yaw, 0));
    // Kinds other than motorbike and tank, FireBrigade included, take the car's values below.
    bool bike = kind == DrivingKind::Motorbike;
    bool tank = kind == DrivingKind::Tank;
    Vec3 size = bike ? Vec3(0.5f, 0.7f, 2.0f) : tank ? Vec3(3.2f, 1.2f, 6.0f) : Vec3(1.8f, 0.7f, 4.3f);
    auto& box = e.addComponent<BoxCollider>();
    box.size(size);
    e.addComponent<RigidBody>().mass(bike ? 220.0f : tank ? 9000.0f : 1300.0f);
    auto& v = e.addComponent<RaycastVehicle>();
    // Positions are relative to the vehicle, with +z to the front.
    auto wheel = [&](float x, float z, bool steered, bool powered) {
        WheelSettings s;
        s.position = Vec3(x, -0.25f, z);
        s.radius = bike ? 0.33f : tank ? 0.45f : 0.36f;
        s.suspensionRestLength = 0.35f;
        s.steered = steered;
        s.powered = powered;
        v.wheels.push_back(s);
    };
    if (bike) {
        wheel(0, 0.75f, true, false);
        wheel(0, -0.75f, false, true);
    } else if (tank) {
        // Six wheels, three a side, all powered and none steered.
        for (float x : {-1.4f, 1.4f})
            for (float z : {-2.0f, 0.0f, 2.0f}) wheel(x, z, false, true);
    } else {
        // The sign of z decides the role: the front pair steers and the rear pair drives.
        for (float x : {-0.8f, 0.8f})
            for (float z : {1.35f, -1.35f}) wheel(x, z, z > 0, z < 0);
    }
    if (tank) {
        v.maxSuspensionForce = 60000.0f;
        v.suspensionStiffness = 30.0f;
    }
    auto& m = e.addComponent<DrivingModel>();
    m.kind = kind;
    if (tank) {
        m.engine.peakTorque = 2600.0f;
        m.maxBrakeForce = 600.0f;
        m.maxSpeed = 14.0f;
    }
    if (bike) {
        m.engine.peakTorque = 35.0f;
        m.maxBrakeForce = 20.0f;
    }
    auto& d = e.addComponent<TrafficDriver>();
    d.status = status;
    return m;
}

inline TrafficNetwork& makeGrid(TestWorld& w, const TrafficGridSpec& spec = {}) {
    auto& net = w.create("Lanes").addComponent<TrafficNetwork>();
    buildTrafficGrid(net, spec);
    return net;
}

// Zero along +z and 90 along +x. The result jumps between 180 and -180, so differences need
// wrapping, for example with math::deltaAngle.
inline float yawOf(const Entity& e) {
    Vec3 f = e.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace vb::traffickit
