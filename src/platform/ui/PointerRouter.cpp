/*
 * Follows each pointer from press to release and sends the matching events to widgets. press()
 * raycasts and fixes the entities for press and drag; move() and release() reuse them from
 * pointers_, and release() may raycast again to decide on a click. Handlers may destroy components
 * or call back into the router, so these steps work on a local copy of the pointer and save or
 * erase its entry before sending.
 */
#include "platform/ui/PointerRouter.h"

#include "platform/core/Entity.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace vb {

namespace {

// Gathers the handlers before any is called, so one that adds or removes components can't disturb
// the loop over e.components().
std::vector<Ref<Component>> handlersOn(const Entity& e, PointerEventKind kind) {
    std::vector<Ref<Component>> out;
    for (const auto& c : e.components()) {
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->pointerEvents() & kind))
            out.emplace_back(c.get());
    }
    return out;
}

void deliver(PointerHandler& h, PointerEventKind kind, const PointerEvent& e) {
    switch (kind) {
        case kPointerDown:
            h.onPointerDown(e);
            break;
        case kPointerUp:
            h.onPointerUp(e);
            break;
        case kPointerClick:
            h.onPointerClick(e);
            break;
        case kBeginDrag:
            h.onBeginDrag(e);
            break;
        case kDrag:
            h.onDrag(e);
            break;
        case kEndDrag:
            h.onEndDrag(e);
            break;
    }
}

// One handler that wants the threshold is enough to hold back the drag for the whole entity.
bool usesDragThreshold(const Entity& e) {
    for (const auto& ref : handlersOn(e, kDrag))
        if (auto* h = dynamic_cast<PointerHandler*>(ref.get()); h && h->useDragThreshold()) return true;
    return false;
}

}  // namespace

Entity* pointerHandlerEntity(Entity* from, PointerEventKind kind) {
    for (Entity* e = from; e; e = e->parent())
        if (!handlersOn(*e, kind).empty()) return e;
    return nullptr;
}

bool sendPointerEvent(Entity* target, PointerEventKind kind, const PointerEvent& event) {
    if (!target) return false;
    auto handlers = handlersOn(*target, kind);
    for (const auto& ref : handlers)  // a handler may destroy the others
        if (Component* c = ref.get(); c && c->isActiveAndEnabled())
            deliver(*dynamic_cast<PointerHandler*>(c), kind, event);
    // True means a handler was found at the start, even if none was still active when its turn
    // came.
    return !handlers.empty();
}

void PointerRouter::update(const Input& input) {
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                move(t.fingerId, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                // The last stretch of travel may still start or extend a drag, so it is handled
                // before the release, whose delta is then zero.
                move(t.fingerId, t.position);
                release(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                release(t.fingerId, t.position, true);
                break;
        }
    }
    Vec2 mouse = input.mousePosition();
    if (input.mouseButtonDown(0))
        press(kMousePointer, mouse);
    else if (input.mouseButton(0))
        move(kMousePointer, mouse);
    if (input.mouseButtonUp(0)) {
        move(kMousePointer, mouse);
        release(kMousePointer, mouse);
    }
}

// Writes only to an existing entry, so it can't bring back a pointer that has been erased.
void PointerRouter::store(int pointerId, const Pointer& p) {
    if (auto it = pointers_.find(pointerId); it != pointers_.end()) it->second = p;
}

void PointerRouter::press(int pointerId, Vec2 position) {
    // A pointer still down is cancelled first: its old target gets the up event, and the end of
    // any running drag, but no click.
    if (isPressed(pointerId)) release(pointerId, pointers_[pointerId].event.position, true);
    Pointer p;
    p.event.pointerId = pointerId;
    p.event.position = p.event.pressPosition = position;
    // Recorded before the raycast, so a press on empty space also counts as held; with no targets
    // it leads to no events.
    pointers_[pointerId] = p;
    std::optional<UiHit> hit = ui_.raycast(position);
    if (!hit) return;
    p.event.pressedGraphic = hit->graphic;
    p.event.pressEventCamera = p.event.enterEventCamera = hit->camera;
    p.event.eligibleForClick = true;
    Entity* from = &hit->graphic->entity();
    Ref<Entity> drag(pointerHandlerEntity(from, kDrag));
    Ref<Entity> clickable(pointerHandlerEntity(from, kPointerClick));
    Entity* pressed = pointerHandlerEntity(from, kPointerDown);
    // When nothing takes pointer-down, the click target stands in as the press so that release()
    // can still click it.
    p.press = pressed ? Ref<Entity>(pressed) : clickable;
    p.drag = drag;
    store(pointerId, p);
    sendPointerEvent(pressed, kPointerDown, p.event);
}

void PointerRouter::move(int pointerId, Vec2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    p.event.delta = position - p.event.position;
    p.event.position = position;
    store(pointerId, p);
    Entity* drag = p.drag.get();
    if (!drag || p.event.delta == Vec2(0.0f)) return;
    if (!p.event.dragging) {
        // Measured from the press point, so slow movement adds up: with a threshold of 10, steps
        // of 4, 4 and 4 pixels in a line start the drag on the third, with a delta of 4.
        bool farEnough = glm::length(position - p.event.pressPosition) >= ui_.dragThreshold;
        if (usesDragThreshold(*drag) && !farEnough) return;
        p.event.dragging = true;
        Entity* pressed = p.press.get();
        if (pressed != drag) {  // the press gives way to the drag: no click from it any more
            p.press = {};
            p.event.eligibleForClick = false;
        }
        store(pointerId, p);
        if (pressed && pressed != drag) sendPointerEvent(pressed, kPointerUp, p.event);
        sendPointerEvent(drag, kBeginDrag, p.event);
    }
    // Looked up again, since the begin-drag handler may have destroyed the entity.
    sendPointerEvent(p.drag.get(), kDrag, p.event);
}

void PointerRouter::release(int pointerId, Vec2 position, bool canceled) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    pointers_.erase(it);
    p.event.delta = position - p.event.position;
    p.event.position = position;
    Entity* pressed = p.press.get();
    sendPointerEvent(pressed, kPointerUp, p.event);
    // The up handler may have destroyed the pressed entity, so the Ref is read again.
    if (!canceled && p.event.eligibleForClick && p.press.get()) {
        std::optional<UiHit> hit = ui_.raycast(position);
        Entity* under = hit ? pointerHandlerEntity(&hit->graphic->entity(), kPointerClick) : nullptr;
        if (under && under == p.press.get()) sendPointerEvent(under, kPointerClick, p.event);
    }
    // Sent on a cancel too, so a drag that began also gets its end.
    if (p.event.dragging) sendPointerEvent(p.drag.get(), kEndDrag, p.event);
}

void PointerRouter::cancelAll() {
    // release() erases the entry and its handlers may change the map, so begin() is taken anew
    // each round.
    while (!pointers_.empty()) {
        auto& [id, p] = *pointers_.begin();
        release(id, p.event.position, true);
    }
}

bool PointerRouter::isDragging(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.event.dragging;
}

// Null for an unknown pointer, a press that found no taker, a destroyed entity, or a press that
// gave way to a drag.
Entity* PointerRouter::pressTarget(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.press.get();
}

}  // namespace vb
