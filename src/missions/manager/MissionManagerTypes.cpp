/*
 * Registers the mission manager and the mission kinds with the engine's type registry, after the
 * state types they build on.
 */
#include "missions/manager/MissionManagerTypes.h"

#include "missions/manager/CustomGameManager.h"
#include "missions/manager/LevelType.h"
#include "state/StateTypes.h"

void registerMissionManagerTypes(vb::Registry& registry) {
    registerStateTypes(registry);  // the store, and the sound router the scene's music goes through
    // Scene files give a kind by these names, and an unlisted name makes the load fail. Each
    // number must match its LevelType enumerator, so a new kind has to be added in both places.
    registry.enumeration<Velbrook::LevelType>("LevelType", {{"Ultimate_Killing", 0},
                                                            {"Kill_Gangsters", 1},
                                                            {"Vehicle_Steeling_Roaming", 2},
                                                            {"Bike_Steeling_Roaming", 3},
                                                            {"Box_Delivery", 4},
                                                            {"Agent_PickDrop", 5},
                                                            {"Superman_kill", 6}});
    registry.add<CustomGameManager>();
}
