/*
 * Keeps axes and buttons by name in one shared State, which on-screen controls write and game code
 * reads. VirtualInput owns the State, while the Axis and Button handles it creates refer to it
 * weakly, so a handle can outlive it. A handle counts as registered only while the map entry under
 * its name is that same object. Button edges come from frame numbers: setFrame() supplies the
 * running frame, a press or release stamps it, and down() and up() compare the stamp with the
 * frame before.
 */
#include "platform/input/VirtualInput.h"

#include "platform/core/Log.h"

namespace vb {

struct VirtualInput::State {
    std::map<std::string, std::shared_ptr<Axis>, std::less<>> axes;
    std::map<std::string, std::shared_ptr<Button>, std::less<>> buttons;
    // Counts are kept by name, apart from the buttons, so they outlast unregistering and clear().
    std::map<std::string, int, std::less<>> presses;
    int64_t frame = 0;
};

namespace {
// Returns a copy of the shared_ptr, or null for an unknown name, so the caller keeps the object
// alive even if it is unregistered meanwhile.
template <class Map>
auto findIn(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

// ---- axis ----------------------------------------------------------------------------------------

bool VirtualInput::Axis::registered() const {
    auto owner = owner_.lock();
    // Compares the object and not just the name, since another control may hold the same name.
    return owner && findIn(owner->axes, name_).get() == this;
}

void VirtualInput::Axis::remove() {
    if (!registered()) return;
    owner_.lock()->axes.erase(name_);
}

// ---- button --------------------------------------------------------------------------------------

int64_t VirtualInput::Button::frame() const {
    auto owner = owner_.lock();
    return owner ? owner->frame : 0;
}

void VirtualInput::Button::pressed() {
    // Repeated presses without a release are ignored, so one hold counts once and keeps the frame
    // of its first press.
    if (held_) return;
    held_ = true;
    pressedFrame_ = frame();
    if (auto s = owner_.lock()) ++s->presses[name_];
}

void VirtualInput::Button::released() {
    if (!held_) return;
    held_ = false;
    releasedFrame_ = frame();
}

bool VirtualInput::Button::down() const {
    // A press in frame 7 answers true during frame 8 only. The initial stamp of -2 keeps a new
    // button quiet in frame 0, where this compares with -1.
    return pressedFrame_ == frame() - 1;
}
bool VirtualInput::Button::up() const {
    return releasedFrame_ == frame() - 1;
}

bool VirtualInput::Button::registered() const {
    auto owner = owner_.lock();
    return owner && findIn(owner->buttons, name_).get() == this;
}

void VirtualInput::Button::remove() {
    if (!registered()) return;
    owner_.lock()->buttons.erase(name_);
}

// ---- registry ------------------------------------------------------------------------------------

VirtualInput::VirtualInput() : state_(std::make_shared<State>()) {}

std::shared_ptr<VirtualInput::Axis> VirtualInput::createAxis(std::string name) const {
    return std::make_shared<Axis>(std::move(name), state_);
}

bool VirtualInput::registerAxis(const std::shared_ptr<Axis>& axis) {
    if (!axis) return false;
    // Registering the same axis again succeeds without a log line; only a different axis under a
    // taken name is refused.
    if (auto held = findIn(state_->axes, axis->name())) {
        if (held != axis)
            log("VirtualInput: there is already a virtual axis named \"" + axis->name() + "\" registered");
        return held == axis;
    }
    state_->axes.emplace(axis->name(), axis);
    return true;
}

void VirtualInput::unregisterAxis(std::string_view name) {
    // Goes through find() because erasing a std::map entry directly by string_view needs C++23.
    if (auto it = state_->axes.find(name); it != state_->axes.end()) state_->axes.erase(it);
}

bool VirtualInput::axisExists(std::string_view name) const {
    return state_->axes.contains(name);
}

std::shared_ptr<VirtualInput::Axis> VirtualInput::axisNamed(std::string_view name) const {
    return findIn(state_->axes, name);
}

float VirtualInput::axis(std::string_view name) const {
    auto a = axisNamed(name);
    return a ? a->value() : 0.0f;
}

void VirtualInput::setAxis(std::string_view name, float value) {
    // Unlike press(), this does not create what is missing: the value is dropped and a line is
    // logged.
    if (auto a = axisNamed(name)) {
        a->update(value);
        return;
    }
    log("VirtualInput: no virtual axis named \"" + std::string(name) + "\" is registered");
}

std::shared_ptr<VirtualInput::Button> VirtualInput::createButton(std::string name) const {
    return std::make_shared<Button>(std::move(name), state_);
}

bool VirtualInput::registerButton(const std::shared_ptr<Button>& button) {
    if (!button) return false;
    if (auto held = findIn(state_->buttons, button->name())) {
        if (held != button)
            log("VirtualInput: there is already a virtual button named \"" + button->name() +
                "\" registered");
        return held == button;
    }
    state_->buttons.emplace(button->name(), button);
    return true;
}

void VirtualInput::unregisterButton(std::string_view name) {
    if (auto it = state_->buttons.find(name); it != state_->buttons.end()) state_->buttons.erase(it);
}

bool VirtualInput::buttonExists(std::string_view name) const {
    return state_->buttons.contains(name);
}

std::shared_ptr<VirtualInput::Button> VirtualInput::buttonNamed(std::string_view name) const {
    return findIn(state_->buttons, name);
}

void VirtualInput::press(std::string_view name) {
    auto b = buttonNamed(name);
    if (!b) {
        b = createButton(std::string(name));
        // Cannot be refused, since the lookup has just found the name free. Registering is what
        // lets later reads and release() find the button.
        registerButton(b);
    }
    b->pressed();
}

std::map<std::string, int, std::less<>> VirtualInput::pressCounts() const {
    return state_->presses;
}

std::map<std::string, float, std::less<>> VirtualInput::axisValues() const {
    std::map<std::string, float, std::less<>> out;
    for (const auto& [name, axis] : state_->axes) out[name] = axis->value();
    return out;
}

void VirtualInput::release(std::string_view name) {
    // Releasing a name that is not registered does nothing.
    if (auto b = buttonNamed(name)) b->released();
}

bool VirtualInput::button(std::string_view name) const {
    auto b = buttonNamed(name);
    return b && b->held();
}
bool VirtualInput::buttonDown(std::string_view name) const {
    auto b = buttonNamed(name);
    return b && b->down();
}
bool VirtualInput::buttonUp(std::string_view name) const {
    auto b = buttonNamed(name);
    return b && b->up();
}

void VirtualInput::clear() {
    // Press counts and the frame number stay. Handles held elsewhere live on but no longer count
    // as registered.
    state_->axes.clear();
    state_->buttons.clear();
}

void VirtualInput::setFrame(int64_t frame) {
    // Has to advance by one per frame: the edges look exactly one frame back, so a jump of two
    // would skip them.
    state_->frame = frame;
}

}  // namespace vb
