#pragma once
// Driving physics over the raycast vehicle on the same entity, for cars, fire engines, motorbikes and
// tanks. Whoever drives (the traffic AI or the player's controls) writes throttle, brake, handbrake
// and steer; every physics step turns them into engine force through the gearbox, brakes, speed-
// sensitive steering, anti-roll and downforce. A motorbike is held upright and leans its visual into
// turns; a tank steers its tracks, so it pivots on the spot, and aims its turret.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/traffic/Gearbox.h"
#include "platform/traffic/VehicleStatus.h"

namespace vb {

class RaycastVehicle;
class RigidBody;

class DrivingModel : public Component {
public:
    static void describe(TypeInfo<DrivingModel>& t);

    DrivingKind kind = DrivingKind::Car;
    EngineSettings engine;
    float maxBrakeForce = 80.0f;  // per braked wheel
    float handbrakeForce = 160.0f;
    float maxSteerAngle = 35.0f;       // degrees at walking pace
    float highSpeedSteerAngle = 7.0f;  // degrees at steerFadeSpeed and above
    float steerFadeSpeed = 30.0f;      // metres per second
    float steerRate = 150.0f;          // degrees per second the wheels turn
    float antiRoll = 16000.0f;         // newtons per metre of difference across an axle
    float downforce = 1.5f;            // newtons per (metre per second) squared
    float maxSpeed = 50.0f;            // metres per second; the engine stops pushing beyond it
    // Motorbike
    float balanceStiffness = 200.0f;  // per second squared, per radian of roll
    float balanceDamping = 28.0f;
    float maxLean = 35.0f;
    Ref<Entity> leanVisual;  // leans into turns; the physics body stays upright
    // Tank
    float pivotRate = 45.0f;  // degrees per second on the spot
    float turnRate = 30.0f;   // degrees per second at tankTurnFadeSpeed and above
    float tankTurnFadeSpeed = 8.0f;
    Ref<Entity> turret;
    float turretSpeed = 60.0f;  // degrees per second
    // Sounds
    Ref<AudioSource> openDoorSound;
    Ref<AudioSource> closeDoorSound;
    Ref<AudioSource> engineSound;
    Ref<AudioSource> skidSound;
    float engineIdlePitch = 0.7f;
    float engineTopPitch = 2.0f;

    // Driver's inputs, each step.
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1; held at a standstill it selects reverse and drives backwards
    bool handbrake = false;
    float steer = 0.0f;  // -1..1, positive right
    bool engineOn = true;

    float forwardSpeed() const { return speed_; }  // metres per second, negative reversing
    float speedKmh() const { return speed_ * 3.6f; }
    const Gearbox& gearbox() const { return gearbox_; }
    float steerAngle() const { return steerAngle_; }
    float lean() const { return lean_; }
    float skid() const { return skid_; }  // 0 gripping .. 1 sliding

    // Turret: world point to aim at.
    void aimAt(const Vec3& worldPoint);
    float turretYaw() const { return turretYaw_; }

    void PlayOpenDoor();
    void PlayCloseDoor();

    void onFirstRun() override;
    void onPhysicsStep() override;
    void onFrame() override;

private:
    void driveWheels(RaycastVehicle& v, RigidBody& body, float dt);
    void holdStill(RaycastVehicle& v, RigidBody& body);
    void steerWheels(RaycastVehicle& v, float dt);
    void steerTracks(RigidBody& body, float dt);
    void balance(RigidBody& body, float dt);
    void applyAntiRoll(RaycastVehicle& v, RigidBody& body);
    void aimTurret(float dt);
    void updateSounds();
    float wheelRadius(const RaycastVehicle& v) const;
    int poweredWheels(const RaycastVehicle& v) const;

    Gearbox gearbox_;
    float speed_ = 0.0f;
    float steerAngle_ = 0.0f;
    float lean_ = 0.0f;
    float skid_ = 0.0f;
    float yawRate_ = 0.0f;
    bool holding_ = false;
    bool aiming_ = false;
    Vec3 aimPoint_{0.0f};
    float turretYaw_ = 0.0f;
};

}  // namespace vb
