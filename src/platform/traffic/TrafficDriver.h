#pragma once
// Who drives a vehicle and what its dashboard shows. With status AI or PoliceCar the traffic AI drives
// the DrivingModel on the same entity along the lanes: smooth lane following, a turn picked at each
// junction, lights obeyed, distance kept to the car ahead and to whatever a cast ahead finds, and a
// junction entered only when its exit has room. Blocked for 3 s it backs out and passes on the left.
// With status Player it copies the player's controls from the VehicleInputHub into the DrivingModel.
// The HUD values are kept up to date whatever the status.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/traffic/VehicleStatus.h"

namespace vb {

class DrivingModel;
class TrafficNetwork;
struct Lane;

class TrafficDriver : public Component {
public:
    static void describe(TypeInfo<TrafficDriver>& t);

    VehicleStatus status = VehicleStatus::AI;

    // Dashboard, updated every physics step.
    float speed = 0.0f;   // km/h, never negative
    int currentGear = 1;  // 0 is reverse
    bool automaticGear = true;
    bool neutralGear = true;
    float motorRevolutions = 0.0f;
    float powerShift = 0.0f;  // 0..100, the engine's load

    // AI tuning.
    float speedFactor = 1.0f;     // share of each lane's limit this driver keeps to
    float followDistance = 6.0f;  // centre to centre at a standstill behind another car
    float headway = 1.2f;         // seconds of gap kept per metre per second
    float comfortBrake = 3.0f;    // metres per second squared used to plan stops
    float hardBrake = 6.0f;       // the hardest stop a driver makes for an amber light
    float castRadius = 0.8f;
    int obstacleLayers = (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11);
    float blockedSeconds = 3.0f;
    float reverseSeconds = 1.6f;
    int castInterval = 2;  // physics steps between casts ahead
    float wheelbase = 2.6f;
    float halfLength = 2.3f;

    // Police
    Ref<AudioSource> siren;
    void chase(const Vec3& position);  // a police car drives for it with its siren on
    void stopChase();
    bool chasing() const { return chasing_; }

    int lane() const { return lane_; }
    float laneS() const { return s_; }
    float laneError() const { return laneError_; }  // metres off the current lane's centre line
    float stuckTime() const { return stuckTime_; }  // seconds wanting to move and not moving
    bool reversingOut() const { return reverseLeft_ > 0.0f; }
    // Puts the driver on a lane (spawning); otherwise it finds the nearest one itself.
    void placeOnLane(int lane, float s);

    void onCreate() override;
    void onPhysicsStep() override;
    void onDeactivate() override;
    void onDestroy() override;

private:
    void driveByAI(DrivingModel& m, TrafficNetwork& net, float dt);
    void driveByPlayer(DrivingModel& m);
    void updateDashboard(const DrivingModel& m);
    void followLanes(TrafficNetwork& net, const Vec3& pos);
    int pickNext(const TrafficNetwork& net, const Lane& lane);
    Vec3 pointAhead(const TrafficNetwork& net, float distance) const;
    float laneSpeed(const TrafficNetwork& net, float speedNow) const;
    float obstacleSpeed(TrafficNetwork& net, float speedNow, const Vec3& heading, bool& castHit);
    void castAhead(float speedNow, const Vec3& heading);
    bool mayEnter(const TrafficNetwork& net, const Lane& from, float speedNow) const;
    void steerTowards(DrivingModel& m, const Vec3& target, float speedNow);
    void leaveNetwork();

    int lane_ = -1;
    int next_ = -1;
    int reportedLane_ = -1;
    float s_ = 0.0f;
    float laneError_ = 0.0f;
    float blocked_ = 0.0f;
    float stuckTime_ = 0.0f;
    float reverseLeft_ = 0.0f;
    float bypassLeft_ = 0.0f;
    float offset_ = 0.0f;
    int castWait_ = 0;            // steps until the next cast ahead
    float castDistance_ = -1.0f;  // metres to what the last cast hit, -1 for nothing
    bool castHolds_ = false;      // it was something that will not drive off by itself
    bool chasing_ = false;
    Vec3 chaseTarget_{0.0f};
    Random random_;
};

}  // namespace vb
