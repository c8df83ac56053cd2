// Characters on foot among 200 boxes: the engine's locomotion against plain Bullet dynamic capsules
// (rotation locked, one ground ray each) doing the same walk on the same scene, stepped in turn in
// one process; the locomotion again with a skeleton and animator on every character; and 20
// ragdolls falling at once. Times are per 1/60 s step; the counters give microseconds per character.
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/CharacterTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"

namespace {

// Both sides advance by this same step. The Bullet world takes it directly, and the engine gets it
// as its fixed step and as its frame time.
constexpr float kStep = 1.0f / 60.0f;
// Number of boxes and also of walkers. The per-character counters divide by it, so a bench that
// reports them must build exactly this many walkers.
constexpr int kCount = 200;

// The shared scene: boxes on a jittered grid, characters on the grid between them.
btVector3 boxAt(int i) {
    // A pure function of the index, between -1.5 and 1.5, so both programs get the same uneven
    // layout without sharing a table.
    float jitter = std::sin(float(i) * 12.9898f) * 1.5f;
    // Twenty columns by ten rows, 5 m apart. Box 21 is column 1, row 1, so it lands at x = -42.5 +
    // jitter, z = -17.5 - jitter. The height 0.5 is half of a 1 m box, which rests it on ground
    // whose top is y = 0.
    return btVector3(float(i % 20) * 5.0f - 47.5f + jitter, 0.5f, float(i / 20) * 5.0f - 22.5f - jitter);
}
btVector3 walkerAt(int i) {
    // Offset 2.5 m from the boxes' grid on both axes. Even at the full 1.5 m jitter the nearest
    // box centre stays 1 m away in x and in z, so no walker starts inside a box. The height is
    // that of the feet.
    return btVector3(float(i % 20) * 5.0f - 45.0f, 0.0f, float(i / 20) * 5.0f - 20.0f);
}
// Each walker turns slowly on a circle of its own, so they meet boxes and each other.
btVector3 walkDirection(int i, int step) {
    // 0.7 rad of phase separates neighbours, and the heading turns at 0.5 rad/s: after 120 steps
    // (2 s) it has turned 1 rad. At 2 m/s that is a circle of 4 m radius.
    float a = float(i) * 0.7f + float(step) * kStep * 0.5f;
    return btVector3(std::sin(a), 0.0f, std::cos(a));
}
// Used by the plain side alone. The engine's walkers get a unit direction and pick their own speed
// in walk mode.
constexpr float kWalkSpeed = 2.0f;

// The world keeps pointers to the configuration, dispatcher, broadphase and solver, so they are
// declared before it: they are built first and destroyed last.
struct PlainCapsules {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet takes half extents, so this ground is 200 x 1 x 200 m and each box is 1 m wide, the
    // same sizes the engine side passes as full extents.
    btBoxShape groundShape{btVector3(100, 0.5f, 100)}, boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    // Radius, then the distance between the two cap centres: 1.2 + 2 * 0.3 gives a capsule 1.8 m
    // tall.
    btCapsuleShape capsuleShape{0.3f, 1.2f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    int steps = 0;

    PlainCapsules() {
        world.setGravity(btVector3(0, -9.81f, 0));
        addStatic(groundShape, btVector3(0, -0.5f, 0));
        for (int i = 0; i < kCount; ++i) addStatic(boxShape, boxAt(i));
        btVector3 inertia;
        capsuleShape.calculateLocalInertia(70.0f, inertia);
        for (int i = 0; i < kCount; ++i) {
            // A body's origin is the capsule's centre, half of 1.8 m above the feet, hence the
            // 0.9.
            btTransform t(btQuaternion::getIdentity(), walkerAt(i) + btVector3(0, 0.9f, 0));
            motions.push_back(std::make_unique<btDefaultMotionState>(t));
            btRigidBody::btRigidBodyConstructionInfo info(70.0f, motions.back().get(), &capsuleShape,
                                                          inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            // A zero angular factor stops contacts from turning the capsule, so it stays upright.
            bodies.back()->setAngularFactor(0.0f);
            // Setting a velocity does not wake a sleeping Bullet body, so sleep is ruled out and
            // every capsule is simulated on every step.
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
        }
    }
    // Bodies and statics are declared after the world and so are destroyed before it. Taking them
    // out here keeps the world from holding pointers to freed objects when its own destructor
    // runs.
    ~PlainCapsules() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
    void addStatic(btCollisionShape& shape, const btVector3& at) {
        statics.push_back(std::make_unique<btCollisionObject>());
        statics.back()->setCollisionShape(&shape);
        statics.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(statics.back().get());
    }
    void step() {
        for (int i = 0; i < kCount; ++i) {
            btRigidBody& b = *bodies[static_cast<size_t>(i)];
            // From the centre, 1.2 m reaches 0.3 m below the feet, so small gaps under a walking
            // capsule still count as ground.
            btVector3 from = b.getWorldTransform().getOrigin(), to = from - btVector3(0, 1.2f, 0);
            btCollisionWorld::ClosestRayResultCallback ground(from, to);
            world.rayTest(from, to, ground);
            btVector3 v = walkDirection(i, steps) * kWalkSpeed;
            // On the ground an upward speed is cut to zero, so a bump cannot launch the capsule:
            // 0.4 becomes 0, while -0.16 is kept. In the air the vertical speed is left to
            // gravity.
            v.setY(ground.hasHit() ? std::min(b.getLinearVelocity().y(), 0.0f) : b.getLinearVelocity().y());
            b.setLinearVelocity(v);
        }
        // Zero substeps makes Bullet advance by exactly the time given, once per call, with no
        // leftover time carried over or interpolated.
        world.stepSimulation(kStep, 0, kStep);
        ++steps;
    }
};

struct EngineWalkers {
    vb::Engine engine{vb::EngineOptions{},
                      {vb::registerAnimationTypes, vb::registerPhysicsTypes, vb::registerCharacterTypes}};
    std::vector<vb::CharacterLocomotion*> walkers;
    std::vector<vb::Ragdoll*> ragdolls;
    int steps = 0;

    // The boxes are built whatever the count, so a count of 0 gives the same scene without
    // walkers. The skeleton and animator are added when `animated` is set.
    explicit EngineWalkers(bool animated, int count = kCount) {
        engine.clock().fixedDeltaTime = kStep;
        box("Ground", btVector3(0, -0.5f, 0), vb::Vec3(200, 1, 200));
        for (int i = 0; i < kCount; ++i) box("Box", boxAt(i), vb::Vec3(1.0f));
        std::string why;
        auto animator = engine.assets().load<vb::AnimatorAsset>("animators/pedestrian.json", why);
        for (int i = 0; i < count; ++i) {
            vb::Entity& e = engine.createEntity("Walker");
            btVector3 p = walkerAt(i);
            e.transform().position(vb::Vec3(p.x(), p.y(), p.z()));
            if (animated) {
                auto& rig = e.addComponent<vb::HumanoidRig>();
                rig.buildDefaultSkeleton();
                auto& anim = e.addComponent<vb::AnimationController>();
                anim.animator = animator;
            }
            walkers.push_back(&e.addComponent<vb::CharacterLocomotion>());
            walkers.back()->walk(true);
        }
        // One frame of zero length before anything is timed, so first-frame work stays out of the
        // results.
        engine.step(0.0f);
    }
    void box(const char* name, const btVector3& at, const vb::Vec3& size) {
        vb::Entity& e = engine.createEntity(name);
        e.transform().position(vb::Vec3(at.x(), at.y(), at.z()));
        e.addComponent<vb::BoxCollider>().size(size);
    }
    void step() {
        for (size_t i = 0; i < walkers.size(); ++i) {
            // Same index and same step number as the plain side, so walker i has the same heading
            // in both programs.
            btVector3 d = walkDirection(static_cast<int>(i), steps);
            walkers[i]->move(vb::Vec3(d.x(), 0.0f, d.z()));
        }
        engine.step(kStep);
        ++steps;
    }
};

double microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Both stepped in turn, so they share the machine's state; the reported time is the locomotion's.
void LocomotionAgainstPlainCapsules(benchmark::State& state) {
    PlainCapsules plain;
    EngineWalkers engine(false);
    // Totals are kept for both sides, because the benchmark library's manual timing holds a single
    // time per iteration.
    double plainTime = 0.0, engineTime = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        plain.step();
        // The one reading ends the plain side and starts the engine's, so nothing falls between
        // the two.
        auto t1 = std::chrono::steady_clock::now();
        engine.step();
        auto t2 = std::chrono::steady_clock::now();
        plainTime += microseconds(t1 - t0);
        engineTime += microseconds(t2 - t1);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    double steps = static_cast<double>(state.iterations());
    state.counters["plain_us_per_char"] = plainTime / steps / kCount;
    // Mean time of one step shared among the walkers: 120000 us over 600 steps is 200 us a step,
    // or 1 us per character.
    state.counters["loco_us_per_char"] = engineTime / steps / kCount;
    // Above 1 the locomotion costs more than the plain capsules. The step count cancels out, so
    // the totals are enough.
    state.counters["loco_over_plain"] = engineTime / plainTime;
}

void LocomotionWithAnimation(benchmark::State& state) {
    EngineWalkers engine(true);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.step();
    double total = microseconds(std::chrono::steady_clock::now() - start);
    state.counters["us_per_char"] = total / static_cast<double>(state.iterations()) / kCount;
}

void TwentyRagdolls(benchmark::State& state) {
    // No walkers, so the steps cost the ragdolls, the ground and the boxes.
    EngineWalkers engine(false, 0);
    std::vector<vb::Ragdoll*> ragdolls;
    for (int i = 0; i < 20; ++i) {
        vb::Entity& e = engine.engine.createEntity("Fallen");
        btVector3 p = walkerAt(i);
        e.transform().position(vb::Vec3(p.x(), 0.3f, p.z()));
        e.addComponent<vb::HumanoidRig>().buildDefaultSkeleton();
        ragdolls.push_back(&e.addComponent<vb::Ragdoll>());
    }
    // One frame runs between adding the ragdolls and switching them on, outside the measured loop.
    engine.step();
    for (vb::Ragdoll* r : ragdolls) r->enableRagdoll(vb::Vec3(3.0f, 1.0f, 0.0f));
    for (auto _ : state) engine.step();
}

}  // namespace

// A fixed 600 steps is 10 s of walking, so runs cover the same stretch of the scene. Manual time
// makes the library report what SetIterationTime was given.
BENCHMARK(LocomotionAgainstPlainCapsules)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LocomotionWithAnimation)->Iterations(600)->Unit(benchmark::kMicrosecond);
// Covers the first 2 s after the ragdolls are switched on.
BENCHMARK(TwentyRagdolls)->Iterations(120)->Unit(benchmark::kMicrosecond);
