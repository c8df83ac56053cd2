#pragma once
// A base-and-stick on-screen joystick: the stick follows the finger inside MovementRange around the
// base, the base can be dragged along when the finger goes beyond it, either axis can be locked, and
// the pair can hide while untouched. It writes two VirtualInput axes named in the scene.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/PointerEvent.h"

namespace vb {
class Image;
class RectTransform;
}  // namespace vb

namespace Tarnwick {

enum class ControlMovementDirection { Horizontal = 1, Vertical = 2, Both = 3 };

class HelicopterJoystick : public vb::Component, public vb::PointerHandler {
public:
    static void describe(vb::TypeInfo<HelicopterJoystick>& t);

    float MovementRange = 50.0f;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    bool HideOnRelease = false;
    bool MoveBase = true;
    bool SnapsToFinger = true;
    ControlMovementDirection JoystickMoveAxis = ControlMovementDirection::Both;
    vb::Ref<vb::Image> JoystickBase;
    vb::Ref<vb::Image> Stick;
    bool isControlled = false;

    bool getHelliInput() const { return isControlled; }
    void Hide(bool isHidden);
    vb::Component* CurrentEventCamera() const { return camera_.get(); }
    void CurrentEventCamera(vb::Component* camera) { camera_ = camera; }

    void onCreate() override;
    void onActivate() override;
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
    vb::Component* pickCamera(const vb::PointerEvent& e);
    void putUnderPointer(vb::RectTransform& rect, vb::Vec2 screen, vb::Component* camera);

    vb::Ref<vb::Component> camera_;
    vb::Ref<vb::RectTransform> stickRect_, baseRect_;
    vb::Vec2 initialStick_{0.0f}, initialBase_{0.0f}, intermediate_{0.0f};
    float oneOverRange_ = 0.02f;
    std::shared_ptr<vb::VirtualInput::Axis> horizontal_, vertical_;
};

}  // namespace Tarnwick
