// The two delivery runs of the real "Gameplay" scene, from acceptance to a single payment.
#include "missions/hud/testkit/GameplayTestKit.h"
#include "missions/pickup/AgentPick.h"
#include "missions/pickup/BoxDelivery.h"
#include "missions/pickup/PickAgent.h"
#include "missions/pickup/PickupBox.h"
#include "missions/pickup/TargetLocator.h"

using namespace vb;
using namespace testkit;

namespace {

// Loads the scene with the given mission current and 100 in cash, takes the call and accepts, so
// that a test begins with its delivery under way. The preferences are set before loadScene so that
// they are in place when the scene starts.
struct Delivery : Gameplay {
    explicit Delivery(int mission) {
        prefs.setInt("CurrentMission", mission);
        prefs.setInt("TotalCash", 100);
        EXPECT_TRUE(world.loadScene("Gameplay"));
        world.run(0.5f);
        callInAndAccept(mission);
        world.step(2);
    }
    TargetLocator& arrow() { return *named("DeliveryGuide").getComponent<TargetLocator>(); }
    // Drives out of a zone and back in, which must not pay again.
    void driveOutAndBackIn(Entity& vehicle, Vec3 zone) {
        moveTo(vehicle, zone + Vec3(0, 0, 30));
        moveTo(vehicle, zone);
        // Longer than the 2.1 seconds after which the tests find the first payment made, so a
        // second payment would show in the cash.
        world.run(2.5f);
    }
};

}  // namespace

// Follows the box from collection to payment and checks the guide at each stage: it leads to the
// collection point first and to the destination once the box is aboard. Both points are read from
// the components and not looked up by name, so the test holds whichever points the run uses.
TEST(DeliveryRoad, TheBoxGoesByMotorbikeFromACollectionPointToADestinationAndIsPaidOnce) {
    Delivery r(2);
    Entity& bike = r.named("Vehicle2");
    auto& delivery = *r.named("BoxDelivery").getComponent<BoxDelivery>();
    auto& carrier = *r.named("Vehicle2/BoxCarrier").getComponent<PickupBox>();
    Entity* collect = delivery.GetPoint.get();
    ASSERT_NE(collect, nullptr);
    EXPECT_TRUE(r.arrow().canShowTarget);
    EXPECT_EQ(r.arrow().target.get(), collect);
    EXPECT_EQ(r.named("DeliveryMarker").transform().position(), collect->transform().position());
    // The arrow hovers over the player and turns to the collection point, about the vertical only.
    Entity& pointer = r.named("DeliveryArrow");
    EXPECT_TRUE(pointer.activeSelf());
    EXPECT_LT(glm::distance(pointer.transform().position(), r.named("Player").transform().position()), 3.0f);
    r.world.run(2.0f);
    // Forward is local +z turned by the arrow's rotation. Height is taken out of the way to the
    // point but not out of the arrow's direction, so a tilted arrow would score lower. A dot
    // product above 0.99 means the two are within about 8 degrees.
    Vec3 ahead = pointer.transform().rotation() * Vec3(0, 0, 1);
    Vec3 way = collect->transform().position() - pointer.transform().position();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(way.x, 0, way.z)), ahead), 0.99f);

    r.moveTo(bike, collect->transform().position());
    // Kept as a plain pointer because the carrier's own reference is empty after the delivery,
    // when the test still asks where the box hangs.
    Entity* box = carrier._box.get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isDescendantOf(bike));
    Entity* destination = carrier.DestinationPoint.get();
    ASSERT_NE(destination, nullptr);
    r.world.step(2);  // the start zone opens the destinations' group a frame later
    EXPECT_TRUE(destination->activeInHierarchy());
    int open = 0;
    // Each open point adds 1, so the sum counts them; exactly one destination may be open.
    for (const auto& point : delivery.RandomPoints) open += point->activeSelf();
    EXPECT_EQ(open, 1);
    EXPECT_EQ(r.arrow().target.get(), destination);

    r.moveTo(bike, destination->transform().position());
    EXPECT_FALSE(carrier._box);
    EXPECT_FALSE(box->isDescendantOf(bike));  // put down beside the bike
    r.world.run(2.1f);
    EXPECT_TRUE(r.named("CongratulationScreen").activeSelf());
    // 100 at the start plus 300 for this delivery. The second visit below must leave the sum as it
    // is.
    EXPECT_EQ(r.prefs.getInt("TotalCash"), 400);
    r.driveOutAndBackIn(bike, destination->transform().position());
    EXPECT_EQ(r.prefs.getInt("TotalCash"), 400);
}

TEST(DeliveryRoad, ABoxLostOnTheWayFailsTheRunAndTheDestinationNoLongerPays) {
    Delivery r(2);
    Entity& bike = r.named("Vehicle2");
    auto& delivery = *r.named("BoxDelivery").getComponent<BoxDelivery>();
    auto& carrier = *r.named("Vehicle2/BoxCarrier").getComponent<PickupBox>();
    r.moveTo(bike, delivery.GetPoint->transform().position());
    // Taken while the box is still aboard, so that the test can ride to the same place after the
    // loss.
    Entity* destination = carrier.DestinationPoint.get();
    ASSERT_NE(destination, nullptr);
    r.world.step(2);
    // Tilting the bike is all the test does to lose the box; it does not touch the carrier.
    bike.transform().rotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));  // laid on its side
    r.world.step(2);
    EXPECT_FALSE(carrier._box);
    EXPECT_FALSE(destination->activeInHierarchy());
    // The bike does arrive, but at a closed destination: the cash must stay at the starting 100,
    // and the failed panel must be the one that shows.
    r.moveTo(bike, destination->transform().position());
    r.world.run(3.0f);
    EXPECT_TRUE(r.named("MissionFailedPanel").activeSelf());
    EXPECT_FALSE(r.named("CongratulationScreen").activeSelf());
    EXPECT_EQ(r.prefs.getInt("TotalCash"), 100);
}

// The passenger differs from the box in that he needs time. The carrier holds him as its load once
// the car is at the start zone, but he becomes part of the car only when he is seated, and only
// then is the guide expected to turn to the destination.
TEST(DeliveryRoad, TheAgentWalksToTheCarRidesToHisDestinationAndStandsOut) {
    Delivery r(3);
    Entity& car = r.named("Vehicle3");
    Entity& agent = r.named("Agent");
    auto& carrier = *r.named("Vehicle3/AgentCarrier").getComponent<PickAgent>();
    EXPECT_EQ(r.arrow().target.get(), &agent);

    r.moveTo(car, r.named("Mission3Start/StartZone").transform().position());
    EXPECT_EQ(carrier._box.get(), &agent);
    // Allows 60 * 12 = 720 frames for the walk to the car. A result below 0 means that he was not
    // seated in that time, and the test stops there.
    ASSERT_GE(r.framesUntil([&] { return agent.getComponent<AgentPick>()->canSit; }, 60 * 12), 0);
    EXPECT_TRUE(agent.isDescendantOf(car));  // seated, he rides along
    Entity& destination = r.named("AgentDestination");
    EXPECT_TRUE(destination.activeInHierarchy());
    EXPECT_EQ(r.arrow().target.get(), &destination);

    r.moveTo(car, r.named("Mission3End/EndZone").transform().position());
    r.world.step(2);
    EXPECT_FALSE(agent.isDescendantOf(car));
    // Being out of the car is not enough: he must stand within half a unit of the car's drop
    // point.
    EXPECT_LT(
        glm::distance(r.named("Vehicle3/AgentDrop").transform().position(), agent.transform().position()),
        0.5f);
    r.world.run(2.1f);
    // 100 at the start plus 800 for this mission.
    EXPECT_EQ(r.prefs.getInt("TotalCash"), 900);
    // With the 2.1 seconds and the 2 frames before it, this makes a little over 5 seconds since he
    // got out.
    r.world.run(3.0f);
    EXPECT_FALSE(destination.activeSelf());
    EXPECT_EQ(r.world.engine().find("Agent"), nullptr);  // gone 5 seconds after standing out
    r.driveOutAndBackIn(car, r.named("Mission3End/EndZone").transform().position());
    EXPECT_EQ(r.prefs.getInt("TotalCash"), 900);
}
