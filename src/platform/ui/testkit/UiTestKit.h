#pragma once
// A headless world with a 1280x720 screen-overlay canvas (one canvas unit per pixel, centre at 640,360)
// and helpers to put widgets on it and to touch them frame by frame.
#include <string>

#include "platform/input/Input.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace vb::testkit {

struct UiTestWorld {
    explicit UiTestWorld(std::vector<RegisterFn> more = {}) : world(withUi(std::move(more))) {}

    TestWorld world;
    Input& input = *world.engine().system<Input>();
    UiSystem& ui = *world.engine().system<UiSystem>();
    Entity& canvasEntity = world.create("Canvas");
    Canvas& canvas = canvasEntity.addComponent<Canvas>();

    // An entity with a rectangle (centred anchors and pivot) under parent, or under the canvas.
    RectTransform& rect(const std::string& name, Vec2 position, Vec2 size, Entity* parent = nullptr) {
        Entity& e = world.create(name, parent ? parent : &canvasEntity);
        auto& r = e.addComponent<RectTransform>();
        r.sizeDelta(size);
        r.anchoredPosition(position);
        return r;
    }
    // A widget W with an image to be hit on.
    template <class W>
    W& widget(const std::string& name, Vec2 position, Vec2 size, Entity* parent = nullptr) {
        Entity& e = rect(name, position, size, parent).entity();
        e.addComponent<Image>();
        return e.addComponent<W>();
    }

    // Canvas units to screen pixels on the default canvas.
    static Vec2 screen(Vec2 canvasPoint) { return canvasPoint + Vec2(640.0f, 360.0f); }

    void tap(Vec2 at, int finger = 0) {
        input.touchDown(finger, at);
        input.touchUp(finger);
        world.step(2);
    }

private:
    static std::vector<RegisterFn> withUi(std::vector<RegisterFn> more) {
        more.insert(more.begin(), registerUiTypes);
        return more;
    }
};

}  // namespace vb::testkit
