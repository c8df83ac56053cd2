#include "platform/render/RunWindowed.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

struct Session {
    Engine& engine;
    const WindowOptions& options;
    Window& window;
    RenderSystem& render;
    SdlInputFeed feed;
};

void resized(Session& s) {
    auto [w, h] = s.window.drawableSize();
    s.render.setScreenSize(w, h);
    s.render.setFullScreen(s.window.fullscreen());
}

bool isFullscreenToggle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    return e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT));
}

// False once the window is closed. With feedInput off (screenshot runs) the game sees no input at all,
// so the picture does not depend on where the mouse happened to be.
bool pump(Session& s, bool feedInput) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) resized(s);
        if (!feedInput) continue;
        if (isFullscreenToggle(e)) {
            s.window.toggleFullscreen();
            resized(s);
        }
        auto [ww, wh] = s.window.size();
        auto [dw, dh] = s.window.drawableSize();
        s.feed.handle(e, ww, wh, dw, dh);
    }
    return open;
}

int play(Session& s) {
    auto last = WallClock::now();
    float frameTime = 1.0f / 60.0f;  // the first frame has nothing to measure
    while (!s.engine.quitting() && pump(s, true)) {
        s.engine.step(frameTime);
        s.window.swap();
        if (!s.window.vsync()) std::this_thread::sleep_until(last + std::chrono::milliseconds(8));
        auto now = WallClock::now();
        frameTime =
            std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, s.options.maxFrameTime);
        last = now;
    }
    return 0;
}

int screenshot(Session& s) {
    float dt = s.options.frameTime > 0.0f ? s.options.frameTime : 1.0f / 60.0f;
    auto frames = static_cast<int64_t>(std::max(1.0, std::ceil(s.options.seconds / dt - 1e-6)));
    for (int64_t frame = 0; frame < frames; ++frame) {
        if (!pump(s, false)) return 1;
        if (frame == frames - 1) s.render.requestScreenshot(s.options.screenshot);
        s.engine.step(dt);
        s.window.swap();
        if (s.engine.quitting()) break;
    }
    return s.render.screenshotWritten().value_or(false) ? 0 : 1;
}

}  // namespace

const char* noDisplayAdvice() {
    return "To play without a window and sound run: velbrook --headless";
}

int runWindowed(Engine& engine, const WindowOptions& options) {
    RenderSystem* render = engine.system<RenderSystem>();
    if (!render) {
        log("Cannot open a window: the renderer is not registered");
        return 1;
    }
    bool screenshotRun = !options.screenshot.empty();
    std::string error;
    std::unique_ptr<Window> window = Window::open(options, screenshotRun, error);
    if (!window) {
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
        Session session{engine, options, *window, *render, SdlInputFeed(engine.system<Input>())};
        resized(session);
        result = screenshotRun ? screenshot(session) : play(session);
    }
    engine.quit();  // quit steps and service shutdown (the store is flushed) while the GL context lives
    render->attachDevice(nullptr);
    if (!screenshotRun) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return result;
}

}  // namespace vb
