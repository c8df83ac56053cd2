/*
 * Translates one SDL event at a time into calls on Input, converting key codes, button numbers,
 * axis ranges and coordinates on the way. handle() is the entry point and uses the small mapping
 * functions, whose None or -1 results mean the event is ignored. Two maps carry state from one
 * event to the next: fingers_ ties SDL's finger ids to small touch numbers, and pads_ holds the
 * controllers this feed has opened and must close. Losing focus clears the first, and unplugging a
 * controller removes its entry from the second.
 */
#include "platform/render/SdlInputFeed.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace vb {

namespace {

// Right is 1 and middle is 2 here, whereas SDL numbers middle before right, so subtracting one
// from SDL's number would swap them.
int mouseButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

GamepadButton padButtonOf(uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LB;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RB;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStickClick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStickClick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return GamepadButton::None;
    }
}

// Sticks read up and right as positive, triggers 0 to 1.
std::pair<GamepadAxis, float> padAxisOf(uint8_t axis, int16_t raw) {
    // Raw values run from -32768 to 32767; dividing by 32767 lets full positive travel reach
    // exactly 1, and the clamp trims the -1.00003 at the other end.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return {GamepadAxis::LeftStickX, v};
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL reports a stick pushed up as negative, so the vertical axes change sign: a raw
            // -32767 becomes 1.
            return {GamepadAxis::LeftStickY, -v};
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return {GamepadAxis::RightStickX, v};
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return {GamepadAxis::RightStickY, -v};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return {GamepadAxis::LT, std::max(v, 0.0f)};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return {GamepadAxis::RT, std::max(v, 0.0f)};
        default:
            return {GamepadAxis::None, 0.0f};
    }
}

}  // namespace

// Needs SDL's controller subsystem still running, so a feed has to go before that is shut down.
SdlInputFeed::~SdlInputFeed() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlInputFeed::turnOffPointerSynthesis() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Works on key codes, which follow the keyboard layout, not on physical key positions. The three
// range checks rely on Key keeping its letters, digits and function keys consecutive and in SDL's
// order: SDLK_w is 22 past SDLK_a, so it becomes the entry 22 past Key::A.
Key SdlInputFeed::keyFor(int32_t k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// Gives the touch number for an SDL finger id. Only a finger going down passes allocate; for the
// others an unknown id yields -1, so a move or lift without a known press is dropped.
int SdlInputFeed::fingerFor(int64_t sdlFinger, bool allocate) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end() || !allocate) return it == fingers_.end() ? -1 : it->second;
    // The lowest number no finger on the screen holds, as phones number their touches.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    // With numbers 0 and 1 held and 0 then lifted, the next finger gets 0 again, not 2.
    fingers_[sdlFinger] = id;
    return id;
}

// Sizes come in with each event, so the feed keeps no copy that could go stale after a resize or a
// move to another screen.
void SdlInputFeed::handle(const SDL_Event& e, int windowWidth, int windowHeight, int drawableWidth,
                          int drawableHeight) {
    // Without an Input nothing is tracked either: no controllers are opened and no fingers are
    // numbered.
    if (!input_) return;
    // Mouse positions arrive in window units, so they need this scale; a window size of zero falls
    // back to 1 instead of dividing by zero.
    float sx = windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1.0f;
    float sy = windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1.0f;
    // Flips y as well as scaling: in a 640x360 window with a 1280x720 drawable, (100, 60) becomes
    // (200, 600).
    auto pixel = [&](int x, int y) { return Vec2(float(x) * sx, float(windowHeight - y) * sy); };
    // Touch positions are fractions of the window from its top-left corner, so they go straight to
    // pixels: with the same drawable, (0.25, 0.75) becomes (320, 180).
    auto fingerPixel = [&](float x, float y) {
        return Vec2(x * float(drawableWidth), (1.0f - y) * float(drawableHeight));
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key = keyFor(e.key.keysym.sym);
            if (key == Key::None || e.key.repeat) break;
            if (e.type == SDL_KEYDOWN)
                input_->pressKey(key);
            else
                input_->releaseKey(key);
            break;
        }
        case SDL_MOUSEMOTION:
            // Events SDL made up from a touch are passed on with a flag, not filtered here; Input
            // decides what to do with them.
            input_->moveMouse(pixel(e.motion.x, e.motion.y), e.motion.which == SDL_TOUCH_MOUSEID);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = mouseButtonOf(e.button.button);
            if (button < 0) break;
            bool fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
            // The pointer moves first, so the press or release takes effect at the event's own
            // position.
            input_->moveMouse(pixel(e.button.x, e.button.y), fromTouch);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input_->pressMouseButton(button, fromTouch);
            else
                input_->releaseMouseButton(button, fromTouch);
            break;
        }
        case SDL_MOUSEWHEEL:
            // The precise value keeps the fractions of a step that trackpads and smooth wheels
            // report.
            input_->scrollMouse(e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
            input_->touchDown(fingerFor(e.tfinger.fingerId, true), fingerPixel(e.tfinger.x, e.tfinger.y),
                              e.tfinger.touchId == SDL_MOUSE_TOUCHID);
            break;
        case SDL_FINGERMOTION:
            if (int id = fingerFor(e.tfinger.fingerId, false); id >= 0)
                input_->touchMove(id, fingerPixel(e.tfinger.x, e.tfinger.y),
                                  e.tfinger.touchId == SDL_MOUSE_TOUCHID);
            break;
        case SDL_FINGERUP:
            if (int id = fingerFor(e.tfinger.fingerId, false); id >= 0) {
                input_->touchUp(id, e.tfinger.touchId == SDL_MOUSE_TOUCHID);
                // Erased after touchUp() has used the number, which frees it for the next finger.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends button and axis events only for controllers that are open. Here which is a
            // device index, but in the removal event it is an instance id, so the map is keyed by
            // the instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // A button held while the controller is pulled out could otherwise stay down.
                input_->releaseAll();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b = padButtonOf(e.cbutton.button);
            if (b == GamepadButton::None) break;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                input_->pressGamepadButton(gamepadButtonName(b));
            else
                input_->releaseGamepadButton(gamepadButtonName(b));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto [axis, value] = padAxisOf(e.caxis.axis, e.caxis.value);
            if (axis != GamepadAxis::None) input_->setGamepadAxis(gamepadAxisName(axis), value);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Lifts that happen while the window is out of focus may never arrive. Forgetting
                // the ids makes a late lift harmless and lets a reused id start as a new touch.
                fingers_.clear();
                input_->releaseAll();
            }
            break;
        default:
            break;
    }
}

}  // namespace vb
