/*
 * Holds the member toggles in registration order and switches the others off when one goes on. The
 * changes run through each toggle's own set, which calls back into the group, so listeners may run
 * in the middle of a loop here.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"
#include "platform/ui/Toggle.h"

namespace vb {

void ToggleGroup::describe(TypeInfo<ToggleGroup>& t) {
    t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

// Returns a copy without empty refs, so a listener that registers or unregisters a toggle does not
// upset a loop over the result.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : toggles_)
        if (Toggle* t = ref.get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::anyTogglesOn() const {
    return !activeToggles().empty();
}

void ToggleGroup::registerToggle(Toggle& toggle) {
    Ref<Toggle> ref(&toggle);
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::unregisterToggle(Toggle& toggle) {
    std::erase(toggles_, Ref<Toggle>(&toggle));
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* other : toggles()) {
        if (other == &toggle) continue;
        if (notify)
            other->isOn(false);
        else
            other->setIsOnWithoutNotify(false);
    }
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Without this, the last toggle on would turn itself back on in its set.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (notify)
            t->isOn(false);
        else
            t->setIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::ensureValidState() {
    std::vector<Toggle*> members = toggles();
    if (!allowSwitchOff && !anyTogglesOn() && !members.empty()) members.front()->isOn(true);
    std::vector<Toggle*> on = activeToggles();
    // Starts at 1 so the earliest registered toggle stays on: with A, B and C on, B and C go off.
    for (size_t i = 1; i < on.size(); ++i) on[i]->isOn(false);
}

}  // namespace vb
