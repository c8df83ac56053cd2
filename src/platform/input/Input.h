#pragma once
// Keyboard, mouse, touches and gamepad as the game sees them during one frame.
//
// Whoever feeds input (the window's event pump, a test, a replay) calls the feeding methods at any time;
// the events are applied in order when the next frame starts, so "went down this frame" lasts exactly one
// frame. A release that follows a press of the same key (or finger) before a frame has seen the press is
// held back to the next frame, so a tap is never lost. Mouse events that the platform makes up from a
// touch, and touches made up from the mouse, are marked and dropped: each finger is its own pointer and
// the mouse is one pointer, never both for one contact.
//
// Screen positions are in pixels, origin at the bottom-left corner, y up.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"
#include "platform/input/Keys.h"
#include "platform/input/VirtualInput.h"
#include "platform/math/Math.h"

namespace vb {

class Registry;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input : public System {
public:
    explicit Input(Engine& engine);
    ~Input() override;
    static Input& current();  // the running engine's input

    // ---- reading: the state of the frame that is running -------------------------------------------
    bool key(std::string_view name) const;      // held
    bool keyDown(std::string_view name) const;  // went down this frame
    bool keyUp(std::string_view name) const;    // went up this frame
    bool key(Key k) const { return held(k); }
    bool keyDown(Key k) const { return went(k, downs_); }
    bool keyUp(Key k) const { return went(k, ups_); }
    bool anyKey() const;
    bool anyKeyDown() const;

    bool mouseButton(int button) const { return key(mouseKey(button)); }
    bool mouseButtonDown(int button) const { return keyDown(mouseKey(button)); }
    bool mouseButtonUp(int button) const { return keyUp(mouseKey(button)); }
    Vec2 mousePosition() const { return mouse_; }
    Vec2 mouseDelta() const { return mouse_ - mouseAtFrameStart_; }
    float mouseScroll() const { return scroll_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    const Touch* touch(int fingerId) const;

    bool gamepadButton(std::string_view name) const;
    bool gamepadButtonDown(std::string_view name) const;
    bool gamepadButtonUp(std::string_view name) const;
    float gamepadAxis(std::string_view name) const;
    // An axis read as a button: held past the threshold, and whether it crossed it this frame.
    bool gamepadAxisHeld(std::string_view name, float threshold = kAxisPressThreshold) const;
    bool gamepadAxisDown(std::string_view name, float threshold = kAxisPressThreshold) const;
    bool gamepadAxisUp(std::string_view name, float threshold = kAxisPressThreshold) const;

    // Whether the on-screen controls are wanted: set by the --touch option and by the first real touch.
    bool touchMode() const { return touchMode_; }
    void setTouchMode(bool on) { touchMode_ = on; }

    VirtualInput& virtualInput() { return virtual_; }
    const VirtualInput& virtualInput() const { return virtual_; }
    int64_t frame() const { return frame_; }

    // ---- feeding: applied when the next frame starts ------------------------------------------------
    void pressKey(std::string_view name);
    void releaseKey(std::string_view name);
    void tapKey(std::string_view name);  // down for one frame, up the next
    void pressKey(Key k) { push({Event::KeyDown, int(k)}); }
    void releaseKey(Key k) { push({Event::KeyUp, int(k)}); }

    void moveMouse(Vec2 position, bool fromTouch = false);
    void pressMouseButton(int button, bool fromTouch = false);
    void releaseMouseButton(int button, bool fromTouch = false);
    void scrollMouse(float amount);

    void touchDown(int fingerId, Vec2 position, bool fromMouse = false);
    void touchMove(int fingerId, Vec2 position, bool fromMouse = false);
    void touchUp(int fingerId, bool fromMouse = false);
    void touchCancel(int fingerId);

    void pressGamepadButton(std::string_view name);
    void releaseGamepadButton(std::string_view name);
    void setGamepadAxis(std::string_view name, float value);  // clamped to [-1, 1]

    void releaseAll();  // focus lost: every key, button, touch and axis lets go at the next frame

    void beginFrame() override;

    static constexpr float kAxisPressThreshold = 0.5f;

private:
    struct Event {
        enum Kind {
            KeyDown,
            KeyUp,
            MouseMove,
            Scroll,
            TouchDown,
            TouchMove,
            TouchUp,
            TouchCancel,
            PadDown,
            PadUp,
            PadAxis,
            ReleaseAll
        };
        Kind kind;
        int code = 0;  // key, finger, pad button or pad axis
        Vec2 position{0.0f};
        float value = 0.0f;
    };
    struct FrameMarks;

    void push(Event e) { queue_.push_back(e); }
    bool apply(const Event& e, FrameMarks& marks);  // false: held back to the next frame
    void applyTouch(const Event& e);
    void startFrame();
    bool held(Key k) const { return k != Key::None && held_[size_t(k)]; }
    bool went(Key k, const std::array<bool, size_t(Key::Count)>& set) const {
        return k != Key::None && set[size_t(k)];
    }
    Key knownKey(std::string_view name) const;  // logs an unknown name once
    GamepadButton knownButton(std::string_view name) const;
    GamepadAxis knownAxis(std::string_view name) const;
    void unknown(std::string_view what, std::string_view name) const;

    std::vector<Event> queue_;
    int64_t frame_ = 0;
    std::array<bool, size_t(Key::Count)> held_{}, downs_{}, ups_{};
    std::array<bool, size_t(GamepadButton::Count)> padHeld_{}, padDowns_{}, padUps_{};
    std::array<float, size_t(GamepadAxis::Count)> axes_{}, axesBefore_{};
    Vec2 mouse_{0.0f}, mouseAtFrameStart_{0.0f};
    float scroll_ = 0.0f;
    std::vector<Touch> touches_;
    VirtualInput virtual_;
    bool touchMode_ = false;
    int reportSection_ = 0;
    mutable std::set<std::string, std::less<>> reported_;
};

void registerInputTypes(Registry& registry);

}  // namespace vb
