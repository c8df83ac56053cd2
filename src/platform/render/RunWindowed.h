#pragma once
// Plays the engine in a window: SDL events into input, real-time frames with the frame time clamped
// after stalls, drawing and sound, until the window closes or the game quits. Or, given a screenshot
// file, renders the asked-for stretch of game time at a fixed frame time and writes the last frame.
// Either way the engine is shut down cleanly (quit steps, services, the store) before the window goes.
// F12 in play writes a screenshot to the data folder's screenshots/ and logs its path.
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/render/Window.h"

union SDL_Event;

namespace vb {

class Engine;

// What the caller does around each frame of a run, windowed or headless: scripted events go in before
// the step (through the same translation as the devices' own), the step's wall time comes out after it,
// and the last look at the world is taken before the engine shuts down.
struct FrameHooks {
    using Feed = std::function<void(const SDL_Event&)>;
    std::function<void(int64_t frame, const Feed& feed)> beforeStep;
    // Every event that reaches the game's input, a device's or a script's, with the frame it goes into.
    std::function<void(int64_t frame, const SDL_Event& event)> onEvent;
    std::function<void(std::chrono::duration<double> stepTime)> afterStep;
    std::function<void()> beforeQuit;
};

// 0 when it ran (and the screenshot, if asked for, was written); 1 with a logged line otherwise.
int runWindowed(Engine& engine, const WindowOptions& options, const FrameHooks& hooks = {});

// Where F12 puts a screenshot taken now.
std::filesystem::path screenshotFile(const std::filesystem::path& dataDir);

// What to tell someone who asked for a window on a machine without a display (it follows the reason).
const char* noDisplayAdvice();

}  // namespace vb
