/*
 * Puts the preference-store types into the registry, then SingletonInstances as a system and the
 * four other game-state types as ordinary entries.
 */
#include "state/StateTypes.h"

#include "platform/prefs/PreferenceSystem.h"
#include "state/EventHandlers.h"
#include "state/GameConfiguration.h"
#include "state/SingletonInstances.h"
#include "state/SoundController.h"
#include "state/SoundRouter.h"

void registerStateTypes(vb::Registry& registry) {
    vb::registerPrefsTypes(registry);
    registry.system<SingletonInstances>();
    registry.add<GameConfiguration>();
    registry.add<EventHandlers>();
    registry.add<SoundController>();
    registry.add<SoundRouter>();
}
