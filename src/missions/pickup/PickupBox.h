#pragma once
// The box carrier of a delivery motorbike. A box handed to it (by a collection point) rides at
// _pickPoint; dropping it at the destination, or losing it, puts it down at _dropPoint, where it stays
// 5 seconds, and marks the bike as used.
#include "platform/core/Engine.h"

class BoxDelivery;

class PickupBox : public vb::Component {
public:
    static void describe(vb::TypeInfo<PickupBox>& t);

    vb::Ref<vb::Entity> _parent;     // where a carried box is attached
    vb::Ref<vb::Entity> _pickPoint;  // pose of the carried box
    vb::Ref<vb::Entity> _dropPoint;  // pose of a dropped box
    vb::Ref<vb::Entity> DestinationPoint;
    vb::Ref<BoxDelivery> Delivery;

    vb::Ref<vb::Entity> tempDes;  // the destination the bike is in
    vb::Ref<vb::Entity> _box;     // the carried box

    void PickedItem();
    void DropedItem();
    void FailedToDeliver();

    void onFirstRun() override;
};
