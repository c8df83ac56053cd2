#include "missions/pickup/DeliveryGuide.h"

#include "missions/pickup/PickupBox.h"
#include "platform/core/TypeInfo.h"

namespace {
bool live(const vb::Entity* e) {
    return e && e->activeInHierarchy();
}
}  // namespace

void DeliveryGuide::describe(vb::TypeInfo<DeliveryGuide>& t) {
    t.field("Locator", &DeliveryGuide::Locator)
        .field("Boxes", &DeliveryGuide::Boxes)
        .field("Agents", &DeliveryGuide::Agents)
        .field("Height", &DeliveryGuide::Height);
}

vb::Entity* DeliveryGuide::currentTarget() const {
    if (BoxDelivery* boxes = Boxes.get(); boxes && live(&boxes->entity())) {
        PickupBox* picker = boxes->Picker.get();
        if (picker && picker->_box)
            return live(picker->DestinationPoint.get()) ? picker->DestinationPoint.get() : nullptr;
        if (live(boxes->GetPoint.get())) return boxes->GetPoint.get();
    }
    if (PickAgent* agents = Agents.get(); agents && live(&agents->entity())) {
        if (live(agents->DestinationPoint.get())) return agents->DestinationPoint.get();
        if (vb::Entity* agent = engine().findWithTag("Agent")) return agent;
    }
    return nullptr;
}

void DeliveryGuide::onFrame() {
    TargetLocator* locator = Locator.get();
    if (!locator) return;
    vb::Entity* target = currentTarget();
    if (target != locator->target.get() || (target != nullptr) != locator->canShowTarget)
        locator->setTarget(target, target != nullptr);
    vb::Entity* arrow = locator->Pointer.get();
    vb::Entity* player = engine().findWithTag("Player");
    if (arrow && player)
        arrow->transform().position(player->root().transform().position() + vb::Vec3(0, Height, 0));
}
