#pragma once
// The user-interface service: the screen the canvases fill, layout, pointer routing, and the interface's
// own animation (tweens and cross-fades), which runs after every component's late frame step.
//
// It reads input when a frame starts, right after the Input system, so pointer handlers run before the
// frame's physics and frame updates. Nothing here draws: drawList() is what a renderer walks.
#include <array>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Tweener.h"

namespace vb {

class Canvas;
class Component;
class Graphic;

struct UiHit {
    Ref<Graphic> graphic;
    Ref<Component> camera;  // of the canvas hit; empty for screen overlays
};

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;       // the root canvas
    std::array<Vec2, 4> corners{};  // screen pixels: bottom-left, top-left, top-right, bottom-right
    Color color;                    // the graphic's colour, tinted by its selectable, with the final alpha
};

class UiSystem : public System {
public:
    explicit UiSystem(Engine& engine);
    static UiSystem& current();

    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 pixels);  // lays everything out again at once

    float dragThreshold = 10.0f;  // pixels a pointer travels before a drag starts

    Tweener& tweens() { return tweens_; }
    PointerRouter& pointers() { return router_; }

    std::vector<Canvas*> rootCanvases() const;  // in drawing order: world and camera ones, then overlays
    std::vector<UiDrawItem> drawList() const;   // back to front
    std::vector<UiHit> raycastAll(Vec2 screen) const;  // topmost first
    std::optional<UiHit> raycast(Vec2 screen) const;
    void layout();

    void trackFade(Graphic& graphic);

    void beginFrame() override;
    void afterLateFrame(float deltaTime) override;

private:
    Vec2 screen_{1280.0f, 720.0f};
    Tweener tweens_;
    PointerRouter router_{*this};
    std::vector<Ref<Graphic>> fading_;
};

void registerUiTypes(Registry& registry);

}  // namespace vb
