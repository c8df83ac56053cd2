/*
 * Walks agents over a loaded fixture mesh and checks their paths, where they stop, and their
 * membership of the crowd. Tests set a destination and then step the world, because a path stays
 * pending until the crowd has updated. Most start from Walk, which loads the fixture with the
 * crate and puts one agent on it; walk() then steps until that agent rests and reports whether it
 * kept out of the crate.
 */
#include "platform/navigation/NavigationAgent.h"

#include <gtest/gtest.h>

#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

// The navigation mesh is gathered from colliders, so the physics types are needed as well as the
// navigation ones.
void registerForTest(Registry& r) {
    registerPhysicsTypes(r);
    registerNavigationTypes(r);
}

// Looks at x and z only, so height does not matter. The comparison is strict: with no margin, x =
// 1.9 and z = 0 is inside, while x = 2 is outside.
bool insideCrate(const Vec3& p, float margin = 0.0f) {
    return std::fabs(p.x) < 2.0f + margin && std::fabs(p.z) < 2.0f + margin;
}

Entity& loaded(TestWorld& world, const char* name) {
    // EXPECT rather than ASSERT, since a fatal assertion returns void and cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(world.loadFixture("nav_plane_box.json"));
    return world.create(name);
}

// An agent made by code on the plane with the crate.
struct Walk {
    explicit Walk(TestWorld& world, Vec3 start = {0, 0, -8}) : entity(loaded(world, "Walker")) {
        // The entity is moved before the agent is added, so that the agent joins the crowd at the
        // start position and not where the entity was created.
        entity.transform().position(start);
        agent = &entity.addComponent<NavigationAgent>();
    }
    Entity& entity;
    NavigationAgent* agent;
};

// Steps until the agent stops or the time runs out; false if it ever entered the crate.
bool walk(TestWorld& world, NavigationAgent& agent, float seconds) {
    // Once false it stays false, so a single frame inside the crate fails the whole walk even if
    // the agent comes out again.
    bool clear = true;
    for (int frame = 0; frame < static_cast<int>(seconds / world.frameTime); ++frame) {
        world.step();
        clear = clear && !insideCrate(agent.transform().position());
        // All three conditions are needed: an agent that has only just been given a destination is
        // also standing still, but its path is pending or present.
        if (!agent.pathPending() && !agent.hasPath() && glm::length(agent.velocity()) < 1e-3f) break;
    }
    return clear;
}

}  // namespace

TEST(NavigationAgent, WalksAroundTheObstacleAndStopsWithinItsStoppingDistance) {
    TestWorld world({registerForTest});
    Walk w(world);
    w.agent->stoppingDistance(1.0f);
    ASSERT_TRUE(w.agent->isOnNavMesh());
    const Vec3 target(0, 0, 8);
    ASSERT_TRUE(w.agent->destination(target));
    EXPECT_TRUE(w.agent->pathPending());  // the frame the destination is set
    world.step();
    EXPECT_FALSE(w.agent->pathPending());
    EXPECT_TRUE(w.agent->hasPath());
    EXPECT_GT(w.agent->remainingDistance(), 16.5f);  // longer than the straight 16 through the crate
    EXPECT_GT(glm::length(w.agent->desiredVelocity()), 1.0f);

    world.run(1.0f);  // under way: the agent turns the entity along its velocity
    EXPECT_GT(glm::dot(w.entity.transform().forward(), glm::normalize(w.agent->velocity())), 0.8f);

    // At the default speed of 3.5, a path of about 17 units takes roughly 5 seconds, so the 20
    // seconds are a limit that a working agent does not reach.
    EXPECT_TRUE(walk(world, *w.agent, 20.0f));
    const float left = glm::length(w.entity.transform().position() - target);
    EXPECT_LE(left, 1.0f);
    EXPECT_GT(left, 0.3f);  // it stopped early rather than walking onto the point
    EXPECT_LE(w.agent->remainingDistance(), w.agent->stoppingDistance());
    EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));
    EXPECT_FALSE(w.agent->hasPath());
    EXPECT_FALSE(w.agent->isPathPartial());
}

TEST(NavigationAgent, PendingPathKeepsTheOldRemainingDistance) {
    TestWorld world({registerForTest});
    Walk w(world, {-8, 0, -8});
    ASSERT_TRUE(w.agent->destination({-8, 0, -4}));
    world.step();
    const float before = w.agent->remainingDistance();
    // The first path runs straight from z = -8 to z = -4, which is 4 units; the tolerance covers
    // what the agent walked during the step.
    EXPECT_NEAR(before, 4.0f, 0.3f);
    ASSERT_TRUE(w.agent->destination({12, 0, 12}));
    EXPECT_TRUE(w.agent->pathPending());
    EXPECT_FLOAT_EQ(w.agent->remainingDistance(), before);
    world.step();
    EXPECT_FALSE(w.agent->pathPending());
    // The straight line from (-8, -8) to (12, 12) is already about 28.3 units long, so a value
    // above 25 can only come from the new path.
    EXPECT_GT(w.agent->remainingDistance(), 25.0f);
}

TEST(NavigationAgent, StopsWhenItCannotReachItsTarget) {
    TestWorld world({registerForTest});
    Walk w(world, {10, 0, 0});
    ASSERT_TRUE(w.agent->destination({40, 0, 0}));  // on the island, which no path reaches
    // The result is ignored because the agent starts at x = 10, clear of the crate, and heads away
    // from it.
    walk(world, *w.agent, 10.0f);
    EXPECT_TRUE(w.agent->isPathPartial());
    EXPECT_NEAR(w.entity.transform().position().x, 19.5f, 0.3f);  // at the edge nearest to it
    EXPECT_LT(glm::length(w.agent->velocity()), 1e-3f);

    // Nothing walkable near the target at all: no path, and it stays put.
    ASSERT_TRUE(w.agent->destination({0, 0, 0}));
    // These steps give the agent a live path, so the refused destination below has to clear it and
    // not merely fail to make one.
    world.step(3);
    EXPECT_FALSE(w.agent->destination({0, 0, 100}));
    EXPECT_FALSE(w.agent->hasPath());
    EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));
    EXPECT_FALSE(w.agent->destination(Vec3(INFINITY)));
}

TEST(NavigationAgent, SwitchesLeavePositionAndRotationToTheEntity) {
    TestWorld world({registerForTest});
    Walk w(world, {-8, 0, -8});
    w.agent->updatePosition(false);
    w.agent->updateRotation(false);
    const Quat facing = w.entity.transform().rotation();
    ASSERT_TRUE(w.agent->destination({8, 0, -8}));
    world.run(0.5f);
    // Compared exactly: with position updates off, the agent must not write the transform at all,
    // not even a rounding error.
    EXPECT_EQ(w.entity.transform().position(), Vec3(-8, 0, -8));
    EXPECT_EQ(w.entity.transform().rotation(), facing);
    EXPECT_GT(w.agent->desiredVelocity().x, 1.0f);

    // A motor moves the body along the desired velocity; the agent follows it, not the other way.
    for (int i = 0; i < 60; ++i) {
        Transform& t = w.entity.transform();
        // The body moves at half the desired velocity, slower than the crowd would carry the
        // agent. The agent can stay within 0.3 of it only by following the body.
        t.position(t.position() + w.agent->desiredVelocity() * 0.5f * world.frameTime);
        world.step();
    }
    EXPECT_GT(w.entity.transform().position().x, -7.5f);
    EXPECT_LT(glm::length(w.agent->nextPosition() - w.entity.transform().position()), 0.3f);
}

TEST(NavigationAgent, LeavesTheCrowdWhenSwitchedOffOrDestroyed) {
    TestWorld world({registerForTest});
    Walk w(world, {-8, 0, -8});
    NavigationSystem& nav = *world.engine().system<NavigationSystem>();
    Entity& other = world.create("Other");
    other.transform().position({8, 0, 8});
    other.addComponent<NavigationAgent>();
    EXPECT_EQ(nav.crowdSize(), 2);

    w.agent->enabled(false);
    // No step in between: switching the agent off must free its place in the crowd at once, and
    // switching it on must take one again at once.
    EXPECT_EQ(nav.crowdSize(), 1);
    EXPECT_FALSE(w.agent->destination({0, 0, 8}));
    EXPECT_TRUE(world.logged("NavigationAgent on \"Walker\": a destination needs an active agent"));
    w.agent->enabled(true);
    EXPECT_EQ(nav.crowdSize(), 2);
    EXPECT_TRUE(w.agent->destination({0, 0, 8}));

    world.engine().destroy(w.entity);
    // Destruction is checked only after a step, so the test does not demand that it takes effect
    // within the call.
    world.step();
    EXPECT_EQ(nav.crowdSize(), 1);
    world.step(10);  // the crowd goes on without it
}

TEST(NavigationAgent, SceneAgentsArePlacedWhenTheMeshIsBuilt) {
    TestWorld world({registerForTest});
    ASSERT_TRUE(world.loadFixture("nav_walkers.json"));
    // This agent came with the scene and was not added by code, so it is placed when the mesh is
    // built after loading.
    auto* walker = world.engine().find("Walker")->getComponent<NavigationAgent>();
    ASSERT_TRUE(walker->isOnNavMesh());
    EXPECT_EQ(walker->speed(), 5.0f);
    EXPECT_FALSE(walker->updateRotation());
    auto* stray = world.engine().find("Stray")->getComponent<NavigationAgent>();
    EXPECT_FALSE(stray->isOnNavMesh());
    EXPECT_TRUE(world.logged(
        "NavigationAgent on \"Stray\": no navigation mesh near (0.000000, 0.000000, 60.000000)"));

    ASSERT_TRUE(walker->destination({8, 0, 8}));
    EXPECT_TRUE(walk(world, *walker, 10.0f));
    EXPECT_LE(glm::length(walker->transform().position() - Vec3(8, 0, 8)), 0.5f + 1e-3f);

    // Carried onto the mesh, the stray is placed there.
    stray->transform().position({5, 0, 5});
    // While off the mesh the stray has no place in the crowd but stays in the system's list, so
    // the next crowd update still reaches it.
    world.step();
    EXPECT_TRUE(stray->isOnNavMesh());
}

TEST(NavigationAgent, EveryAgentStaysInTheCrowdAsItGrows) {
    TestWorld world({registerForTest});
    EXPECT_TRUE(world.loadFixture("nav_plane_box.json"));
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < 300; ++i) {
        Entity& e = world.create("Walker");
        // Twenty agents to a row: i % 20 gives x from -9.5 to 9.5, and the whole-number i / 20
        // gives rows 0 to 14, so z runs from -9 to -3.4, short of the crate's edge at -2.
        e.transform().position(Vec3(float(i % 20) - 9.5f, 0.0f, -9.0f + float(i / 20) * 0.4f));
        agents.push_back(&e.addComponent<NavigationAgent>());
        agents.back()->destination(Vec3(0, 0, 8));
    }
    world.step(3);
    // 300 agents outgrow the first 128 slots, so the crowd is replaced by larger ones on the way,
    // and each replacement must take over the agents already placed.
    EXPECT_EQ(world.engine().system<NavigationSystem>()->crowdSize(), 300);
    for (NavigationAgent* agent : agents) EXPECT_TRUE(agent->isOnNavMesh());
}
