/*
 * Turns key and pointer requests into SDL events and hands each one to the caller's feed. The held
 * keys, the button state and the last pointer place are kept between calls: they decide whether an
 * event is due and give a motion its relative part. A pressAt leaves the button down until
 * finishClick or releaseAll follows.
 */
#include "autoplay/BotControls.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace vb {

void BotControls::hold(SDL_Keycode key, bool down, const Feed& feed) {
    if (held_.contains(key) == down) return;
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    feed(e);
}

void BotControls::releaseAll(const Feed& feed) {
    // Walks a copy, because hold erases from held_ while the loop runs.
    for (SDL_Keycode key : std::set<SDL_Keycode>(held_)) hold(key, false, feed);
    if (buttonDown_) finishClick(feed);
}

void BotControls::movePointer(int x, int y, const Feed& feed) {
    if (x == x_ && y == y_) return;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The relative move needs the old place, so it is taken before x_ and y_ change below.
    e.motion.xrel = x - x_;
    e.motion.yrel = y - y_;
    e.motion.x = x_ = x;
    e.motion.y = y_ = y;
    feed(e);
}

void BotControls::turn(float dx, float dy, const Feed& feed) {
    movePointer(x_ + int(std::lround(dx)), y_ + int(std::lround(dy)), feed);
}

void BotControls::button(bool down, const Feed& feed) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x_;
    e.button.y = y_;
    buttonDown_ = down;
    feed(e);
}

void BotControls::pressAt(Vec2 pixel, const Feed& feed) {
    // Window units match pixels on the desktop; y runs down from the top.
    movePointer(int(std::lround(pixel.x)), int(std::lround(screen_.y - pixel.y)), feed);
    button(true, feed);
}

void BotControls::finishClick(const Feed& feed) {
    if (buttonDown_) button(false, feed);
}

}  // namespace vb
