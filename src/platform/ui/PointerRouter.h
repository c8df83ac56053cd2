#pragma once
// Turns this frame's touches and mouse into pointer events on widgets: each finger is its own pointer and
// the left mouse button is one more (kMousePointer).
#include <map>

#include "platform/ui/PointerEvent.h"

namespace vb {

class Entity;
class Input;
class UiSystem;

class PointerRouter {
public:
    explicit PointerRouter(UiSystem& ui) : ui_(ui) {}

    void update(const Input& input);  // one frame

    // The steps update() takes, for any other feeder.
    void press(int pointerId, Vec2 position);
    void move(int pointerId, Vec2 position);
    void release(int pointerId, Vec2 position, bool canceled = false);
    void cancelAll();

    bool isPressed(int pointerId) const { return pointers_.contains(pointerId); }
    bool isDragging(int pointerId) const;
    Entity* pressTarget(int pointerId) const;

private:
    struct Pointer {
        PointerEvent event;
        Ref<Entity> press;
        Ref<Entity> drag;
    };
    void store(int pointerId, const Pointer& p);

    UiSystem& ui_;
    std::map<int, Pointer> pointers_;
};

// The first entity, from this one up, with an active component that takes the kind of event.
Entity* pointerHandlerEntity(Entity* from, PointerEventKind kind);
// Gives the event to every such component on the entity; false if there was none.
bool sendPointerEvent(Entity* target, PointerEventKind kind, const PointerEvent& event);

}  // namespace vb
