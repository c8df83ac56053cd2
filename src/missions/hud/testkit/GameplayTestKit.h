#pragma once
// The real "Gameplay" scene in a headless test world, with helpers to find its entities by name and
// press its buttons.
#include <functional>
#include <stdexcept>
#include <string>

#include "missions/hud/MissionHudTypes.h"
#include "missions/zones/testkit/ZoneTestKit.h"
#include "platform/character/CharacterTypes.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/traffic/TrafficTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "population/CombatTypes.h"
#include "population/PopulationTypes.h"
#include "shooter/ShooterTypes.h"
#include "vehicles/VehiclesTypes.h"

namespace testkit {

inline std::vector<vb::RegisterFn> withHud() {
    auto types = kTypes;
    types.push_back(registerMissionHudTypes);
    types.push_back(vb::registerCharacterTypes);  // the player
    types.push_back(registerCombatTypes);         // the gangsters of the kill missions
    types.push_back(registerShooterTypes);        // the player's guns
    // The city under the missions: its walkways, its traffic lights and its street traffic.
    types.push_back(vb::registerNavigationTypes);
    types.push_back(vb::registerTrafficTypes);
    types.push_back(registerVehiclesTypes);
    types.push_back(registerPopulationTypes);  // the pedestrians on its sidewalks
    return types;
}

struct Gameplay {
    // The real scene holds the whole mission canvas, so its screens' types come too.
    vb::TestWorld world{withHud()};
    vb::PreferenceStore& prefs = vb::PreferenceStore::current();

    // "Name", or "Name/Below" for an entity found under another, as names repeat across groups.
    vb::Entity& named(const std::string& path) {
        size_t slash = path.find('/');
        for (auto& e : world.engine().entities()) {
            if (e->destroyed() || e->name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return *e;
            if (vb::Entity* below = e->findDescendant(path.substr(slash + 1))) return *below;
        }
        ADD_FAILURE() << "no entity " << path;
        throw std::runtime_error(path);
    }
    CustomGameManager& manager() { return *CustomGameManager::Instance; }
    std::string text(const std::string& entity) { return named(entity).getComponent<vb::Text>()->text; }
    void click(const std::string& button) { named(button).getComponent<vb::Button>()->click(); }

    // Moves e there and steps until a physics step has seen it there.
    void moveTo(vb::Entity& e, vb::Vec3 at) {
        e.transform().position(at);
        double before = vb::Time::clock().fixedTime;
        while (vb::Time::clock().fixedTime == before) world.step();
    }
    // The player walks into the live mission's call point and accepts the offer.
    void callInAndAccept(int mission) {
        vb::Entity& offer = named("MissionPanel");
        moveTo(named("Player"),
               named("Mission" + std::to_string(mission) + "/CallPoint").transform().position());
        ASSERT_TRUE(offer.activeSelf());
        click("MissionPanel/Accept");
        ASSERT_FALSE(offer.activeSelf());
    }
    int framesUntil(const std::function<bool()>& condition, int max) {
        for (int frame = 1; frame <= max; ++frame) {
            world.step();
            if (condition()) return frame;
        }
        return -1;
    }
};

}  // namespace testkit
