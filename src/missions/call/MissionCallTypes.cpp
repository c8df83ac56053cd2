/*
 * Adds the four mission call components to the given registry, after the UI and preference types,
 * so a caller needs only this one function to load the call screens.
 */
#include "missions/call/MissionCallTypes.h"

#include "missions/call/PlayingText.h"
#include "missions/call/UICallMission.h"
#include "missions/call/UICallerMission.h"
#include "missions/call/playingTextUpdated.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/ui/UiSystem.h"

void registerMissionCallTypes(vb::Registry& registry) {
    vb::registerUiTypes(registry);
    vb::registerPrefsTypes(registry);
    registry.add<PlayingText>();
    registry.add<playingTextUpdated>();
    registry.add<UICallerMission>();
    registry.add<UICallMission>();
}
