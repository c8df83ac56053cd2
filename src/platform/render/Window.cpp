/*
 * Opens an SDL window with an OpenGL context and hands it out as an owning pointer, or returns
 * null with the reason in error. open() goes from the display check to SDL start-up, window,
 * context and swap interval, and this order matters because the later steps use what the earlier
 * ones made. Once the Window object exists, a failing step simply returns, and the destructor
 * releases whatever had been made. The calls on an open window pass straight to SDL with window_.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/render/SdlInputFeed.h"

namespace vb {

namespace {

bool displayless(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// SDL keeps these attributes globally until a context is made, so each attempt sets all three:
// core 3.3 first, then ES 3.0 if that fails.
SDL_GLContext makeContext(SDL_Window* window, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(window);
}

// Without an X or Wayland display SDL would fall back to drawing off screen, which suits screenshots
// but not play; asking first also spares the user the graphics libraries' own complaints.
bool noDesktopDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return v && *v;
    };
    // Naming a video driver overrides this check; open() still turns down a display-less one for
    // play.
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, bool offscreenOk, std::string& error) {
    if (!offscreenOk && noDesktopDisplay()) {
        error = "No display to open a window on (DISPLAY is not set)";
        return nullptr;
    }
    SdlInputFeed::turnOffPointerSynthesis();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("No display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // SDL may return null here, which a std::string cannot be built from.
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (displayless(w->driver_) && !offscreenOk) {
        error = "No display to open a window on (only the " + w->driver_ + " video driver is available)";
        return nullptr;
    }
    // Set before the window is created, because SDL picks the pixel format then.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!w->window_) {
        error = std::string("Cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    w->context_ = makeContext(w->window_, false);
    if (!w->context_) {
        w->es_ = true;
        w->context_ = makeContext(w->window_, true);
    }
    if (!w->context_) {
        error = std::string("Cannot make an OpenGL 3.3 or OpenGL ES 3 context: ") + SDL_GetError();
        return nullptr;
    }
    // Screenshot runs go as fast as they can; play keeps to the display's rate.
    w->vsync_ = options.screenshot.empty() && SDL_GL_SetSwapInterval(1) == 0;
    // Also reached when the driver refuses an interval of 1.
    if (!w->vsync_) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    // The context goes before its window; either may be null after a failed open().
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

std::pair<int, int> Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

std::pair<int, int> Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // The desktop flag takes over the screen at its current resolution; 0 goes back to a window.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

unsigned Window::id() const {
    return SDL_GetWindowID(window_);
}

}  // namespace vb
