#pragma once
// The common ground of buttons, toggles and sliders: an interactable flag that the canvas groups above can
// overrule, a pressed state, and the tint the renderer lays over the target graphic for each state.
#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerEvent.h"

namespace vb {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
public:
    static void describe(TypeInfo<Selectable>& t);

    Ref<Graphic> targetGraphic;  // the graphic on the same entity when not set
    Color normalColor = Color::white();
    Color highlightedColor{1.0f, 0.85f, 0.45f, 1.0f};  // while a gamepad's focus is on it
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void interactable(bool value);
    bool isInteractable() const;  // its own flag and every canvas group above it
    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return highlighted_; }
    void highlight(bool on) { highlighted_ = on; }
    SelectionState state() const;
    Color tint() const;

    uint32_t pointerEvents() const override { return kPointerDown | kPointerUp; }
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override { pressed_ = false; }

    void onCreate() override;
    void onDeactivate() override { pressed_ = false; }

protected:
    Selectable() = default;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool highlighted_ = false;
};

}  // namespace vb
