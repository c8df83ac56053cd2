/*
 * Runs small scenes through the engine's own stepping and checks what gameplay code would see:
 * reports, query answers and resting poses. Recorder components log the reports as text, with the
 * Collision values kept beside them, and take() hands over the log and empties it, so each check
 * covers the steps since the last one. The expected counts rest on a step of 0.02 s. The heap
 * tests near the end compare poses bit for bit, so their setup has to be fully repeatable.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include "platform/physics/testkit/PhysicsTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {

// Borrowed pointers into the test world; those of a destroyed entity must not be followed
// afterwards.
struct Zone {
    Entity* zone;
    Entity* ball;
    Recorder* zoneLog;
    Recorder* ballLog;
};

// A ball that floats (no gravity) into a static trigger box and out the other side at 5 m/s.
Zone ballThroughZone(TestWorld& w) {
    // The ball touches the zone from x = -1.25 to x = 1.25, the box's half size plus the radius.
    // From -3 at 0.1 m a step it enters after about 18 steps and leaves after about 43.
    fixedFrames(w);
    Entity& zone = makeBox(w, "Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), 0.0f, true);
    Entity& ball = makeSphere(w, "Ball", Vec3(-3, 0, 0), 0.25f, 1.0f);
    ball.getComponent<RigidBody>()->useGravity(false);
    ball.getComponent<RigidBody>()->velocity(Vec3(5, 0, 0));
    return {&zone, &ball, &zone.addComponent<Recorder>(), &ball.addComponent<Recorder>()};
}

int count(const std::vector<std::string>& events, const std::string& what) {
    return static_cast<int>(std::count(events.begin(), events.end(), what));
}

}  // namespace

TEST(PhysicsReports, TriggerEnterStayExitInOrderOnBothSides) {
    TestWorld w({registerPhysicsTypes});
    Zone z = ballThroughZone(w);
    w.step(100);
    auto zone = z.zoneLog->take();
    // Guards front() and back() below and makes sure there is at least one stay between them.
    ASSERT_GE(zone.size(), 3u);
    EXPECT_EQ(zone.front(), "trigger enter Ball");
    EXPECT_EQ(zone.back(), "trigger exit Ball");
    for (size_t i = 1; i + 1 < zone.size(); ++i) EXPECT_EQ(zone[i], "trigger stay Ball");
    // Crossing 2.5 m at 5 m/s takes about 25 steps.
    EXPECT_NEAR(static_cast<int>(zone.size()), 25, 3);
    auto ball = z.ballLog->take();
    EXPECT_EQ(ball.front(), "trigger enter Zone");
    EXPECT_EQ(ball.back(), "trigger exit Zone");
    // Both sides get one report for each step of the overlap, so the logs are equally long.
    EXPECT_EQ(ball.size(), zone.size());
}

TEST(PhysicsReports, ExitWhenTheColliderGoesAwayWhileInside) {
    using Log = std::vector<std::string>;
    // The two logs hold what is expected after the removal. An empty log is still compared unless
    // the matching flag says that its owner dies.
    struct Case {
        const char* name;
        void (*remove)(Zone&);
        Log ball, zone;  // destruction waits for the end of the frame, so its step still stays
        bool ballDies = false, zoneDies = false;
    };
    // Disabling a collider reports the exit to both sides. Deactivating the zone, or destroying
    // its collider, reports the exit to the ball alone.
    const Case cases[] = {
        {"disable the zone collider",
         [](Zone& z) { z.zone->getComponent<BoxCollider>()->enabled(false); },
         {"trigger exit Zone"},
         {"trigger exit Ball"}},
        {"deactivate the zone", [](Zone& z) { z.zone->setActive(false); }, {"trigger exit Zone"}, {}},
        {"destroy the zone collider",
         [](Zone& z) { destroy(*z.zone->getComponent<BoxCollider>()); },
         {"trigger stay Zone", "trigger exit Zone"},
         {"trigger stay Ball"}},
        {"destroy the zone",
         [](Zone& z) { destroy(*z.zone); },
         {"trigger stay Zone", "trigger exit Zone"},
         {},
         false,
         true},
        {"disable the ball collider",
         [](Zone& z) { z.ball->getComponent<SphereCollider>()->enabled(false); },
         {"trigger exit Zone"},
         {"trigger exit Ball"}},
        {"destroy the ball",
         [](Zone& z) { destroy(*z.ball); },
         {},
         {"trigger stay Ball", "trigger exit Ball"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w({registerPhysicsTypes});
        Zone z = ballThroughZone(w);
        // Parks the ball at the zone's centre, so that an exit can come from the removal and not
        // from the ball's own motion.
        z.ball->getComponent<RigidBody>()->velocity(Vec3(0.0f));
        z.ball->transform().localPosition(Vec3(0.0f));
        w.step(5);
        // Without an enter first, a missing exit would say nothing about the removal.
        ASSERT_EQ(count(z.ballLog->events, "trigger enter Zone"), 1);
        z.zoneLog->take();
        z.ballLog->take();
        Recorder* ballLog = z.ballLog;
        Recorder* zoneLog = z.zoneLog;
        c.remove(z);
        // More steps than the longest expected log needs, so a repeated exit would show up as an
        // extra entry.
        w.step(3);
        // A destroyed entity's log went with it.
        if (!c.ballDies) {
            EXPECT_EQ(ballLog->events, c.ball);
        }
        if (!c.zoneDies) {
            EXPECT_EQ(zoneLog->events, c.zone);
        }
    }
}

TEST(PhysicsReports, ReEnabledColliderEntersAgain) {
    TestWorld w({registerPhysicsTypes});
    Zone z = ballThroughZone(w);
    z.ball->getComponent<RigidBody>()->velocity(Vec3(0.0f));
    z.ball->transform().localPosition(Vec3(0.0f));
    w.step(3);
    auto* box = z.zone->getComponent<BoxCollider>();
    box->enabled(false);
    w.step(2);
    box->enabled(true);
    w.step(2);
    // Three steps inside give enter, stay, stay. Two steps disabled give a single exit and then
    // silence, and two steps enabled again give enter, stay.
    EXPECT_EQ(z.ballLog->take(),
              (std::vector<std::string>{"trigger enter Zone", "trigger stay Zone", "trigger stay Zone",
                                        "trigger exit Zone", "trigger enter Zone", "trigger stay Zone"}));
}

TEST(PhysicsReports, MakingASolidATriggerEndsTheCollision) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    makeGround(w);
    Entity& box = makeBox(w, "Crate", Vec3(0, 0.5f, 0), Vec3(1), 1.0f);
    auto& log = box.addComponent<Recorder>();
    w.step(10);
    // Ten steps of resting contact leave one entry, so a lasting collision adds nothing to this
    // log.
    EXPECT_EQ(log.take(), std::vector<std::string>{"collision enter Ground"});
    box.getComponent<BoxCollider>()->isTrigger(true);
    box.getComponent<RigidBody>()->isKinematic(true);  // keep it in the ground
    w.step(2);
    // The first step ends the collision and starts the trigger overlap, in that order; the second
    // step adds the stay.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"collision exit Ground", "trigger enter Ground",
                                                    "trigger stay Ground"}));
}

TEST(PhysicsReports, StaticGeometryNeverPairsWithStaticTriggers) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    makeGround(w);
    // Zero mass makes a collider without a body. This zone spans -2 to 2 on each axis, so it
    // overlaps both the ground and the wall at x = 1, and silence is not due to distance.
    Entity& zone = makeBox(w, "Zone", Vec3(0, 0, 0), Vec3(4), 0.0f, true);
    auto& log = zone.addComponent<Recorder>();
    Entity& wall = makeBox(w, "Wall", Vec3(1, 0, 0), Vec3(1), 0.0f);
    w.step(5);
    EXPECT_TRUE(log.take().empty());
    // A static trigger moved onto a resting body notices it.
    Entity& crate = makeBox(w, "Crate", Vec3(20, 0.5f, 0), Vec3(1), 1.0f);
    w.step(150);
    // The crate has to be asleep here, since the point is that a resting body is still noticed
    // when the trigger comes to it.
    ASSERT_TRUE(crate.getComponent<RigidBody>()->isSleeping());
    zone.transform().localPosition(Vec3(20, 0, 0));
    w.step(2);
    // The moved zone overlaps the ground here as well, yet the crate alone is reported.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"trigger enter Crate", "trigger stay Crate"}));
    (void)wall;
}

TEST(PhysicsReports, CollisionReportsTheStrikingBodysSpeedAgainstAKinematicCapsule) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    Entity& walker = w.create("Walker");
    walker.addComponent<CapsuleCollider>();
    walker.addComponent<RigidBody>().isKinematic(true);
    auto& walkerLog = walker.addComponent<Recorder>();
    Entity& car = makeBox(w, "Car", Vec3(-5, 0, 0), Vec3(1), 1000.0f);
    car.tag("Vehicle");
    car.getComponent<RigidBody>()->useGravity(false);
    car.getComponent<RigidBody>()->velocity(Vec3(8, 0, 0));
    auto& carLog = car.addComponent<Recorder>();
    w.step(60);
    ASSERT_EQ(walkerLog.collisions.size(), 1u);
    // Refers into the recorder's vector, so it must not be used once that vector is cleared below.
    const Collision& hit = walkerLog.collisions[0];
    EXPECT_EQ(hit.entity(), &car);
    EXPECT_EQ(hit.rigidbody.get(), car.getComponent<RigidBody>());
    EXPECT_NEAR(glm::length(hit.velocity), 8.0f, 0.05f);
    // The other body's velocity minus this side's: 8 - 0 for the walker, which stands still.
    EXPECT_NEAR(hit.relativeVelocity.x, 8.0f, 0.05f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts[0].normal.x, 0.9f);  // from the car (at -x) towards the walker
    ASSERT_EQ(carLog.collisions.size(), 1u);
    // Seen from the car, the other body is the motionless walker, so the velocity is zero and the
    // normal is turned round.
    EXPECT_NEAR(glm::length(carLog.collisions[0].velocity), 0.0f, 1e-4f);
    EXPECT_LT(carLog.collisions[0].contacts[0].normal.x, -0.9f);
    // A kinematic body moved by code strikes with the speed of its move.
    walkerLog.collisions.clear();
    carLog.collisions.clear();
    Entity& crate = makeBox(w, "Crate", Vec3(10, 0, 0), Vec3(1), 1.0f);
    crate.getComponent<RigidBody>()->useGravity(false);
    auto& crateLog = crate.addComponent<Recorder>();
    walker.transform().localPosition(Vec3(8, 0, 0));
    // Lets the jump to x = 8 pass in a step of its own, so the speed measured later comes from the
    // small moves. The crate's near face is at 9.5, still out of reach.
    w.step(1);
    // Stops at the first report. Twenty moves of 0.1 m could take the walker to x = 10, well past
    // the crate's near face, and 0.1 m in 0.02 s is the expected 5 m/s.
    for (int i = 0; i < 20 && crateLog.collisions.empty(); ++i) {
        walker.transform().translate(Vec3(0.1f, 0, 0), true);  // 5 m/s
        w.step(1);
    }
    ASSERT_FALSE(crateLog.collisions.empty());
    EXPECT_NEAR(crateLog.collisions[0].velocity.x, 5.0f, 0.01f);
    EXPECT_EQ(crateLog.collisions[0].entity(), &walker);
}

TEST(PhysicsReports, CompoundChildrenReportThroughTheirBody) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    makeGround(w);
    Entity& cart = w.create("Cart");
    cart.transform().localPosition(Vec3(0, 3, 0));
    auto& body = cart.addComponent<RigidBody>();
    auto& cartLog = cart.addComponent<Recorder>();
    // Zero mass gives the child a collider but no body of its own, so it joins the body of its
    // parent, the cart.
    Entity& top = makeBox(w, "Top", Vec3(0, 1, 0), Vec3(1), 0.0f, false, &cart);
    Entity& bottom = makeBox(w, "Bottom", Vec3(0, 0, 0), Vec3(2, 1, 2), 0.0f, false, &cart);
    auto& bottomLog = bottom.addComponent<Recorder>();
    auto& topLog = top.addComponent<Recorder>();
    // Structural changes are applied at a step, so the attachments are read after one.
    w.step(1);
    EXPECT_EQ(top.getComponent<BoxCollider>()->attachedRigidbody(), &body);
    EXPECT_EQ(bottom.getComponent<BoxCollider>()->attachedRigidbody(), &body);
    w.step(150);
    // The whole cart rests on its bottom box; children move with the body.
    EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(top.transform().position().y, 1.5f, 0.05f);
    ASSERT_EQ(cartLog.collisions.size(), 1u);
    // The body's report names the child that touched, which is how a compound tells its parts
    // apart.
    EXPECT_EQ(cartLog.collisions[0].thisCollider.get(), bottom.getComponent<BoxCollider>());
    EXPECT_EQ(bottomLog.events, std::vector<std::string>{"collision enter Ground"});
    EXPECT_TRUE(topLog.events.empty());
    // The ray comes down on the top box, whose upper face is near y = 2. The hit names the child
    // as collider and entity, but the cart's body as rigidbody.
    auto hit = physics(w).raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), top.getComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody.get(), &body);
    EXPECT_EQ(hit->entity(), &top);
    // Taking the body away leaves the children as static geometry.
    destroy(body);
    // Destruction waits for the end of the frame, so the second step is the first one to run
    // without the body.
    w.step(2);
    EXPECT_EQ(top.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(physics(w).raycast(Vec3(0, 10, 0), Vec3(0, -1, 0)));
}

TEST(PhysicsReports, ChangesMadeByHandlersWaitForTheReports) {
    // On entering, the zone switches itself off and drops a new crate; neither happens mid-report.
    struct Spawner : Component {
        int entered = 0;
        // Starts true so that the check below fails if the handler never runs.
        bool crateSeenByQuery = true;
        void onTriggerEnter(Collider&) override {
            ++entered;
            getComponent<BoxCollider>()->enabled(false);
            Entity& crate = engine().createEntity("Crate");
            crate.transform().localPosition(Vec3(10, 0, 0));
            crate.addComponent<BoxCollider>();
            crate.addComponent<RigidBody>().useGravity(false);
            // Asked from inside the report, while the crate is still waiting to join the world, so
            // the ray must miss it.
            crateSeenByQuery = PhysicsWorld::current().raycast(Vec3(10, 5, 0), Vec3(0, -1, 0)).has_value();
        }
    };
    TestWorld w({registerPhysicsTypes});
    Zone z = ballThroughZone(w);
    auto& spawner = z.zone->addComponent<Spawner>();
    // Thirty steps bring the ball to about x = 0, still within the zone's bounds, so the exit it
    // logs comes from the disabled collider.
    w.step(30);
    EXPECT_EQ(spawner.entered, 1);
    EXPECT_FALSE(spawner.crateSeenByQuery);
    // With gravity off the crate has stayed at (10, 0, 0), so the same ray finds it now that it
    // has joined.
    EXPECT_TRUE(physics(w).raycast(Vec3(10, 5, 0), Vec3(0, -1, 0)).has_value());
    // No stay in between: the zone's collider is gone by the step after the enter.
    EXPECT_EQ(z.ballLog->take(), (std::vector<std::string>{"trigger enter Zone", "trigger exit Zone"}));
}

TEST(PhysicsReports, IgnoredLayersPassThroughEachOther) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    int player = w.engine().layers().layer("Player");
    int ragdoll = w.engine().layers().layer("Ragdoll");
    makeGround(w).layer(ragdoll);
    Entity& hero = makeBox(w, "Hero", Vec3(0, 0.5f, 0), Vec3(1), 1.0f);
    hero.layer(player);
    w.step(20);
    // Shows that the two layers collide at first; otherwise the fall below would prove nothing.
    EXPECT_NEAR(hero.transform().position().y, 0.5f, 0.05f);
    physics(w).ignoreLayerCollision(player, ragdoll);
    // Asked with the layers swapped, because a pair must be ignored in both directions.
    EXPECT_TRUE(physics(w).getIgnoreLayerCollision(ragdoll, player));
    // Forty steps are 0.8 s, enough to fall about 3 m, so the limit of -1 leaves a wide margin.
    w.step(40);
    EXPECT_LT(hero.transform().position().y, -1.0f);
    // Changing an entity's layer takes effect at the next step.
    Entity& other = makeBox(w, "Other", Vec3(5, 0.5f, 0), Vec3(1), 1.0f);
    w.step(10);
    other.layer(player);
    w.step(40);
    EXPECT_LT(other.transform().position().y, -1.0f);
}

namespace {

// Forty boxes and balls dropped in a heap, where the order Bullet solves their contacts in shows.
void dropHeap(TestWorld& w) {
    // Positions, masses and rotations come from the index alone, with no random numbers, so each
    // call builds the same heap. Body 7, for example, is a box of mass 1 + 2 = 3 at x = 2.1, y =
    // 7.3, z = 0.6.
    makeGround(w);
    for (int i = 0; i < 40; ++i) {
        Vec3 p(float(i % 4) * 0.7f, 1.0f + float(i) * 0.9f, float(i % 3) * 0.6f);
        Entity& e =
            i % 2 ? makeBox(w, "b", p, Vec3(1), 1.0f + float(i % 5)) : makeSphere(w, "s", p, 0.4f, 2.0f);
        e.transform().localRotation(math::euler(float(i) * 13.0f, float(i) * 7.0f, 0.0f));
    }
}

// Seven floats a body, in the order findAll returns them; the comparisons below match bodies by
// that position and not by name.
std::vector<float> heapPoses(TestWorld& w) {
    std::vector<float> poses;
    for (auto* rb : w.engine().findAll<RigidBody>()) {
        Vec3 p = rb->entity().transform().position();
        Quat q = rb->entity().transform().rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
}

// The heap after 600 frames, in a new engine or in one that played the heap for a while before.
std::vector<float> heapAfter(bool playedBefore) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    if (playedBefore) {
        dropHeap(w);
        // Long enough for bodies to fall and collide, which gives Bullet a history that the unload
        // then has to drop.
        w.step(250);
        w.engine().unloadScene();
    }
    dropHeap(w);
    w.step(600);
    return heapPoses(w);
}

}  // namespace

TEST(PhysicsWorld, SameSceneTwiceGivesBitIdenticalPoses) {
    auto first = heapAfter(false);
    auto second = heapAfter(false);
    // Forty bodies of seven floats make 280; the ground has no body and adds nothing. This also
    // rules out two empty lists passing as equal.
    ASSERT_EQ(first.size(), 40u * 7u);
    ASSERT_EQ(first.size(), second.size());
    // Compares raw bits, so even a difference in the last place fails, with no tolerance to hide
    // it.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

// Nothing of Bullet's own state (its pair cache order, proxy numbers, solver seed) outlives a scene.
TEST(PhysicsWorld, ASceneLoadedAfterAnotherPlaysAsInAFreshWorld) {
    auto fresh = heapAfter(false);
    auto afterAnother = heapAfter(true);
    // Must hold before the memcmp, which reads the first list's length from both.
    ASSERT_EQ(fresh.size(), afterAnother.size());
    EXPECT_EQ(std::memcmp(fresh.data(), afterAnother.data(), fresh.size() * sizeof(float)), 0);
}

TEST(PhysicsWorld, SceneFilesConfigureBodiesAndColliders) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    // On failure the message shows the last log line, which may say why loading failed.
    ASSERT_TRUE(w.loadFixture("physics_yard.json")) << (w.log().empty() ? "" : w.log().back());
    Entity* hero = w.engine().find("Hero");
    Entity* ball = w.engine().find("Ball");
    ASSERT_TRUE(hero && ball);
    auto& body = *hero->getComponent<RigidBody>();
    auto& zoneLog = w.engine().find("Zone")->addComponent<Recorder>();
    EXPECT_EQ(body.mass(), 70.0f);
    EXPECT_EQ(body.drag(), 0.5f);
    w.step(1);
    // The two bits together are 16 + 64 = 80, with rotation about Y left free.
    EXPECT_EQ(body.constraints(), uint32_t(FreezeRotationX | FreezeRotationZ));
    // The capsule reaches 0.9 below its centre, and the centre is 0.1 above the entity, so the
    // entity settles at 0.9 - 0.1 = 0.8.
    w.step(100);
    // The capsule (centre 0.1 up, 1.8 tall) stands on the ground; the ball drops into the zone.
    EXPECT_NEAR(hero->transform().position().y, 0.8f, 0.05f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    ASSERT_FALSE(zoneLog.events.empty());
    EXPECT_EQ(zoneLog.events.front(), "trigger enter Ball");
}
