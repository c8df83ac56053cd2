#pragma once
// Pointer events and the interface of the components that take them.
//
// A press goes to the topmost widget under the pointer; from there each kind of event climbs the
// hierarchy to the first entity with an active component that takes it, and every such component on that
// entity gets it. Releases and drags go to whoever took the press and the drag, wherever the pointer is
// by then; a click needs the release over the entity that took the press.
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace vb {

class Component;
class Entity;
class Graphic;

inline constexpr int kMousePointer = -1;  // touches use their finger id

struct PointerEvent {
    int pointerId = kMousePointer;
    Vec2 position{0.0f};              // screen pixels
    Vec2 delta{0.0f};                 // since the previous event of this pointer
    Vec2 pressPosition{0.0f};         // where the press happened
    Ref<Component> pressEventCamera;  // the camera of the canvas pressed on; empty for screen overlays
    Ref<Component> enterEventCamera;  // the camera of the canvas under the pointer now
    Ref<Graphic> pressedGraphic;      // what the press hit
    bool dragging = false;
    bool eligibleForClick = false;
};

enum PointerEventKind : uint32_t {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kBeginDrag = 1u << 3,
    kDrag = 1u << 4,
    kEndDrag = 1u << 5,
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual uint32_t pointerEvents() const = 0;  // the kinds this component takes

    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    // False: drags start with the first movement instead of waiting for the pointer to travel a little.
    virtual bool useDragThreshold() const { return true; }
};

}  // namespace vb
