#pragma once
// Keeps at most one of its toggles on; unless allowSwitchOff, also at least one.
#include <vector>

#include "platform/core/Engine.h"

namespace vb {

class Toggle;

class ToggleGroup : public Component {
public:
    static void describe(TypeInfo<ToggleGroup>& t);

    bool allowSwitchOff = false;

    void notifyToggleOn(Toggle& toggle, bool notify = true);  // every other member goes off first
    void registerToggle(Toggle& toggle);
    void unregisterToggle(Toggle& toggle);
    bool anyTogglesOn() const;
    std::vector<Toggle*> toggles() const;
    std::vector<Toggle*> activeToggles() const;  // those that are on
    void setAllTogglesOff(bool notify = true);
    void ensureValidState();

    void onActivate() override { ensureValidState(); }
    void onFirstRun() override { ensureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace vb
