#pragma once
// An on/off switch. In a group, switching one on switches the others off first, and the group's
// off-reports come before the on-report. Clicking the one that is on in a group that may not be all off
// leaves it on and reports it again.
#include "platform/core/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace vb {

class ToggleGroup;

class Toggle : public Selectable {
public:
    static void describe(TypeInfo<Toggle>& t);

    SceneEventT<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark: shown while on

    bool isOn() const { return isOn_; }
    void isOn(bool value) { set(value, true); }
    void setIsOnWithoutNotify(bool value) { set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    void group(ToggleGroup* newGroup);

    uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
    void onPointerClick(const PointerEvent&) override;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

private:
    void set(bool value, bool notify);
    void showState();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace vb
