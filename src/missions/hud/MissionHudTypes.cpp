/*
 * Puts the HUD's own components into a Registry, after the call, result, police, pickup and
 * minimap groups that belong with them. The scene tests hand this one function to their test world
 * to get the whole set.
 */
#include "missions/hud/MissionHudTypes.h"

#include "missions/call/MissionCallTypes.h"
#include "missions/hud/MissionHudDriver.h"
#include "missions/hud/PlayerDeathWatch.h"
#include "missions/hud/PoliceWatch.h"
#include "missions/hud/UIGamePlayManager.h"
#include "missions/pickup/MissionPickupTypes.h"
#include "missions/police/MissionPoliceTypes.h"
#include "missions/results/MissionResultTypes.h"
#include "platform/minimap/MinimapSystem.h"

void registerMissionHudTypes(vb::Registry& registry) {
    registerMissionCallTypes(registry);
    registerMissionResultTypes(registry);
    registerMissionPoliceTypes(registry);
    registerMissionPickupTypes(registry);  // the delivery runs the HUD guides
    vb::registerMinimapTypes(registry);    // the HUD's template holds the minimap
    registry.add<UIGamePlayManager>();
    registry.add<MissionHudDriver>();
    registry.add<PoliceWatch>();
    registry.add<PlayerDeathWatch>();
}
