#pragma once
// A floating analog stick for the thumb. A press anywhere on the stick's own rectangle (a zone, say the
// left half of the screen) brings the base under the thumb; the knob then follows the thumb within
// movementRange of the base. It writes two VirtualInput axes: nothing inside the dead zone, rising
// evenly to full at the run threshold, and the same strength in every direction, so a diagonal is no
// stronger than straight ahead. The first finger on the zone owns the stick until it lifts.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/PointerEvent.h"

namespace vb {

class CanvasGroup;
class RectTransform;

class TouchStick : public Component, public PointerHandler {
public:
    static void describe(TypeInfo<TouchStick>& t);

    Ref<RectTransform> base;       // a child of the zone, anchored at its centre
    Ref<RectTransform> knob;       // a child of the base, anchored at its centre
    float movementRange = 110.0f;  // canvas units from the base's centre to the knob's full travel
    float deadZone = 0.12f;        // of movementRange: nothing is written inside it
    float runThreshold = 0.8f;     // of movementRange: full strength from here out
    float idleAlpha = 0.35f;       // how the stick shows at rest
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    // The axes for a knob offset (canvas units) from the base's centre.
    static Vec2 axesFor(Vec2 offset, float range, float deadZone, float runThreshold);

    bool isHeld() const { return pointer_.has_value(); }
    Vec2 value() const;

    uint32_t pointerEvents() const override { return kPointerDown | kPointerUp | kDrag; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    bool useDragThreshold() const override { return false; }

    void onActivate() override;
    void onDeactivate() override;

private:
    bool localPoint(const PointerEvent& e, Vec2& local) const;
    void write(Vec2 axes);
    void rest();
    void showHeld(bool held);
    Vec2 restPosition();

    std::optional<int> pointer_;
    Vec2 pressLocal_{0.0f};
    std::optional<Vec2> restPosition_;  // where the scene put the base
    std::shared_ptr<VirtualInput::Axis> horizontal_, vertical_;
};

}  // namespace vb
