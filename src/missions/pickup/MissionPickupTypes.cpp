/*
 * Adds the delivery components to a registry, together with the mission manager's types, since
 * CarrierGuard works with CustomGameManager. The tests list the physics and vehicle registrars
 * separately, next to this one.
 */
#include "missions/pickup/MissionPickupTypes.h"

#include "missions/manager/MissionManagerTypes.h"
#include "missions/pickup/AgentPick.h"
#include "missions/pickup/BoxDelivery.h"
#include "missions/pickup/CarrierGuard.h"
#include "missions/pickup/DeliveryGuide.h"
#include "missions/pickup/DeliveryStop.h"
#include "missions/pickup/PickAgent.h"
#include "missions/pickup/PickupBox.h"
#include "missions/pickup/TargetLocator.h"

void registerMissionPickupTypes(vb::Registry& registry) {
    registerMissionManagerTypes(registry);
    registry.add<PickupBox>();
    registry.add<BoxDelivery>();
    registry.add<PickAgent>();
    registry.add<AgentPick>();
    registry.add<TargetLocator>();
    registry.add<DeliveryStop>();
    registry.add<CarrierGuard>();
    registry.add<DeliveryGuide>();
}
