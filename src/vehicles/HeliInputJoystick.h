#pragma once
// The helicopter's on-screen stick: the knob follows the finger inside a circle around where it rests
// and writes "Move Horizontal" and "Move Vertical" (each in [-1, 1], the pair inside the unit circle),
// and getHelliInput() says whether it is being touched.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/PointerEvent.h"

namespace Tarnwick {

class HeliInputJoystick : public vb::Component, public vb::PointerHandler {
public:
    enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    static void describe(vb::TypeInfo<HeliInputJoystick>& t);

    int MovementRange = 100;
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Move Horizontal";
    std::string verticalAxisName = "Move Vertical";
    bool AutoSprint = false;
    bool isGettingInputForHeli = false;

    bool getHelliInput() const { return isGettingInputForHeli; }
    void CreateVirtualAxes();
    void UpdateVirtualAxes(const vb::Vec3& position);
    void SwitchAiming(bool) {}

    void onFirstRun() override;
    void onDeactivate() override;

    uint32_t pointerEvents() const override {
        return vb::kPointerDown | vb::kPointerUp | vb::kDrag | vb::kBeginDrag;
    }
    bool useDragThreshold() const override { return false; }
    void onPointerDown(const vb::PointerEvent& e) override;
    void onBeginDrag(const vb::PointerEvent& e) override { onDrag(e); }
    void onDrag(const vb::PointerEvent& e) override;
    void onPointerUp(const vb::PointerEvent& e) override;

private:
    vb::Vec3 start_{0.0f};
    bool useX_ = true, useY_ = true;
    std::shared_ptr<vb::VirtualInput::Axis> horizontal_, vertical_;
};

}  // namespace Tarnwick
