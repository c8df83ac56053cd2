#pragma once
// An on-screen vehicle control held under a finger: while pressed it holds its VirtualInput button
// (the name the input bindings read, "Throttle", "Brake", "HeliUp", ...) and it calls its scene
// events on the press and on the release.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PointerEvent.h"

class VehicleControlButton : public vb::Component, public vb::PointerHandler {
public:
    // What the press also tells the vehicle hub: a get-in or get-out request, or a helicopter
    // throttle held.
    enum class HubPress { None = 0, GetIn = 1, GetOut = 2, ThrottleUp = 3, ThrottleDown = 4 };

    static void describe(vb::TypeInfo<VehicleControlButton>& t);

    std::string virtualButton;
    HubPress hubPress = HubPress::None;
    vb::SceneEvent onPressed;
    vb::SceneEvent onReleased;

    bool held() const { return held_; }

    uint32_t pointerEvents() const override { return vb::kPointerDown | vb::kPointerUp; }
    void onPointerDown(const vb::PointerEvent&) override;
    void onPointerUp(const vb::PointerEvent&) override;
    void onDeactivate() override;

private:
    void release();
    void tellHub(bool pressed);
    bool held_ = false;
};
