/*
 * Ties one finger's press to a virtual button, a tint and an event. The first finger down is kept
 * in pointer_, and let undoes the press when that finger lifts or the component is deactivated.
 */
#include "platform/ui/TouchButton.h"

#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace vb {

void TouchButton::describe(TypeInfo<TouchButton>& t) {
    t.field("buttonName", &TouchButton::buttonName)
        .field("targetGraphic", &TouchButton::targetGraphic)
        .field("heldTint", &TouchButton::heldTint)
        .field("onPressed", &TouchButton::onPressed);
}

void TouchButton::onCreate() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(entity().getComponent<Graphic>());
    // Tints are computed from this stored colour, so they do not build up: 0.5 under a 0.6 tint
    // shows 0.3, then returns to 0.5.
    if (Graphic* g = targetGraphic.get()) restColor_ = g->color;
}

void TouchButton::onPointerDown(const PointerEvent& e) {
    if (pointer_) return;
    pointer_ = e.pointerId;
    if (!buttonName.empty()) Input::current().virtualInput().press(buttonName);
    tint(true);
    onPressed.invoke();
}

void TouchButton::onPointerUp(const PointerEvent& e) {
    if (pointer_ == e.pointerId) let();
}

void TouchButton::let() {
    // Deactivation may come with no finger down; then there is no press to release.
    if (!pointer_) return;
    pointer_.reset();
    if (!buttonName.empty()) Input::current().virtualInput().release(buttonName);
    tint(false);
}

void TouchButton::tint(bool held) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    g->color = held ? Color{restColor_.r * heldTint.r, restColor_.g * heldTint.g, restColor_.b * heldTint.b,
                            restColor_.a * heldTint.a}
                    : restColor_;
}

}  // namespace vb
