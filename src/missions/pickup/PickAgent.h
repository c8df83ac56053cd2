#pragma once
// The agent carrier of a car. Its trigger volume notices an agent in reach and the destination the car
// drives into; picking the agent up has him walk to the car and sit, dropping him stands him out at
// _dropPoint, and losing him puts him down there at once. Either way the car is marked as used.
#include "platform/core/Engine.h"

namespace vb {
class Collider;
}

class PickAgent : public vb::Component {
public:
    static void describe(vb::TypeInfo<PickAgent>& t);

    vb::Ref<vb::Entity> _parent;     // the seat anchor in the car
    vb::Ref<vb::Entity> _pickPoint;  // the seat
    vb::Ref<vb::Entity> _dropPoint;  // where the agent stands out
    vb::Ref<vb::Entity> DestinationPoint;

    vb::Ref<vb::Entity> tempDes;  // the destination the car is in
    vb::Ref<vb::Entity> _box;     // the agent in reach or on board

    void PickedItem();
    void DropedItem();
    void FailedToDeliver();
    void DisableAgent();

    void onFirstRun() override;
    void onTriggerEnter(vb::Collider& other) override;
};
