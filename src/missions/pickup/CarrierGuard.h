#pragma once
// Binds a carrier to how its vehicle is driven. With an agent in reach and the car standing, the
// agent is picked up; once he sits and the car is in his destination, he is dropped. A crash (the
// vehicle's speed changing by CrashSpeed within one physics step) or the vehicle lying on its side
// loses whatever is carried, and the live mission fails.
#include "platform/core/Engine.h"

class PickupBox;
class PickAgent;

class CarrierGuard : public vb::Component {
public:
    static void describe(vb::TypeInfo<CarrierGuard>& t);

    float CrashSpeed = 9.0f;     // metres per second lost or gained in one step
    float TipAngle = 70.0f;      // degrees from upright
    float BoardingSpeed = 1.5f;  // the car must be this slow for the agent to get in
    float AgentReach = 6.0f;     // metres from the car at which the agent is in reach

    void onFirstRun() override;
    void onFrame() override;
    void onPhysicsStep() override;

private:
    bool loaded() const;
    void lose();
    vb::Ref<PickupBox> boxes_;
    vb::Ref<PickAgent> agents_;
    vb::Vec3 lastVelocity_{0.0f};
    bool agentAboard_ = false;
    bool finished_ = false;  // dropped or lost: the run is over for this vehicle
};
