/*
 * Answers from the current RenderSystem; without one, the size falls back to the default constants
 * and full screen reads as false.
 */
#include "platform/render/Screen.h"

#include "platform/render/RenderSystem.h"

namespace vb {

int Screen::width() {
    RenderSystem* r = RenderSystem::current();
    return r ? r->screenWidth() : kDefaultWidth;
}

int Screen::height() {
    RenderSystem* r = RenderSystem::current();
    return r ? r->screenHeight() : kDefaultHeight;
}

bool Screen::fullScreen() {
    RenderSystem* r = RenderSystem::current();
    return r && r->fullScreen();
}

}  // namespace vb
