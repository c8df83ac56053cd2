#include "platform/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/testkit/UiTestKit.h"

using namespace vb;
using testkit::UiTestWorld;

namespace {

// Records what a joystick-like control hears.
struct Recorder : Component, PointerHandler {
    std::vector<std::string> events;
    std::vector<Vec2> drags;
    std::vector<int> pointers;
    bool threshold = true;
    uint32_t pointerEvents() const override {
        return kPointerDown | kPointerUp | kBeginDrag | kDrag | kEndDrag;
    }
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onBeginDrag(const PointerEvent& e) override { note("begin", e); }
    void onDrag(const PointerEvent& e) override {
        note("drag", e);
        drags.push_back(e.position);
        EXPECT_FALSE(e.pressEventCamera);  // a screen overlay has no camera
    }
    void onEndDrag(const PointerEvent& e) override { note("end", e); }
    bool useDragThreshold() const override { return threshold; }
    void note(const char* what, const PointerEvent& e) {
        events.push_back(what);
        pointers.push_back(e.pointerId);
    }
};

struct Pointers : UiTestWorld {
    Pointers() : UiTestWorld({[](Registry& r) { r.add<Recorder>(); }}) {}
    Button& button(const std::string& name, Vec2 at, int& clicks, Entity* parent = nullptr) {
        auto& b = widget<Button>(name, at, {100, 100}, parent);
        b.onClick.addListener([&clicks] { ++clicks; });
        return b;
    }
};

}  // namespace

TEST(PointerRouting, TheTopmostWidgetThatAcceptsInputTakesThePress) {
    Pointers w;
    int below = 0, above = 0;
    w.button("Below", {0, 0}, below);
    auto& top = w.button("Above", {30, 0}, above);
    auto& caption = w.rect("Caption", {0, 0}, {300, 300}).entity().addComponent<Text>();
    caption.raycastTarget = false;  // a label over both takes nothing

    w.tap(UiTestWorld::screen({20, 0}));  // where they overlap: the later sibling is on top
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    w.tap(UiTestWorld::screen({-40, 0}));
    EXPECT_EQ(below, 1);

    top.interactable(false);  // still there, still in the way, but does nothing
    w.tap(UiTestWorld::screen({20, 0}));
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    top.entity().setActive(false);
    w.tap(UiTestWorld::screen({20, 0}));
    EXPECT_EQ(below, 2);

    Entity& hud = w.world.create("Hud");
    hud.addComponent<Canvas>().sortingOrder = 5;  // a later canvas draws over the first one
    int onHud = 0;
    w.button("Pause", {0, 0}, onHud, &hud);
    w.tap(UiTestWorld::screen({0, 0}));
    EXPECT_EQ(onHud, 1);
    EXPECT_EQ(below, 2);
}

TEST(PointerRouting, CanvasGroupsBlockOrLetTouchesThrough) {
    Pointers w;
    int clicks = 0;
    w.button("Play", {0, 0}, clicks);
    RectTransform& dimmer = w.rect("Dimmer", {0, 0}, {1280, 720});
    dimmer.entity().addComponent<Image>().color = Color::clear();  // invisible, yet it covers the screen
    auto& group = dimmer.entity().addComponent<CanvasGroup>();

    w.tap(UiTestWorld::screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    group.blocksRaycasts = false;
    w.tap(UiTestWorld::screen({0, 0}));
    EXPECT_EQ(clicks, 1);

    // A group over the button itself: not interactable keeps it from clicking, yet it still catches.
    auto& own = w.world.engine().findFirst<Button>()->entity().addComponent<CanvasGroup>();
    own.interactable = false;
    w.tap(UiTestWorld::screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, ADragProducesASequenceOfPositions) {
    Pointers w;
    auto& stick = w.widget<Recorder>("Stick", {0, 0}, {200, 200});
    const Vec2 start = UiTestWorld::screen({0, 0});
    w.input.touchDown(4, start);
    w.world.step();
    w.input.touchMove(4, start + Vec2(6, 0));  // under the drag threshold: no drag yet
    w.world.step();
    std::vector<Vec2> path = {start + Vec2(20, 0), start + Vec2(60, 30), start + Vec2(400, 30)};
    for (Vec2 p : path) {
        w.input.touchMove(4, p);
        w.world.step();
    }
    w.input.touchUp(4);
    w.world.step();
    EXPECT_EQ(stick.events, (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "up", "end"}));
    EXPECT_EQ(stick.drags, path);  // leaving the rectangle does not stop a drag
    EXPECT_EQ(stick.pointers, std::vector<int>(7, 4));

    stick.threshold = false;  // controls that want every movement
    stick.drags.clear();
    w.input.touchDown(0, start);
    w.world.step();
    w.input.touchMove(0, start + Vec2(1, 0));
    w.world.step();
    EXPECT_EQ(stick.drags, std::vector<Vec2>{start + Vec2(1, 0)});
}

TEST(PointerRouting, EachFingerIsItsOwnPointerAndTheMouseIsOneMore) {
    Pointers w;
    auto& left = w.widget<Recorder>("Left", {-400, 0}, {200, 200});
    auto& right = w.widget<Recorder>("Right", {400, 0}, {200, 200});
    left.threshold = right.threshold = false;
    w.input.touchDown(0, UiTestWorld::screen({-400, 0}));
    w.input.touchDown(1, UiTestWorld::screen({400, 0}));
    w.world.step();
    w.input.touchMove(0, UiTestWorld::screen({-380, 0}));
    w.input.touchMove(1, UiTestWorld::screen({400, -30}));
    w.world.step();
    EXPECT_EQ(left.drags, std::vector<Vec2>{UiTestWorld::screen({-380, 0})});
    EXPECT_EQ(right.drags, std::vector<Vec2>{UiTestWorld::screen({400, -30})});
    w.input.touchUp(1);
    w.world.step();
    EXPECT_EQ(right.events.back(), "end");
    EXPECT_EQ(left.events.back(), "drag");  // the other finger is still down

    // The platform's mouse copy of a touch is dropped, so one contact gives one press.
    int clicks = 0;
    w.button("Fire", {0, 200}, clicks);
    Vec2 fire = UiTestWorld::screen({0, 200});
    w.input.touchDown(7, fire);
    w.input.moveMouse(fire, /*fromTouch=*/true);
    w.input.pressMouseButton(0, /*fromTouch=*/true);
    w.input.touchUp(7);
    w.input.releaseMouseButton(0, /*fromTouch=*/true);
    w.world.step(2);
    EXPECT_EQ(clicks, 1);
    w.input.moveMouse(fire);  // a real mouse is pointer -1
    w.input.pressMouseButton(0);
    w.input.releaseMouseButton(0);
    w.world.step();
    EXPECT_TRUE(w.ui.pointers().isPressed(kMousePointer));
    w.world.step();
    EXPECT_EQ(clicks, 2);
}

TEST(PointerRouting, AClickNeedsTheReleaseOverThePressedWidget) {
    Pointers w;
    int clicks = 0;
    auto& list = w.widget<Recorder>("List", {0, 0}, {600, 600});
    w.button("Item", {0, 0}, clicks, &list.entity());
    const Vec2 item = UiTestWorld::screen({0, 0});

    w.input.touchDown(0, item);
    w.world.step();
    w.input.touchMove(0, item + Vec2(200, 0));  // off the item, still on the list
    w.world.step();
    w.input.touchMove(0, item);  // back over it: the list has taken the drag by now
    w.world.step();
    w.input.touchUp(0);
    w.world.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));

    w.input.touchDown(0, item);
    w.world.step();
    w.input.touchCancel(0);
    w.world.step();
    EXPECT_EQ(clicks, 0);
    w.input.touchDown(0, item);
    w.world.step();
    w.input.touchMove(0, item + Vec2(3, 3));  // a short wobble is still a click
    w.input.touchUp(0);
    w.world.step(2);
    EXPECT_EQ(clicks, 1);
}
