// The player on foot in the real "Gameplay" scene, played by keys and mouse alone.
#include <gtest/gtest.h>

#include "missions/hud/MissionHudTypes.h"
#include "missions/zones/testkit/ZoneTestKit.h"
#include "platform/character/CharacterTypes.h"
#include "platform/character/OnFootCamera.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/traffic/TrafficTypes.h"
#include "population/CombatTypes.h"
#include "population/PopulationTypes.h"
#include "shooter/ShooterTypes.h"
#include "vehicles/VehiclesTypes.h"

using namespace vb;

TEST(OnFootRoad, WalksFromTheSpawnPointToTheCallPointAndTheOfferOpens) {
    auto types = testkit::kTypes;
    types.push_back(registerMissionHudTypes);
    types.push_back(registerCharacterTypes);
    types.push_back(registerCombatTypes);   // the gangsters of the kill missions
    types.push_back(registerShooterTypes);  // the player's guns
    types.push_back(registerNavigationTypes);
    types.push_back(registerTrafficTypes);
    types.push_back(registerVehiclesTypes);
    types.push_back(registerPopulationTypes);  // the pedestrians on its sidewalks
    TestWorld world(types);
    ASSERT_TRUE(world.loadScene("Gameplay"));
    world.run(0.5f);  // the player settles on the ground
    Entity* player = world.engine().findWithTag("Player");
    Entity* offer = nullptr;  // closed, so looked up among the inactive ones too
    for (auto& e : world.engine().entities())
        if (e->name() == "MissionPanel") offer = e.get();
    ASSERT_TRUE(player && offer);
    const Vec3 spawn = player->transform().position();
    EXPECT_FALSE(offer->activeSelf());

    // The call point is off to the right of the spawn: turn the view a quarter right and walk ahead.
    Input& input = *world.engine().system<Input>();
    Vec2 mouse(0.0f);
    for (int i = 0; i < 15; ++i) {
        mouse.x += 30.0f;
        input.moveMouse(mouse);
        world.step(1);
    }
    auto* camera = world.engine().findWithTag("MainCamera")->getComponent<OnFootCamera>();
    EXPECT_NEAR(math::deltaAngle(0.0f, camera->yaw()), 90.0f, 1.0f);

    input.pressKey("W");
    int frames = 0;
    while (!offer->activeSelf() && frames < 300) {
        world.step(1);
        ++frames;
    }
    input.releaseKey("W");
    EXPECT_TRUE(offer->activeSelf()) << "the player reached x = " << player->transform().position().x;
    EXPECT_GT(player->transform().position().x, spawn.x + 2.0f);
    EXPECT_NEAR(player->transform().position().z, spawn.z, 0.3f);
}
