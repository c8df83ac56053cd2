/*
 * Collects input events in a queue and turns them into a stable picture of one frame. The feeding
 * methods translate names and append events; beginFrame clears the per-frame state, then applies
 * queued events in order until one has to wait. The reading methods look only at the resulting
 * arrays and touch list, so their answers do not change between two calls of beginFrame. Names
 * that match nothing read as not held or zero, and feed no event.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vb {

// What changed during the frame being applied; a second change to the same key or finger waits.
struct Input::FrameMarks {
    std::array<bool, size_t(Key::Count)> keys{};
    std::array<bool, size_t(GamepadButton::Count)> pads{};
    std::set<int> fingers;
    bool any = false;
};

Input::Input(Engine& engine) : System(engine), touchMode_(engine.options().touchControls) {
    // What the on-screen controls did, so a scripted run can show a tap reached the game.
    reportSection_ = engine.reportSections().add("virtualInput", [this](nlohmann::json& j) {
        j["presses"] = virtual_.pressCounts();
        j["axes"] = virtual_.axisValues();
    });
}

Input::~Input() {
    engine().reportSections().remove(reportSection_);
}

Input& Input::current() {
    // An engine must be current and must have this system registered, otherwise there is nothing
    // to return.
    Input* input = Engine::current().system<Input>();
    assert(input && "registerInputTypes was not called");
    return *input;
}

// ---- reading ---------------------------------------------------------------------------------------

void Input::unknown(std::string_view what, std::string_view name) const {
    std::string line = "Input: unknown " + std::string(what) + " \"" + std::string(name) + "\"";
    // The insert succeeds only for a line not seen before, so a script asking for a bad name every
    // frame logs it once. The kind is part of the line, so the same bad name used as a key and as
    // an axis is reported for each.
    if (reported_.insert(line).second) log(line);
}

Key Input::knownKey(std::string_view name) const {
    Key k = keyFromName(name);
    if (k == Key::None) unknown("key", name);
    return k;
}

GamepadButton Input::knownButton(std::string_view name) const {
    GamepadButton b = gamepadButtonFromName(name);
    if (b == GamepadButton::None) unknown("gamepad button", name);
    return b;
}

GamepadAxis Input::knownAxis(std::string_view name) const {
    GamepadAxis a = gamepadAxisFromName(name);
    if (a == GamepadAxis::None) unknown("gamepad axis", name);
    return a;
}

bool Input::key(std::string_view name) const {
    // An unknown name arrives as Key::None, which held() and went() answer with false before they
    // index the array.
    return held(knownKey(name));
}
bool Input::keyDown(std::string_view name) const {
    return went(knownKey(name), downs_);
}
bool Input::keyUp(std::string_view name) const {
    return went(knownKey(name), ups_);
}
bool Input::anyKey() const {
    // Mouse buttons are stored as keys, so they count here; gamepad buttons have their own array
    // and do not.
    return std::find(held_.begin(), held_.end(), true) != held_.end();
}
bool Input::anyKeyDown() const {
    return std::find(downs_.begin(), downs_.end(), true) != downs_.end();
}

// The pointer leads into the touch list and must not be kept past the next beginFrame, which
// erases and appends entries. A finger that ended in this frame is still found.
const Touch* Input::touch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::gamepadButton(std::string_view name) const {
    GamepadButton b = knownButton(name);
    return b != GamepadButton::None && padHeld_[size_t(b)];
}
bool Input::gamepadButtonDown(std::string_view name) const {
    GamepadButton b = knownButton(name);
    return b != GamepadButton::None && padDowns_[size_t(b)];
}
bool Input::gamepadButtonUp(std::string_view name) const {
    GamepadButton b = knownButton(name);
    return b != GamepadButton::None && padUps_[size_t(b)];
}
float Input::gamepadAxis(std::string_view name) const {
    GamepadAxis a = knownAxis(name);
    return a == GamepadAxis::None ? 0.0f : axes_[size_t(a)];
}
bool Input::gamepadAxisHeld(std::string_view name, float threshold) const {
    return gamepadAxis(name) > threshold;
}
bool Input::gamepadAxisDown(std::string_view name, float threshold) const {
    GamepadAxis a = knownAxis(name);
    // Compares this frame's value with the one saved by startFrame. With a threshold of 0.5, going
    // from 0.3 to 0.7 is a press, while exactly 0.5 still counts as released. Only the positive
    // direction is tested, so -0.9 is not held.
    return a != GamepadAxis::None && axes_[size_t(a)] > threshold && axesBefore_[size_t(a)] <= threshold;
}
bool Input::gamepadAxisUp(std::string_view name, float threshold) const {
    GamepadAxis a = knownAxis(name);
    return a != GamepadAxis::None && axes_[size_t(a)] <= threshold && axesBefore_[size_t(a)] > threshold;
}

// ---- feeding ---------------------------------------------------------------------------------------

void Input::pressKey(std::string_view name) {
    if (Key k = knownKey(name); k != Key::None) pressKey(k);
}
void Input::releaseKey(std::string_view name) {
    if (Key k = knownKey(name); k != Key::None) releaseKey(k);
}
void Input::tapKey(std::string_view name) {
    pressKey(name);
    releaseKey(name);  // held back to the next frame by the press
}

void Input::moveMouse(Vec2 position, bool fromTouch) {
    if (!fromTouch) push({Event::MouseMove, 0, position});
}
void Input::pressMouseButton(int button, bool fromTouch) {
    // A mouse button becomes an ordinary key event, so it gets the same one-change-per-frame
    // handling as the keyboard.
    if (Key k = mouseKey(button); k != Key::None && !fromTouch) pressKey(k);
}
void Input::releaseMouseButton(int button, bool fromTouch) {
    if (Key k = mouseKey(button); k != Key::None && !fromTouch) releaseKey(k);
}
void Input::scrollMouse(float amount) {
    push({Event::Scroll, 0, {}, amount});
}

void Input::touchDown(int fingerId, Vec2 position, bool fromMouse) {
    if (fromMouse) return;
    // Takes effect at once, not at the next frame, and nothing here turns it off again when the
    // finger lifts.
    touchMode_ = true;
    push({Event::TouchDown, fingerId, position});
}
void Input::touchMove(int fingerId, Vec2 position, bool fromMouse) {
    if (!fromMouse) push({Event::TouchMove, fingerId, position});
}
void Input::touchUp(int fingerId, bool fromMouse) {
    if (!fromMouse) push({Event::TouchUp, fingerId});
}
void Input::touchCancel(int fingerId) {
    push({Event::TouchCancel, fingerId});
}

void Input::pressGamepadButton(std::string_view name) {
    if (GamepadButton b = knownButton(name); b != GamepadButton::None) push({Event::PadDown, int(b)});
}
void Input::releaseGamepadButton(std::string_view name) {
    if (GamepadButton b = knownButton(name); b != GamepadButton::None) push({Event::PadUp, int(b)});
}
void Input::setGamepadAxis(std::string_view name, float value) {
    if (GamepadAxis a = knownAxis(name); a != GamepadAxis::None)
        push({Event::PadAxis, int(a), {}, std::clamp(value, -1.0f, 1.0f)});
}

void Input::releaseAll() {
    push({Event::ReleaseAll});
}

// ---- the frame -------------------------------------------------------------------------------------

void Input::startFrame() {
    // The virtual controls get the new frame number before any event is applied, so both sides
    // agree on which frame is running.
    ++frame_;
    virtual_.setFrame(frame_);
    downs_.fill(false);
    ups_.fill(false);
    padDowns_.fill(false);
    padUps_.fill(false);
    // The old axis values and mouse position must be saved before events change them, since axis
    // presses and the mouse delta are differences against these copies.
    axesBefore_ = axes_;
    mouseAtFrameStart_ = mouse_;
    scroll_ = 0.0f;
    // Finished touches go only now, so the game had one whole frame to see the Ended or Canceled
    // phase. Survivors start as Stationary with no movement until an event says otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
}

void Input::beginFrame() {
    startFrame();
    FrameMarks marks;
    // Stops at the first event that has to wait and leaves everything behind it queued too, which
    // keeps the order. For press Space, release Space, press A, the first frame applies only the
    // Space press; the next applies the release and the A press.
    size_t applied = 0;
    while (applied < queue_.size() && apply(queue_[applied], marks)) ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool Input::apply(const Event& e, FrameMarks& marks) {
    switch (e.kind) {
        case Event::KeyDown:
        case Event::KeyUp: {
            bool down = e.kind == Event::KeyDown;
            // The key has already changed in this frame; applying another change would hide the
            // first or show both edges at once.
            if (marks.keys[size_t(e.code)]) return false;
            if (held_[size_t(e.code)] == down) return true;  // no auto-repeat, no stray release
            held_[size_t(e.code)] = down;
            (down ? downs_ : ups_)[size_t(e.code)] = true;
            marks.keys[size_t(e.code)] = marks.any = true;
            return true;
        }
        case Event::PadDown:
        case Event::PadUp: {
            bool down = e.kind == Event::PadDown;
            if (marks.pads[size_t(e.code)]) return false;
            if (padHeld_[size_t(e.code)] == down) return true;
            padHeld_[size_t(e.code)] = down;
            (down ? padDowns_ : padUps_)[size_t(e.code)] = true;
            marks.pads[size_t(e.code)] = marks.any = true;
            return true;
        }
        case Event::PadAxis:
            axes_[size_t(e.code)] = e.value;
            return true;
        case Event::MouseMove:
            // Later moves replace earlier ones, and the delta still covers them all because it is
            // measured from the frame's start. Scroll steps are added up instead.
            mouse_ = e.position;
            return true;
        case Event::Scroll:
            scroll_ += e.value;
            return true;
        case Event::TouchDown:
        case Event::TouchMove:
        case Event::TouchUp:
        case Event::TouchCancel:
            // Moves wait as well once the finger has begun in this frame. A touch down at x 10
            // followed by a move to 14 shows Began at 10 first, then Moved with a delta of 4 in
            // the next frame. A move followed by an up needs no wait, since moves leave no mark.
            if (marks.fingers.contains(e.code)) return false;
            applyTouch(e);
            if (e.kind != Event::TouchMove) {  // a finger begins or ends at most once a frame
                marks.fingers.insert(e.code);
                marks.any = true;
            }
            return true;
        case Event::ReleaseAll:
            // Waits for a frame without earlier edges, so a press queued just before is seen, and
            // the arrays of released controls can be overwritten whole without losing one.
            if (marks.any) return false;
            for (size_t k = 0; k < held_.size(); ++k) {
                // Only what was held reports a release; the order matters because the next line
                // clears the state being copied.
                ups_[k] = held_[k];
                held_[k] = false;
            }
            for (size_t b = 0; b < padHeld_.size(); ++b) {
                padUps_[b] = padHeld_[b];
                padHeld_[b] = false;
            }
            axes_.fill(0.0f);
            // Canceled touches stay listed for this frame and are erased by the next startFrame.
            for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
            return true;
    }
    return true;
}

void Input::applyTouch(const Event& e) {
    auto found =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
    // Points into the vector, so it is not used again after the push_back below, which may move
    // the elements.
    Touch* live = found == touches_.end() ? nullptr : &*found;
    switch (e.kind) {
        case Event::TouchDown:
            if (live) {  // a second down for a finger already on the screen is a move
                applyTouch({Event::TouchMove, e.code, e.position});
                return;
            }
            touches_.push_back({e.code, e.position, Vec2(0.0f), TouchPhase::Began});
            return;
        case Event::TouchMove:
            if (!live) return;
            // Several moves in one frame add up: from 10 to 12 to 15 gives a delta of 5.
            live->deltaPosition += e.position - live->position;
            live->position = e.position;
            // Only a resting finger becomes Moved, so a phase of Ended or Canceled set in this
            // frame is not overwritten.
            if (live->phase == TouchPhase::Stationary) live->phase = TouchPhase::Moved;
            return;
        case Event::TouchUp:
        case Event::TouchCancel:
            if (live) live->phase = e.kind == Event::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return;
        default:
            return;
    }
}

void registerInputTypes(Registry& registry) {
    registry.system<Input>();
}

}  // namespace vb
