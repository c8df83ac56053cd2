// The engine's navigation against a plain Detour program doing the same work on the same mesh: a
// crowd of 100 and 500 agents crossing a block of city streets, and one long path query.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSystem.h"

using namespace vb;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBlocks = 12;           // per side
constexpr float kBlockPitch = 20.0f;  // a 12 m building and an 8 m street
constexpr float kStop = 0.5f;

// A walkable square with a grid of buildings on it, loaded from the cache after the first build.
std::unique_ptr<Engine> makeCity(int blocks = kBlocks, bool cached = true) {
    EngineOptions options;
    if (cached) options.dataDir = std::filesystem::temp_directory_path() / "velbrook-nav-bench";
    auto engine = std::make_unique<Engine>(options, std::vector<RegisterFn>{registerNavigationTypes});
    const float side = blocks * kBlockPitch;
    Entity& ground = engine->createEntity("Ground");
    ground.transform().position({side * 0.5f, -0.1f, side * 0.5f});
    ground.addComponent<NavMeshSource>().size = Vec3(side + 10.0f, 0.2f, side + 10.0f);
    for (int x = 0; x < blocks; ++x)
        for (int z = 0; z < blocks; ++z) {
            Entity& b = engine->createEntity("Building");
            b.transform().position({(x + 0.5f) * kBlockPitch, 6.0f, (z + 0.5f) * kBlockPitch});
            auto& source = b.addComponent<NavMeshSource>();
            source.mode = NavMeshSourceMode::Obstacle;
            source.size = Vec3(12.0f, 12.0f, 12.0f);
        }
    engine->system<NavigationSystem>()->rebuild();
    return engine;
}

// Points on the streets, the same for both programs.
std::vector<Vec3> streetPoints(const NavigationSystem& nav, int count, uint64_t seed) {
    Random random(seed);
    std::vector<Vec3> points;
    const float side = kBlocks * kBlockPitch;
    while (static_cast<int>(points.size()) < count) {
        NavMeshHit hit;
        Vec3 p(random.range(0.0f, side), 0.0f, random.range(0.0f, side));
        if (nav.samplePosition(p, hit, 6.0f, kAllAreas)) points.push_back(hit.position);
    }
    return points;
}

void engineCrowd(benchmark::State& state) {
    auto engine = makeCity();
    auto& nav = *engine->system<NavigationSystem>();
    const int count = static_cast<int>(state.range(0));
    const auto starts = streetPoints(nav, count, 1), goals = streetPoints(nav, count * 8, 2);
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < count; ++i) {
        Entity& e = engine->createEntity("Walker");
        e.transform().position(starts[i]);
        auto& agent = e.addComponent<NavigationAgent>();
        agent.stoppingDistance(kStop);
        agent.destination(goals[i]);
        agents.push_back(&agent);
    }
    size_t next = count;
    for (auto _ : state) {
        engine->step(kFrame);
        for (NavigationAgent* agent : agents)
            if (!agent->pathPending() && !agent->hasPath()) agent->destination(goals[next++ % goals.size()]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

dtCrowdAgentParams plainParams() {
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    return p;
}

void plainCrowd(benchmark::State& state) {
    auto engine = makeCity();  // only for its mesh
    auto& nav = *engine->system<NavigationSystem>();
    dtNavMesh& mesh = nav.navMesh()->detour();
    const int count = static_cast<int>(state.range(0));
    const auto starts = streetPoints(nav, count, 1), goals = streetPoints(nav, count * 8, 2);

    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(count, 2.0f, &mesh);
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const float* extents = crowd->getQueryHalfExtents();
    const dtQueryFilter* filter = crowd->getFilter(0);
    const dtCrowdAgentParams params = plainParams();
    auto request = [&](int agent, const Vec3& goal) {
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&goal.x, extents, filter, &ref, nearest);
        crowd->requestMoveTarget(agent, ref, nearest);
    };
    std::vector<Vec3> positions(count);
    for (int i = 0; i < count; ++i) {
        crowd->addAgent(&starts[i].x, &params);
        request(i, goals[i]);
    }
    size_t next = count;
    for (auto _ : state) {
        crowd->update(kFrame, nullptr);
        for (int i = 0; i < count; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            positions[i] = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
            if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) continue;
            const bool end = ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END;
            if (end && dtVdist(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) <= kStop)
                request(i, goals[next++ % goals.size()]);
        }
        benchmark::DoNotOptimize(positions.data());
    }
    dtFreeCrowd(crowd);
    state.SetItemsProcessed(state.iterations() * count);
}

// Corner to corner of the city.
const Vec3 kFrom(4.0f, 0.0f, 4.0f), kTo(kBlocks*kBlockPitch - 4.0f, 0.0f, kBlocks*kBlockPitch - 4.0f);

void enginePath(benchmark::State& state) {
    auto engine = makeCity();
    auto& nav = *engine->system<NavigationSystem>();
    NavMeshPath path;
    for (auto _ : state) {
        nav.calculatePath(kFrom, kTo, kAllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}

void plainPath(benchmark::State& state) {
    auto engine = makeCity();
    dtNavMesh& mesh = engine->system<NavigationSystem>()->navMesh()->detour();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(&mesh, 4096);
    dtQueryFilter filter;
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    std::vector<dtPolyRef> polys(1024);
    std::vector<float> corners(512 * 3);
    int cornerCount = 0;
    for (auto _ : state) {
        dtPolyRef start = 0, end = 0;
        float s[3], e[3];
        query->findNearestPoly(&kFrom.x, extents, &filter, &start, s);
        query->findNearestPoly(&kTo.x, extents, &filter, &end, e);
        int polyCount = 0;
        query->findPath(start, end, s, e, &filter, polys.data(), &polyCount, 1024);
        query->findStraightPath(s, e, polys.data(), polyCount, corners.data(), nullptr, nullptr, &cornerCount,
                                512);
        benchmark::DoNotOptimize(corners.data());
    }
    dtFreeNavMeshQuery(query);
    state.counters["corners"] = cornerCount;
}

// A fresh build, no cache: 240 m and 1 km of city blocks.
void buildCity(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = makeCity(static_cast<int>(state.range(0)), false);
        state.counters["tiles"] = engine->system<NavigationSystem>()->navMesh()->tileCount();
    }
}

}  // namespace

BENCHMARK(buildCity)->Arg(kBlocks)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(engineCrowd)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainCrowd)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(enginePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainPath)->Unit(benchmark::kMicrosecond);
