/*
 * Moves a player and then a car in and out of a call point, checking the offer panel and the
 * marker after each move. The two are checked separately because the panel follows the player
 * while the marker changes just once.
 */
#include "missions/zones/MissionPoint.h"

#include "missions/zones/testkit/ZoneTestKit.h"

using namespace vb;
using namespace testkit;

TEST(MissionPoint, ThePlayerStandingInItKeepsTheOfferOpenAndHidesTheMarkerForGood) {
    ZoneWorld z(0);
    auto& point = z.zone<MissionPoint>("CallPoint", {0, 0, 10});
    Entity& player = z.body("Player", "Player", {0, 0, 0});
    z.world.step(2);
    ASSERT_FALSE(z.offer->activeSelf());

    z.driveTo(player, {0, 0, 10});
    EXPECT_TRUE(z.offer->activeSelf());
    EXPECT_FALSE(point.minimapMarker->enabled());

    z.driveTo(player, {0, 0, 0});  // walks off, perhaps halfway through the briefing
    EXPECT_FALSE(z.offer->activeSelf());
    EXPECT_FALSE(point.minimapMarker->enabled());

    z.driveTo(player, {0, 0, 10});
    EXPECT_TRUE(z.offer->activeSelf());
}

TEST(MissionPoint, OnlyThePlayerCallsIn) {
    ZoneWorld z(0);
    auto& point = z.zone<MissionPoint>("CallPoint", {0, 0, 10});
    Entity& car = z.body("Car", "Vehicle", {0, 0, 0});
    z.world.step(2);
    z.driveTo(car, {0, 0, 10});
    z.world.step(2);
    EXPECT_FALSE(z.offer->activeSelf());
    EXPECT_TRUE(point.minimapMarker->enabled());
    // Opened by hand because the car's entry left it closed; without this the exit check would
    // pass even if the car did close the panel.
    z.offer->setActive(true);
    z.driveTo(car, {0, 0, 0});
    EXPECT_TRUE(z.offer->activeSelf());  // a vehicle leaving closes nothing either
}
