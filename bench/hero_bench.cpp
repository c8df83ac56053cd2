// A frame of the busiest hero level (level 8: six fighters and three casters in the dock arena) while
// the fight is on: every enemy hunting the hero, the casters casting, and, in the second case, the hero
// casting the ground power again and again. The hero is made hard to kill so the fight lasts the run.
// Times are per 1/60 s frame of simulation (no window, no renderer).
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/Registrations.h"
#include "herolevels/GameControllerSuperHero.h"
#include "platform/character/Health.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace vb;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBusiestLevel = 8;

struct Arena {
    std::unique_ptr<Engine> engine;
    bool ready = false;

    Arena() {
        EngineOptions options;
        options.dataDir = std::filesystem::temp_directory_path() / "velbrook-hero-bench";
        std::filesystem::create_directories(options.dataDir);
        options.headless = true;
        engine = std::make_unique<Engine>(options, allRegistrations());
        PreferenceStore::current().setInt("SelectedLevel", kBusiestLevel);
        PreferenceStore::current().setInt("LevelsClearedCustom", kBusiestLevel);
        auto& scenes = *engine->system<SceneManager>();
        const SceneEntry* hero = scenes.byName("SuperHero");
        if (!hero || !scenes.loadNow(*hero)) return;
        engine->step(kFrame);
        GameControllerSuperHero* controller = GameControllerSuperHero::instance.get();
        Entity* player = controller ? controller->Player.get() : nullptr;
        Health* health = player ? player->getComponent<Health>() : nullptr;
        if (!health) return;
        health->maxHealth(1e9f);
        health->currentHealth(1e9f);
        ready = true;
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine->step(kFrame);
    }
};

void fight(benchmark::State& state, bool casting) {
    Arena arena;
    if (!arena.ready) {
        state.SkipWithError("the hero scene does not load with its hero");
        return;
    }
    if (casting) arena.engine->system<Input>()->pressKey("2");
    arena.run(2.0f);  // the enemies close in
    for (auto _ : state) arena.engine->step(kFrame);
    state.counters["entities"] = static_cast<double>(arena.engine->entities().size());
}

void BusiestLevelFight(benchmark::State& state) {
    fight(state, false);
}
BENCHMARK(BusiestLevelFight)->Iterations(600)->Unit(benchmark::kMillisecond);

void BusiestLevelWithPowers(benchmark::State& state) {
    fight(state, true);
}
BENCHMARK(BusiestLevelWithPowers)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
