// A frame of "Gameplay" with the player driving mission 0's van through the street traffic: the
// mission's input script plays up to the moment the van is under way, then each benchmark iteration
// is one more frame of the drive (the script keeps steering it along the route).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/InputScript.h"
#include "app/Registrations.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlInputFeed.h"
#include "platform/scene/SceneManager.h"
#include "platform/traffic/TrafficDriver.h"

namespace {

using namespace vb;
constexpr float kFrame = 1.0f / 60.0f;

struct Drive {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlInputFeed> feed;
    std::optional<InputScript> script;
    int64_t frame = 0;

    Drive() {
        EngineOptions o;
        o.dataDir = std::filesystem::temp_directory_path() / "velbrook-vehicles-bench";
        std::filesystem::remove_all(o.dataDir);
        std::filesystem::create_directories(o.dataDir);
        engine = std::make_unique<Engine>(o, allRegistrations());
        engine->system<SceneManager>()->loadScene("Gameplay");
        feed = std::make_unique<SdlInputFeed>(engine->system<Input>());
        std::string error;
        script = InputScript::load(sourceTree() / "tests/e2e/drives/mission0.jsonl", kFrame, error);
        if (!script) throw std::runtime_error(error);
        // Boarded and rolling from about 18 s on.
        while (frame < int64_t(18.0f / kFrame)) step();
    }
    void step() {
        script->deliver(frame++, [this](const SDL_Event& e) {
            feed->handle(e, Screen::kDefaultWidth, Screen::kDefaultHeight, Screen::kDefaultWidth,
                         Screen::kDefaultHeight);
        });
        engine->step(kFrame);
    }
};

void BM_GameplayDrivingThroughTraffic(benchmark::State& state) {
    Drive drive;
    for (auto _ : state) drive.step();
    int driven = 0;
    for (auto* d : drive.engine->findAll<TrafficDriver>()) driven += d->status == VehicleStatus::Player;
    state.counters["playerDriving"] = driven;
    state.counters["vehicles"] = double(drive.engine->findAll<TrafficDriver>().size());
}
// About 35 s of the drive: through the junctions, the turns and into the end zone.
BENCHMARK(BM_GameplayDrivingThroughTraffic)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace
