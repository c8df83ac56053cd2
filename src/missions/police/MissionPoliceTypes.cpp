/*
 * Registers the police gauge after the call mission types, which it builds on.
 */
#include "missions/police/MissionPoliceTypes.h"

#include "missions/call/MissionCallTypes.h"
#include "missions/police/PoliceFine.h"

void registerMissionPoliceTypes(vb::Registry& registry) {
    registerMissionCallTypes(registry);
    registry.add<PoliceFine>();
}
