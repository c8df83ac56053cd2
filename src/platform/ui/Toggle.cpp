/*
 * Switches a toggle on or off and keeps its check mark and group in step. Requests pass through
 * set, which consults the group before showing and reporting the result. Deactivation takes the
 * toggle out of its group and activation puts it back.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/TypeInfo.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace vb {

void Toggle::describe(TypeInfo<Toggle>& t) {
    t.inherit<Selectable>()
        .field("isOn", &Toggle::isOn_)
        .field("group", &Toggle::group_)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::onCreate() {
    Selectable::onCreate();
    showState();
}

void Toggle::onActivate() {
    if (ToggleGroup* g = group_.get()) {
        g->registerToggle(*this);
        if (isOn_ && g->isActiveAndEnabled()) g->notifyToggleOn(*this);
    }
}

void Toggle::onDeactivate() {
    Selectable::onDeactivate();
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(*this);
}

void Toggle::group(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(*this);
    group_ = newGroup;
    // An inactive toggle just stores the group; onActivate registers it later.
    if (!newGroup || !isActiveAndEnabled()) return;
    newGroup->registerToggle(*this);
    if (isOn_ && newGroup->isActiveAndEnabled()) newGroup->notifyToggleOn(*this);
}

void Toggle::set(bool value, bool notify) {
    if (isOn_ == value) return;
    // Stored before the group is consulted: when the others are told to go off, their own set must
    // already find this one on, or they would refuse.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Switching off the last one on while allowSwitchOff is false turns it back on.
        if (isOn_ || (!g->anyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->notifyToggleOn(*this, notify);
        }
    }
    showState();
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::showState() {
    if (Graphic* check = graphic.get()) check->setCanvasAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isActiveAndEnabled() && isInteractable()) isOn(!isOn_);
}

}  // namespace vb
