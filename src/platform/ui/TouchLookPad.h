#pragma once
// Looking around by dragging a finger over the pad's rectangle (the right half of the screen, say). The
// finger's movement this frame, in canvas units times lookScale, goes to two VirtualInput axes that hold
// a movement, as the mouse does, and read 0 in frames where the finger did not move. The first finger on
// the pad owns it until it lifts; buttons over the pad take their own fingers.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/PointerEvent.h"

namespace vb {

class TouchLookPad : public Component, public PointerHandler {
public:
    static void describe(TypeInfo<TouchLookPad>& t);

    float lookScale = 0.15f;  // axis units per canvas unit of finger movement
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName = "Mouse Y";

    bool isHeld() const { return pointer_.has_value(); }

    uint32_t pointerEvents() const override { return kPointerDown | kPointerUp | kDrag; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    bool useDragThreshold() const override { return false; }

    void onActivate() override;
    void onDeactivate() override;
    void onLateFrame() override;  // the frame's movement has been read by then

private:
    void write(Vec2 movement);

    std::optional<int> pointer_;
    Vec2 movement_{0.0f};
    std::shared_ptr<VirtualInput::Axis> horizontal_, vertical_;
};

}  // namespace vb
