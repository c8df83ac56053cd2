// A frame of the real main menu, with and without ten thousand idle entities beside it: the interface's
// share of a frame should follow what it holds, not how big the scene is.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Registrations.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

using namespace vb;

namespace {

EngineOptions options() {
    EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "velbrook_ui_bench";
    std::filesystem::create_directories(o.dataDir);
    return o;
}

void menuFrame(benchmark::State& state) {
    Engine engine(options(), allRegistrations());
    SceneManager& scenes = *engine.system<SceneManager>();
    scenes.loadNow(*scenes.byName("MainMenuZedirez"));
    for (int i = 0; i < state.range(0); ++i) engine.createEntity("Idle" + std::to_string(i));
    for (int i = 0; i < 120; ++i) engine.step(1.0f / 60.0f);  // past the first-visit popups and fades
    for (auto _ : state) engine.step(1.0f / 60.0f);
    engine.quit();
}
BENCHMARK(menuFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The interface's own work in a frame: layout (and, in a window, the draw list the painter walks).
void menuLayoutAndDrawList(benchmark::State& state) {
    Engine engine(options(), allRegistrations());
    SceneManager& scenes = *engine.system<SceneManager>();
    scenes.loadNow(*scenes.byName("MainMenuZedirez"));
    for (int i = 0; i < state.range(0); ++i) engine.createEntity("Idle" + std::to_string(i));
    for (int i = 0; i < 120; ++i) engine.step(1.0f / 60.0f);
    UiSystem& ui = *engine.system<UiSystem>();
    for (auto _ : state) {
        ui.layout();
        benchmark::DoNotOptimize(ui.drawList().size());
    }
    engine.quit();
}
BENCHMARK(menuLayoutAndDrawList)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
