// The engine's physics step against a plain Bullet program doing the same work: stepping, reading
// poses back, and (for triggers) finding which trigger pairs began and ended. Both worlds live in one
// process and step in turn, 1/60 s each, from the same start, so a busy machine slows both alike and
// sleeping bodies count alike on both sides; the "awake" cases keep every body from sleeping.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Five simulated seconds. The count is fixed because bodies fall, settle and sleep as time passes,
// so a different length would measure a different mix.
constexpr int kSteps = 300;
// The engine's default angular drag of 0.05 as Bullet damping, so both sides simulate alike.
const float kAngularDamping = 1.0f - std::pow(1.0f / (1.0f + kStep * 0.05f), 1.0f / kStep);

// ---- the scenes, as positions both programs use ------------------------------------------------------

std::vector<btVector3> boxStart(int count) {
    std::vector<btVector3> out;
    for (int i = 0; i < count; ++i) {
        // Layers of 100 boxes, ten by ten. Box 123 is column 23 of layer 1, so it starts at x =
        // -2.5, y = 1.8, z = -4.
        int column = i % 100, layer = i / 100;
        // The 1 m boxes start 0.5 m apart sideways, 0.2 m apart in height and 0.1 m above the
        // ground, so nothing overlaps at the start.
        out.emplace_back(float(column % 10) * 1.5f - 7.0f, 0.6f + float(layer) * 1.2f,
                         float(column / 10) * 1.5f - 7.0f);
    }
    return out;
}

btVector3 carStart(int i) {
    // Ten cars to a row, 6 m apart, with 10 m between rows; 50 cars fill five rows centred on the
    // origin.
    return btVector3(float(i % 10) * 6.0f - 27.0f, 1.2f, float(i / 10) * 10.0f - 20.0f);
}
// The order matters: wheels 0 and 1 are the front pair, at positive z, and both programs choose
// steered and driven wheels by index.
const btVector3 kWheels[4] = {
    {-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};

btVector3 triggerAt(int i) {
    // Zones are 2 m cubes 3 m apart, which leaves 1 m of free space between neighbours.
    return btVector3(float(i % 20) * 3.0f, 0.0f, float(i / 20) * 3.0f);
}
btVector3 moverAt(int i) {
    // The same grid moved 30 m back along x, so ball columns 10 to 19 start inside zone columns 0
    // to 9 and the rest fly in from outside.
    return btVector3(float(i % 20) * 3.0f - 30.0f, 0.0f, float(i / 20) * 3.0f);
}
// At 3 m/s a ball covers the 3 m between zone centres in one second, so pairs begin and end
// throughout the run.
const btVector3 kMoverVelocity(3.0f, 0.0f, 0.0f);

// ---- plain Bullet ------------------------------------------------------------------------------------

struct PlainWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Shapes and objects are owned here, while the world and the bodies hold plain pointers to
    // them. The unique_ptrs keep those addresses fixed when the vectors grow.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Moving bodies only, not owned: the ground and the zones never enter this list, so they are
    // neither woken nor read back.
    std::vector<btRigidBody*> bodies;
    std::vector<btTransform> poses;

    PlainWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then leaves the bounds of sleeping bodies alone instead of refreshing every
        // body's bounds each step.
        world.setForceUpdateAllAabbs(false);
    }
    ~PlainWorld() {
        // Backwards, because each removal shortens the array; going down, the index stays valid.
        // This must happen before the members are destroyed, since the objects go before the world
        // does.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
    btCollisionShape* shape(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }
    // A mass of 0 makes a static body: the inertia stays zero, which Bullet treats as immovable.
    btRigidBody* body(btCollisionShape* s, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        auto b = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, s, inertia));
        // There is no motion state, so the pose is set on the body itself, and before it joins the
        // world, so its first bounds are computed in the right place.
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        b->setSleepingThresholds(0.1f, 0.1f);
        b->setDamping(0.0f, kAngularDamping);
        world.addRigidBody(b.get());
        // Taken before the move, which leaves `b` empty.
        btRigidBody* raw = b.get();
        objects.push_back(std::move(b));
        if (mass > 0) bodies.push_back(raw);
        return raw;
    }
    void ground() {
        body(shape(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100))), 0, btVector3(0, -0.5f, 0));
    }
    bool keepAwake = false;  // as a game whose bodies never come to rest
    void step() {
        // Activating also resets the body's idle timer, so doing it before each step means no body
        // rests long enough to fall asleep.
        if (keepAwake)
            for (btRigidBody* b : bodies) b->activate(true);
        world.stepSimulation(kStep, 0, kStep);
        // Stands for a game reading poses after physics. Sleeping bodies are skipped and keep the
        // pose last copied.
        poses.resize(bodies.size());
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->isActive()) poses[i] = bodies[i]->getWorldTransform();
    }
};

void plainBoxes(PlainWorld& p, int count) {
    p.ground();
    // One shape serves all the boxes, as Bullet shapes hold no position.
    btCollisionShape* box = p.shape(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (const btVector3& at : boxStart(count)) p.body(box, 1.0f, at);
}

// Returns the cars; the world must outlive them.
std::vector<std::unique_ptr<btRaycastVehicle>> plainVehicles(PlainWorld& p, btVehicleRaycaster& raycaster) {
    p.ground();
    // Half extents of the 1.8 x 0.6 x 4.0 m body that the engine's cars are given.
    btCollisionShape* chassis = p.shape(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.0f)));
    btRaycastVehicle::btVehicleTuning tuning;  // as the engine's vehicle defaults
    tuning.m_suspensionStiffness = 20.0f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_maxSuspensionTravelCm = 50.0f;
    std::vector<std::unique_ptr<btRaycastVehicle>> cars;
    for (int i = 0; i < 50; ++i) {
        btRigidBody* b = p.body(chassis, 1200.0f, carStart(i));
        // Engine force does not wake a sleeping body, so a car that came to rest would stop being
        // simulated.
        b->setActivationState(DISABLE_DEACTIVATION);
        auto car = std::make_unique<btRaycastVehicle>(tuning, b, &raycaster);
        // Right is x, up is y and forward is z, which agrees with the wheel positions and with the
        // downward suspension direction below.
        car->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w)
            car->addWheel(kWheels[w], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f, tuning, w < 2);
        for (int w = 0; w < 4; ++w) car->getWheelInfo(w).m_rollInfluence = 0.1f;
        // Rear wheels drive and front wheels steer, the latter by 0.1 rad, so the cars keep
        // circling.
        for (int w = 2; w < 4; ++w) car->applyEngineForce(2000.0f, w);
        for (int w = 0; w < 2; ++w) car->setSteeringValue(0.1f, w);
        // As an action the car is updated inside stepSimulation. The world does not own it, so the
        // caller must remove it before the car is destroyed.
        p.world.addAction(car.get());
        cars.push_back(std::move(car));
    }
    return cars;
}

// Which trigger pairs touch, and how many began or ended, step by step.
struct PlainTriggerWatch {
    PlainWorld& p;
    // Each pair holds two object addresses, smaller first. `previous` is the sorted list from the
    // step before.
    std::vector<std::pair<const void*, const void*>> touching, previous, diff;
    long changes = 0;

    explicit PlainTriggerWatch(PlainWorld& world) : p(world) {
        // Without gravity or linear damping the balls keep their height and speed and pass
        // straight through the rows of zones.
        p.world.setGravity(btVector3(0, 0, 0));
        btCollisionShape* zone = p.shape(std::make_unique<btBoxShape>(btVector3(1, 1, 1)));
        btCollisionShape* ball = p.shape(std::make_unique<btSphereShape>(0.4f));
        for (int i = 0; i < 200; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(zone);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), triggerAt(i)));
            // Contacts are still found, but they push nothing, which is what makes a zone a
            // trigger.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Zones are masked from other static objects, so no time goes into testing them
            // against each other.
            p.world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            p.objects.push_back(std::move(o));
        }
        for (int i = 0; i < 200; ++i) p.body(ball, 1.0f, moverAt(i))->setLinearVelocity(kMoverVelocity);
    }
    void step() {
        p.step();
        touching.clear();
        for (int i = 0; i < p.dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = p.dispatcher.getManifoldByIndexInternal(i);
            // Bullet keeps a manifold while two bounding boxes overlap, even when the shapes do
            // not touch, so an empty one is no contact.
            if (m->getNumContacts() == 0) continue;
            // Two objects that both respond to contacts are an ordinary collision, with no trigger
            // involved.
            if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) continue;
            // Which body comes first in a manifold is not fixed. Ordering by address gives a pair
            // the same key on every step; otherwise it could look like one ending and another
            // beginning.
            touching.emplace_back(std::min<const void*>(m->getBody0(), m->getBody1()),
                                  std::max<const void*>(m->getBody0(), m->getBody1()));
        }
        // Both inputs of the set difference must be sorted; `previous` is already, having been
        // sorted here a step earlier.
        std::sort(touching.begin(), touching.end());
        diff.clear();
        std::set_symmetric_difference(touching.begin(), touching.end(), previous.begin(), previous.end(),
                                      std::back_inserter(diff));
        // Pairs found in just one of the two lists have changed. With {A, B} before and {B, C}
        // now, the difference is {A, C}: A ended and C began, so 2 is added.
        changes += long(diff.size());
        // Swapping hands this step's list over without copying and keeps both buffers for reuse.
        previous.swap(touching);
    }
};

// ---- the engine --------------------------------------------------------------------------------------

vb::Vec3 vec(const btVector3& v) {
    return vb::Vec3(v.x(), v.y(), v.z());
}

struct EngineWorld {
    vb::Engine engine{vb::EngineOptions{}, {vb::registerPhysicsTypes}};
    bool keepAwake = false;
    EngineWorld() {
        // Equal to the frame time passed in `step`, to match the single Bullet step taken on the
        // plain side.
        engine.clock().fixedDeltaTime = kStep;
        engine.step(0.0f);
    }
    // Takes full extents, where the plain side's shapes take half. With a mass of 0 no RigidBody
    // is added and the collider stays fixed in place.
    vb::Entity& box(const char* name, const btVector3& at, const vb::Vec3& size, float mass) {
        vb::Entity& e = engine.createEntity(name);
        e.transform().localPosition(vec(at));
        e.addComponent<vb::BoxCollider>().size(size);
        if (mass > 0) e.addComponent<vb::RigidBody>().mass(mass);
        return e;
    }
    void ground() { box("Ground", btVector3(0, -0.5f, 0), vb::Vec3(200, 1, 200), 0); }
    void step() {
        if (keepAwake)
            for (vb::RigidBody* b : bodies) b->wakeUp();
        engine.step(kStep);
    }
    int awake() const {
        return int(
            std::count_if(bodies.begin(), bodies.end(), [](vb::RigidBody* b) { return !b->isSleeping(); }));
    }
    // Filled by engineBoxes alone, so keepAwake and awake() have no effect on the cars or the
    // balls.
    std::vector<vb::RigidBody*> bodies;
};

void engineBoxes(EngineWorld& e, int count) {
    e.ground();
    for (const btVector3& at : boxStart(count))
        e.bodies.push_back(e.box("Box", at, vb::Vec3(1), 1.0f).getComponent<vb::RigidBody>());
}

void engineVehicles(EngineWorld& e) {
    e.ground();
    for (int i = 0; i < 50; ++i) {
        vb::Entity& car = e.box("Car", carStart(i), vb::Vec3(1.8f, 0.6f, 4.0f), 1200.0f);
        auto& v = car.addComponent<vb::RaycastVehicle>();
        for (int w = 0; w < 4; ++w) {
            vb::WheelSettings wheel;
            wheel.position = vec(kWheels[w]);
            // The same split as the plain cars: the first two wheels steer, the last two drive.
            wheel.steered = w < 2;
            wheel.powered = w >= 2;
            v.wheels.push_back(wheel);
        }
        v.engineForce(2000.0f);
        // The engine takes degrees, so the plain side's 0.1 rad becomes about 5.73.
        v.steering(glm::degrees(0.1f));
    }
}

// Counts what the zones hear, as game code would.
class ZoneCounter : public vb::Component {
public:
    // Entries and exits share one total, because the plain watch also adds both to a single count.
    long heard = 0;
    void onTriggerEnter(vb::Collider&) override { ++heard; }
    void onTriggerExit(vb::Collider&) override { ++heard; }
};

void engineTriggers(EngineWorld& e) {
    e.engine.system<vb::PhysicsWorld>()->gravity(vb::Vec3(0.0f));
    for (int i = 0; i < 200; ++i) {
        vb::Entity& zone = e.box("Zone", triggerAt(i), vb::Vec3(2), 0);
        // The collider is made as a solid box by the shared helper and turned into a trigger here,
        // before the first timed step.
        zone.getComponent<vb::BoxCollider>()->isTrigger(true);
        // The counter sits on the zones and not on the balls, so one overlap is not counted from
        // both ends.
        zone.addComponent<ZoneCounter>();
    }
    for (int i = 0; i < 200; ++i) {
        vb::Entity& ball = e.engine.createEntity("Ball");
        ball.transform().localPosition(vec(moverAt(i)));
        ball.addComponent<vb::SphereCollider>().radius(0.4f);
        ball.addComponent<vb::RigidBody>().velocity(vec(kMoverVelocity));
    }
}

// ---- both, in turn -----------------------------------------------------------------------------------

// Steps the plain world and then the engine's, once per iteration, and reports each side's mean step.
template <class Plain, class Ours>
void inTurn(benchmark::State& state, Plain plainStep, Ours engineStep) {
    using Clock = std::chrono::steady_clock;
    Clock::duration plain{}, engine{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        plainStep();
        auto t1 = Clock::now();
        engineStep();
        plain += t1 - t0;
        engine += Clock::now() - t1;
    }
    // Mean microseconds per iteration. It reads the iteration count, so it is used after the loop
    // has finished.
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / double(state.iterations());
    };
    state.counters["plain_us"] = us(plain);
    state.counters["engine_us"] = us(engine);
    state.counters["ratio"] = us(engine) / us(plain);
}

void Boxes(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool keepAwake = state.range(1) != 0;
    PlainWorld p;
    EngineWorld e;
    p.keepAwake = e.keepAwake = keepAwake;
    plainBoxes(p, count);
    engineBoxes(e, count);
    inTurn(
        state, [&] { p.step(); }, [&] { e.step(); });
    // Awake bodies on both sides at the end. If these differ much, the two worlds did unequal work
    // and the ratio says less.
    state.counters["plain_awake"] =
        double(std::count_if(p.bodies.begin(), p.bodies.end(), [](btRigidBody* b) { return b->isActive(); }));
    state.counters["engine_awake"] = e.awake();
}

void Vehicles(benchmark::State& state) {
    PlainWorld p;
    // The cars keep a reference to this raycaster, and it points at the world, so it is declared
    // between the two.
    btDefaultVehicleRaycaster raycaster(&p.world);
    auto cars = plainVehicles(p, raycaster);
    EngineWorld e;
    engineVehicles(e);
    inTurn(
        state, [&] { p.step(); }, [&] { e.step(); });
    // `cars` is declared after `p` and is destroyed first; without this the world would be left
    // with pointers to freed cars.
    for (auto& car : cars) p.world.removeAction(car.get());
}

void Triggers(benchmark::State& state) {
    PlainWorld p;
    // Also fills the plain world with its zones and balls. Its step() advances that world itself,
    // so p.step() is not called separately here.
    PlainTriggerWatch watch(p);
    EngineWorld e;
    engineTriggers(e);
    inTurn(
        state, [&] { watch.step(); }, [&] { e.step(); });
    long heard = 0;
    for (auto* zone : e.engine.findAll<ZoneCounter>()) heard += zone->heard;
    // The two report counts should come out close; a large gap would mean that one side misses or
    // repeats trigger events.
    state.counters["plain_reports"] = double(watch.changes);
    state.counters["engine_reports"] = double(heard);
}

}  // namespace

// Boxes: count, and whether they are kept from sleeping.
BENCHMARK(Boxes)->Args({200, 0})->Args({1000, 0})->Args({1000, 1})->Iterations(kSteps)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(Vehicles)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(Triggers)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
