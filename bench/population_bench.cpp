// The city's population at its cost: a frame of "Gameplay" headless at the default population (its
// spawner filled up first), and the same city with 500 pedestrians and 100 traffic cars. Both report the
// mean and the 99th percentile of the simulation's milliseconds a frame, on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Registrations.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneManager.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficNetwork.h"
#include "population/AICharacterControl.h"
#include "population/PedestrianCrowd.h"
#include "vehicles/AIContoller.h"

namespace {

using namespace vb;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 600;

std::unique_ptr<Engine> makeEngine(const char* name) {
    EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / name;
    o.headless = true;
    std::filesystem::create_directories(o.dataDir);
    return std::make_unique<Engine>(o, allRegistrations());
}

struct Timing {
    double mean = 0.0, p99 = 0.0;
};

Timing measure(Engine& engine, int frames) {
    std::vector<double> ms;
    ms.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        engine.step(kFrame);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Timing t;
    for (double m : ms) t.mean += m;
    t.mean /= double(ms.size());
    std::sort(ms.begin(), ms.end());
    t.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    return t;
}

void report(benchmark::State& state, const Timing& t) {
    state.counters["mean_ms"] = t.mean;
    state.counters["p99_ms"] = t.p99;
}

// "Gameplay" as the game plays it, after 20 s in which the spawner brings every kind to its limit.
void BM_GameplayDefaultPopulation(benchmark::State& state) {
    auto engine = makeEngine("velbrook-population-bench");
    auto& scenes = *engine->system<SceneManager>();
    const SceneEntry* gameplay = scenes.byName("Gameplay");
    if (!gameplay || !scenes.loadNow(*gameplay)) {
        state.SkipWithError("the Gameplay scene does not load");
        return;
    }
    for (int i = 0; i < int(20.0f / kFrame); ++i) engine->step(kFrame);
    Timing t;
    for (auto _ : state) t = measure(*engine, kFrames);
    report(state, t);
    if (AIContoller* m = AIContoller::manager) {
        state.counters["pedestrians"] = m->currentHumans;
        state.counters["vehicles"] = m->currentVehicles;
    }
}
BENCHMARK(BM_GameplayDefaultPopulation)->Iterations(1)->Unit(benchmark::kMillisecond);

// The city with a crowd: 500 pedestrians on its sidewalks and 100 cars on its lanes, the player in the
// middle of them, so near, middle and far detail all take their share.
void BM_FiveHundredPedestriansAndAHundredCars(benchmark::State& state) {
    auto engine = makeEngine("velbrook-population-bench");
    Engine& e = *engine;
    instantiate(e.assets().load<Template>("templates/city.json"));
    auto& net = e.createEntity("Lanes").addComponent<TrafficNetwork>();
    net.graph = e.assets().load<LaneGraph>("city/lanes.json");
    net.use(std::shared_ptr<const LaneGraph>(net.graph.get(), [](const LaneGraph*) {}));
    e.createEntity("Crowd").addComponent<PedestrianCrowd>();
    Entity& player = e.createEntity("Player");
    player.tag("Player");
    e.step(kFrame);  // the navigation mesh is built from the city

    const LaneGraph& g = *net.lanesGraph();
    auto sedan = e.assets().load<Template>("templates/vehicles/sedan.json");
    for (int i = 0; i < 100 && !g.vehicleSpawns.empty(); ++i) {
        const VehicleSpawn& s = g.vehicleSpawns[size_t(i) * g.vehicleSpawns.size() / 100];
        const Lane& lane = *net.lane(s.lane);
        Entity* car = instantiate(sedan, net.pointAt(lane, s.s) + Vec3(0, 0.4f, 0),
                                  math::lookRotation(net.directionAt(lane, s.s)));
        car->getComponent<TrafficDriver>()->placeOnLane(lane.id, s.s);
    }
    const char* looks[] = {"casual", "dress", "elder", "jogger", "office", "student", "suit"};
    for (int i = 0; i < 500 && !g.pedestrianSpawns.empty(); ++i) {
        auto look = e.assets().load<Template>(std::string("templates/pedestrians/pedestrian_") +
                                              looks[i % 7] + ".json");
        Vec3 at =
            g.pedestrianSpawns[size_t(i) % g.pedestrianSpawns.size()] + Vec3(float(i / 97) * 0.9f, 0, 0);
        instantiate(look, at, math::euler(0, float(i * 53 % 360), 0));
    }
    player.transform().position(g.pedestrianSpawns[g.pedestrianSpawns.size() / 2]);
    for (int i = 0; i < 120; ++i) e.step(kFrame);  // everyone on their way
    Timing t;
    for (auto _ : state) t = measure(e, kFrames);
    report(state, t);
    state.counters["pedestrians"] = double(e.findAll<AICharacterControl>().size());
    state.counters["cars"] = double(e.findAll<TrafficDriver>().size());
}
BENCHMARK(BM_FiveHundredPedestriansAndAHundredCars)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
