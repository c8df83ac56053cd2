#pragma once
// The end zone of a vehicle mission: the first vehicle that drives in drops off what it carried at the
// entity tagged "Drop" and completes the mission two seconds later. Later arrivals in the same visit
// change nothing, so the run cannot be paid or its passengers dropped twice.
#include "platform/core/Engine.h"
#include "platform/scene/Template.h"

namespace vb {
class Collider;
}

class MissionEndScript : public vb::Component {
public:
    static void describe(vb::TypeInfo<MissionEndScript>& t);

    vb::Asset<vb::Template> girls;  // the passengers as they stand at the drop point

    void onTriggerEnter(vb::Collider& other) override;

private:
    vb::Sequence VehicleArrived();
    void dropOff();
    bool arrived_ = false;
};
