#pragma once
// Points the target arrow at what the live delivery needs next: the collection point, then the box's
// destination; the agent, then his destination. The arrow hovers over the player, or over the vehicle
// he drives, and hides when no delivery is under way.
#include "missions/pickup/BoxDelivery.h"
#include "missions/pickup/PickAgent.h"
#include "missions/pickup/TargetLocator.h"
#include "platform/core/Engine.h"

class DeliveryGuide : public vb::Component {
public:
    static void describe(vb::TypeInfo<DeliveryGuide>& t);

    vb::Ref<TargetLocator> Locator;
    vb::Ref<BoxDelivery> Boxes;
    vb::Ref<PickAgent> Agents;
    float Height = 3.0f;  // of the arrow over the player

    void onFrame() override;

private:
    vb::Entity* currentTarget() const;
};
