#pragma once
// Turns SDL's keyboard, mouse, touch and gamepad events into the input module's feed, in pixels with
// the origin at the bottom-left corner.
#include <cstdint>
#include <map>

#include "platform/input/Keys.h"

union SDL_Event;
struct _SDL_GameController;

namespace vb {

class Input;

class SdlInputFeed {
public:
    explicit SdlInputFeed(Input* input) : input_(input) {}
    ~SdlInputFeed();
    SdlInputFeed(const SdlInputFeed&) = delete;
    SdlInputFeed& operator=(const SdlInputFeed&) = delete;

    // windowSize is in SDL's window units, drawableSize in pixels (they differ on high-density screens).
    void handle(const SDL_Event& event, int windowWidth, int windowHeight, int drawableWidth,
                int drawableHeight);

    static Key keyFor(int32_t sdlKeycode);

    // Set before SDL's video starts: no mouse clicks made up from touches, no touches made up from the
    // mouse, so one contact is only ever one pointer. The feed also drops any that still arrive.
    static void turnOffPointerSynthesis();

private:
    int fingerFor(int64_t sdlFinger, bool allocate);
    Input* input_;
    std::map<int64_t, int> fingers_;
    std::map<int32_t, _SDL_GameController*> pads_;
};

}  // namespace vb
