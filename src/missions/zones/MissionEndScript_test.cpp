/*
 * Checks what a vehicle's arrival in a mission's end zone does to the panels, the drop point and
 * the stored cash. Each test builds an EndZone for one mission number, moves a body into the
 * trigger with driveTo, and then runs the clock past the two-second delay before reading the
 * results. The sums expected come from the kit's MissionCash table, which holds 500, 300 and 800
 * for missions 0, 2 and 3.
 */
#include "missions/zones/MissionEndScript.h"

#include "missions/zones/testkit/ZoneTestKit.h"

using namespace vb;
using namespace testkit;

namespace {
const Vec3 kZone{0, 0, 80};
const Vec3 kDrop{6, 0, 80};

struct EndZone : ZoneWorld {
    explicit EndZone(int mission, bool withDrop = true) : ZoneWorld(mission) {
        end = &zone<MissionEndScript>("EndZone", kZone);
        end->entity().getComponent<BoxCollider>()->size({6, 3, 6});
        end->girls = world.engine().assets().load<Template>("templates/mission_passengers_dropped.json");
        // Leaving this entity out makes the zone's lookup by tag come up empty, the case the last
        // test needs.
        if (withDrop) tagged("Drop", "Drop", kDrop);
        firstAid = &tagged("FirstAid", "FirstAid", {3, 0, 30});
        car = &body("Car", "Vehicle", {0, 0, 0});
        world.step(2);
    }
    MissionEndScript* end = nullptr;
    Entity *firstAid = nullptr, *car = nullptr;
};
}  // namespace

TEST(MissionEndScript, DropsTheFirstAidAndCompletesTwoSecondsLaterOncePerVisit) {
    EndZone z(0);
    z.prefs.setInt("TotalCash", 100);
    z.driveTo(*z.car, kZone);
    EXPECT_TRUE(z.showHide->activeSelf());
    EXPECT_EQ(z.firstAid->transform().position(), kDrop);
    // The two runs bracket the delay: nothing at 1.9 seconds, complete by 2.1. The 600 is the
    // opening 100 plus mission 0's 500, so the reward is added to the balance rather than
    // replacing it.
    z.world.run(1.9f);
    EXPECT_FALSE(z.completed->activeSelf());
    z.world.run(0.2f);
    EXPECT_TRUE(z.completed->activeSelf());
    EXPECT_EQ(z.prefs.getInt("TotalCash"), 600);

    // Driving out and back in, or a second vehicle, pays nothing more.
    z.driveTo(*z.car, {0, 0, 0});
    Entity& second = z.body("SecondCar", "Vehicle", {20, 0, 0});
    // Closed by hand, so that a second payout sequence would show up as the panel opening again.
    z.showHide->setActive(false);
    z.world.step(2);
    z.driveTo(*z.car, kZone);
    z.driveTo(second, kZone);
    z.world.run(2.1f);
    EXPECT_FALSE(z.showHide->activeSelf());
    EXPECT_EQ(z.prefs.getInt("TotalCash"), 600);
}

TEST(MissionEndScript, PassengerRunPlacesACopyOfThePassengersAtTheDropPoint) {
    EndZone z(3);
    z.driveTo(*z.car, kZone);
    Entity* dropped = z.world.engine().find("DroppedPassengers");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->transform().position(), kDrop);
    EXPECT_EQ(dropped->transform().rotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(dropped->children().size(), 3u);
    EXPECT_EQ(z.firstAid->transform().position(), Vec3(3, 0, 30));
    z.world.run(2.1f);
    EXPECT_EQ(z.prefs.getInt("TotalCash"), 800);

    // The car driving out and in again drops no second set of passengers.
    z.driveTo(*z.car, {0, 0, 0});
    z.driveTo(*z.car, kZone);
    z.world.run(2.1f);
    int copies = 0;
    // Counting by name catches a duplicate that a single find would hide.
    for (auto& e : z.world.engine().entities())
        if (!e->destroyed() && e->name() == "DroppedPassengers") ++copies;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(z.prefs.getInt("TotalCash"), 800);
}

TEST(MissionEndScript, ThePlayerWalkingInChangesNothing) {
    EndZone z(0);
    Entity& player = z.body("Player", "Player", {20, 0, 0});
    z.world.step(2);
    z.driveTo(player, kZone);
    z.world.run(3.0f);
    EXPECT_FALSE(z.showHide->activeSelf());
    EXPECT_FALSE(z.completed->activeSelf());
    EXPECT_EQ(z.firstAid->transform().position(), Vec3(3, 0, 30));
}

TEST(MissionEndScript, WithoutADropPointTheRunStillCompletes) {
    EndZone z(2, false);
    z.driveTo(*z.car, kZone);
    EXPECT_TRUE(z.world.logged("MissionEndScript on \"EndZone\": no active entity tagged \"Drop\""));
    z.world.run(2.1f);
    EXPECT_TRUE(z.completed->activeSelf());
    EXPECT_EQ(z.prefs.getInt("TotalCash"), 300);
}
