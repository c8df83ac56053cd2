#pragma once
// The lighter pedestrian, for characters that something else steers: it only wanders (picking random
// points on the navigation mesh) and, run over by a car faster than 10 m/s, goes limp as a ragdoll of
// its own bones and is gone 10 seconds later. It does not touch the population counts.
#include "population/PedestrianWandering.h"

namespace vb {
class CharacterMotor;
}

class FreeRoamingAI : public PedestrianWandering {
public:
    static void describe(vb::TypeInfo<FreeRoamingAI>& t);

    vb::Ref<vb::CharacterMotor> character;  // the body's motor; it walks the agent's way

    void VehicleHit(float speed);
    void Flee(const vb::Vec3& from) override;

    void onFirstRun() override;
    void onFrame() override;
    void onTriggerEnter(vb::Collider& other) override;
    void onCollisionEnter(const vb::Collision& collision) override;

private:
    void goLimp();
    bool limp_ = false;
};
