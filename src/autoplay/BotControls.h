#pragma once
// The bot's hands: the keyboard and the mouse, driven as a player drives them. Each call makes the
// SDL events a real device would send, for the input path that a person's devices and scripts feed.
// The pointer starts where a script's does, at the bottom-left corner of the default window.
#include <SDL2/SDL_events.h>

#include <functional>
#include <set>

#include "platform/math/Math.h"

namespace vb {

class BotControls {
public:
    using Feed = std::function<void(const SDL_Event&)>;

    explicit BotControls(Vec2 screenPixels) : screen_(screenPixels) {}
    void screen(Vec2 pixels) { screen_ = pixels; }

    void hold(SDL_Keycode key, bool down, const Feed& feed);  // only changes are sent
    void releaseAll(const Feed& feed);
    void turn(float dx, float dy, const Feed& feed);  // a relative mouse move, in window units
    // A left click at a screen pixel (origin bottom-left): the pointer goes there, the button goes
    // down; the button comes up on the next call to finishClick.
    void pressAt(Vec2 pixel, const Feed& feed);
    void finishClick(const Feed& feed);
    // The left button where the pointer is, as a punch or a shot in play.
    void leftButton(bool down, const Feed& feed) {
        if (down != buttonDown_) button(down, feed);
    }
    bool clicking() const { return buttonDown_; }

private:
    void movePointer(int x, int y, const Feed& feed);
    void button(bool down, const Feed& feed);

    Vec2 screen_;
    int x_ = 0, y_ = 720;
    bool buttonDown_ = false;
    std::set<SDL_Keycode> held_;
};

}  // namespace vb
