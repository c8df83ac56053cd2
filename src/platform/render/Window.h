#pragma once
// The game's window and its OpenGL context, through SDL. OpenGL 3.3 core on the desktop, OpenGL ES 3
// where that is what the platform offers.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

struct SDL_Window;

namespace vb {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;
    std::string title = "Velbrook";
    bool sound = true;
    std::filesystem::path fontFile;  // empty: the render settings' font
    // A screenshot run: render this many seconds of game time at a fixed frame time, write the PNG, stop.
    std::filesystem::path screenshot;
    double seconds = 0.0;
    float frameTime = 1.0f / 60.0f;
    // Play: stop after this many frames (0: when the window closes), each frameTime long if
    // fixedFrameTime (scripted runs replay exactly), else as long as it really took.
    int64_t frames = 0;
    bool fixedFrameTime = false;
    // The real-time loop lets no frame cover more than this, so a stall does not fling things about.
    float maxFrameTime = 0.1f;
};

class Window {
public:
    // offscreenOk: a run that only needs pixels may use a display-less driver; play needs a real display.
    static std::unique_ptr<Window> open(const WindowOptions& options, bool offscreenOk, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void swap();
    std::pair<int, int> drawableSize() const;  // pixels
    std::pair<int, int> size() const;          // window units, as mouse positions come
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    bool es() const { return es_; }
    bool vsync() const { return vsync_; }
    unsigned id() const;
    const std::string& driver() const { return driver_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool es_ = false;
    bool vsync_ = false;
    std::string driver_;
};

}  // namespace vb
