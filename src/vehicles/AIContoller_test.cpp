/*
 * Checks the population manager together with the spawner that uses it as its budget. The first
 * test sets up managers by hand and follows who is registered. The others build a City, step its
 * world until the spawner has filled it, and compare the manager's counts with what the spawner
 * holds and with the entities that really exist.
 */
#include "vehicles/AIContoller.h"

#include <gtest/gtest.h>

#include <ranges>
#include <set>

#include "platform/animation/AnimationSystem.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficTestKit.h"
#include "vehicles/VehiclesTypes.h"

using namespace vb;
using namespace vb::traffickit;

namespace {

// A ground with a road grid, a camera at (150, 2, 150) that doubles as the player, and one entity
// with both manager and spawner. Moving or turning the camera entity is therefore moving the
// player.
struct City {
    TestWorld world{{registerAnimationTypes, registerVehiclesTypes}, 9};  // pedestrians animate
    Entity* player = nullptr;
    Camera* camera = nullptr;
    AIContoller* manager = nullptr;

    City() {
        world.frameTime = 0.05f;
        makeGround(world, 1400.0f, Vec3(200, 0, 200));
        makeGrid(world);
        Entity& cam = world.create("Main Camera");
        cam.tag("MainCamera");
        cam.transform().setPositionAndRotation(Vec3(150, 2, 150), math::euler(0, 0, 0));
        camera = &cam.addComponent<Camera>();
        player = &cam;
        Entity& m = world.create("AIContoller");
        // Inactive until the fields are filled: on an active entity onCreate would run inside
        // addComponent, find no playerCamera and leave player empty.
        m.setActive(false);
        manager = &m.addComponent<AIContoller>();
        manager->playerCamera = camera;
        auto& assets = world.engine().assets();
        manager->vehicles = {assets.load<Template>("templates/vehicles/sedan.json"),
                             assets.load<Template>("templates/vehicles/taxi.json")};
        manager->policeVehicles = {assets.load<Template>("templates/vehicles/police_car.json")};
        manager->humans = {assets.load<Template>("templates/mission_passenger.json")};
        // Policemen and pedestrians share a template, so their entities cannot be told apart by
        // name; the counts keep them separate.
        manager->policeMen = manager->humans;
        m.addComponent<PopulationSpawner>();
        m.setActive(true);
    }
    PopulationSpawner& spawner() { return *manager->entity().getComponent<PopulationSpawner>(); }
};

}  // namespace

TEST(AIContoller, FreshManagerHasItsLimitsAndRegistersItselfLaterOnesReplacingEarlier) {
    TestWorld world{{registerVehiclesTypes}};
    Entity& cam = world.create("OnFoot");
    auto& camera = cam.addComponent<Camera>();
    Entity& first = world.create("First");
    first.setActive(false);
    auto& a = first.addComponent<AIContoller>();
    a.playerCamera = &camera;
    first.setActive(true);
    EXPECT_EQ(AIContoller::manager, &a);
    EXPECT_EQ(a.player.get(), &cam);
    EXPECT_EQ(a.maxVehicles, 8);
    EXPECT_EQ(a.maxHumans, 8);
    EXPECT_EQ(a.maxPoliceMan, 3);
    EXPECT_EQ(a.maxPoliceVehicle, 2);
    EXPECT_EQ(a.currentVehicles + a.currentHumans + a.currentPoliceMan + a.currentPoliceVehicle, 0);
    // This entity is already active, so onCreate runs within addComponent and the checks below
    // need no step.
    auto& b = world.create("Second").addComponent<AIContoller>();
    EXPECT_EQ(AIContoller::manager, &b);
    EXPECT_EQ(PopulationSpawner::budget(), &b);
    // The second manager still holds the static pointer, so its removal clears it. The first is
    // alive but does not get the place back.
    destroy(b.entity());
    world.step();
    EXPECT_EQ(AIContoller::manager, nullptr);
}

TEST(AIContoller, SpawnerFillsEachKindToItsLimitOutOfViewInTheRing) {
    City c;
    std::set<Entity*> seen;
    int mostVehicles = 0;
    // 600 frames at 2 degrees each make 1200 degrees, more than three full turns.
    for (int frame = 0; frame < 600; ++frame) {
        // The player turns around, so the view sweeps the whole ring.
        c.player->transform().rotation(math::euler(0, float(frame) * 2.0f, 0));
        c.world.step();
        EXPECT_LE(c.manager->currentVehicles, c.manager->maxVehicles);
        mostVehicles = std::max(mostVehicles, c.manager->currentVehicles);
        // The manager's number and the spawner's own tally must agree after each step, or the
        // budget would drift.
        EXPECT_EQ(c.manager->currentVehicles, c.spawner().spawned(PopulationKind::Vehicle));
        EXPECT_LE(c.manager->currentHumans, c.manager->maxHumans);
        EXPECT_LE(c.manager->currentPoliceMan, c.manager->maxPoliceMan);
        EXPECT_LE(c.manager->currentPoliceVehicle, c.manager->maxPoliceVehicle);
        for (Entity* e :
             c.world.engine().entities() | std::views::transform([](auto& p) { return p.get(); })) {
            // Each entity is judged once, in the frame it first shows up, because afterwards it
            // moves and its distance says nothing about where it was spawned. Entities under a
            // parent are passed over.
            if (e->parent() || seen.count(e) ||
                !(e->name() == "Sedan" || e->name() == "Taxi" || e->name() == "PoliceCar" ||
                  e->name() == "Passenger"))
                continue;
            seen.insert(e);
            Vec3 p = e->transform().position();
            // Distance over the ground from the player's fixed spot, height left out: a spawn at x
            // 150, z 250 is 100 m away.
            float d = glm::length(Vec2(p.x - 150.0f, p.z - 150.0f));
            EXPECT_GE(d, 59.0f) << e->name();
            EXPECT_LE(d, 151.0f) << e->name();
            // Spawned this frame, after the camera turned: it must not be in view.
            EXPECT_FALSE(c.spawner().inView(p)) << e->name() << " appeared in view";
        }
    }
    // Cars drive off and are removed beyond 200 m, so the vehicle count comes and goes.
    EXPECT_EQ(mostVehicles, 8);
    // People and police must stand at their limits when the run ends; for street vehicles the peak
    // is compared instead.
    EXPECT_EQ(c.manager->currentHumans, 8);
    EXPECT_EQ(c.manager->currentPoliceMan, 3);
    EXPECT_EQ(c.manager->currentPoliceVehicle, 2);
}

TEST(AIContoller, RemovedVehicleAndDeadPedestrianLowerTheirCountsAndGetReplaced) {
    City c;
    c.world.run(10.0f);
    ASSERT_EQ(c.manager->currentHumans, 8);
    ASSERT_GT(c.manager->currentVehicles, 0);
    int vehicles = c.manager->currentVehicles;
    // What the game does: a used vehicle is removed, a pedestrian dies.
    Entity* car = c.world.engine().find("Sedan");
    // Which of the two street templates was spawned is not fixed, so either will do.
    if (!car) car = c.world.engine().find("Taxi");
    ASSERT_NE(car, nullptr);
    // Counts are lowered by hand before the entity goes, as DestroyCarAfterUse does for a used
    // vehicle.
    c.manager->currentVehicles -= 1;
    destroy(*car);
    c.manager->currentHumans -= 1;
    Entity* walker = c.world.engine().find("Passenger");
    destroy(*walker);
    c.world.step();
    // An upper bound, since another car may have left the area in the same step. The pedestrians
    // must be at exactly 7, which also shows that the spawner does not count the removed one down
    // again.
    EXPECT_LE(c.manager->currentVehicles, vehicles - 1);
    EXPECT_EQ(c.manager->currentHumans, 7);
    c.world.run(3.0f);
    EXPECT_EQ(c.manager->currentHumans, 8);  // a replacement
    // Walking far away leaves everyone behind: removed, and their counts lowered with them.
    c.player->transform().position(Vec3(150, 2, -600));
    // The player now stands 750 m from the old spot, far beyond the removal distance.
    c.world.step(2);
    EXPECT_EQ(c.spawner().spawned(PopulationKind::Human), 0);
    EXPECT_EQ(c.manager->currentHumans, 0);
    EXPECT_EQ(c.manager->currentVehicles, 0);
}
