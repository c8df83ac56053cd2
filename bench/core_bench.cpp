// Engine overhead: frame dispatch, sequence resumption and scene loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

using namespace vb;

namespace {

// The override does nothing, so a frame full of these costs little besides the engine's dispatch.
class EmptyFrame : public Component {
public:
    void onFrame() override {}
};

class Waiter : public Component {
public:
    static void describe(TypeInfo<Waiter>&) {}
    Sequence loop() {
        // Suspends once a frame and never finishes, so each frame resumes every waiter exactly
        // once.
        for (;;) co_await nextFrame();
    }
};

void registerBenchTypes(Registry& r) {
    r.add<EmptyFrame>();
    r.add<Waiter>();
}

EngineOptions options() {
    EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path();
    return o;
}

constexpr int kCount = 10000;

void BM_FrameDispatch(benchmark::State& state) {
    Engine engine(options(), {registerSceneTypes, registerBenchTypes});
    for (int i = 0; i < kCount; ++i) engine.createEntity("e").addComponent<EmptyFrame>();
    // A first frame outside the loop keeps start-up work out of the measurement.
    engine.step(1.0f / 60);
    for (auto _ : state) engine.step(1.0f / 60);
    // Rate with invert turns the total into seconds per component: 10000 components in a 50 us
    // frame give 5e-9, printed as 5n.
    state.counters["ns_per_component"] = benchmark::Counter(
        double(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

void BM_SequenceResume(benchmark::State& state) {
    Engine engine(options(), {registerSceneTypes, registerBenchTypes});
    for (int i = 0; i < kCount; ++i) {
        auto& w = engine.createEntity("w").addComponent<Waiter>();
        // The sequence runs under the name "loop" on its own component, one for each of the kCount
        // entities.
        w.start("loop", w.loop());
    }
    engine.step(1.0f / 60);
    for (auto _ : state) engine.step(1.0f / 60);
    state.counters["ns_per_sequence"] = benchmark::Counter(
        double(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResume)->Unit(benchmark::kMicrosecond);

std::string bigScene() {
    std::string s = "{\"entities\": [";
    for (int i = 0; i < kCount; ++i) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (i) s += ",";
        s += "{\"id\": \"e" + std::to_string(i) + "\", \"position\": [" + std::to_string(i) +
             ", 0, 1], \"components\": [{\"type\": \"AudioSource\", \"volume\": 0.5}]}";
    }
    return s + "]}";
}

void BM_LoadSceneFile(benchmark::State& state) {
    // The scene text uses AudioSource, so the audio types are registered here as well.
    Engine engine(options(), {registerSceneTypes, registerAudioTypes, registerBenchTypes});
    std::string text = bigScene();
    for (auto _ : state) {
        SceneDoc doc;
        std::string error;
        if (!SceneFile::parse(text, "big.json", engine, doc, error)) state.SkipWithError(error.c_str());
        SceneBuilder::build(engine, doc);
        state.PauseTiming();
        // Each pass unloads what it built, so entities do not pile up from one iteration to the
        // next. The timer is paused around it because the bench measures parsing and building
        // alone.
        engine.unloadScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);
}  // namespace
