#pragma once
// An on-screen button that holds a VirtualInput button down for as long as the finger that pressed it
// stays on the screen, wherever the finger wanders. It presses once per touch, so game code sees one
// "went down" however long it is held. Other fingers landing on it while it is held change nothing.
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerEvent.h"

namespace vb {

class Graphic;

class TouchButton : public Component, public PointerHandler {
public:
    static void describe(TypeInfo<TouchButton>& t);

    std::string buttonName;      // the VirtualInput button it presses
    Ref<Graphic> targetGraphic;  // tinted while held; the graphic on the same entity when not set
    Color heldTint{0.6f, 0.6f, 0.6f, 1.0f};
    SceneEvent onPressed;  // runs once per touch, as the button goes down

    bool isHeld() const { return pointer_.has_value(); }

    uint32_t pointerEvents() const override { return kPointerDown | kPointerUp; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    void onCreate() override;
    void onDeactivate() override { let(); }

private:
    void let();
    void tint(bool held);

    std::optional<int> pointer_;
    Color restColor_ = Color::white();
};

}  // namespace vb
