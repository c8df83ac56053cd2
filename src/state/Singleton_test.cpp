/*
 * Exercises the life of a Singleton component: made on demand, found in a scene, duplicated,
 * destroyed and shut down by application quit. Each test has its own world and therefore its own
 * empty slots, so no instance or quitting flag carries over between tests. Steps of the world
 * matter where a test checks that an entity has gone.
 */
#include "state/Singleton.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing/TestWorld.h"
#include "state/StateTypes.h"

namespace {

struct ScreenService : Singleton<ScreenService> {};
// A second type, there to show that slots are kept per type.
struct ItemStore : Singleton<ItemStore> {};

// Asks for the screen service from its own creation step, as the front end's screens do.
struct EarlyCaller : vb::Component {
    ScreenService* found = nullptr;
    void onCreate() override { found = ScreenService::Instance(); }
};

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, and the
// calling test carries on.
void changeScene(vb::TestWorld& world) {
    auto file = world.dataDir() / "next.json";
    std::ofstream(file) << R"({"entities": [{"id": "ground", "name": "Ground"}]})";
    ASSERT_TRUE(world.scenes().loadFileNow(file, "next.json"));
}

size_t countOf(vb::TestWorld& world) {
    return world.engine().findAll<ScreenService>(true).size();
}

}  // namespace

TEST(Singleton, InstanceMakesOneOnANewEntityNamedAfterTheTypeAndKeepsReturningIt) {
    vb::TestWorld world({registerStateTypes});
    EXPECT_TRUE(ScreenService::IsDestroyed());
    ScreenService* made = ScreenService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->entity().name(), "ScreenService");
    EXPECT_EQ(made->entity().components().size(), 1u);
    EXPECT_EQ(ScreenService::Instance(), made);
    EXPECT_TRUE(ScreenService::HasInstance());
    EXPECT_TRUE(ItemStore::IsDestroyed());  // each type keeps its own

    // The new scene holds just a ground entity, so an instance found afterwards must be the one
    // kept across the load.
    changeScene(world);
    EXPECT_EQ(ScreenService::Instance(), made);
    EXPECT_EQ(countOf(world), 1u);
}

TEST(Singleton, ASecondOneDestroysItsOwnEntityAndTheFirstSurvivesASceneChange) {
    vb::TestWorld world({registerStateTypes});
    auto& first = world.create("Menu").addComponent<ScreenService>();
    vb::Entity& duplicate = world.create("Menu copy");
    duplicate.addComponent<ScreenService>();
    // The Ref reads as empty once its entity is gone, so it can be checked after the step, when
    // the plain reference may dangle.
    vb::Ref<vb::Entity> duplicateRef(&duplicate);
    world.step();
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(ScreenService::Instance(), &first);

    changeScene(world);
    EXPECT_EQ(ScreenService::Instance(), &first);
    EXPECT_EQ(countOf(world), 1u);
}

// The caller's creation step asks for the instance before the service's own step has run.
// Instance() finds the service in the scene and registers it, so the service later sees itself in
// the slot; without the comparison with self it would destroy its own entity as a duplicate.
TEST(Singleton, OneFoundByAnEarlierInstanceCallIsNotDestroyedByItsOwnCreationStep) {
    vb::TestWorld world({registerStateTypes});
    vb::Entity& scene = world.create("Scene");
    // The inactive parent holds back both creation steps until both components exist.
    scene.setActive(false);
    auto& caller = world.create("Caller", &scene).addComponent<EarlyCaller>();
    auto& service = world.create("Service", &scene).addComponent<ScreenService>();
    scene.setActive(true);  // both go live together; the caller's creation step runs first
    world.step();
    EXPECT_EQ(caller.found, &service);
    EXPECT_FALSE(service.destroyed());
    EXPECT_EQ(ScreenService::Instance(), &service);
    EXPECT_EQ(countOf(world), 1u);
}

// The slot may still refer to a destroyed component, and live() treats that as no instance.
TEST(Singleton, ADestroyedInstanceCountsAsNoneAndTheNextCallMakesAFreshOne) {
    vb::TestWorld world({registerStateTypes});
    ScreenService* first = ScreenService::Instance();
    vb::destroy(first->entity());
    world.step();
    EXPECT_FALSE(ScreenService::HasInstance());
    ScreenService* second = ScreenService::Instance();
    // The two pointers are not compared, since first now dangles and a new object could reuse its
    // address.
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(ScreenService::HasInstance());
}

TEST(Singleton, AfterApplicationQuitInstanceLogsAndReturnsNothing) {
    vb::TestWorld world({registerStateTypes});
    ScreenService::Instance();
    world.engine().quit();
    EXPECT_TRUE(world.logged("ScreenService was destroyed by the application-quit event"));
    EXPECT_FALSE(ScreenService::HasInstance());
    // The quitting flag is tested before any search, so this is null although the old component
    // still exists, as the count below shows.
    EXPECT_EQ(ScreenService::Instance(), nullptr);
    EXPECT_TRUE(
        world.logged("ScreenService [Ketch.Singleton] is already destroyed. Returning null. Please check "
                     "HasInstance first before accessing instance in destructor."));
    EXPECT_EQ(countOf(world), 1u);  // no new one is made
}
