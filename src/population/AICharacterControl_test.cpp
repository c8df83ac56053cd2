#include "population/AICharacterControl.h"
#include "population/CombatTypes.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/character/CharacterMotor.h"
#include "platform/character/CharacterTypes.h"
#include "platform/character/Health.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/testing/TestWorld.h"
#include "platform/traffic/PopulationSpawner.h"
#include "population/FreeRoamingAI.h"
#include "population/PedestrianCrowd.h"
#include "population/PopulationTypes.h"
#include "population/testkit/StreetTestKit.h"
#include "vehicles/AIContoller.h"
#include "vehicles/VehiclesTypes.h"

using namespace vb;

namespace {

// Open ground with a navigation mesh, a player to look at and the population manager.
struct Street {
    TestWorld world{{streetkit::registerStreetTypes}, 5};
    AIContoller* manager = nullptr;
    Entity* player = nullptr;

    explicit Street(float size = 60.0f) {
        world.frameTime = 0.02f;
        Entity& ground = world.create("Ground");
        ground.transform().position(Vec3(0, -0.5f, 0));
        ground.layer(12);
        ground.addComponent<BoxCollider>().size(Vec3(size, 1, size));
        ground.addComponent<NavMeshSource>();
        player = &world.create("Player");
        player->tag("Player");
        player->transform().position(Vec3(10, 0, 0));
        Entity& m = world.create("Population");
        manager = &m.addComponent<AIContoller>();
        manager->player = player;
        world.step();
    }

    AICharacterControl& pedestrian(const Vec3& at = Vec3(0), const char* look = "pedestrian_casual") {
        auto t =
            world.engine().assets().load<Template>(std::string("templates/pedestrians/") + look + ".json");
        Entity* e = instantiate(t, at, Quat(1, 0, 0, 0));
        EXPECT_NE(e, nullptr);
        world.step();
        return *e->getComponent<AICharacterControl>();
    }
    Entity* deadBody() { return world.engine().find("Dead Body"); }
};

}  // namespace

// Health 100: ten blows leave exactly 0 and a live pedestrian; the eleventh kills. A bullet worth the
// health left leaves 0; any more kills. Dying lowers the live count once.
TEST(AICharacterControl, DiesOnlyBelowZeroHealth) {
    struct Case {
        const char* name;
        std::vector<int> bullets;  // 0: a blow
        bool dead;
    };
    const std::vector<Case> cases = {
        {"ten blows", std::vector<int>(10, 0), false}, {"eleven blows", std::vector<int>(11, 0), true},
        {"bullet for all of it", {100}, false},        {"bullet for all of it, then a blow", {100, 0}, true},
        {"two bullets past it", {60, 41}, true},
    };
    for (const Case& c : cases) {
        Street street;
        street.manager->currentHumans = 3;
        AICharacterControl& p = street.pedestrian();
        Entity& e = p.entity();
        for (int dmg : c.bullets) {
            if (dmg == 0)
                p.BodyHit(e.transform().position() + Vec3(1, 0, 0));
            else
                p.OnBulletEffect(dmg, Vec3(0, 0, 1));
        }
        EXPECT_EQ(p.isDead(), c.dead) << c.name;
        if (!c.dead) {
            EXPECT_FLOAT_EQ(p.currentHealth, 0.0f) << c.name;
        }
        EXPECT_EQ(street.manager->currentHumans, c.dead ? 2 : 3) << c.name;
        EXPECT_EQ(street.deadBody() != nullptr, c.dead) << c.name;
    }
}

TEST(AICharacterControl, HitsHandedToItsHealthFollowItsOwnRules) {
    Street street;
    AICharacterControl& p = street.pedestrian();
    Health& health = *p.getComponent<Health>();
    Damage bullet{30.0f, {}, DamageKind::Bullet, Vec3(0), Vec3(0, 0, 5)};
    health.applyDamage(bullet);
    EXPECT_TRUE(street.world.logged("Bullet DMG: 30"));
    Damage fist{25.0f, Ref<Entity>(street.player), DamageKind::Melee, Vec3(0), Vec3(0)};
    health.applyDamage(fist);
    EXPECT_FLOAT_EQ(p.currentHealth, 60.0f);  // a blow counts 10, whatever the fist's strength
    EXPECT_FALSE(health.isDead());
    EXPECT_FLOAT_EQ(health.currentHealth(), health.maxHealth());
}

// A car faster than 5 m/s kills the full pedestrian; the roamer needs more than 10; anything not
// tagged "Vehicle" does nothing at any speed.
TEST(AICharacterControl, RunOverOnlyByVehiclesStrictlyFasterThanTheLimit) {
    struct Case {
        bool roamer;
        const char* tag;
        float speed;
        bool dies;
    };
    const std::vector<Case> cases = {{false, "Vehicle", 5.0f, false},   {false, "Vehicle", 5.5f, true},
                                     {false, "Untagged", 30.0f, false}, {true, "Vehicle", 10.0f, false},
                                     {true, "Vehicle", 10.5f, true},    {true, "Untagged", 30.0f, false}};
    for (const Case& c : cases) {
        Street street;
        auto t = street.world.engine().assets().load<Template>(
            std::string("templates/pedestrians/") + (c.roamer ? "police_officer" : "pedestrian_casual") +
            ".json");
        Entity* e = instantiate(t, Vec3(0), Quat(1, 0, 0, 0));
        street.world.step();
        // A body moving at the speed, already inside the hit volume.
        Entity& car = street.world.create("Car");
        car.tag(c.tag);
        car.transform().position(Vec3(0, 1, 0.6f));
        auto& body = car.addComponent<RigidBody>();
        body.useGravity(false);
        car.addComponent<BoxCollider>().size(Vec3(1.6f, 1.0f, 1.0f));
        body.velocity(Vec3(0, 0, -c.speed));
        street.world.step();
        body.velocity(Vec3(0, 0, -c.speed));  // set again: the first step met the pedestrian's capsule
        street.world.step(2);
        bool dead = c.roamer ? e->getComponent<NavigationAgent>() == nullptr
                             : e->getComponent<AICharacterControl>() == nullptr;
        EXPECT_EQ(dead, c.dies) << c.tag << " at " << c.speed << (c.roamer ? " (roamer)" : "");
    }
}

// The body is thrown along the line from the harm through the pedestrian, every bone alike; the
// living model vanishes; the entity and the body are gone after 5 seconds.
TEST(AICharacterControl, DeathLeavesARagdollThrownAwayFromTheHarm) {
    Street street;
    street.manager->currentHumans = 1;
    AICharacterControl& p = street.pedestrian();
    Entity& e = p.entity();
    std::vector<Ref<MeshRenderer>> skin = p.SkinParts;
    ASSERT_FALSE(skin.empty());
    p.VehicleHit(12.0f, e.transform().position() + Vec3(-3, 0, 0));  // from the west: thrown east
    Entity* body = street.deadBody();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->getComponentInChildren<Ragdoll>()->isRagdolled());
    auto bones = body->getComponentsInChildren<RigidBody>();
    ASSERT_GE(bones.size(), 10u);
    street.world.step();
    for (RigidBody* bone : bones) {
        EXPECT_GT(bone->velocity().x, 0.3f) << bone->entity().name();
        EXPECT_LT(std::abs(bone->velocity().z), bone->velocity().x) << bone->entity().name();
    }
    for (const Ref<MeshRenderer>& r : skin) EXPECT_FALSE(r->enabled());
    EXPECT_EQ(e.getComponent<NavigationAgent>(), nullptr);
    EXPECT_EQ(street.manager->currentHumans, 0);
    Ref<Entity> left(&e), remains(body);
    street.world.run(4.8f);
    EXPECT_TRUE(left.get() && remains.get());
    street.world.run(0.4f);
    EXPECT_FALSE(left.get() || remains.get());
    EXPECT_EQ(street.manager->currentHumans, 0);
}

// Stands for 2 s after a hit, then runs at the agent's full pace for 5 s of walking, then walks at half.
TEST(AICharacterControl, StandsThenRunsThenWalksAgain) {
    Street street;
    AICharacterControl& p = street.pedestrian(Vec3(-20, 0, -20));
    NavigationAgent& agent = *p.agent;
    CharacterMotor& motor = *p.character;
    street.world.run(1.0f);
    p.OnBulletEffect(10, Vec3(1, 0, 0));
    street.world.run(1.9f);
    EXPECT_FALSE(agent.enabled());
    street.world.run(0.3f);
    EXPECT_TRUE(agent.enabled());
    street.world.run(1.0f);
    EXPECT_TRUE(p.isHitted);
    EXPECT_NEAR(agent.speed(), motor.runSpeed, 0.05f);
    street.world.run(5.0f);
    EXPECT_FALSE(p.isHitted);
    EXPECT_TRUE(p.isCooled);
    street.world.run(0.5f);
    EXPECT_NEAR(agent.speed(), motor.runSpeed / 2.0f, 0.05f);
}

// Two blows within a second turn it to the player once, a second after the latest.
TEST(AICharacterControl, LooksAtThePlayerASecondAfterTheLastBlow) {
    Street street;
    AICharacterControl& p = street.pedestrian();
    Entity& e = p.entity();
    street.player->transform().position(e.transform().position() + Vec3(0, 0, -10));  // behind it
    e.transform().rotation(Quat(1, 0, 0, 0));
    p.BodyHit(e.transform().position() + Vec3(1, 0, 0));
    street.world.run(0.5f);
    p.BodyHit(e.transform().position() + Vec3(1, 0, 0));
    street.world.run(0.9f);
    EXPECT_GT(e.transform().forward().z, 0.9f);  // 1.4 s after the first blow: not yet
    street.world.run(0.2f);
    EXPECT_LT(e.transform().forward().z, -0.9f);
}

// An agent that arrives (in the crowd's update, after the frame's decisions) has its next walk from
// the very next frame: never two frames standing about.
TEST(AICharacterControl, ArrivingPicksTheNextWalkAtOnce) {
    Street street;
    AICharacterControl& p = street.pedestrian(Vec3(-20, 0, -20));
    NavigationAgent& agent = *p.agent;
    int walks = 0, idleFrames = 0;
    Vec3 last = agent.destination();
    for (int frame = 0; frame < 3000; ++frame) {
        street.world.step();
        if (agent.destination() != last) ++walks, last = agent.destination();
        idleFrames = agent.hasPath() || agent.pathPending() ? 0 : idleFrames + 1;
        ASSERT_LE(idleFrames, 1) << "idle at frame " << frame;
    }
    EXPECT_GE(walks, 3);
}

TEST(PedestrianCrowd, DangerSendsThoseWithinItsRadiusRunning) {
    Street street;
    AICharacterControl& near = street.pedestrian(Vec3(-15, 0, 0));
    AICharacterControl& far = street.pedestrian(Vec3(15, 0, 0));
    street.world.run(0.5f);
    const Vec3 blast(-12, 0, 0);
    PedestrianCrowd::raiseDanger(blast, 10.0f);
    EXPECT_TRUE(near.isHitted);
    EXPECT_FALSE(far.isHitted);
    EXPECT_LT(near.agent->destination().x, -15.0f);  // away from the blast
    float before = glm::length(near.transform().position() - blast);
    street.world.run(2.0f);
    EXPECT_GT(glm::length(near.transform().position() - blast), before + 4.0f);
    EXPECT_NEAR(near.agent->speed(), near.character->runSpeed, 0.05f);
}

// A car at 40 km/h through a pedestrian the spawner made: a ragdoll, the live count lowered once, and
// the spawner free to make a replacement, which clearing the body away later does not undo.
TEST(AICharacterControl, RunOverByACarAt40LowersTheCountOnceAndMakesRoomForAnother) {
    Street street(400.0f);
    auto& assets = street.world.engine().assets();
    street.manager->humans = {assets.load<Template>("templates/pedestrians/pedestrian_casual.json")};
    street.manager->maxHumans = 1;
    auto& spawner = street.manager->entity().addComponent<PopulationSpawner>();
    spawner.pedestrianSpawns = {Vec3(10, 0, 90)};
    street.world.run(0.5f);
    ASSERT_EQ(street.manager->currentHumans, 1);
    auto pedestrians = street.world.engine().findAll<AICharacterControl>();
    ASSERT_EQ(pedestrians.size(), 1u);
    Entity& victim = pedestrians[0]->entity();
    const Vec3 at = victim.transform().position();
    Entity* car = instantiate(assets.load<Template>("templates/vehicles/sedan.json"), at + Vec3(0, 0.6f, -9),
                              Quat(1, 0, 0, 0));
    ASSERT_NE(car, nullptr);
    car->getComponent<RigidBody>()->velocity(Vec3(0, 0, 40.0f / 3.6f));
    street.world.run(1.5f);
    EXPECT_EQ(victim.getComponent<AICharacterControl>(), nullptr);
    EXPECT_GT(car->getComponent<RigidBody>()->velocity().z, 7.0f);  // a body, not a wall
    Entity* body = street.deadBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->getComponentInChildren<Ragdoll>()->isRagdolled());
    street.world.run(0.5f);  // the next spawn round
    EXPECT_EQ(street.manager->currentHumans, 1);
    EXPECT_EQ(street.world.engine().findAll<AICharacterControl>().size(), 1u);
    street.world.run(6.0f);  // the dead one and its body are cleared away
    EXPECT_EQ(street.deadBody(), nullptr);
    EXPECT_EQ(street.manager->currentHumans, 1);
    EXPECT_EQ(spawner.spawned(PopulationKind::Human), 1);
}
