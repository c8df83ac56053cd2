#include "missions/zones/MissionZoneTypes.h"

#include "missions/manager/MissionManagerTypes.h"
#include "missions/zones/MissionEndScript.h"
#include "missions/zones/MissionPoint.h"
#include "missions/zones/MissionStartScript.h"
#include "platform/core/Registry.h"

void registerMissionZoneTypes(vb::Registry& registry) {
    registerMissionManagerTypes(registry);  // the zones read the manager's panels and the mission kinds
    registry.add<MissionPoint>();
    registry.add<MissionStartScript>();
    registry.add<MissionEndScript>();
}
