#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchLookPad.h"
#include "platform/ui/TouchStick.h"
#include "platform/ui/testkit/UiTestKit.h"

using namespace vb;
using testkit::UiTestWorld;

namespace {

// Reads the look axes where game code does, in the frame step (the pad clears them late in the frame).
struct LookReader : Component {
    Vec2 look{0.0f};
    void onFrame() override {
        const VirtualInput& vi = engine().system<Input>()->virtualInput();
        look = {vi.axis("Mouse X"), vi.axis("Mouse Y")};
    }
};

// The on-foot layout in miniature: a stick on the left half, a look pad on the right half and a fire
// button over the pad (a sibling, so a finger on it is never the pad's).
struct Controls : UiTestWorld {
    TouchStick& stick = widget<TouchStick>("Stick", {-320, 0}, {640, 720});
    TouchLookPad& look = widget<TouchLookPad>("Look", {320, 0}, {640, 720});
    TouchButton& fire = widget<TouchButton>("Fire", {500, -250}, {140, 140});
    RectTransform& base = rect("Base", {-400, -200}, {200, 200}, &stick.entity());
    RectTransform& knob = rect("Knob", {0, 0}, {90, 90}, &base.entity());

    LookReader& reader = world.create("Reader").addComponent<LookReader>();

    Controls() : UiTestWorld({[](Registry& r) { r.add<LookReader>(); }}) {
        base.entity().addComponent<CanvasGroup>();
        stick.base = Ref<RectTransform>(&base);
        stick.knob = Ref<RectTransform>(&knob);
        fire.buttonName = "RT";
        world.step(1);
    }
    VirtualInput& vi() { return input.virtualInput(); }
    Vec2 axes() { return {vi().axis("Horizontal"), vi().axis("Vertical")}; }
    Vec2 lookAxes() const { return reader.look; }
};

}  // namespace

TEST(TouchStick, StrengthGrowsFromTheDeadZoneToTheRunThresholdAlikeInEveryDirection) {
    const float range = 100.0f, dead = 0.1f, run = 0.8f;
    struct Case {
        float reach;  // of the range
        float strength;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.45f, 0.5f}, {0.8f, 1.0f}, {3.0f, 1.0f}};
    for (const Case& c : cases) {
        for (int degrees = 0; degrees < 360; degrees += 15) {
            SCOPED_TRACE(testing::Message() << "reach " << c.reach << " at " << degrees << " degrees");
            float a = glm::radians(float(degrees));
            Vec2 dir(std::cos(a), std::sin(a));
            Vec2 out = TouchStick::axesFor(dir * c.reach * range, range, dead, run);
            EXPECT_NEAR(glm::length(out), c.strength, 1e-4f);
            if (c.strength > 0.0f) {
                EXPECT_NEAR(glm::dot(glm::normalize(out), dir), 1.0f, 1e-4f);
            }
        }
    }
    EXPECT_EQ(TouchStick::axesFor(Vec2(NAN, 0.0f), range, dead, run), Vec2(0.0f));
    EXPECT_EQ(TouchStick::axesFor(Vec2(50.0f, 0.0f), 0.0f, dead, run), Vec2(0.0f));
}

TEST(TouchStick, TheBaseComesToTheThumbAndTheKnobStopsAtTheRim) {
    Controls w;
    Vec2 rest = w.base.anchoredPosition();
    Vec2 thumb = UiTestWorld::screen({-200, 50});
    w.input.touchDown(0, thumb);
    w.world.step(1);
    EXPECT_TRUE(w.stick.isHeld());
    EXPECT_EQ(w.base.anchoredPosition(), Vec2(-200, 50) - Vec2(-320, 0));  // under the thumb
    EXPECT_EQ(w.axes(), Vec2(0.0f));

    w.input.touchMove(0, thumb + Vec2(0, 400));  // far beyond the range, straight up
    w.world.step(1);
    EXPECT_NEAR(glm::length(w.knob.anchoredPosition()), w.stick.movementRange, 1e-3f);
    EXPECT_NEAR(w.axes().x, 0.0f, 1e-5f);
    EXPECT_NEAR(w.axes().y, 1.0f, 1e-5f);

    w.input.touchMove(0, thumb + Vec2(-2, 3));  // back inside the dead zone
    w.world.step(1);
    EXPECT_EQ(w.axes(), Vec2(0.0f));

    w.input.touchUp(0);
    w.world.step(1);
    EXPECT_FALSE(w.stick.isHeld());
    EXPECT_EQ(w.base.anchoredPosition(), rest);
    EXPECT_EQ(w.knob.anchoredPosition(), Vec2(0.0f));
}

TEST(TouchControls, EachFingerDrivesTheControlItLandedOnAllAtOnce) {
    Controls w;
    // Finger 0 walks, finger 1 looks, finger 2 taps fire while both stay down.
    w.input.touchDown(0, UiTestWorld::screen({-300, 0}));
    w.input.touchDown(1, UiTestWorld::screen({200, 0}));
    w.world.step(1);
    w.input.touchMove(0, UiTestWorld::screen({-300 + 150, 0}));
    w.input.touchMove(1, UiTestWorld::screen({200 + 40, 20}));
    w.world.step(1);
    EXPECT_NEAR(w.axes().x, 1.0f, 1e-5f);
    EXPECT_GT(w.lookAxes().x, 0.0f);
    EXPECT_GT(w.lookAxes().y, 0.0f);

    w.input.touchDown(2, UiTestWorld::screen({500, -250}));
    w.input.touchMove(1, UiTestWorld::screen({200 + 80, 20}));  // still turning
    w.world.step(1);
    EXPECT_TRUE(w.vi().button("RT"));
    EXPECT_NEAR(w.axes().x, 1.0f, 1e-5f);
    EXPECT_GT(w.lookAxes().x, 0.0f);
    w.world.step(1);
    EXPECT_TRUE(w.vi().buttonDown("RT"));  // once, in the frame after the press
    EXPECT_EQ(w.lookAxes(), Vec2(0.0f));   // the look finger rests: no turn this frame
    EXPECT_TRUE(w.look.isHeld());

    // A finger that starts on the pad and slides over the button stays the pad's, and the button's
    // own finger may wander off it and still hold fire.
    w.input.touchMove(1, UiTestWorld::screen({500, -250}));
    w.input.touchMove(2, UiTestWorld::screen({0, 300}));
    w.world.step(1);
    EXPECT_TRUE(w.vi().button("RT"));
    EXPECT_GT(w.lookAxes().x, 0.0f);
    EXPECT_NEAR(w.axes().x, 1.0f, 1e-5f);

    w.input.touchUp(2);
    w.world.step(1);
    EXPECT_FALSE(w.vi().button("RT"));
    EXPECT_TRUE(w.stick.isHeld());
    EXPECT_TRUE(w.look.isHeld());
}

TEST(TouchControls, AHeldButtonGoesDownOnceAndASecondFingerChangesNothing) {
    Controls w;
    int downs = 0;
    w.input.touchDown(0, UiTestWorld::screen({500, -250}));
    for (int frame = 0; frame < 30; ++frame) {
        if (frame == 10) w.input.touchDown(1, UiTestWorld::screen({510, -240}));
        if (frame == 15) w.input.touchUp(1);
        w.world.step(1);
        downs += w.vi().buttonDown("RT");
        EXPECT_TRUE(w.vi().button("RT")) << frame;
    }
    EXPECT_EQ(downs, 1);
}

TEST(TouchControls, LosingFocusLetsGoOfEveryControl) {
    Controls w;
    w.input.touchDown(0, UiTestWorld::screen({-300, 0}));
    w.input.touchDown(1, UiTestWorld::screen({500, -250}));
    w.world.step(1);
    w.input.touchMove(0, UiTestWorld::screen({-300, -150}));
    w.world.step(1);
    ASSERT_TRUE(w.vi().button("RT"));
    ASSERT_LT(w.axes().y, 0.0f);

    w.input.releaseAll();
    w.world.step(1);
    EXPECT_FALSE(w.vi().button("RT"));
    EXPECT_EQ(w.axes(), Vec2(0.0f));
    EXPECT_FALSE(w.stick.isHeld());

    // The same finger numbers come back as fresh touches on the next contact.
    w.input.touchDown(0, UiTestWorld::screen({500, -250}));
    w.world.step(2);
    EXPECT_TRUE(w.vi().button("RT"));
    EXPECT_FALSE(w.stick.isHeld());
}

TEST(TouchControls, AStickFollowsTheCanvasNotThePixelsOnAWideScreen) {
    // The same share of the screen gives the same reading whatever its resolution.
    auto reading = [](Vec2 screenSize) {
        Controls w;
        w.canvas.matchWidthOrHeight = 1.0f;  // height decides the scale, as on phones
        w.ui.setScreenSize(screenSize);
        w.world.step(1);
        float unit = screenSize.y / 720.0f;
        Vec2 at(screenSize.x * 0.2f, screenSize.y * 0.5f);
        w.input.touchDown(0, at);
        w.world.step(1);
        w.input.touchMove(0, at + Vec2(60.0f, 30.0f) * unit);
        w.world.step(1);
        return w.axes();
    };
    Vec2 standard = reading({1280, 720});
    Vec2 wide = reading({2400, 1080});
    EXPECT_GT(standard.x, 0.0f);
    EXPECT_NEAR(standard.x, wide.x, 1e-3f);
    EXPECT_NEAR(standard.y, wide.y, 1e-3f);
}

TEST(TouchControls, HidingTheControlsLetsGoAndFreesTheirNames) {
    Controls w;
    w.input.touchDown(0, UiTestWorld::screen({500, -250}));
    w.input.touchDown(1, UiTestWorld::screen({-300, 0}));
    w.world.step(1);
    w.input.touchMove(1, UiTestWorld::screen({-200, 0}));
    w.world.step(1);
    ASSERT_TRUE(w.vi().button("RT"));
    w.fire.entity().setActive(false);
    w.stick.entity().setActive(false);
    w.world.step(1);
    EXPECT_FALSE(w.vi().button("RT"));
    EXPECT_FALSE(w.vi().axisExists("Horizontal"));  // a vehicle's stick may take the name now
    w.stick.entity().setActive(true);
    EXPECT_TRUE(w.vi().axisExists("Horizontal"));
    EXPECT_EQ(w.axes(), Vec2(0.0f));
}
