/*
 * Tests the carriers, the random choice of delivery points, the agent's ride and the arrow in a
 * simulated world. Most cases fill _box and tempDes by hand and call the operations directly, so
 * neither triggers nor driving are involved. Time passes through world.step() for one frame and
 * world.run() for a number of seconds, and the delayed effects are checked just before and just
 * after they are due.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "missions/pickup/AgentPick.h"
#include "missions/pickup/BoxDelivery.h"
#include "missions/pickup/MissionPickupTypes.h"
#include "missions/pickup/PickAgent.h"
#include "missions/pickup/PickupBox.h"
#include "missions/pickup/TargetLocator.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/testing/TestWorld.h"
#include "vehicles/CarComponents.h"
#include "vehicles/VehiclesTypes.h"

using namespace vb;

namespace {

// A car at the origin with a box carrier and an agent carrier on the same child entity. The
// members are built in the order they are declared, and later ones use earlier ones, so world must
// stay first and car must come before its children.
struct Street {
    TestWorld world{{registerPhysicsTypes, registerVehiclesTypes, registerMissionPickupTypes}};
    Entity& point(const std::string& name, Vec3 at, Entity* parent = nullptr) {
        Entity& e = world.create(name, parent);
        e.transform().position(at);
        return e;
    }
    // A car with both carriers and the points they use.
    Entity& car = point("Car", {0, 0, 0});
    // The vehicle record sits on the root, where carrier::markUsed() looks for it.
    CarComponents& record = car.addComponent<CarComponents>();
    Entity& carrierEntity = point("Carrier", {0, 0, 0}, &car);
    PickupBox& boxes = carrierEntity.addComponent<PickupBox>();
    PickAgent& agents = carrierEntity.addComponent<PickAgent>();
    // The anchor and the seat are at different places, so a test can tell being attached from
    // being seated.
    Entity& seatAnchor = point("SeatAnchor", {0, 0.6f, 0}, &carrierEntity);
    Entity& seat = point("Seat", {0.5f, 0.8f, 0}, &carrierEntity);
    Entity& drop = point("Drop", {3, 0, 0}, &carrierEntity);
    Entity& destination = point("Destination", {0, 0, 100});

    Street() {
        boxes._parent = &carrierEntity;
        boxes._pickPoint = &seat;
        boxes._dropPoint = &drop;
        agents._parent = &seatAnchor;
        agents._pickPoint = &seat;
        agents._dropPoint = &drop;
        agents.DestinationPoint = &destination;
        // One step lets the components have their first run, which clears the used flag and closes
        // the agent's destination.
        world.step();
    }
    // Loads get a BoxCollider so that the tests can see it switched off and on.
    Entity& load(const std::string& name, Vec3 at) {
        Entity& e = point(name, at);
        e.addComponent<BoxCollider>();
        return e;
    }
};

}  // namespace

// With both _box references empty, no operation may mark the car, close a point or schedule
// anything.
TEST(Pickup, OperationsWithNothingHeldChangeNothing) {
    Street s;
    EXPECT_FALSE(s.record.DestroyedAfterUSe);  // cleared when the carriers first ran
    EXPECT_FALSE(s.destination.activeSelf());  // the agent's destination waits for him
    // Opened by hand and set as tempDes, so that a wrongly executed FailedToDeliver() or
    // DisableAgent() would show by closing it.
    s.destination.setActive(true);
    s.agents.tempDes = &s.destination;
    for (auto op : {&PickupBox::PickedItem, &PickupBox::DropedItem, &PickupBox::FailedToDeliver})
        (s.boxes.*op)();
    for (auto op : {&PickAgent::PickedItem, &PickAgent::DropedItem, &PickAgent::FailedToDeliver})
        (s.agents.*op)();
    // Longer than the five seconds after which DisableAgent() would run, so a call scheduled by
    // mistake would have taken effect.
    s.world.run(6.0f);
    EXPECT_FALSE(s.record.DestroyedAfterUSe);
    EXPECT_TRUE(s.destination.activeSelf());
}

// Delivery and loss treat the box alike and differ in the destination: only the loss closes it.
TEST(Pickup, TheBoxRidesAtItsPointAndIsPutDownForFiveSecondsWhenDeliveredOrLost) {
    for (bool delivered : {true, false}) {
        // A new street each time, because the first round uses up the car and destroys the box.
        Street s;
        Entity& box = s.load("Box", {10, 0, 10});
        Entity& there = s.point("BoxDestination", {0, 0, 200});
        // Stands in for the collection point, which would set _box just before calling
        // PickedItem().
        s.boxes._box = &box;
        s.boxes.tempDes = &there;
        s.boxes.PickedItem();
        EXPECT_EQ(box.parent(), &s.carrierEntity);
        EXPECT_EQ(box.transform().position(), s.seat.transform().position());
        EXPECT_FALSE(box.getComponent<BoxCollider>()->enabled());
        delivered ? s.boxes.DropedItem() : s.boxes.FailedToDeliver();
        EXPECT_EQ(box.parent(), nullptr);
        EXPECT_EQ(box.transform().position(), s.drop.transform().position());
        EXPECT_TRUE(box.getComponent<BoxCollider>()->enabled());
        EXPECT_TRUE(s.record.DestroyedAfterUSe);
        EXPECT_EQ(there.activeSelf(), delivered);  // losing the box closes the destination
        // 4.9 seconds is just short of the lifetime of 5; the further 0.2 brings the total to 5.1,
        // just past it.
        s.world.run(4.9f);
        EXPECT_NE(s.world.engine().find("Box"), nullptr);
        s.world.run(0.2f);
        EXPECT_EQ(s.world.engine().find("Box"), nullptr);
    }
}

// Opening the delivery must leave exactly one collection point active and the destinations closed;
// SetDestination() then opens exactly one of those and passes it to the picker.
TEST(Pickup, ADeliveryOpensOneCollectionPointAndLaterOneDestination) {
    // Several seeds vary the random choice, so the counts are not right for one lucky pick only.
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        TestWorld world({registerPhysicsTypes, registerVehiclesTypes, registerMissionPickupTypes}, seed);
        Entity& holder = world.create("Delivery");
        // Inactive while the lists are filled, because the choice is made on activation and needs
        // the points to be there.
        holder.setActive(false);
        auto& delivery = holder.addComponent<BoxDelivery>();
        auto& picker = world.create("Bike").addComponent<PickupBox>();
        Entity& marker = world.create("Marker");
        delivery.ParticleEffect = &marker;
        delivery.Picker = &picker;
        for (int i = 0; i < 3; ++i) {
            Entity& p = world.create("Collect");
            // The points lie at x = 0, 10 and 20, so the marker's position shows which one was
            // chosen.
            p.transform().position({float(i) * 10, 0, 0});
            delivery.GettingPoint.push_back(&p);
        }
        for (int i = 0; i < 4; ++i) delivery.RandomPoints.push_back(&world.create("Destination"));
        holder.setActive(true);
        int open = 0;
        // Each active point adds 1, so the sum is the number of open points.
        for (auto& p : delivery.GettingPoint) open += p->activeSelf();
        EXPECT_EQ(open, 1);
        EXPECT_TRUE(delivery.GetPoint->activeSelf());
        EXPECT_EQ(marker.transform().position(), delivery.GetPoint->transform().position());
        for (auto& p : delivery.RandomPoints) EXPECT_FALSE(p->activeSelf());

        delivery.SetDestination();
        open = 0;
        for (auto& p : delivery.RandomPoints) open += p->activeSelf();
        EXPECT_EQ(open, 1);
        EXPECT_TRUE(delivery.DestinationPoint->activeSelf());
        // The picker must get the very same entity, as PickupBox reads it right after
        // SetDestination().
        EXPECT_EQ(picker.DestinationPoint, delivery.DestinationPoint);
    }
}

// Follows one agent through the whole ride: the walk, the seat, the moving car, the drop and his
// removal.
TEST(Pickup, AnAgentTenMetresAwayWalksForEightSecondsThenSitsAndRidesWithTheCar) {
    Street s;
    Entity& agent = s.load("Agent", {0, 0, 10});
    auto& walker = agent.addComponent<AgentPick>();
    // Gives the newly added walker a step in the world before he is told to walk.
    s.world.step();
    s.agents._box = &agent;
    s.agents.PickedItem();
    EXPECT_TRUE(s.destination.activeSelf());
    EXPECT_FALSE(agent.getComponent<BoxCollider>()->enabled());
    // The two runs bracket the eight seconds: still walking at 7.8, seated at 8.2.
    s.world.run(7.8f);
    EXPECT_TRUE(walker.canWalk);
    s.world.run(0.4f);
    EXPECT_TRUE(walker.canSit);
    EXPECT_EQ(agent.transform().position(), s.seat.transform().position());
    // The seat moves with the car from x = 0.5 to x = 50.5, and the agent has to be there too
    // after one step.
    s.car.transform().position({50, 0, 0});
    s.world.step();
    EXPECT_EQ(agent.transform().position(), s.seat.transform().position());

    // Set by hand, since the car does not drive into a trigger here; DisableAgent() closes this
    // entity later.
    s.agents.tempDes = &s.destination;
    s.agents.DropedItem();
    EXPECT_EQ(agent.transform().position(), s.drop.transform().position());
    EXPECT_TRUE(s.record.DestroyedAfterUSe);
    // Just past five seconds, when both the agent's lifetime and the delay before DisableAgent()
    // have run out.
    s.world.run(5.1f);
    EXPECT_EQ(s.world.engine().find("Agent"), nullptr);
    EXPECT_FALSE(s.destination.activeSelf());
}

// At 30 frames a second and the default speedOfChange of 2, one frame covers 2/30 = 1/15 of the
// remaining angle.
TEST(Pickup, TheArrowClosesAFifteenthOfItsTurnEachFrameAtThirtyFrames) {
    TestWorld world({registerMissionPickupTypes});
    world.frameTime = 1.0f / 30.0f;
    Entity& arrow = world.create("Arrow");
    Entity& goal = world.create("Goal");
    // The height of 5 would tilt the arrow if onFrame() did not drop it.
    goal.transform().position({10, 5, 0});  // due right; the height is left out
    auto& locator = world.create("Locator").addComponent<TargetLocator>();
    locator.Pointer = &arrow;
    locator.setTarget(&goal, true);
    world.step();
    Quat aim = math::lookRotation({1, 0, 0});
    // The arrow starts without rotation, a quarter turn from the goal: 90 degrees before the step,
    // so about 84 after it.
    float before = glm::degrees(glm::angle(Quat(1, 0, 0, 0) * glm::inverse(aim)));
    float after = glm::degrees(glm::angle(arrow.transform().rotation() * glm::inverse(aim)));
    EXPECT_NEAR(after, before * 14.0f / 15.0f, 0.1f);

    locator.setTarget(nullptr, false);
    EXPECT_FALSE(arrow.activeSelf());
}
