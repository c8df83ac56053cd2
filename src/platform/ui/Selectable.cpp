/*
 * Derives one of four states from the interactable flag, the canvas groups and the pointer and
 * highlight flags, and picks the tint for it. The state is worked out on each call rather than
 * stored, so a change in a group above shows at the next query.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/TypeInfo.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace vb {

void Selectable::describe(TypeInfo<Selectable>& t) {
    t.field("interactable", &Selectable::interactable_)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
}

void Selectable::onCreate() {
    // A graphic that is already set is kept.
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::interactable(bool value) {
    interactable_ = value;
    // Otherwise the control would show as pressed once made interactable again.
    if (!value) pressed_ = false;
}

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::combinedFor(entity()).interactable;
}

void Selectable::onPointerDown(const PointerEvent&) {
    if (isActiveAndEnabled() && isInteractable()) pressed_ = true;
}

SelectionState Selectable::state() const {
    // Tested first, because a group above can disable the control while pressed_ is still set; a
    // press in turn outranks the highlight.
    if (!isInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    return highlighted_ ? SelectionState::Highlighted : SelectionState::Normal;
}

Color Selectable::tint() const {
    switch (state()) {
        case SelectionState::Highlighted:
            return highlightedColor;
        case SelectionState::Pressed:
            return pressedColor;
        case SelectionState::Disabled:
            return disabledColor;
        default:
            return normalColor;
    }
}

}  // namespace vb
