// The real "Gameplay" scene, played headless from scene load to reward.
#include "missions/hud/MissionHudTypes.h"
#include "missions/zones/testkit/ZoneTestKit.h"
#include "platform/character/CharacterTypes.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/traffic/TrafficTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "population/CombatTypes.h"
#include "vehicles/VehiclesTypes.h"

using namespace vb;
using namespace testkit;

namespace {

std::vector<vb::RegisterFn> withHud() {
    auto types = kTypes;
    types.push_back(registerMissionHudTypes);
    types.push_back(registerCharacterTypes);  // the player
    types.push_back(registerCombatTypes);     // the gangsters of the kill missions
    // The city under the missions: its walkways, its traffic lights and its street traffic.
    types.push_back(registerNavigationTypes);
    types.push_back(registerTrafficTypes);
    types.push_back(registerVehiclesTypes);
    return types;
}

struct Gameplay {
    // The real scene holds the whole mission canvas, so its screens' types come too.
    TestWorld world{withHud()};
    PreferenceStore& prefs = PreferenceStore::current();

    // "Name", or "Name/Below" for an entity found under another, as names repeat across groups.
    Entity& named(const std::string& path) {
        size_t slash = path.find('/');
        for (auto& e : world.engine().entities()) {
            if (e->destroyed() || e->name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return *e;
            if (Entity* below = e->findDescendant(path.substr(slash + 1))) return *below;
        }
        ADD_FAILURE() << "no entity " << path;
        throw std::runtime_error(path);
    }
    CustomGameManager& manager() { return *CustomGameManager::Instance; }
    std::string text(const std::string& entity) { return named(entity).getComponent<Text>()->text; }
    void click(const std::string& button) { named(button).getComponent<Button>()->click(); }

    // Moves e there and steps until a physics step has seen it there.
    void moveTo(Entity& e, Vec3 at) {
        e.transform().position(at);
        double before = Time::clock().fixedTime;
        while (Time::clock().fixedTime == before) world.step();
    }
    // The player walks into the live mission's call point and accepts the offer.
    void callInAndAccept(int mission) {
        Entity& offer = named("MissionPanel");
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

}  // namespace

TEST(MissionRoad, MissionZeroFromSceneLoadToTheNextMission) {
    Gameplay g;
    g.prefs.setInt("TotalCash", 1000);

    // Scene load: the manager's creation step picks mission 0 and places the player.
    ASSERT_TRUE(g.world.loadScene("Gameplay"));
    EXPECT_TRUE(g.world.log().empty()) << g.world.log().front();
    EXPECT_EQ(CustomGameManager::currentMissionNumber, 0);
    Entity& player = g.named("Player");
    EXPECT_EQ(player.transform().position(), g.manager().SpawnPoint[0]);

    // First run: mission 0's objects and the cash line.
    g.world.step();
    EXPECT_TRUE(g.named("Mission0").activeSelf());
    EXPECT_FALSE(g.named("Mission1").activeSelf());
    EXPECT_EQ(g.text("CashText"), "$1000");
    g.world.run(0.5f);  // the player settles on the ground

    // The player walks into the call point: the offer panel opens.
    Entity& offer = g.named("MissionPanel");
    EXPECT_FALSE(offer.activeSelf());
    g.moveTo(player, g.named("Mission0/CallPoint").transform().position());
    EXPECT_GE(g.framesUntil([&] { return offer.activeSelf(); }, 10), 0);

    // Accept: the vehicle and the start group come on, the panel closes.
    g.click("MissionPanel/Accept");
    Entity& car = g.named("Vehicle0");
    EXPECT_TRUE(car.activeSelf());
    EXPECT_TRUE(g.named("Mission0Start").activeSelf());
    EXPECT_FALSE(offer.activeSelf());
    g.world.step(2);

    // The vehicle reaches the start zone: panel at once, end group one frame later.
    Entity& startZone = g.named("Mission0Start/StartZone");
    Entity& endGroup = g.named("Mission0End");
    Entity& banner = g.named("ShowHidePanel");
    car.transform().position(startZone.transform().position());
    ASSERT_GE(g.framesUntil([&] { return banner.activeSelf(); }, 10), 0);
    EXPECT_FALSE(endGroup.activeSelf());
    EXPECT_EQ(startZone.parent(), &g.named("ZoneAnchor"));
    g.world.step();
    EXPECT_TRUE(endGroup.activeSelf());

    // The vehicle reaches the end zone: the first-aid box is dropped, two seconds later the reward.
    Entity& firstAid = g.named("Mission0Start/FirstAid");
    Vec3 drop = g.named("Mission0End/Drop").transform().position();
    car.transform().position(g.named("Mission0End/EndZone").transform().position());
    ASSERT_GE(g.framesUntil([&] { return firstAid.transform().position() == drop; }, 10), 0);
    Entity& completed = g.named("CongratulationScreen");
    g.world.run(1.9f);
    EXPECT_FALSE(completed.activeSelf());
    g.world.run(0.2f);
    EXPECT_TRUE(completed.activeSelf());
    EXPECT_EQ(g.text("CongratulationScreen/RewardText"), "$500");
    EXPECT_EQ(g.prefs.getInt("TotalCash"), 1500);

    // Continue: the next mission, in a freshly loaded scene.
    g.click("CongratulationScreen/Continue");
    EXPECT_EQ(g.prefs.getInt("CurrentMission"), 1);
    g.world.step();
    EXPECT_EQ(g.world.scenes().activeSceneName(), "Gameplay");
    EXPECT_EQ(CustomGameManager::currentMissionNumber, 1);
    g.world.step();
    EXPECT_TRUE(g.named("Mission1").activeSelf());
    EXPECT_FALSE(g.named("Mission0").activeSelf());
    Vec3 spawn = CustomGameManager::Instance->SpawnPoint[1];
    EXPECT_LT(glm::distance(g.named("Player").transform().position(), spawn), 1e-3f);
    EXPECT_EQ(g.text("CashText"), "$1500");
    // Nothing but the result card's own debug line was logged: no load or wiring faults.
    for (const auto& line : g.world.log()) EXPECT_EQ(line, "TypeText Called");
}

TEST(MissionRoad, PassengerRunOnTheRealScene) {
    Gameplay g;
    g.prefs.setInt("CurrentMission", 3);
    ASSERT_TRUE(g.world.loadScene("Gameplay"));
    g.world.run(0.5f);
    g.callInAndAccept(3);
    Entity& car = g.named("Vehicle3");
    ASSERT_TRUE(car.activeSelf());
    g.world.step(2);

    Entity& girls = g.named("Girls");
    Vec3 waiting = girls.transform().position();
    Entity& startZone = g.named("Mission3Start/StartZone");
    Vec3 zone = startZone.transform().position();
    g.moveTo(car, zone);
    EXPECT_TRUE(g.named("Mission3End").activeSelf());
    g.world.run(2.1f);
    EXPECT_TRUE(g.named("ShowHidePanel").activeSelf());
    EXPECT_FALSE(startZone.activeSelf());
    EXPECT_NEAR(glm::distance(waiting, zone), 12.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(girls.transform().position(), zone), 0.0f, 1e-3f);  // they made it to the car
    EXPECT_TRUE(g.world.logged("Mission 3 is Executing"));

    g.moveTo(car, g.named("Mission3End/EndZone").transform().position());
    Entity& dropped = g.named("DroppedPassengers");
    EXPECT_EQ(dropped.transform().position(), g.named("Mission3End/Drop").transform().position());
    g.world.run(2.1f);
    EXPECT_TRUE(g.named("CongratulationScreen").activeSelf());
    EXPECT_EQ(g.prefs.getInt("TotalCash"), 800);
}
