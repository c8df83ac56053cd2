#include "platform/traffic/PopulationSpawner.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/traffic/TrafficTestKit.h"

using namespace vb;
using namespace vb::traffickit;

namespace {

// One street car at a time, nothing else.
struct OneCarBudget : PopulationBudget {
    Entity* player = nullptr;
    int cars = 0, removed = 0;
    std::vector<Asset<Template>> carTemplates, none;
    int limit(PopulationKind k) const override { return k == PopulationKind::Vehicle ? 1 : 0; }
    int live(PopulationKind k) const override { return k == PopulationKind::Vehicle ? cars : 0; }
    void changeLive(PopulationKind k, int delta) override {
        if (k != PopulationKind::Vehicle) return;
        cars += delta;
        removed += delta < 0 ? -delta : 0;
    }
    const std::vector<Asset<Template>>& templates(PopulationKind k) const override {
        return k == PopulationKind::Vehicle ? carTemplates : none;
    }
    Entity* viewer() const override { return player; }
};

struct Street {
    TestWorld world{{registerTrafficTypes}, 5, TestWorld::sourceDir() / "tests" / "fixtures" / "assets"};
    OneCarBudget budget;
    Entity* eye = nullptr;
    PopulationSpawner* spawner = nullptr;

    Street() {
        world.frameTime = 0.05f;
        makeGround(world, 1400.0f, Vec3(200, 0, 200));
        makeGrid(world);
        eye = &world.create("Main Camera");
        eye->tag("MainCamera");
        eye->transform().setPositionAndRotation(Vec3(150, 2, 150), math::euler(0, 0, 0));
        eye->addComponent<Camera>();
        budget.player = eye;
        budget.carTemplates = {world.engine().assets().load<Template>("templates/traffic_car.json")};
        PopulationSpawner::setBudget(&budget);
        spawner = &world.create("Spawner").addComponent<PopulationSpawner>();
    }
    ~Street() { PopulationSpawner::setBudget(nullptr); }

    void look(const Vec3& at) {
        Vec3 d = at - eye->transform().position();
        d.y = 0.0f;
        eye->transform().rotation(math::lookRotation(glm::normalize(d)));
    }
    // Walls close round a car where it stands, so it can neither drive on nor back out.
    void wallIn(Entity& car) {
        Vec3 p = car.transform().position(), f = car.transform().forward(), r = car.transform().right();
        Quat q = car.transform().rotation();
        makeBlock(world, "WallAhead", p + f * 2.9f, Vec3(3.0f, 2.0f, 0.6f), 12, q);
        makeBlock(world, "WallBehind", p - f * 2.9f, Vec3(3.0f, 2.0f, 0.6f), 12, q);
        makeBlock(world, "WallLeft", p - r * 1.6f, Vec3(0.6f, 2.0f, 6.4f), 12, q);
        makeBlock(world, "WallRight", p + r * 1.6f, Vec3(0.6f, 2.0f, 6.4f), 12, q);
    }
};

}  // namespace

// A car that cannot get on is cleared away once it has been stuck for the full time, but only where the
// player cannot watch it vanish.
TEST(PopulationSpawner, RemovesACarStuckTenSecondsOnlyOutOfView) {
    Street st;
    for (int i = 0; i < 100 && st.budget.cars == 0; ++i) st.world.step();
    ASSERT_EQ(st.budget.cars, 1);
    Entity* found = st.world.engine().find("TrafficCar");
    ASSERT_NE(found, nullptr);
    Ref<Entity> car(found);
    auto* driver = found->getComponent<TrafficDriver>();
    st.wallIn(*found);

    // Out of view but not yet stuck long enough: it stays.
    st.world.run(8.0f);
    ASSERT_TRUE(car.get());
    EXPECT_GT(driver->stuckTime(), 5.0f);
    EXPECT_LT(driver->stuckTime(), st.spawner->stuckRemoveSeconds);

    // Watched, it is never taken away, however long it stands there.
    st.look(found->transform().position());
    ASSERT_TRUE(st.spawner->inView(found->transform().position()));
    st.world.run(20.0f);
    ASSERT_TRUE(car.get());
    EXPECT_GT(driver->stuckTime(), st.spawner->stuckRemoveSeconds);
    EXPECT_EQ(st.budget.removed, 0);

    // The player looks away: gone at once, and counted out.
    st.look(st.eye->transform().position() * 2.0f - found->transform().position());
    st.world.step(2);
    EXPECT_FALSE(car.get());
    EXPECT_EQ(st.budget.removed, 1);
}
