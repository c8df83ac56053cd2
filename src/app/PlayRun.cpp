/*
 * Carries a run from its parsed command line to its exit status. playRun loads the script, builds
 * the engine, starts the scene, and only then sets up the replay check, recorder and bot, since
 * these need the engine or the identity of the started scene. RunDrivers owns or points to them
 * and turns them into FrameHooks, which either the headless loop here or runWindowed calls around
 * each step. Failures during the run collect in RunDrivers::status, which counts only when the
 * loop itself returned 0.
 */
#include "app/PlayRun.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/BuildId.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/Registrations.h"
#include "app/ReplayCheck.h"
#include "app/RunReport.h"
#include "app/SessionRecorder.h"
#include "app/StateChecksum.h"
#include "autoplay/Autoplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RunWindowed.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlInputFeed.h"
#include "platform/scene/SceneManager.h"

namespace vb {

namespace {

// A signal handler may do little more than set a volatile sig_atomic_t, so the headless loop reads
// this between frames; the step under way finishes and beforeQuit still runs.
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

// A scene name wins over an index, and with neither the scene at index 0 is started.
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

// Frames a bounded run lasts; 0 for an open-ended one. A replayed recording lasts as long as its session
// unless told otherwise.
int64_t frameBudget(const CommandLine& cl, const InputScript* script) {
    if (cl.frames) return *cl.frames;
    // Rounds up to whole frames, at least one. The 1e-6 absorbs float error in the division: a
    // quotient of 60.0000005 gives 60 frames, not 61, while 60.5 still gives 61.
    if (cl.seconds) return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(*cl.seconds / cl.dt - 1e-6)));
    if (script && script->recorded() && script->recorded()->endFrame) return *script->recorded()->endFrame;
    return 0;
}

int runHeadless(Engine& engine, const CommandLine& cl, int64_t budget, const FrameHooks& hooks) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Scripted events reach the input as a window's events would, in a window of the headless size.
    SdlInputFeed feed(engine.system<Input>());
    int64_t frame = 0;
    auto toInput = [&](const SDL_Event& e) {
        // The hook sees the event before the input does, with the frame whose step will use it, so
        // a recorder can file it under the right frame.
        if (hooks.onEvent) hooks.onEvent(frame, e);
        feed.handle(e, Screen::kDefaultWidth, Screen::kDefaultHeight, Screen::kDefaultWidth,
                    Screen::kDefaultHeight);
    };
    // Bounded runs and the bot go as fast as they can; an open-ended run keeps to real time.
    bool paced = budget == 0 && !cl.autoplay;
    auto next = std::chrono::steady_clock::now();
    for (; !interrupted && !engine.quitting() && (budget == 0 || frame < budget); ++frame) {
        hooks.beforeStep(frame, toInput);
        auto start = std::chrono::steady_clock::now();
        engine.step(cl.dt);
        hooks.afterStep(std::chrono::steady_clock::now() - start);
        if (paced) {
            // The deadline advances by one frame time from the last deadline, not from now, so
            // small oversleeps don't add up; a run that is behind doesn't sleep until it has
            // caught up.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<float>(cl.dt));
            std::this_thread::sleep_until(next);
        }
    }
    // Runs while the engine is still up, and on each way out of the loop: signal, quit request or
    // used-up budget.
    hooks.beforeQuit();
    engine.quit();
    return 0;
}

WindowOptions windowOptions(const CommandLine& cl, int64_t budget) {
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
    // With a screenshot the frame budget is not passed on, so it doesn't switch on the fixed frame
    // time below either; the seconds are still handed over.
    w.frames = cl.screenshot.empty() ? budget : 0;
    // A scripted, recorded, bot-played or bounded run steps a fixed frame time, so it plays out as it
    // would headless and its recording replays it.
    w.fixedFrameTime = !cl.input.empty() || !cl.record.empty() || cl.autoplay || w.frames > 0;
    return w;
}

// A line that ends or refuses a run: once on stderr, and in the log file.
void say(const std::string& line) {
    std::fprintf(stderr, "velbrook: %s\n", line.c_str());
    // Echo is off for this one line because stderr already has it; it is left on afterwards
    // whatever it was before.
    Log::echo(false);
    log(line);
    Log::echo(true);
}

// Asks the engine rather than the command line, so a run started by index or by default also gets
// a scene name to record and compare.
std::string startedSceneName(Engine& engine) {
    return engine.system<SceneManager>()->activeSceneName();
}

// What runs around each frame: the script or the bot in, the recording and the replay's checks out.
struct RunDrivers {
    RunDrivers(const CommandLine& c, Engine& e, RunReport& r) : cl(c), engine(e), report(r) {}
    const CommandLine& cl;
    Engine& engine;
    RunReport& report;
    const InputScript* script = nullptr;
    std::optional<ReplayCheck> replay;
    std::unique_ptr<SessionRecorder> recorder;
    std::unique_ptr<Autoplay> bot;
    int64_t stepped = 0;
    int status = 0;

    void afterStep(std::chrono::duration<double> took) {
        report.frameTook(took);
        // Counts from 0 in step with the frame number given to beforeStep; after the increment,
        // stepped is the number of frames run, which finish receives.
        int64_t frame = stepped++;
        // Falls on the last frame of each interval: an interval of 60 would give frames 59, 119
        // and 179.
        if (recorder && (frame + 1) % SessionRecorder::kChecksumEvery == 0)
            recorder->checksum(frame, stateChecksum(engine));
        if (replay && !replay->check(frame, engine)) fail(replay->line());
        if (!bot) return;
        if (bot->state() == Autoplay::State::Stuck) fail(bot->stuckLine());
        if (bot->state() == Autoplay::State::Done) engine.requestQuit();
    }
    // Doesn't stop the run on the spot: it asks the engine to quit, so the recording and report
    // are still finished in beforeQuit.
    void fail(const std::string& line) {
        say(line);
        status = 1;
        engine.requestQuit();
    }
    // The hooks capture this, so the drivers must stay in place and outlive the run.
    FrameHooks hooks() {
        FrameHooks h;
        h.beforeStep = [this](int64_t frame, const FrameHooks::Feed& feed) {
            if (script) script->deliver(frame, feed);
            if (bot) bot->play(feed);
        };
        // Decided once, when the hooks are built, so the recorder has to be set before hooks() is
        // called; script and bot are looked up on each frame.
        if (recorder) h.onEvent = [this](int64_t frame, const SDL_Event& e) { recorder->event(frame, e); };
        h.afterStep = [this](std::chrono::duration<double> took) { afterStep(took); };
        h.beforeQuit = [this] {
            std::string error;
            // A failed recording doesn't keep the report from being written; either failure makes
            // the status 1.
            if (recorder && !recorder->finish(stepped, error)) fail(error);
            if (!cl.report.empty() && !report.write(cl.report, error)) fail(error);
        };
        return h;
    }
};

}  // namespace

int playRun(const CommandLine& cl, const std::filesystem::path& assetsDir) {
    std::optional<InputScript> script;
    if (!cl.input.empty()) {
        std::string error;
        // Loaded before the engine is built, so a bad script ends the run with status 2 before any
        // scene starts.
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
    RunIdentity run{buildId(), double(cl.dt), cl.seed, startedSceneName(engine)};

    RunDrivers drivers{cl, engine, report};
    if (script) {
        drivers.script = &*script;
        // A hand-written script without a recording's own lines has nothing to compare, so it is
        // played without a replay check.
        if (script->recorded()) {
            drivers.replay.emplace(*script->recorded(), cl.input);
            // Refused before the recorder is opened and before the first step.
            if (std::string refused = drivers.replay->refusal(run); !refused.empty()) {
                say(refused);
                return 2;
            }
        }
    }
    if (!cl.record.empty()) {
        std::string error;
        // The header values come from this run, not from a replayed script; the checksums and end
        // frame start empty.
        drivers.recorder =
            SessionRecorder::open(cl.record, {run.build, run.dt, run.seed, run.scene, {}, {}}, error);
        if (!drivers.recorder) {
            say(error);
            return 1;
        }
    }
    if (cl.autoplay)
        drivers.bot = std::make_unique<Autoplay>(
            engine, cl.goals, cl.autoplayHero ? Autoplay::Plays::HeroLevels : Autoplay::Plays::OpenWorld);

    int64_t budget = frameBudget(cl, drivers.script);
    FrameHooks hooks = drivers.hooks();
    int status = cl.headless ? runHeadless(engine, cl, budget, hooks)
                             : runWindowed(engine, windowOptions(cl, budget), hooks);
    return status != 0 ? status : drivers.status;
}

}  // namespace vb
