/*
 * Turns one finger's position into a direction and strength on two axes, and moves the base and
 * knob to match. A press records its local point, drags are measured from that point and go
 * through axesFor, and rest undoes it all on lift or deactivation. The base's scene position is
 * remembered so that rest can put it back.
 */
#include "platform/ui/TouchStick.h"

#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectUtility.h"

namespace vb {

void TouchStick::describe(TypeInfo<TouchStick>& t) {
    t.field("base", &TouchStick::base)
        .field("knob", &TouchStick::knob)
        .field("movementRange", &TouchStick::movementRange)
        .field("deadZone", &TouchStick::deadZone)
        .field("runThreshold", &TouchStick::runThreshold)
        .field("idleAlpha", &TouchStick::idleAlpha)
        .field("horizontalAxisName", &TouchStick::horizontalAxisName)
        .field("verticalAxisName", &TouchStick::verticalAxisName);
}

// Scales only the length and keeps the direction. With range 110, dead zone 0.12 and run threshold
// 0.8, an offset of (50.6, 0) has reach 0.46, so the strength is 0.34 / 0.68 and the result (0.5,
// 0).
Vec2 TouchStick::axesFor(Vec2 offset, float range, float deadZone, float runThreshold) {
    float length = glm::length(offset);
    // The range test is a negation so that a NaN range is turned away too; a zero length would
    // divide by zero below.
    if (!(range > 0.0f) || !std::isfinite(length) || length <= 0.0f) return Vec2(0.0f);
    float reach = std::min(length / range, 1.0f);
    if (reach <= deadZone) return Vec2(0.0f);
    float span = runThreshold - deadZone;
    // A run threshold at or below the dead zone leaves no ramp: full strength starts just past the
    // dead zone.
    float strength = span > 0.0f ? std::clamp((reach - deadZone) / span, 0.0f, 1.0f) : 1.0f;
    return offset / length * strength;
}

Vec2 TouchStick::value() const {
    return Vec2(horizontal_ ? horizontal_->value() : 0.0f, vertical_ ? vertical_->value() : 0.0f);
}

Vec2 TouchStick::restPosition() {
    RectTransform* b = base.get();
    // Read once, before a press moves the base. With no base yet nothing is stored, so one
    // assigned later is still picked up.
    if (!restPosition_ && b) restPosition_ = b->anchoredPosition();
    return restPosition_.value_or(Vec2(0.0f));
}

void TouchStick::onActivate() {
    VirtualInput& vi = Input::current().virtualInput();
    if (!horizontal_) horizontal_ = vi.createAxis(horizontalAxisName);
    if (!vertical_) vertical_ = vi.createAxis(verticalAxisName);
    vi.registerAxis(horizontal_);
    vi.registerAxis(vertical_);
    rest();
}

void TouchStick::onDeactivate() {
    // Comes first so the axes are zeroed before they are removed.
    rest();
    if (horizontal_) horizontal_->remove();
    if (vertical_) vertical_->remove();
}

bool TouchStick::localPoint(const PointerEvent& e, Vec2& local) const {
    RectTransform* zone = entity().getComponent<RectTransform>();
    return zone && RectUtility::screenPointToLocalPointInRectangle(*zone, e.position,
                                                                   e.pressEventCamera.get(), local);
}

void TouchStick::onPointerDown(const PointerEvent& e) {
    if (pointer_) return;  // a second finger on the zone does not take the stick over
    Vec2 local;
    if (!localPoint(e, local)) return;
    // Called only to store the position before the base moves; a base assigned since activation
    // has not been read yet.
    restPosition();
    pointer_ = e.pointerId;
    pressLocal_ = local;
    RectTransform* zone = entity().getComponent<RectTransform>();
    if (RectTransform* b = base.get()) {
        // From the zone's own frame to the base's anchored position (its anchors meet at one point).
        UiRect r = zone->rect();
        // With r.min (0, 0), r.size (640, 720) and anchors at (0.5, 0.5), the local point (400,
        // 400) becomes (80, 40).
        b->anchoredPosition(local - (r.min + b->anchorMin() * r.size));
    }
    if (RectTransform* k = knob.get()) k->anchoredPosition(Vec2(0.0f));
    showHeld(true);
    write(Vec2(0.0f));
}

void TouchStick::onDrag(const PointerEvent& e) {
    if (pointer_ != e.pointerId) return;
    Vec2 local;
    // On failure the axes and the knob keep their last values.
    if (!localPoint(e, local)) return;
    Vec2 offset = local - pressLocal_;
    float length = glm::length(offset);
    if (length > movementRange && length > 0.0f) offset *= movementRange / length;  // a circle, not a square
    if (RectTransform* k = knob.get()) k->anchoredPosition(offset);
    write(axesFor(offset, movementRange, deadZone, runThreshold));
}

void TouchStick::onPointerUp(const PointerEvent& e) {
    if (pointer_ == e.pointerId) rest();
}

void TouchStick::write(Vec2 axes) {
    if (horizontal_) horizontal_->update(axes.x);
    if (vertical_) vertical_->update(axes.y);
}

void TouchStick::rest() {
    pointer_.reset();
    write(Vec2(0.0f));
    if (RectTransform* b = base.get()) b->anchoredPosition(restPosition());
    if (RectTransform* k = knob.get()) k->anchoredPosition(Vec2(0.0f));
    showHeld(false);
}

void TouchStick::showHeld(bool held) {
    // Without a CanvasGroup on the base the fade is skipped.
    if (RectTransform* b = base.get())
        if (CanvasGroup* g = b->entity().getComponent<CanvasGroup>()) g->alpha = held ? 1.0f : idleAlpha;
}

}  // namespace vb
