#pragma once
// An on-screen control that holds a VirtualInput button down for as long as a finger or the mouse
// presses it, so touch play reaches the same input bindings as keys and pads.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/PointerEvent.h"

class OnScreenButton : public vb::Component, public vb::PointerHandler {
public:
    static void describe(vb::TypeInfo<OnScreenButton>& t);

    std::string buttonName = "RT";

    uint32_t pointerEvents() const override { return vb::kPointerDown | vb::kPointerUp; }
    void onPointerDown(const vb::PointerEvent&) override;
    void onPointerUp(const vb::PointerEvent&) override;
    void onDeactivate() override;

private:
    bool pressed_ = false;
};
