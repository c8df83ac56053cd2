/*
 * Lists the registration functions that playRun hands to the Engine constructor. The order of the
 * list is part of its meaning: platform entries stand before the game's own, and types that share
 * an update hook depend on who comes first, as navigation and animation do.
 */
#include "app/Registrations.h"

#include "ads/AdsTypes.h"
#include "frontend/FrontendScreenTypes.h"
#include "frontend/FrontendTypes.h"
#include "herolevels/HeroLevelsTypes.h"
#include "missions/hud/MissionHudTypes.h"
#include "missions/manager/MissionManagerTypes.h"
#include "missions/zones/MissionZoneTypes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterTypes.h"
#include "platform/input/Input.h"
#include "platform/minimap/MinimapSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/traffic/TrafficTypes.h"
#include "platform/ui/UiSystem.h"
#include "population/CombatTypes.h"
#include "population/PopulationTypes.h"
#include "shooter/ShooterTypes.h"
#include "state/StateTypes.h"
#include "vehicles/VehiclesTypes.h"

namespace vb {

// A new library needs its header included above and one entry here, placed after whatever has to
// act before it in a shared hook; sorting the list by name would break that. The leading :: marks
// functions declared in the global namespace, while the platform's are named from within vb.
std::vector<RegisterFn> allRegistrations() {
    return {
        registerSceneTypes,
        registerAudioTypes,
        registerInputTypes,
        registerUiTypes,
        registerRenderTypes,
        registerParticleTypes,
        registerMinimapTypes,
        registerNavigationTypes,  // agents move before poses in the same hook
        registerAnimationTypes,
        registerPhysicsTypes,
        registerCharacterTypes,
        registerPrefsTypes,
        registerTrafficTypes,
        ::registerStateTypes,
        ::registerMissionManagerTypes,
        ::registerMissionZoneTypes,
        ::registerMissionHudTypes,
        ::registerAdsTypes,
        ::registerFrontendTypes,
        ::registerFrontendScreenTypes,
        ::registerVehiclesTypes,
        ::registerHeroLevelsTypes,
        ::registerCombatTypes,
        ::registerPopulationTypes,
        ::registerShooterTypes,
    };
}

}  // namespace vb
