#pragma once
// The root of a user interface. A screen canvas covers the whole screen and scales its reference
// resolution to it (blending between matching the width and the height); its rectangle is sized and
// placed by the canvas itself. A world canvas is an ordinary rectangle in the scene.
//
// Screen-overlay canvases sit in a world where one unit is one screen pixel, origin bottom-left, so their
// widgets' world positions are screen positions. Camera canvases stand planeDistance in front of their
// camera; world canvases stay where the scene puts them. Both take pointer rays from their camera.
#include "platform/core/Engine.h"
#include "platform/ui/ScreenProjector.h"

namespace vb {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
// How a screen canvas fits its reference resolution to the screen: blend between following the width and
// the height, grow the canvas so the whole reference area stays on screen (Expand), or shrink it so the
// reference area covers the screen (Shrink).
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class Canvas : public Component {
public:
    static void describe(TypeInfo<Canvas>& t);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Component> worldCamera;  // a component that is a ScreenProjector
    float planeDistance = 100.0f;
    int sortingOrder = 0;  // among root canvases of one kind; higher draws on top
    Vec2 referenceResolution{1280.0f, 720.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0 follows the screen width, 1 its height

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    bool drivesItsRectangle() const;  // a root screen canvas
    bool isOverlay() const;           // drawn over everything, no camera (also a camera canvas without one)

    float scaleFactor() const;  // screen pixels per canvas unit
    Vec2 size() const;          // in canvas units
    Vec2 screenSize() const;

    const ScreenProjector* projector() const;
    Component* eventCamera() const;  // the camera pointer events on this canvas carry; null for overlays

    // Canvas units with the origin at the canvas centre.
    bool screenToCanvasPoint(Vec2 screen, Vec2& canvasPoint) const;
    Vec2 canvasToScreenPoint(Vec2 canvasPoint) const;

    void place() const;  // puts a screen canvas where its mode wants it

    void onCreate() override;
    void onActivate() override { place(); }
    void onDestroy() override;
};

}  // namespace vb
