#pragma once
// A car chassis on ray-cast wheels: each wheel is a suspension ray below its mount point. Needs a
// RigidBody on the same entity (the chassis). Driving code sets engine force, brake and steering;
// the world applies them at every step. Wheel visuals, when given, are posed after each step.
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace vb {

struct VehicleState;

struct WheelSettings {
    static void describe(RecordInfo<WheelSettings>& r);
    Vec3 position{0.0f};  // mount point in the chassis entity's frame
    float radius = 0.4f;
    float suspensionRestLength = 0.3f;
    bool steered = false;
    bool powered = false;
    bool braked = true;
    Ref<Entity> visual;  // posed at the wheel's centre, spinning and steering with it
};

class RaycastVehicle : public Component {
public:
    static void describe(TypeInfo<RaycastVehicle>& t);
    ~RaycastVehicle() override;

    std::vector<WheelSettings> wheels;
    float suspensionStiffness = 20.0f;
    float suspensionCompression = 4.4f;  // damping while the spring closes
    float suspensionDamping = 2.3f;      // damping while it opens
    float maxSuspensionTravel = 0.5f;    // metres
    float maxSuspensionForce = 6000.0f;
    float frictionSlip = 10.5f;
    float rollInfluence = 0.1f;

    // Applied to every powered wheel, in newtons; negative drives backwards.
    float engineForce() const { return engineForce_; }
    void engineForce(float force);
    float brake() const { return brake_; }  // on every braked wheel
    void brake(float force);
    float steering() const { return steering_; }  // degrees on every steered wheel, positive turns right
    void steering(float degrees);

    float speedKmh() const;      // along the chassis' forward axis; negative when reversing
    float forwardSpeed() const;  // the same in metres per second
    int wheelCount() const { return static_cast<int>(wheels.size()); }
    bool wheelOnGround(int wheel) const;
    float suspensionLength(int wheel) const;
    // 1 while the tyre grips, lower the more it slides (for skid sounds and marks).
    float wheelSkid(int wheel) const;
    // Rebuilds the wheels from the settings (after changing them by code).
    void rebuild();

    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

private:
    friend class PhysicsScene;
    float engineForce_ = 0.0f;
    float brake_ = 0.0f;
    float steering_ = 0.0f;
    VehicleState* state_ = nullptr;
};

}  // namespace vb
