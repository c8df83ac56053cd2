/*
 * Opens a window, attaches a GL device to the engine's renderer and drives the engine frame by
 * frame. runWindowed() does the setup, then hands a Session to play() or, when a screenshot file
 * is given, to screenshot(). Both loops drain SDL's queue through pump() and then call
 * stepFrame(), so device events that are fed reach the input ahead of the same frame's scripted
 * ones, and both come before the step. Teardown has a fixed order: session, engine, device,
 * window.
 */
#include "platform/render/RunWindowed.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/GlDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlInputFeed.h"

namespace vb {

namespace {

using WallClock = std::chrono::steady_clock;

// Refers to the arguments and locals of runWindowed() and lives only in its inner block, so it
// must not be kept beyond that.
struct Session {
    Engine& engine;
    const WindowOptions& options;
    const FrameHooks& hooks;
    Window& window;
    RenderSystem& render;
    SdlInputFeed feed;
    // Counts from 0 and goes up after the step, so a frame's device events, scripted events and
    // beforeStep hook all see the same number.
    int64_t frame = 0;
};

void resized(Session& s) {
    auto [w, h] = s.window.drawableSize();
    s.render.setScreenSize(w, h);
    s.render.setFullScreen(s.window.fullscreen());
}

bool isFullscreenToggle(const SDL_Event& e) {
    // Key repeats are ignored, or holding the key would flip the window back and forth.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    return e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT));
}

bool isScreenshotKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12;
}

void takeScreenshot(Session& s) {
    std::filesystem::path file = screenshotFile(s.engine.options().dataDir);
    std::error_code ec;
    // The error_code overload keeps a folder that cannot be made from throwing in the middle of a
    // frame.
    std::filesystem::create_directories(file.parent_path(), ec);
    s.render.requestScreenshot(file);  // written, and its path logged, when this frame is drawn
}

// Real and scripted events alike: the window's own keys, then the game's input.
void feedEvent(Session& s, const SDL_Event& e) {
    if (isFullscreenToggle(e)) {
        s.window.toggleFullscreen();
        resized(s);
    }
    if (isScreenshotKey(e)) takeScreenshot(s);
    if (s.hooks.onEvent) s.hooks.onEvent(s.frame, e);
    // Read after a possible full-screen toggle, which can change both sizes the feed scales by.
    auto [ww, wh] = s.window.size();
    auto [dw, dh] = s.window.drawableSize();
    s.feed.handle(e, ww, wh, dw, dh);
}

// One frame: the script's events for it, the step timed, the picture shown.
void stepFrame(Session& s, float frameTime) {
    if (s.hooks.beforeStep) s.hooks.beforeStep(s.frame, [&](const SDL_Event& e) { feedEvent(s, e); });
    // The clock starts after the scripted events and stops before swap(), so the time reported
    // leaves out any wait for vsync.
    auto start = WallClock::now();
    s.engine.step(frameTime);
    if (s.hooks.afterStep) s.hooks.afterStep(WallClock::now() - start);
    ++s.frame;
    s.window.swap();
}

// False once the window is closed. With feedInput off (screenshot runs) the game sees no device input,
// only its script, so the picture does not depend on where the mouse happened to be.
bool pump(Session& s, bool feedInput) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) resized(s);
        if (feedInput) feedEvent(s, e);
    }
    return open;
}

// Leaves the loop when the engine quits, the frame limit is reached (0 or less means no limit) or
// the window closes. pump() is tested last, so no events are taken from the queue for a frame that
// will not run.
int play(Session& s) {
    const WindowOptions& o = s.options;
    auto last = WallClock::now();
    float frameTime =
        o.fixedFrameTime ? o.frameTime : 1.0f / 60.0f;  // the first frame has nothing to measure
    while (!s.engine.quitting() && (o.frames <= 0 || s.frame < o.frames) && pump(s, true)) {
        stepFrame(s, frameTime);
        // Without vsync a fixed step keeps to real time; a measured one only avoids spinning.
        auto pace =
            o.fixedFrameTime
                ? std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<float>(o.frameTime))
                : std::chrono::milliseconds(8);
        // Sleeping until a point in time counts the work already done: with a fixed 20 ms frame
        // and 5 ms of work it sleeps about 15 ms. After an overrun it returns at once, and the
        // lost time is not made up because last is then set to now.
        if (!s.window.vsync()) std::this_thread::sleep_until(last + pace);
        auto now = WallClock::now();
        // The next step gets the time this frame took. With a maximum of 0.1 s, a 2 s stall
        // advances the game by only 0.1 s.
        if (!o.fixedFrameTime)
            frameTime = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, o.maxFrameTime);
        last = now;
    }
    return 0;
}

int screenshot(Session& s) {
    float dt = s.options.frameTime > 0.0f ? s.options.frameTime : 1.0f / 60.0f;
    // A part frame rounds up, so a quotient of 2.5 gives 3 frames; the small subtraction stops a
    // rounding error just above a whole number from adding one. Zero seconds still gives one
    // frame.
    auto frames = static_cast<int64_t>(std::max(1.0, std::ceil(s.options.seconds / dt - 1e-6)));
    for (int64_t frame = 0; frame < frames; ++frame) {
        if (!pump(s, false)) return 1;
        // Asked for before the last step, since the picture is written while that frame is drawn.
        if (frame == frames - 1) s.render.requestScreenshot(s.options.screenshot);
        stepFrame(s, dt);
        if (s.engine.quitting()) break;
    }
    // No result at all, as when the engine quits before the last frame, counts as failure.
    return s.render.screenshotWritten().value_or(false) ? 0 : 1;
}

}  // namespace

std::filesystem::path screenshotFile(const std::filesystem::path& dataDir) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Milliseconds keep two shots within one second apart; they are padded to three digits, so 7
    // becomes 007.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char name[64];
    std::snprintf(name, sizeof name, "velbrook-%s-%03d.png", stamp, static_cast<int>(ms));
    return dataDir / "screenshots" / name;
}

const char* noDisplayAdvice() {
    return "To play without a window and sound run: velbrook --headless";
}

int runWindowed(Engine& engine, const WindowOptions& options, const FrameHooks& hooks) {
    RenderSystem* render = engine.system<RenderSystem>();
    if (!render) {
        log("Cannot open a window: the renderer is not registered");
        return 1;
    }
    bool screenshotRun = !options.screenshot.empty();
    std::string error;
    std::unique_ptr<Window> window = Window::open(options, screenshotRun, error);
    if (!window) {
        // rfind with position 0 is a prefix test: the advice is added only to errors that begin
        // with these words.
        log(error.rfind("No display", 0) == 0 ? error + ". " + noDisplayAdvice() : error);
        return 1;
    }
    GlDevice device(window->es());
    if (!device.ready()) {
        log("Cannot draw: " + device.error());
        return 1;
    }
    if (!options.fontFile.empty()) render->settings.fontFile = options.fontFile;
    render->attachDevice(&device);
    if (!screenshotRun) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (options.sound && !screenshotRun)
        if (AudioSystem* audio = engine.system<AudioSystem>()) audio->openDevice();
    int result = 0;
    {
        // The block ends the session before the engine quits, so the feed closes its controllers
        // while SDL's controller subsystem is still running.
        Session session{engine, options, hooks, *window, *render, SdlInputFeed(engine.system<Input>())};
        resized(session);
        result = screenshotRun ? screenshot(session) : play(session);
    }
    if (hooks.beforeQuit) hooks.beforeQuit();
    engine.quit();  // quit steps and service shutdown (the store is flushed) while the GL context lives
    // The engine belongs to the caller and outlives the local device, so the renderer must let go
    // of the pointer here.
    render->attachDevice(nullptr);
    if (!screenshotRun) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return result;
}

}  // namespace vb
