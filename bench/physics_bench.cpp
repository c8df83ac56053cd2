// The engine's physics step against a plain Bullet program doing the same work: stepping, reading
// poses back, and (for triggers) finding which trigger pairs began and ended. Each case runs the same
// fixed number of 1/50 s steps from the same start, so sleeping bodies count alike on both sides.
#include <algorithm>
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

constexpr float kStep = 1.0f / 50.0f;
constexpr int kSteps = 300;
// The engine's default angular drag of 0.05 as Bullet damping, so both sides simulate alike.
const float kAngularDamping = 1.0f - std::pow(1.0f / (1.0f + kStep * 0.05f), 1.0f / kStep);

// ---- the scenes, as positions both programs use ------------------------------------------------------

std::vector<btVector3> boxStart(int count) {
    std::vector<btVector3> out;
    for (int i = 0; i < count; ++i) {
        int column = i % 100, layer = i / 100;
        out.emplace_back(float(column % 10) * 1.5f - 7.0f, 0.6f + float(layer) * 1.2f,
                         float(column / 10) * 1.5f - 7.0f);
    }
    return out;
}

btVector3 carStart(int i) {
    return btVector3(float(i % 10) * 6.0f - 27.0f, 1.2f, float(i / 10) * 10.0f - 20.0f);
}
const btVector3 kWheels[4] = {
    {-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};

btVector3 triggerAt(int i) {
    return btVector3(float(i % 20) * 3.0f, 0.0f, float(i / 20) * 3.0f);
}
btVector3 moverAt(int i) {
    return btVector3(float(i % 20) * 3.0f - 30.0f, 0.0f, float(i / 20) * 3.0f);
}
const btVector3 kMoverVelocity(3.0f, 0.0f, 0.0f);

// ---- plain Bullet ------------------------------------------------------------------------------------

struct PlainWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;
    std::vector<btTransform> poses;

    PlainWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
    }
    ~PlainWorld() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
    btCollisionShape* shape(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }
    btRigidBody* body(btCollisionShape* s, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        auto b = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, s, inertia));
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        b->setSleepingThresholds(0.1f, 0.1f);
        b->setDamping(0.0f, kAngularDamping);
        world.addRigidBody(b.get());
        btRigidBody* raw = b.get();
        objects.push_back(std::move(b));
        if (mass > 0) bodies.push_back(raw);
        return raw;
    }
    void ground() {
        body(shape(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100))), 0, btVector3(0, -0.5f, 0));
    }
    void step() {
        world.stepSimulation(kStep, 0, kStep);
        poses.resize(bodies.size());
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->isActive()) poses[i] = bodies[i]->getWorldTransform();
    }
};

void PlainBoxes(benchmark::State& state) {
    PlainWorld p;
    p.ground();
    btCollisionShape* box = p.shape(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (const btVector3& at : boxStart(int(state.range(0)))) p.body(box, 1.0f, at);
    for (auto _ : state) p.step();
    state.counters["awake"] =
        double(std::count_if(p.bodies.begin(), p.bodies.end(), [](btRigidBody* b) { return b->isActive(); }));
}

void PlainVehicles(benchmark::State& state) {
    PlainWorld p;
    p.ground();
    btCollisionShape* chassis = p.shape(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.0f)));
    btDefaultVehicleRaycaster raycaster(&p.world);
    btRaycastVehicle::btVehicleTuning tuning;  // as the engine's vehicle defaults
    tuning.m_suspensionStiffness = 20.0f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_maxSuspensionTravelCm = 50.0f;
    std::vector<std::unique_ptr<btRaycastVehicle>> cars;
    for (int i = 0; i < 50; ++i) {
        btRigidBody* b = p.body(chassis, 1200.0f, carStart(i));
        b->setActivationState(DISABLE_DEACTIVATION);
        auto car = std::make_unique<btRaycastVehicle>(tuning, b, &raycaster);
        car->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w)
            car->addWheel(kWheels[w], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f, tuning, w < 2);
        for (int w = 0; w < 4; ++w) car->getWheelInfo(w).m_rollInfluence = 0.1f;
        for (int w = 2; w < 4; ++w) car->applyEngineForce(2000.0f, w);
        for (int w = 0; w < 2; ++w) car->setSteeringValue(0.1f, w);
        p.world.addAction(car.get());
        cars.push_back(std::move(car));
    }
    for (auto _ : state) p.step();
    for (auto& car : cars) p.world.removeAction(car.get());
}

void PlainTriggers(benchmark::State& state) {
    PlainWorld p;
    p.world.setGravity(btVector3(0, 0, 0));
    btCollisionShape* zone = p.shape(std::make_unique<btBoxShape>(btVector3(1, 1, 1)));
    btCollisionShape* ball = p.shape(std::make_unique<btSphereShape>(0.4f));
    for (int i = 0; i < 200; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(zone);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), triggerAt(i)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        p.objects.push_back(std::move(o));
    }
    for (int i = 0; i < 200; ++i) p.body(ball, 1.0f, moverAt(i))->setLinearVelocity(kMoverVelocity);
    // Which trigger pairs touch, and which began or ended this step.
    std::vector<std::pair<const void*, const void*>> touching, previous;
    long changes = 0;
    for (auto _ : state) {
        p.step();
        touching.clear();
        for (int i = 0; i < p.dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = p.dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) continue;
            touching.emplace_back(std::min<const void*>(m->getBody0(), m->getBody1()),
                                  std::max<const void*>(m->getBody0(), m->getBody1()));
        }
        std::sort(touching.begin(), touching.end());
        std::vector<std::pair<const void*, const void*>> diff;
        std::set_symmetric_difference(touching.begin(), touching.end(), previous.begin(), previous.end(),
                                      std::back_inserter(diff));
        changes += long(diff.size());
        previous.swap(touching);
    }
    state.counters["reports"] = double(changes);
}

// ---- the engine --------------------------------------------------------------------------------------

vb::Vec3 vec(const btVector3& v) {
    return vb::Vec3(v.x(), v.y(), v.z());
}

struct EngineWorld {
    vb::Engine engine{vb::EngineOptions{}, {vb::registerPhysicsTypes}};
    EngineWorld() { engine.step(0.0f); }
    vb::Entity& box(const char* name, const btVector3& at, const vb::Vec3& size, float mass) {
        vb::Entity& e = engine.createEntity(name);
        e.transform().localPosition(vec(at));
        e.addComponent<vb::BoxCollider>().size(size);
        if (mass > 0) e.addComponent<vb::RigidBody>().mass(mass);
        return e;
    }
    void ground() { box("Ground", btVector3(0, -0.5f, 0), vb::Vec3(200, 1, 200), 0); }
    void step() { engine.step(kStep); }
};

void EngineBoxes(benchmark::State& state) {
    EngineWorld e;
    e.ground();
    for (const btVector3& at : boxStart(int(state.range(0)))) e.box("Box", at, vb::Vec3(1), 1.0f);
    for (auto _ : state) e.step();
    auto bodies = e.engine.findAll<vb::RigidBody>();
    state.counters["awake"] = double(
        std::count_if(bodies.begin(), bodies.end(), [](vb::RigidBody* b) { return !b->isSleeping(); }));
}

void EngineVehicles(benchmark::State& state) {
    EngineWorld e;
    e.ground();
    for (int i = 0; i < 50; ++i) {
        vb::Entity& car = e.box("Car", carStart(i), vb::Vec3(1.8f, 0.6f, 4.0f), 1200.0f);
        auto& v = car.addComponent<vb::RaycastVehicle>();
        for (int w = 0; w < 4; ++w) {
            vb::WheelSettings wheel;
            wheel.position = vec(kWheels[w]);
            wheel.steered = w < 2;
            wheel.powered = w >= 2;
            v.wheels.push_back(wheel);
        }
        v.engineForce(2000.0f);
        v.steering(glm::degrees(0.1f));
    }
    for (auto _ : state) e.step();
}

// Counts what the zones hear, as game code would.
class ZoneCounter : public vb::Component {
public:
    long heard = 0;
    void onTriggerEnter(vb::Collider&) override { ++heard; }
    void onTriggerExit(vb::Collider&) override { ++heard; }
};

void EngineTriggers(benchmark::State& state) {
    EngineWorld e;
    e.engine.system<vb::PhysicsWorld>()->gravity(vb::Vec3(0.0f));
    for (int i = 0; i < 200; ++i) {
        vb::Entity& zone = e.box("Zone", triggerAt(i), vb::Vec3(2), 0);
        zone.getComponent<vb::BoxCollider>()->isTrigger(true);
        zone.addComponent<ZoneCounter>();
    }
    for (int i = 0; i < 200; ++i) {
        vb::Entity& ball = e.engine.createEntity("Ball");
        ball.transform().localPosition(vec(moverAt(i)));
        ball.addComponent<vb::SphereCollider>().radius(0.4f);
        ball.addComponent<vb::RigidBody>().velocity(vec(kMoverVelocity));
    }
    for (auto _ : state) e.step();
    long heard = 0;
    for (auto* zone : e.engine.findAll<ZoneCounter>()) heard += zone->heard;
    state.counters["reports"] = double(heard);
}

}  // namespace

BENCHMARK(PlainBoxes)->Arg(200)->Arg(1000)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineBoxes)->Arg(200)->Arg(1000)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainVehicles)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineVehicles)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainTriggers)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineTriggers)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
