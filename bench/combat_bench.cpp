// 50 enemies fighting the player at once on open ground: half with fists, half with guns, all hunting
// from the start, while the player swings back. The simulation's cost of a frame (input, physics,
// navigation crowd, enemy thinking, melee sweeps, bullets, animation), without rendering.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/Registrations.h"
#include "platform/character/AIEnemy.h"
#include "platform/character/Health.h"
#include "platform/character/MeleeManager.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneBuilder.h"

namespace {

using namespace vb;
constexpr int kEnemies = 50;
constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<Engine> makeEngine() {
    EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "velbrook-combat-bench";
    std::filesystem::create_directories(o.dataDir);
    return std::make_unique<Engine>(o, allRegistrations());
}

Entity& place(Engine& e, const char* path, const Vec3& at) {
    return *instantiate(e.assets().load<Template>(path), at, Quat(1, 0, 0, 0));
}

// Nobody dies during the measurement, so the whole crowd fights every frame.
void lastForever(Entity& fighter) {
    Health& h = *fighter.getComponent<Health>();
    h.maxHealth(1e9f);
    h.currentHealth(1e9f);
}

void BM_FiftyEnemiesFightThePlayer(benchmark::State& state) {
    auto engine = makeEngine();
    Entity& ground = engine->createEntity("Ground");
    ground.transform().position({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size({200, 1, 200});
    ground.addComponent<NavMeshSource>();
    Entity& player = place(*engine, "templates/player.json", {0, 0, 0});
    lastForever(player);
    MeleeManager& fists = *player.getComponentInChildren<MeleeManager>();
    for (int i = 0; i < kEnemies; ++i) {
        float angle = float(i) * 6.2831853f / kEnemies, distance = 8.0f + float(i % 5) * 4.0f;
        Entity& enemy = place(
            *engine, i % 2 ? "templates/enemies/gangster_gunman.json" : "templates/enemies/gangster.json",
            {std::sin(angle) * distance, 0, std::cos(angle) * distance});
        lastForever(enemy);
        enemy.getComponent<AIEnemy>()->alerted = true;
    }
    for (int f = 0; f < 120; ++f) engine->step(kFrame);  // the crowd closes in

    double totalMs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < 300; ++f) {
            if (f % 18 == 0) fists.attack();
            auto start = std::chrono::steady_clock::now();
            engine->step(kFrame);
            totalMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
    }
    state.counters["sim_ms_per_frame"] = totalMs / frames;
    int fighting = 0;
    for (AIEnemy* e : engine->findAll<AIEnemy>()) fighting += e->state() != AIEnemyState::Idle;
    state.counters["enemies_fighting"] = fighting;
}
BENCHMARK(BM_FiftyEnemiesFightThePlayer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
