#include "missions/hud/MissionHudTypes.h"

#include "missions/call/MissionCallTypes.h"
#include "missions/hud/UIGamePlayManager.h"
#include "missions/police/MissionPoliceTypes.h"
#include "missions/results/MissionResultTypes.h"

void registerMissionHudTypes(vb::Registry& registry) {
    registerMissionCallTypes(registry);
    registerMissionResultTypes(registry);
    registerMissionPoliceTypes(registry);
    registry.add<UIGamePlayManager>();
}
