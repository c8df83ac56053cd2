/*
 * Turns drags on a knob into values of two virtual input axes. The first run records the resting
 * place and registers the axes; dragging then limits the offset, moves the knob and writes the
 * values, and lifting the finger puts everything back. HelicopterController reads the axes while
 * the touch flag is set and goes into its cruise when it is not.
 */
#include "vehicles/HeliInputJoystick.h"
#include "platform/core/TypeInfo.h"

#include <cmath>

#include "platform/input/Input.h"

using namespace vb;

namespace Tarnwick {

void HeliInputJoystick::describe(TypeInfo<HeliInputJoystick>& t) {
    t.field("MovementRange", &HeliInputJoystick::MovementRange)
        .field("axesToUse", &HeliInputJoystick::axesToUse)
        .field("horizontalAxisName", &HeliInputJoystick::horizontalAxisName)
        .field("verticalAxisName", &HeliInputJoystick::verticalAxisName)
        .field("AutoSprint", &HeliInputJoystick::AutoSprint)
        .method("SwitchAiming", &HeliInputJoystick::SwitchAiming);
}

void HeliInputJoystick::onFirstRun() {
    // Offsets and axis values are measured from here, so it is recorded before the axes exist.
    start_ = transform().position();
    CreateVirtualAxes();
}

void HeliInputJoystick::CreateVirtualAxes() {
    useX_ = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    useY_ = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    VirtualInput& vi = Input::current().virtualInput();
    // A name someone else holds stays theirs; this joystick's own axis is then never seen.
    auto make = [&vi](bool used, const std::string& name, std::shared_ptr<VirtualInput::Axis>& axis) {
        if (!used || vi.axisExists(name)) return;
        axis = vi.createAxis(name);
        vi.registerAxis(axis);
    };
    make(useX_, horizontalAxisName, horizontal_);
    make(useY_, verticalAxisName, vertical_);
}

void HeliInputJoystick::onDeactivate() {
    // The pointer is empty when the name was already taken, so another holder's axis is not
    // removed.
    if (useX_ && horizontal_ && horizontal_->registered()) horizontal_->remove();
    if (useY_ && vertical_ && vertical_->registered()) vertical_->remove();
}

void HeliInputJoystick::UpdateVirtualAxes(const Vec3& position) {
    float range = float(MovementRange);
    // With a range of 100, a knob at (60, 80) from its rest writes 0.6 and 0.8. The range must not
    // be 0.
    if (useX_ && horizontal_) horizontal_->update((position.x - start_.x) / range);
    if (useY_ && vertical_) vertical_->update((position.y - start_.y) / range);
}

void HeliInputJoystick::onPointerDown(const PointerEvent&) {
    isGettingInputForHeli = true;
}

void HeliInputJoystick::onDrag(const PointerEvent& e) {
    Vec3 offset{0.0f};
    // An unused axis keeps 0, so the knob slides along a single line.
    if (useX_) offset.x = std::trunc(e.position.x - start_.x);
    if (useY_) offset.y = std::trunc(e.position.y - start_.y);
    float range = float(MovementRange), length = glm::length(offset);
    // Scales both parts alike to keep the direction: (300, 400) is 500 long and shrinks to (60,
    // 80).
    if (length > range) offset *= range / length;
    transform().position(start_ + offset);
    UpdateVirtualAxes(transform().position());
    if (AutoSprint) {
        VirtualInput& vi = Input::current().virtualInput();
        if (transform().position().y > 5.0f)
            vi.press("LeftStickClick");
        else
            vi.release("LeftStickClick");
    }
    isGettingInputForHeli = true;
}

void HeliInputJoystick::onPointerUp(const PointerEvent&) {
    transform().position(start_);
    // Writes 0 to both axes, which would otherwise hold the last drag.
    UpdateVirtualAxes(start_);
    if (AutoSprint) Input::current().virtualInput().release("LeftStickClick");
    isGettingInputForHeli = false;
}

}  // namespace Tarnwick
