// 100 AI cars driving the city's lanes against 100 plain raycast vehicles on the same city ground,
// in the same run: the cost of a frame with each, and their ratio (the traffic AI's overhead).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Registrations.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficNetwork.h"

namespace {

using namespace vb;
constexpr int kCars = 100;
constexpr float kFrame = 1.0f / 50.0f;

std::unique_ptr<Engine> makeEngine() {
    EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "velbrook-traffic-bench";
    std::filesystem::create_directories(o.dataDir);
    return std::make_unique<Engine>(o, allRegistrations());
}

// The city (ground and buildings) and its lane graph; returns where the first cars start.
TrafficNetwork& loadCity(Engine& e) {
    instantiate(e.assets().load<Template>("templates/city.json"));
    auto& net = e.createEntity("Lanes").addComponent<TrafficNetwork>();
    net.graph = e.assets().load<LaneGraph>("city/lanes.json");
    net.use(std::shared_ptr<const LaneGraph>(net.graph.get(), [](const LaneGraph*) {}));
    return net;
}

void addCars(Engine& e, TrafficNetwork& net, bool ai) {
    const LaneGraph& g = *net.lanesGraph();
    auto sedan = e.assets().load<Template>("templates/vehicles/sedan.json");
    for (int i = 0; i < kCars && i < int(g.vehicleSpawns.size()); ++i) {
        const VehicleSpawn& s = g.vehicleSpawns[size_t(i * int(g.vehicleSpawns.size()) / kCars)];
        const Lane& lane = *net.lane(s.lane);
        Vec3 at = net.pointAt(lane, s.s) + Vec3(0, 0.4f, 0);
        Quat facing = math::lookRotation(net.directionAt(lane, s.s));
        if (ai) {
            Entity* car = instantiate(sedan, at, facing);
            car->getComponent<TrafficDriver>()->placeOnLane(lane.id, s.s);
            continue;
        }
        Entity& car = e.createEntity("PlainCar");
        car.layer(9);
        car.transform().setPositionAndRotation(at, facing);
        car.addComponent<BoxCollider>().size(Vec3(1.8f, 1.0f, 4.4f));
        car.addComponent<RigidBody>().mass(1300.0f);
        auto& v = car.addComponent<RaycastVehicle>();
        for (float x : {-0.8f, 0.8f})
            for (float z : {1.35f, -1.35f}) {
                WheelSettings w;
                w.position = Vec3(x, -0.25f, z);
                w.radius = 0.36f;
                w.suspensionRestLength = 0.35f;
                w.steered = z > 0;
                w.powered = z < 0;
                v.wheels.push_back(w);
            }
        v.engineForce(300.0f);
    }
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The CPU time of each frame, so a busy machine (other processes, frames descheduled) blurs the
// figure as little as possible: the median frame is what is reported.
void timeFrames(bool ai, int frames, std::vector<double>& out) {
    auto engine = makeEngine();
    TrafficNetwork& net = loadCity(*engine);
    addCars(*engine, net, ai);
    for (int i = 0; i < 50; ++i) engine->step(kFrame);  // settle on the suspension
    for (int i = 0; i < frames; ++i) {
        double start = threadCpuMs();
        engine->step(kFrame);
        out.push_back(threadCpuMs() - start);
    }
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_AiTrafficAgainstPlainVehicles(benchmark::State& state) {
    std::vector<double> ai, plain;
    for (auto _ : state) {
        timeFrames(true, 200, ai);
        timeFrames(false, 200, plain);
    }
    double a = median(ai), p = median(plain);
    state.counters["ai_ms_per_frame"] = a;
    state.counters["plain_ms_per_frame"] = p;
    state.counters["ratio"] = a / p;
}
BENCHMARK(BM_AiTrafficAgainstPlainVehicles)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
