/*
 * Hands the waiting box to a carrier, or has the carrier drop its box here. The search starts at
 * the root of whatever entered, so a collider anywhere on the vehicle will do.
 */
#include "missions/pickup/DeliveryStop.h"

#include "missions/pickup/PickupBox.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"

void DeliveryStop::describe(vb::TypeInfo<DeliveryStop>& t) {
    t.field("Box", &DeliveryStop::Box);
}

void DeliveryStop::onTriggerEnter(vb::Collider& other) {
    auto* carrier = other.entity().root().getComponentInChildren<PickupBox>();
    if (!carrier) return;
    if (vb::Entity* box = Box.get()) {
        if (carrier->_box) return;
        carrier->_box = box;
        // Emptied at the handover so the same box is not given out twice.
        Box.reset();
        carrier->PickedItem();
    } else if (carrier->_box && carrier->DestinationPoint.get() == &entity()) {
        carrier->tempDes = &entity();
        carrier->DropedItem();
    }
}
