/*
 * Checks the physics queries against a fixed scene of three boxes in a row along the x axis, and
 * in the last test against a moving ball. row() builds the boxes afresh for each test that uses
 * them, so the tests share no state. The first test runs one set of expectations over six query
 * kinds by wrapping each in the same Query signature, with helpers that turn hits into entity
 * lists. The other tests pin down hit details, the default mask and positions after a step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/testkit/PhysicsTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {

struct Row {
    Entity* walker;  // x = 5, "Pedestrian"
    Entity* car;     // x = 10, "Vehicle"
    Entity* zone;    // x = 15, a trigger on "Default"
};

// The boxes reach 0.5 either side of their centres, so along x the walker spans 4.5 to 5.5, the
// car 9.5 to 10.5 and the zone 14.5 to 15.5. The distances expected below follow from these faces.
Row row(TestWorld& w) {
    Layers& l = w.engine().layers();
    Row r{&makeBox(w, "Walker", Vec3(5, 0, 0), Vec3(1), 0.0f),
          &makeBox(w, "Car", Vec3(10, 0, 0), Vec3(1), 1.0f),
          &makeBox(w, "Zone", Vec3(15, 0, 0), Vec3(1), 0.0f, true)};
    r.walker->layer(l.layer("Pedestrian"));
    r.car->layer(l.layer("Vehicle"));
    r.car->getComponent<RigidBody>()->isKinematic(true);
    return r;
}

using Query = std::function<std::vector<Entity*>(PhysicsWorld&, uint32_t, QueryTriggers)>;

std::vector<Entity*> entities(const std::vector<RaycastHit>& hits) {
    std::vector<Entity*> out;
    for (auto& h : hits) out.push_back(h.entity());
    return out;
}
// A miss becomes an empty list, so single-hit queries compare with the same expectations as the
// ones that return several hits.
std::vector<Entity*> entity(const std::optional<RaycastHit>& hit) {
    return hit ? std::vector<Entity*>{hit->entity()} : std::vector<Entity*>{};
}

}  // namespace

TEST(PhysicsQueries, EveryQueryHonoursLayerMasksAndTheTriggerChoice) {
    const Vec3 o(0.0f), x(1, 0, 0);
    struct Case {
        const char* name;
        bool all;
        Query run;
    };
    const Case queries[] = {
        {"raycast", false,
         [&](PhysicsWorld& p, uint32_t m, QueryTriggers t) { return entity(p.raycast(o, x, 100, m, t)); }},
        {"raycastAll", true,
         [&](PhysicsWorld& p, uint32_t m, QueryTriggers t) {
             return entities(p.raycastAll(o, x, 100, m, t));
         }},
        {"linecast", false,
         [&](PhysicsWorld& p, uint32_t m, QueryTriggers t) {
             return entity(p.linecast(o, Vec3(20, 0, 0), m, t));
         }},
        {"sphereCast", false,
         [&](PhysicsWorld& p, uint32_t m, QueryTriggers t) {
             return entity(p.sphereCast(o, 0.3f, x, 100, m, t));
         }},
        {"sphereCastAll", true,
         [&](PhysicsWorld& p, uint32_t m, QueryTriggers t) {
             return entities(p.sphereCastAll(o, 0.3f, x, 100, m, t));
         }},
        {"overlapSphere", true,
         [&](PhysicsWorld& p, uint32_t m, QueryTriggers t) {
             // Radius 5.2 around x = 10 reaches from 4.8 to 15.2, enough to cut into the walker's
             // face at 5.5 and the zone's at 14.5, so the overlap finds the same three boxes as
             // the casts.
             std::vector<Entity*> out;
             for (Collider* c : p.overlapSphere(Vec3(10, 0, 0), 5.2f, m, t)) out.push_back(&c->entity());
             return out;
         }},
    };
    TestWorld w({registerPhysicsTypes});
    Row r = row(w);
    PhysicsWorld& p = physics(w);
    uint32_t vehicle = w.engine().layers().mask({"Vehicle"});
    uint32_t pedestrian = w.engine().layers().mask({"Pedestrian"});
    using E = std::vector<Entity*>;
    for (const Case& q : queries) {
        SCOPED_TRACE(q.name);
        // A single-hit query stops at the nearest box, the walker, while the others list the boxes
        // in order along x.
        E everything = q.all ? E{r.walker, r.car, r.zone} : E{r.walker};
        E solids = q.all ? E{r.walker, r.car} : E{r.walker};
        EXPECT_EQ(q.run(p, kAllLayers, QueryTriggers::Collide), everything);
        EXPECT_EQ(q.run(p, kAllLayers, QueryTriggers::Ignore), solids);
        EXPECT_EQ(q.run(p, vehicle, QueryTriggers::Collide), E{r.car});
        EXPECT_EQ(q.run(p, pedestrian | vehicle, QueryTriggers::Ignore), solids);
        EXPECT_EQ(q.run(p, 1u << 0, QueryTriggers::Collide), E{r.zone});
        EXPECT_EQ(q.run(p, 1u << 0, QueryTriggers::Ignore), E{});
        p.queriesHitTriggers(false);
        EXPECT_EQ(q.run(p, 1u << 0, QueryTriggers::UseGlobal), E{});
        p.queriesHitTriggers(true);
        EXPECT_EQ(q.run(p, 1u << 0, QueryTriggers::UseGlobal), E{r.zone});
    }
}

TEST(PhysicsQueries, HitsTellPointNormalDistanceAndBody) {
    TestWorld w({registerPhysicsTypes});
    Row r = row(w);
    PhysicsWorld& p = physics(w);
    // The direction has length 2, yet the distance is expected as 4.5 world units, so it must not
    // scale with the direction.
    auto ray = p.raycast(Vec3(0.0f), Vec3(2, 0, 0));
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider.get(), r.walker->getComponent<BoxCollider>());
    EXPECT_FALSE(ray->rigidbody);
    EXPECT_NEAR(ray->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(ray->point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(ray->normal.x, -1.0f, 1e-4f);
    auto all = p.raycastAll(Vec3(0.0f), Vec3(1, 0, 0), 12.0f);
    ASSERT_EQ(all.size(), 2u);  // the zone is out of reach
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-4f);
    EXPECT_EQ(all[1].rigidbody.get(), r.car->getComponent<RigidBody>());
    auto sphere = p.sphereCast(Vec3(0.0f), 0.3f, Vec3(1, 0, 0));
    ASSERT_TRUE(sphere);
    // The sphere's centre travels 4.5 - 0.3 = 4.2 before its surface meets the face.
    EXPECT_NEAR(sphere->distance, 4.2f, 1e-3f);
    EXPECT_NEAR(sphere->normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(p.linecast(Vec3(0.0f), Vec3(4, 0, 0)));
    // A sphere that starts inside a collider passes through it.
    auto from = p.sphereCastAll(Vec3(5, 0, 0), 0.3f, Vec3(1, 0, 0), 20.0f);
    EXPECT_EQ(entities(from), (std::vector<Entity*>{r.car, r.zone}));
}

TEST(PhysicsQueries, DefaultMaskSkipsIgnoreRaycastAndSwitchedOffColliders) {
    TestWorld w({registerPhysicsTypes});
    Row r = row(w);
    PhysicsWorld& p = physics(w);
    r.walker->layer(w.engine().layers().layer("Ignore Raycast"));
    // A layer change on a collider already placed reaches Bullet in the step, through carryIn.
    w.step(1);
    auto hit = p.raycast(Vec3(0.0f), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entity(), r.car);
    // No step follows here: switching a collider off must show in the very next query.
    r.car->getComponent<BoxCollider>()->enabled(false);
    hit = p.raycast(Vec3(0.0f), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entity(), r.zone);
    EXPECT_TRUE(p.raycast(Vec3(0.0f), Vec3(1, 0, 0), 100.0f, kAllLayers));
    EXPECT_FALSE(p.raycast(Vec3(0.0f), Vec3(0.0f)));  // no direction, no hit
}

TEST(PhysicsQueries, QueriesSeeBodiesWhereTheStepLeftThem) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    Entity& ball = makeSphere(w, "Ball", Vec3(0.0f), 0.5f, 1.0f);
    ball.getComponent<RigidBody>()->useGravity(false);
    ball.getComponent<RigidBody>()->velocity(Vec3(0, 0, 50));  // a metre a step
    w.step(5);
    Vec3 at = ball.transform().position();
    EXPECT_NEAR(at.z, 5.0f, 1e-3f);
    // The ray comes down from 5 above the ball's new place, so it would miss if the query still
    // used the bounds from where the ball started.
    auto hit = physics(w).raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entity(), &ball);
}
