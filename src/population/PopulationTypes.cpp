/*
 * Adds the three component types of the street population to the registry that the caller hands
 * in, and keeps no state of its own.
 */
#include "population/PopulationTypes.h"

#include "platform/core/Registry.h"
#include "platform/core/TypeInfo.h"
#include "population/AICharacterControl.h"
#include "population/FreeRoamingAI.h"
#include "population/PedestrianCrowd.h"

void registerPopulationTypes(vb::Registry& registry) {
    registry.add<AICharacterControl>();
    registry.add<FreeRoamingAI>();
    registry.add<PedestrianCrowd>();
}
