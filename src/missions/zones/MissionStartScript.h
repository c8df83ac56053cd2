#pragma once
// The start zone of a vehicle mission: a vehicle driving in runs the mission's start steps, arms the
// end zone and parks the zone on the entity tagged "Parent". On the passenger mission the passengers
// walk to the zone meanwhile.
#include "platform/core/Engine.h"

namespace vb {
class Collider;
}

class MissionStartScript : public vb::Component {
public:
    static void describe(vb::TypeInfo<MissionStartScript>& t);
    static constexpr float kPassengerStep = 0.1f;  // units per frame, whatever the frame time

    vb::Ref<vb::Entity> Girls;             // the passenger group; its first three children walk
    bool SitGirls = false;                 // true while the passengers walk to the zone
    vb::Ref<vb::Component> minimapMarker;  // switched off with the zone

    void onFirstRun() override;
    void onFrame() override;
    void onTriggerEnter(vb::Collider& other) override;

private:
    vb::Sequence VehicleArrived();
    vb::Sequence PassengersBoard();
    void walkPassengers();
    void moveToParent();
    void switchOff();
};
