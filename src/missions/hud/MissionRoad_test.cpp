// The real "Gameplay" scene, played headless from scene load to reward.
#include "missions/hud/testkit/GameplayTestKit.h"

using namespace vb;
using namespace testkit;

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
    // The card says what was done, typed out before its continue button shows.
    EXPECT_EQ(g.text("CongratulationScreen/Objective"), "Bring the first-aid kit to the drop zone");
    ASSERT_GE(g.framesUntil([&] { return g.named("CongratulationScreen/Continue").activeSelf(); }, 120), 0);
    EXPECT_EQ(g.text("CongratulationScreen/Description"), "The first-aid kit got where it was needed.");
    EXPECT_EQ(g.text("CashText"), "$ 1500");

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
    // Nothing but the briefing's and the kill counter's own debug lines was logged: no load or
    // wiring faults.
    for (const auto& line : g.world.log())
        EXPECT_TRUE(line == "TypeText Called" || line == "Killed: 0") << line;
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
