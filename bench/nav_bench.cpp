// The engine's navigation against a plain Detour program doing the same work on the same mesh, the
// generated city's: crowds of 100 and 500 walkers crossing it, and a batch of paths between points all
// over it. Both sides live in one process and run in turn, so a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "app/Registrations.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/SceneBuilder.h"

using namespace vb;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Shared by both sides: the plain crowd compares distances with it and the engine's agents get it
// as their stopping distance, so both count arrival alike.
constexpr float kStop = 0.5f;
constexpr int kPaths = 200;
// Half extents of the search box around a point: 2 m to each side and 4 m up and down.
const float kExtents[3] = {2.0f, 4.0f, 2.0f};

// The city with its mesh, loaded from the cache after the first build. The engine's own frame also runs
// the city's traffic lights and the like: `cityFrame` measures that part alone.
std::unique_ptr<Engine> makeCity() {
    EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "velbrook-nav-bench";
    std::filesystem::create_directories(options.dataDir);
    auto engine = std::make_unique<Engine>(options, allRegistrations());
    instantiate(engine->assets().load<Template>("templates/city.json"));
    engine->system<NavigationSystem>()->rebuild();
    // A frame of zero length after the rebuild, so the callers start from an engine that has
    // already run once.
    engine->step(0.0f);
    return engine;
}

// The mesh still belongs to the engine's navigation system, so the reference must not outlive the
// engine. The plain side reads this very mesh instead of a copy.
dtNavMesh& meshOf(Engine& engine) {
    return engine.system<NavigationSystem>()->navMesh()->detour();
}

// Points spread over the mesh by area, the same for both programs.
std::vector<Vec3> meshPoints(dtNavMesh& mesh, int count, uint32_t seed) {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(&mesh, 2048);
    dtQueryFilter filter;
    // Detour takes the random source as a plain function pointer, so the lambda cannot capture. A
    // static needs no capture, and it is seeded again on each call, so the same seed gives the
    // same points.
    static uint32_t state;
    state = seed;
    auto next = [] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value from 0 up to but not including 1, and 24 bits fit
        // a float exactly, so it cannot round up to 1. A state of 0x80000000 gives 0.5.
        return float(state >> 8) / float(1u << 24);
    };
    std::vector<Vec3> points;
    // A failed draw is repeated, so the caller gets exactly `count` points. The mesh must have
    // polygons that the default filter accepts.
    while (int(points.size()) < count) {
        dtPolyRef ref = 0;
        Vec3 p;
        // Detour writes three floats through the pointer, which relies on x, y and z lying next to
        // each other in Vec3.
        if (dtStatusSucceed(query->findRandomPoint(&filter, next, &ref, &p.x))) points.push_back(p);
    }
    dtFreeNavMeshQuery(query);
    return points;
}

using Clock = std::chrono::steady_clock;
double usPer(Clock::duration d, benchmark::State& state) {
    return std::chrono::duration<double, std::micro>(d).count() / double(state.iterations());
}

// Runs plain then ours once an iteration and reports each side's mean.
template <class Plain, class Ours>
void inTurn(benchmark::State& state, Plain plainStep, Ours engineStep) {
    // These totals are the only place where the sides are kept apart: the library's own time
    // column covers both together.
    Clock::duration plain{}, engine{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        plainStep();
        auto t1 = Clock::now();
        engineStep();
        plain += t1 - t0;
        engine += Clock::now() - t1;
    }
    state.counters["plain_us"] = usPer(plain, state);
    state.counters["engine_us"] = usPer(engine, state);
    state.counters["ratio"] = usPer(engine, state) / usPer(plain, state);
}

dtCrowdAgentParams plainParams() {
    // Zeroed first, so the fields not set below keep avoidance type 0 and filter type 0, the
    // filter that `request` also uses.
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    // Both ranges scale with the radius: at 0.5 m they are 6 m for neighbours and 15 m for path
    // shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    return p;
}

// A plain dtCrowd whose walkers take a new goal on arrival.
struct PlainCrowd {
    dtCrowd* crowd = dtAllocCrowd();
    std::vector<Vec3> goals, positions;
    // Index of the next goal to hand out. It starts past the first goals, which the constructor
    // gives to the agents one each.
    size_t next;

    PlainCrowd(dtNavMesh& mesh, const std::vector<Vec3>& starts, std::vector<Vec3> goalList)
        : goals(std::move(goalList)), positions(starts.size()), next(starts.size()) {
        // The agent limit equals the number of starts, so each addAgent finds a slot. The 2.0 is
        // the largest agent radius the crowd must handle.
        crowd->init(int(starts.size()), 2.0f, &mesh);
        const dtCrowdAgentParams params = plainParams();
        for (size_t i = 0; i < starts.size(); ++i) {
            crowd->addAgent(&starts[i].x, &params);
            // A new crowd fills its slots in order, so agent i is start i. The goal list must be
            // at least as long as the starts.
            request(int(i), goals[i]);
        }
    }
    ~PlainCrowd() { dtFreeCrowd(crowd); }
    void request(int agent, const Vec3& goal) {
        dtPolyRef ref = 0;
        float nearest[3];
        // A move target needs a polygon as well as a point, so the goal is snapped to the mesh
        // first. If nothing lies in reach, the reference stays 0 and Detour refuses the request,
        // leaving the agent's target as it was.
        crowd->getNavMeshQuery()->findNearestPoly(&goal.x, crowd->getQueryHalfExtents(), crowd->getFilter(0),
                                                  &ref, nearest);
        crowd->requestMoveTarget(agent, ref, nearest);
    }
    void step() {
        crowd->update(kFrame, nullptr);
        for (int i = 0; i < int(positions.size()); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            // Copies each position out, as a game would to place its characters, so the plain side
            // pays for reading results too.
            positions[size_t(i)] = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
            // After a new request the target is not valid until its path is found. Skipping such
            // agents keeps leftover corners of the old path from counting as another arrival.
            if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) continue;
            // An agent knows just the next few corners. The last one is the goal only when it
            // carries the end flag; otherwise it is a turn on the way.
            const bool end = ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END;
            if (end && dtVdist(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) <= kStop)
                request(i, goals[next++ % goals.size()]);
        }
        benchmark::DoNotOptimize(positions.data());
    }
};

void Crowd(benchmark::State& state) {
    const int count = int(state.range(0));
    // One city: the plain crowd reads the same mesh (a second engine would take over as the current one).
    auto engine = makeCity();
    // Different seeds keep starts and goals apart. Eight goals per walker means 800 for 100
    // walkers: the first 100 are handed out at the start and the index wraps around after the
    // last.
    const auto starts = meshPoints(meshOf(*engine), count, 1),
               goals = meshPoints(meshOf(*engine), count * 8, 2);

    // The city's own frame first, with no walkers.
    Clock::duration city{};
    // Measured before any agent exists. The engine's crowd time includes this work, so
    // city_frame_us is the part to subtract when comparing the crowds alone.
    for (int i = 0; i < 60; ++i) {
        auto t0 = Clock::now();
        engine->step(kFrame);
        city += Clock::now() - t0;
    }
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < count; ++i) {
        Entity& e = engine->createEntity("Walker");
        e.transform().position(starts[size_t(i)]);
        auto& agent = e.addComponent<NavigationAgent>();
        agent.stoppingDistance(kStop);
        agent.destination(goals[size_t(i)]);
        agents.push_back(&agent);
    }
    // Gets its own copy of the goals and its own counter, so arrivals on one side do not change
    // which goals the other hands out.
    PlainCrowd plain(meshOf(*engine), starts, goals);
    size_t next = size_t(count);
    inTurn(
        state, [&] { plain.step(); },
        [&] {
            engine->step(kFrame);
            // An agent with no path and none being computed has arrived or has no way to its goal.
            // Either way it takes the next one, which keeps the crowd moving.
            for (NavigationAgent* agent : agents)
                if (!agent->pathPending() && !agent->hasPath())
                    agent->destination(goals[next++ % goals.size()]);
        });
    state.counters["engine_in_crowd"] = engine->system<NavigationSystem>()->crowdSize();
    // Agents with a non-zero velocity after the last step, a check that the engine's crowd was
    // really walking while it was timed.
    state.counters["engine_moving"] = double(std::count_if(
        agents.begin(), agents.end(), [](NavigationAgent* a) { return a->velocity() != Vec3(0.0f); }));
    state.counters["city_frame_us"] = std::chrono::duration<double, std::micro>(city).count() / 60.0;
    state.SetItemsProcessed(state.iterations() * count);
}

// kPaths paths between points all over the city, each side in turn.
void Paths(benchmark::State& state) {
    auto engine = makeCity();
    auto& nav = *engine->system<NavigationSystem>();
    dtNavMesh& mesh = meshOf(*engine);
    const auto from = meshPoints(mesh, kPaths, 3), to = meshPoints(mesh, kPaths, 4);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(&mesh, 4096);
    dtQueryFilter filter;
    // Room for 1024 polygons and 512 corners of three floats. The limits passed to the two path
    // calls must match these sizes.
    std::vector<dtPolyRef> polys(1024);
    std::vector<float> corners(512 * 3);
    long plainCorners = 0, engineCorners = 0;
    NavMeshPath path;
    auto plainPaths = [&] {
        for (int i = 0; i < kPaths; ++i) {
            dtPolyRef start = 0, end = 0;
            float s[3], e[3];
            query->findNearestPoly(&from[size_t(i)].x, kExtents, &filter, &start, s);
            query->findNearestPoly(&to[size_t(i)].x, kExtents, &filter, &end, e);
            int polyCount = 0, cornerCount = 0;
            // Two stages: a corridor of polygons first, then the corners of the shortest line
            // through it. If the goal cannot be reached, Detour returns the corridor to the
            // polygon nearest to it.
            query->findPath(start, end, s, e, &filter, polys.data(), &polyCount, 1024);
            query->findStraightPath(s, e, polys.data(), polyCount, corners.data(), nullptr, nullptr,
                                    &cornerCount, 512);
            plainCorners += cornerCount;
        }
        benchmark::DoNotOptimize(corners.data());
    };
    auto enginePaths = [&] {
        for (int i = 0; i < kPaths; ++i) {
            nav.calculatePath(from[size_t(i)], to[size_t(i)], kAllAreas, path);
            // Summed on both sides so the counters show whether the two produce paths of similar
            // shape, and not just how fast.
            engineCorners += long(path.corners.size());
        }
        benchmark::DoNotOptimize(path.corners.data());
    };
    inTurn(state, plainPaths, enginePaths);
    // Freed after the last run, because the plainPaths lambda uses it on every iteration.
    dtFreeNavMeshQuery(query);
    state.counters["plain_corners"] = double(plainCorners) / double(state.iterations());
    state.counters["engine_corners"] = double(engineCorners) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kPaths);
}

// A fresh build of the city's mesh, no cache.
void BuildCity(benchmark::State& state) {
    for (auto _ : state) {
        // A new engine on each pass, so the reported time includes creating it and loading the
        // city template as well as building the mesh.
        Engine engine(EngineOptions{}, allRegistrations());
        instantiate(engine.assets().load<Template>("templates/city.json"));
        engine.system<NavigationSystem>()->rebuild();
        state.counters["tiles"] = engine.system<NavigationSystem>()->navMesh()->tileCount();
    }
}

}  // namespace

BENCHMARK(BuildCity)->Unit(benchmark::kMillisecond)->Iterations(1);
// The argument is the number of walkers. The time column covers both sides, so the per-side
// counters are the figures to compare.
BENCHMARK(Crowd)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(Paths)->Unit(benchmark::kMicrosecond);
