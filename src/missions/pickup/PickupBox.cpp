/*
 * Holds one box for a bike from pickup to drop or loss. The caller fills _box first and then calls
 * PickedItem(), which fixes the box to the carrier and has the BoxDelivery choose where it goes.
 * Both ways of ending the ride put the box down through carrier::letGo(), empty _box and mark the
 * vehicle as used. With an empty _box the operations do nothing.
 */
#include "missions/pickup/PickupBox.h"

#include "missions/pickup/BoxDelivery.h"
#include "missions/pickup/CarrierVehicle.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/BoxCollider.h"

void PickupBox::describe(vb::TypeInfo<PickupBox>& t) {
    t.field("_parent", &PickupBox::_parent)
        .field("_pickPoint", &PickupBox::_pickPoint)
        .field("_dropPoint", &PickupBox::_dropPoint)
        .field("DestinationPoint", &PickupBox::DestinationPoint)
        .field("Delivery", &PickupBox::Delivery)
        .method("PickedItem", &PickupBox::PickedItem)
        .method("DropedItem", &PickupBox::DropedItem)
        .method("FailedToDeliver", &PickupBox::FailedToDeliver);
}

void PickupBox::onFirstRun() {
    carrier::markUsed(entity(), false);
}

void PickupBox::PickedItem() {
    vb::Entity* box = _box.get();
    if (!box) return;
    // The parent is set before the pose, so the box is placed as a child of the carrier and then
    // rides along. Without a _pickPoint it keeps the pose it had.
    box->setParent(_parent.get(), true);
    if (vb::Entity* at = _pickPoint.get()) {
        box->transform().position(at->transform().position());
        box->transform().rotation(at->transform().rotation());
    }
    if (auto* collider = box->getComponent<vb::BoxCollider>()) collider->enabled(false);
    if (BoxDelivery* delivery = Delivery.get()) {
        // This call fills in DestinationPoint, so it must come before the read below; the other
        // way round, the marker would go to an earlier destination or to none.
        delivery->SetDestination();
        if (vb::Entity* destination = DestinationPoint.get()) {
            vb::Vec3 p = destination->transform().position();
            delivery->SetParticleEffectPosition(p.x, p.y, p.z);
        }
    }
}

void PickupBox::DropedItem() {
    vb::Entity* box = _box.get();
    if (!box) return;
    carrier::letGo(*box, _dropPoint.get(), true);
    // Emptying _box lets the carrier take another box and makes a second drop harmless.
    _box.reset();
    carrier::markUsed(entity(), true);
}

void PickupBox::FailedToDeliver() {
    vb::Entity* box = _box.get();
    if (!box) return;
    carrier::letGo(*box, _dropPoint.get(), true);
    _box.reset();
    carrier::markUsed(entity(), true);
    // DropedItem() has no such step: a delivered box leaves the destination active.
    if (vb::Entity* destination = tempDes.get()) destination->setActive(false);
}
