#pragma once
// Plays the engine in a window: SDL events into input, real-time frames with the frame time clamped
// after stalls, drawing and sound, until the window closes or the game quits. Or, given a screenshot
// file, renders the asked-for stretch of game time at a fixed frame time and writes the last frame.
// Either way the engine is shut down cleanly (quit steps, services, the store) before the window goes.
#include "platform/render/Window.h"

namespace vb {

class Engine;

// 0 when it ran (and the screenshot, if asked for, was written); 1 with a logged line otherwise.
int runWindowed(Engine& engine, const WindowOptions& options);

// What to tell someone who asked for a window on a machine without a display (it follows the reason).
const char* noDisplayAdvice();

}  // namespace vb
