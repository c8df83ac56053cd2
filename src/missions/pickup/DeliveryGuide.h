#pragma once
// Points the target arrow at what the live delivery needs next: the collection point, then the box's
// destination; the agent, then his destination. The arrow hovers over the player, or over the vehicle
// he drives, and hides when no delivery is under way. The run report's "delivery" block says where it
// points and what is carried.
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

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

private:
    int reportId_ = 0;
    vb::Entity* currentTarget() const;
};
