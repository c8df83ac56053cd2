/*
 * Registers the four result screens on top of the mission call types, so that a test world needs
 * just this one function.
 */
#include "missions/results/MissionResultTypes.h"

#include "missions/call/MissionCallTypes.h"
#include "missions/results/UICompletedMission.h"
#include "missions/results/UIFailedMission.h"
#include "missions/results/UIPauseGame.h"
#include "missions/results/UIPlayerDie.h"

void registerMissionResultTypes(vb::Registry& registry) {
    registerMissionCallTypes(registry);
    registry.add<UICompletedMission>();
    registry.add<UIFailedMission>();
    registry.add<UIPlayerDie>();
    registry.add<UIPauseGame>();
}
