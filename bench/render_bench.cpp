// The CPU cost of drawing one frame of the city, and how many draw calls it takes. PlanFrame is the
// scene walk, culling, batching and UI triangles, at street level and from 150 m up, over a stand-in
// city of 16 x 16 blocks (2,048 buildings, all static) with a 50-widget interface; SubmitFrame adds
// handing that plan to OpenGL, where a display (or Mesa's off-screen driver) lets us open a hidden
// window. LoadGameplay is the open-world scene's load, with a warm navigation cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/Registrations.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SyntheticCity.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/traffic/TrafficLight.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace vb;

constexpr int kBlocks = 16;  // per side
constexpr int kWidgets = 50;

enum View { kStreet, kAbove };

struct City {
    Engine engine{EngineOptions{}, allRegistrations()};
    RenderSystem& render = *engine.system<RenderSystem>();

    synthetic::CityCounts counts;

    explicit City(View view) {
        Entity& eye = engine.createEntity("Camera");
        eye.tag("MainCamera");
        // Down a long avenue at eye height, or over the middle of town looking across it.
        float middle = synthetic::kPitch * kBlocks / 2;
        eye.transform().position(view == kStreet ? Vec3(middle - 10, 1.7f, 20)
                                                 : Vec3(middle, 150, middle / 3));
        eye.transform().eulerAngles(view == kStreet ? Vec3(0, 0, 0) : Vec3(40, 0, 0));
        eye.addComponent<Camera>();
        Entity& sun = engine.createEntity("Sun");
        sun.transform().eulerAngles({50, 30, 0});
        sun.addComponent<Light>().type = LightType::Directional;
        counts = synthetic::buildCity(engine, kBlocks);
        interface();
        engine.step(1.0f / 60.0f);
    }

    void interface() {
        Entity& canvas = engine.createEntity("Canvas");
        canvas.addComponent<Canvas>();
        for (int i = 0; i < kWidgets; ++i) {
            Entity& e = engine.createEntity("Widget", &canvas);
            auto& rect = e.addComponent<RectTransform>();
            rect.sizeDelta({160, 40});
            rect.anchoredPosition({float(i % 5) * 200.0f - 400.0f, float(i / 5) * 60.0f - 300.0f});
            if (i % 2 == 0) {
                auto& image = e.addComponent<Image>();
                if (i % 4 == 0) {
                    image.imageType = ImageType::Filled;
                    image.fillMethod = FillMethod::Radial360;
                    image.fillAmount(0.7f);
                }
            } else {
                auto& text = e.addComponent<Text>();
                text.text = "Cash " + std::to_string(1000 * i);
                text.fontSize = 24;
                text.alignment = TextAnchor::MiddleCenter;
            }
        }
    }

    static int drawCalls(const FramePlan& plan) {
        size_t calls = plan.ui.draws.size();
        for (size_t i = 0; i < plan.usedPasses; ++i)
            calls += plan.passes[i].batches.size() + plan.passes[i].particles.size();
        return static_cast<int>(calls);
    }

    static int instances(const FramePlan& plan) {
        size_t n = 0;
        for (size_t i = 0; i < plan.usedPasses; ++i)
            for (const MeshBatch& b : plan.passes[i].batches) n += b.instances.size();
        return static_cast<int>(n);
    }
};

void PlanFrame(benchmark::State& state) {
    City city(static_cast<View>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(&city.render.plan());
    state.counters["drawCalls"] = City::drawCalls(city.render.lastPlan());
    state.counters["instances"] = City::instances(city.render.lastPlan());
    state.counters["renderers"] = city.counts.renderers;
    state.counters["buildings"] = city.counts.buildings;
    state.SetLabel(state.range(0) == kStreet ? "street level" : "150 m up");
}
BENCHMARK(PlanFrame)->Arg(kStreet)->Arg(kAbove)->Unit(benchmark::kMicrosecond);

void SubmitFrame(benchmark::State& state) {
    City city(static_cast<View>(state.range(0)));
    WindowOptions options;
    options.hidden = true;
    options.screenshot = "unused";  // no vsync: swaps never wait
    std::string error;
    auto window = Window::open(options, true, error);
    if (!window) {
        state.SkipWithError(("no OpenGL here: " + error).c_str());
        return;
    }
    GlDevice device(window->es());
    if (!device.ready()) {
        state.SkipWithError(device.error().c_str());
        return;
    }
    FrameStats stats;
    for (auto _ : state) {
        device.draw(city.render.plan(), stats);
        state.PauseTiming();
        window->swap();  // lets the driver finish, outside the measured part
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.SetLabel(std::string(state.range(0) == kStreet ? "street level, " : "150 m up, ") +
                   device.description());
}
BENCHMARK(SubmitFrame)->Arg(kStreet)->Arg(kAbove)->Unit(benchmark::kMicrosecond);

// The generated city (templates/city.json) from the same two places, with its renderers as the generator
// writes them, and marked static as its fixed pieces can be: all but the traffic lamps, whose colours
// change, and the props that may be knocked about.
struct RealCity {
    Engine engine{EngineOptions{}, allRegistrations()};
    RenderSystem& render = *engine.system<RenderSystem>();

    RealCity(View view, bool markStatic) {
        Entity& eye = engine.createEntity("Camera");
        eye.tag("MainCamera");
        eye.transform().position(view == kStreet ? Vec3(-1.5f, 1.7f, -128) : Vec3(-1.5f, 150, -300));
        eye.transform().eulerAngles(view == kStreet ? Vec3(4, 15, 0) : Vec3(40, 15, 0));
        eye.addComponent<Camera>().farClipPlane = 900;
        Entity& sun = engine.createEntity("Sun");
        sun.transform().eulerAngles({50, 30, 0});
        sun.addComponent<Light>().type = LightType::Directional;
        instantiate(engine.assets().load<Template>("templates/city.json"));
        if (markStatic) markFixedPieces();
        engine.step(1.0f / 60.0f);
    }

    void markFixedPieces() {
        std::set<const MeshRenderer*> changing;
        for (TrafficLight* light : engine.findAll<TrafficLight>())
            for (const Ref<MeshRenderer>& lamp : {light->red, light->amber, light->green})
                changing.insert(lamp.get());
        const std::set<std::string> props = {"Bench", "Bin", "Hydrant", "Barrel", "ParkedWreck"};
        for (MeshRenderer* r : engine.findAll<MeshRenderer>())
            if (!changing.count(r) && !props.count(r->entity().name())) r->isStatic(true);
    }
};

void PlanCity(benchmark::State& state) {
    RealCity city(static_cast<View>(state.range(0)), state.range(1) != 0);
    if (city.render.renderers.items().size() + city.render.statics.size() < 1000) {
        state.SkipWithError("templates/city.json is not there");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(&city.render.plan());
    state.counters["drawCalls"] = City::drawCalls(city.render.lastPlan());
    state.counters["instances"] = City::instances(city.render.lastPlan());
    state.counters["static"] = static_cast<double>(city.render.statics.size());
    state.counters["moving"] = static_cast<double>(city.render.renderers.items().size());
    state.SetLabel(std::string(state.range(0) == kStreet ? "street level" : "150 m up") +
                   (state.range(1) ? ", marked static" : ", as generated"));
}
BENCHMARK(PlanCity)->ArgsProduct({{kStreet, kAbove}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The open-world scene as the game loads it; the first load outside the timing warms the caches.
void LoadGameplay(benchmark::State& state) {
    EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "velbrook-render-bench";
    options.headless = true;
    Engine engine(options, allRegistrations());
    auto& scenes = *engine.system<SceneManager>();
    const SceneEntry* gameplay = scenes.byName("Gameplay");
    if (!gameplay || !scenes.loadNow(*gameplay)) {
        state.SkipWithError("the Gameplay scene does not load");
        return;
    }
    for (auto _ : state) {
        scenes.loadNow(*gameplay);
        engine.step(1.0f / 60.0f);  // the scene goes live: creation and first-run steps
    }
    state.counters["staticRenderers"] = static_cast<double>(engine.system<RenderSystem>()->statics.size());
    state.counters["renderers"] =
        static_cast<double>(engine.system<RenderSystem>()->renderers.items().size());
}
BENCHMARK(LoadGameplay)->Unit(benchmark::kMillisecond);

}  // namespace
