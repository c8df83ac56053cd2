// The CPU cost of drawing one frame: a city block of 2,000 boxes and a 50-widget interface. PlanFrame is
// the scene walk, culling, batching and UI triangles; SubmitFrame adds handing that plan to OpenGL, where
// a display (or Mesa's off-screen driver) lets us open a hidden window. Both report the draw calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace vb;

constexpr int kBoxes = 2000;
constexpr int kWidgets = 50;

struct City {
    Engine engine{
        EngineOptions{},
        {registerSceneTypes, registerAudioTypes, registerInputTypes, registerUiTypes, registerRenderTypes}};
    RenderSystem& render = *engine.system<RenderSystem>();

    City() {
        Entity& eye = engine.createEntity("Camera");
        eye.tag("MainCamera");
        eye.transform().position({0, 60, -90});
        eye.transform().eulerAngles({30, 0, 0});
        eye.addComponent<Camera>();
        Entity& sun = engine.createEntity("Sun");
        sun.transform().eulerAngles({50, 30, 0});
        sun.addComponent<Light>().type = LightType::Directional;
        Asset<Texture> facade = engine.assets().load<Texture>("textures/checker.png");
        for (int i = 0; i < kBoxes; ++i) building(i, facade);
        interface();
        engine.step(1.0f / 60.0f);
    }

    void building(int i, const Asset<Texture>& facade) {
        Entity& e = engine.createEntity("Building");
        float height = 2.0f + float(i * 7 % 13);
        e.transform().position({float(i % 50) * 3.0f - 75.0f, height / 2, float(i / 50) * 3.0f});
        e.transform().localScale({2, height, 2});
        auto& r = e.addComponent<MeshRenderer>();
        r.material.color = {0.4f + 0.1f * float(i % 5), 0.4f, 0.45f, 1.0f};
        if (i % 3 == 0) r.material.mainTexture = facade;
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
};

void PlanFrame(benchmark::State& state) {
    City city;
    for (auto _ : state) benchmark::DoNotOptimize(&city.render.plan());
    state.counters["drawCalls"] = City::drawCalls(city.render.lastPlan());
    state.counters["boxes"] = kBoxes;
    state.counters["widgets"] = kWidgets;
}
BENCHMARK(PlanFrame)->Unit(benchmark::kMicrosecond);

void SubmitFrame(benchmark::State& state) {
    City city;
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
    state.SetLabel(device.description());
}
BENCHMARK(SubmitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
