/*
 * Turns pointer events into two virtual axis values by measuring how far the stick sits from a
 * movable centre, intermediate_. onCreate records the rest positions and onActivate registers the
 * axes. After that onPointerDown chooses the centre, onDrag moves the stick and writes the axes,
 * and onPointerUp restores the rest pose and writes zeros.
 */
#include "vehicles/HelicopterJoystick.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectUtility.h"

using namespace vb;

namespace Tarnwick {

void HelicopterJoystick::describe(TypeInfo<HelicopterJoystick>& t) {
    t.field("MovementRange", &HelicopterJoystick::MovementRange)
        .field("HorizontalAxisName", &HelicopterJoystick::HorizontalAxisName)
        .field("VerticalAxisName", &HelicopterJoystick::VerticalAxisName)
        .field("HideOnRelease", &HelicopterJoystick::HideOnRelease)
        .field("MoveBase", &HelicopterJoystick::MoveBase)
        .field("SnapsToFinger", &HelicopterJoystick::SnapsToFinger)
        .field("JoystickMoveAxis", &HelicopterJoystick::JoystickMoveAxis)
        .field("JoystickBase", &HelicopterJoystick::JoystickBase)
        .field("Stick", &HelicopterJoystick::Stick)
        .method("Hide", &HelicopterJoystick::Hide);
}

void HelicopterJoystick::onCreate() {
    if (Image* s = Stick.get()) stickRect_ = s->getComponent<RectTransform>();
    if (Image* b = JoystickBase.get()) baseRect_ = b->getComponent<RectTransform>();
    if (RectTransform* s = stickRect_.get()) initialStick_ = s->anchoredPosition();
    if (RectTransform* b = baseRect_.get()) initialBase_ = b->anchoredPosition();
    intermediate_ = initialStick_;
    // Scales a stick offset to an axis value: a range of 50 gives 0.02, so an offset of 25 reads
    // 0.5. It is worked out once, so MovementRange must be nonzero and set before this runs.
    oneOverRange_ = 1.0f / MovementRange;
    if (HideOnRelease) Hide(true);
}

void HelicopterJoystick::onActivate() {
    VirtualInput& vi = Input::current().virtualInput();
    // The axis objects are kept through a deactivation, so a later activation registers the same
    // ones again.
    if (!horizontal_) horizontal_ = vi.createAxis(HorizontalAxisName);
    if (!vertical_) vertical_ = vi.createAxis(VerticalAxisName);
    vi.registerAxis(horizontal_);
    vi.registerAxis(vertical_);
}

void HelicopterJoystick::onDeactivate() {
    if (horizontal_) horizontal_->remove();
    if (vertical_) vertical_->remove();
}

void HelicopterJoystick::Hide(bool isHidden) {
    if (Image* b = JoystickBase.get()) b->entity().setActive(!isHidden);
    if (Image* s = Stick.get()) s->entity().setActive(!isHidden);
}

Component* HelicopterJoystick::pickCamera(const PointerEvent& e) {
    // An event without a press camera falls back on the last one stored.
    if (Component* c = e.pressEventCamera.get()) camera_ = c;
    return camera_.get();
}

void HelicopterJoystick::putUnderPointer(RectTransform& rect, Vec2 screen, Component* camera) {
    Vec3 world;
    if (RectUtility::screenPointToWorldPointInRectangle(rect, screen, camera, world))
        rect.transform().position(world);
}

void HelicopterJoystick::onDrag(const PointerEvent& e) {
    isControlled = true;
    Component* camera = pickCamera(e);
    RectTransform* stick = stickRect_.get();
    if (!stick) return;
    putUnderPointer(*stick, e.position, camera);
    Vec2 p = stick->anchoredPosition();
    int axes = int(JoystickMoveAxis);
    // A locked axis is put back on the centre before the length is taken, so movement along it
    // neither reaches the axis value nor counts toward the range.
    if (!(axes & 1)) p.x = intermediate_.x;
    if (!(axes & 2)) p.y = intermediate_.y;
    stick->anchoredPosition(p);
    Vec2 d = p - intermediate_;
    float m = glm::length(d);
    if (m > MovementRange) {
        Vec2 u = d / m;
        if (MoveBase && SnapsToFinger) {
            // Base and centre move by the excess only, which leaves the stick under the finger:
            // with the centre at 200, a range of 50 and the stick at 400, both shift by 150.
            Vec2 s = u * (m - MovementRange);
            if (RectTransform* base = baseRect_.get()) base->anchoredPosition(base->anchoredPosition() + s);
            intermediate_ += s;
        } else {
            stick->anchoredPosition(intermediate_ + u * MovementRange);
        }
    }
    // d still refers to the centre before any shift, so beyond the range the clamp is what holds
    // the value at 1.
    if (horizontal_) horizontal_->update(std::clamp(d.x * oneOverRange_, -1.0f, 1.0f));
    if (vertical_) vertical_->update(std::clamp(d.y * oneOverRange_, -1.0f, 1.0f));
}

void HelicopterJoystick::onPointerDown(const PointerEvent& e) {
    if (SnapsToFinger) {
        Component* camera = pickCamera(e);
        if (RectTransform* stick = stickRect_.get()) {
            putUnderPointer(*stick, e.position, camera);
            // The touch point becomes the centre, so the press alone gives no deflection; the drag
            // that follows writes the axes.
            intermediate_ = stick->anchoredPosition();
        }
        if (RectTransform* base = baseRect_.get()) putUnderPointer(*base, e.position, camera);
    } else {
        onDrag(e);
    }
    if (HideOnRelease) Hide(false);
    isControlled = true;
}

void HelicopterJoystick::onPointerUp(const PointerEvent&) {
    if (RectTransform* base = baseRect_.get()) base->anchoredPosition(initialBase_);
    if (RectTransform* stick = stickRect_.get()) stick->anchoredPosition(initialStick_);
    intermediate_ = initialStick_;
    if (horizontal_) horizontal_->update(0.0f);
    if (vertical_) vertical_->update(0.0f);
    if (HideOnRelease) Hide(true);
    isControlled = false;
}

}  // namespace Tarnwick
