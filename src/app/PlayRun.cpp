#include "app/PlayRun.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/Registrations.h"
#include "app/RunReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RunWindowed.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlInputFeed.h"
#include "platform/scene/SceneManager.h"

namespace vb {

namespace {

volatile std::sig_atomic_t interrupted = 0;
void onSignal(int) {
    interrupted = 1;
}

EngineOptions engineOptions(const CommandLine& cl, const std::filesystem::path& assetsDir) {
    EngineOptions o;
    o.assetsDir = assetsDir;
    o.dataDir = cl.dataDir;
    o.seed = cl.seed;
    o.headless = cl.headless;
    o.touchControls = cl.touch;
    o.dev = cl.dev;
    return o;
}

bool startScene(SceneManager& scenes, const CommandLine& cl) {
    const SceneEntry* entry =
        !cl.scene.empty() ? scenes.byName(cl.scene) : scenes.byIndex(cl.sceneIndex.value_or(0));
    if (!entry) {
        std::string which = !cl.scene.empty() ? cl.scene : std::to_string(cl.sceneIndex.value_or(0));
        log("No scene \"" + which + "\" in assets/scenes/build.json");
        return false;
    }
    return scenes.loadNow(*entry);
}

// Frames a bounded run lasts; 0 for an open-ended one.
int64_t frameBudget(const CommandLine& cl) {
    if (cl.frames) return *cl.frames;
    if (cl.seconds) return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(*cl.seconds / cl.dt - 1e-6)));
    return 0;
}

int runHeadless(Engine& engine, const CommandLine& cl, const FrameHooks& hooks) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Scripted events reach the input as a window's events would, in a window of the headless size.
    SdlInputFeed feed(engine.system<Input>());
    auto toInput = [&](const SDL_Event& e) {
        feed.handle(e, Screen::kDefaultWidth, Screen::kDefaultHeight, Screen::kDefaultWidth,
                    Screen::kDefaultHeight);
    };
    int64_t budget = frameBudget(cl);
    // Bounded runs go as fast as they can; an open-ended run keeps to real time.
    bool paced = budget == 0;
    auto next = std::chrono::steady_clock::now();
    for (int64_t frame = 0; !interrupted && !engine.quitting() && (budget == 0 || frame < budget); ++frame) {
        hooks.beforeStep(frame, toInput);
        auto start = std::chrono::steady_clock::now();
        engine.step(cl.dt);
        hooks.afterStep(std::chrono::steady_clock::now() - start);
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<float>(cl.dt));
            std::this_thread::sleep_until(next);
        }
    }
    hooks.beforeQuit();
    engine.quit();
    return 0;
}

WindowOptions windowOptions(const CommandLine& cl) {
    WindowOptions w;
    w.fullscreen = cl.fullscreen;
    if (cl.windowWidth > 0) {
        w.width = cl.windowWidth;
        w.height = cl.windowHeight;
    }
    w.fontFile = cl.font;
    w.screenshot = cl.screenshot;
    w.seconds = cl.seconds.value_or(0.0);
    w.frameTime = cl.dt;
    w.frames = cl.screenshot.empty() ? frameBudget(cl) : 0;
    // A scripted or bounded run steps a fixed frame time, so it plays out as it would headless.
    w.fixedFrameTime = !cl.input.empty() || w.frames > 0;
    return w;
}

}  // namespace

int playRun(const CommandLine& cl, const std::filesystem::path& assetsDir) {
    std::optional<InputScript> script;
    if (!cl.input.empty()) {
        std::string error;
        script = InputScript::load(cl.input, cl.dt, error);
        if (!script) {
            std::fprintf(stderr, "velbrook: %s\n", error.c_str());
            log(error);
            return 2;
        }
    }

    Log::echo(true);
    log(std::string("velbrook ") + VB_VERSION + ", assets in " + assetsDir.string() + ", data in " +
        cl.dataDir);
    Engine engine(engineOptions(cl, assetsDir), allRegistrations());
    RunReport report(engine);
    if (!startScene(*engine.system<SceneManager>(), cl)) return 1;

    bool reportWritten = true;
    FrameHooks hooks;
    hooks.beforeStep = [&](int64_t frame, const FrameHooks::Feed& feed) {
        if (script) script->deliver(frame, feed);
    };
    hooks.afterStep = [&](std::chrono::duration<double> took) { report.frameTook(took); };
    hooks.beforeQuit = [&] {
        if (cl.report.empty()) return;
        std::string error;
        reportWritten = report.write(cl.report, error);
        if (!reportWritten) log(error);
    };

    int status = cl.headless ? runHeadless(engine, cl, hooks) : runWindowed(engine, windowOptions(cl), hooks);
    return status != 0 ? status : reportWritten ? 0 : 1;
}

}  // namespace vb
