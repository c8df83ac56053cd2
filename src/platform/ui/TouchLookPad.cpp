/*
 * Turns the owning finger's drags into two axis values that last for one frame. Drags add up in
 * movement_, write passes the sum to the axes, and onLateFrame zeroes them, so readers must run
 * before that.
 */
#include "platform/ui/TouchLookPad.h"

#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace vb {

void TouchLookPad::describe(TypeInfo<TouchLookPad>& t) {
    t.field("lookScale", &TouchLookPad::lookScale)
        .field("horizontalAxisName", &TouchLookPad::horizontalAxisName)
        .field("verticalAxisName", &TouchLookPad::verticalAxisName);
}

void TouchLookPad::onActivate() {
    VirtualInput& vi = Input::current().virtualInput();
    // Created on the first activation and registered again on later ones, so an axis name changed
    // in between has no effect.
    if (!horizontal_) horizontal_ = vi.createAxis(horizontalAxisName);
    if (!vertical_) vertical_ = vi.createAxis(verticalAxisName);
    vi.registerAxis(horizontal_);
    vi.registerAxis(vertical_);
}

void TouchLookPad::onDeactivate() {
    pointer_.reset();
    write(Vec2(0.0f));
    if (horizontal_) horizontal_->remove();
    if (vertical_) vertical_->remove();
}

void TouchLookPad::onPointerDown(const PointerEvent& e) {
    if (!pointer_) pointer_ = e.pointerId;
}

void TouchLookPad::onDrag(const PointerEvent& e) {
    if (pointer_ != e.pointerId) return;
    // Canvas units, so a swipe across the same share of the screen turns as far on every screen.
    RectTransform* rect = entity().getComponent<RectTransform>();
    Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.0f;
    if (pixelsPerUnit <= 0.0f) return;
    // Adds rather than replaces, so several drags in one frame all count. A 30 pixel delta at
    // scale 1.5 is 20 units, or 3.0 at a lookScale of 0.15.
    write(movement_ + e.delta / pixelsPerUnit * lookScale);
}

void TouchLookPad::onPointerUp(const PointerEvent& e) {
    // The movement is left in place, so a drag just before the lift still counts until
    // onLateFrame.
    if (pointer_ == e.pointerId) pointer_.reset();
}

void TouchLookPad::onLateFrame() {
    write(Vec2(0.0f));
}

void TouchLookPad::write(Vec2 movement) {
    movement_ = movement;
    if (horizontal_) horizontal_->update(movement.x);
    if (vertical_) vertical_->update(movement.y);
}

}  // namespace vb
