/*
 * Exercises the time-driven parts of the interface: text cross-fades, tweens and the damped value.
 * The tests advance a world by seconds or by frames and compare the result with values worked out
 * by hand. Several set the time scale to zero to tell animations on real time from those on scaled
 * time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/SmoothDamp.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweener.h"
#include "platform/ui/testkit/UiTestKit.h"

using namespace vb;
using testkit::UiTestWorld;

TEST(CrossFade, RealTimeFadesRunWhileTheGameIsPaused) {
    UiTestWorld w;
    auto& timer = w.rect("Timer", {0, 0}, {200, 40}).entity().addComponent<Text>();
    auto& notice = w.rect("Notice", {0, 50}, {200, 40}).entity().addComponent<Text>();
    Time::setTimeScale(0.0f);
    timer.crossFadeAlpha(0.5f, 1.0f, /*ignoreTimeScale=*/true);
    notice.crossFadeAlpha(0.1f, 1.5f, /*ignoreTimeScale=*/false);
    w.world.run(0.5f);
    // Halfway through a one-second fade from 1 to 0.5, the alpha is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(timer.canvasAlpha(), 0.75f, 1e-3f);
    EXPECT_FLOAT_EQ(notice.canvasAlpha(), 1.0f);  // scaled time stands still
    // Thirty frames supply the remaining half second. If a repeated request for the same target
    // restarted the fade, it would still be short of 0.5 at the end.
    for (int i = 0; i < 30; ++i) {
        timer.crossFadeAlpha(0.5f, 1.0f, true);  // asked again every frame, as a HUD does
        w.world.step();
    }
    EXPECT_FLOAT_EQ(timer.canvasAlpha(), 0.5f);
    EXPECT_FALSE(timer.isCrossFading());
    // The fade works beside the text's own colour alpha, and the drawn alpha is the product of the
    // two.
    EXPECT_FLOAT_EQ(timer.finalAlpha(), timer.color.a * 0.5f);

    Time::setTimeScale(1.0f);
    // None of this fade's time was used up during the pause, so it still needs its full 1.5
    // seconds.
    w.world.run(1.5f);
    EXPECT_NEAR(notice.canvasAlpha(), 0.1f, 1e-5f);
    notice.crossFadeAlpha(1.0f, 0.0f, false);  // no duration: at once
    EXPECT_FLOAT_EQ(notice.canvasAlpha(), 1.0f);
}

TEST(Tween, BackOutOvershootsThenSettlesExactlyOnTarget) {
    UiTestWorld w;
    RectTransform& popup = w.rect("Popup", {-1280, 0}, {600, 400});
    bool done = false;
    TweenHandle h =
        w.ui.tweens().moveAnchored(popup, {0, 0}, 0.5f, Ease::OutBack).onComplete([&] { done = true; });
    // Starts below any position the popup can take, so the first frame replaces it.
    float furthest = -1e9f;
    int frames = 0;
    // The frame limit ends the loop if the tween never finishes, and the count below then fails
    // instead of the test hanging.
    while (h.active() && frames < 100) {
        w.world.step();
        furthest = std::max(furthest, popup.anchoredPosition().x);
        ++frames;
    }
    EXPECT_EQ(frames, 30);       // half a second at 60 frames a second
    EXPECT_GT(furthest, 50.0f);  // it swings past the middle of the screen before coming back
    // An exact comparison: the last frame has to land on the target itself, not on an eased value
    // near it.
    EXPECT_EQ(popup.anchoredPosition(), Vec2(0, 0));
    EXPECT_TRUE(done);
    // A result above 1 lies beyond the target. On the popup's 1280 units of travel, the 50 units
    // asked for above are an overshoot of about 4 percent.
    EXPECT_GT(Tweener::evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_FLOAT_EQ(Tweener::evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Tweener::evaluate(Ease::InQuad, 0.5f), 0.25f);
}

TEST(Tween, CancelStopsWhereItIsAndANewMoveReplacesTheOld) {
    UiTestWorld w;
    RectTransform& panel = w.rect("Panel", {0, 0}, {100, 100});
    bool done = false;
    TweenHandle h =
        w.ui.tweens().moveAnchored(panel, {100, 0}, 1.0f, Ease::Linear).onComplete([&] { done = true; });
    w.world.run(0.25f);
    h.cancel();
    Vec2 stoppedAt = panel.anchoredPosition();
    // A quarter of a linear one-second move to 100 is 25.
    EXPECT_NEAR(stoppedAt.x, 25.0f, 1e-3f);
    w.world.run(1.0f);
    EXPECT_EQ(panel.anchoredPosition(), stoppedAt);
    // The original end time has passed by now, so a cancelled tween must not report completion
    // late either.
    EXPECT_FALSE(done);

    w.ui.tweens().moveAnchored(panel, {0, 300}, 1.0f, Ease::Linear);
    w.ui.tweens().moveAnchored(panel, {0, -300}, 0.5f, Ease::Linear, /*realTime=*/true);
    // Both moves drive the same panel's position; the second takes the first one's place instead
    // of running against it.
    EXPECT_EQ(w.ui.tweens().count(), 1u);
    // With scaled time stopped, only the real-time replacement can still reach its end at -300.
    Time::setTimeScale(0.0f);
    w.world.run(0.5f);
    EXPECT_EQ(panel.anchoredPosition(), Vec2(0, -300));

    float last = 0.0f;
    // Runs on real time because the time scale is still zero. The single step before the panel is
    // destroyed lets the callback record a value above 0.
    w.ui.tweens().value(
        0.0f, 1.0f, 1.0f, Ease::Linear, [&](float v) { last = v; }, Ref<Component>(&panel), true);
    w.world.step();
    w.world.engine().destroy(panel.entity());
    w.world.step(2);
    EXPECT_EQ(w.ui.tweens().count(), 0u);  // its owner is gone
    EXPECT_GT(last, 0.0f);
}

TEST(SmoothDamp, ReachesItsTargetWithinTheToleranceInTheExpectedFrames) {
    // A critically damped spring from 0 to 1 is x(t) = 1 - (1 + wt) e^(-wt), w = 2 / smoothTime; it is within
    // 0.01 of the target once (1 + wt) e^(-wt) < 0.01.
    struct Case {
        float smoothTime, deltaTime;
    };
    for (Case c : {Case{0.15f, 1.0f / 60.0f}, Case{0.15f, 1.0f / 30.0f}, Case{0.5f, 1.0f / 60.0f}}) {
        float w = 2.0f / c.smoothTime;
        int expected = 0;
        // Counts the frames the formula needs. For a smooth time of 0.15, w is 13.33 and the
        // remainder drops below 0.01 at wt of about 6.64, which is 0.498 seconds or 30 frames at
        // 60 a second.
        for (float t = 0.0f; (1.0f + w * t) * std::exp(-w * t) >= DampedFloat::kTolerance; t += c.deltaTime)
            ++expected;
        DampedFloat alpha{0.0f, 1.0f, 0.0f, c.smoothTime};
        int frames = 0;
        while (!alpha.step(c.deltaTime) && frames < 1000) ++frames;
        // The step that settles returns true and leaves the loop uncounted, so it is added here.
        ++frames;
        EXPECT_NEAR(frames, expected, 1) << c.smoothTime << " at " << c.deltaTime;
        // Coming within the tolerance is not enough: on settling, the value must become exactly
        // the target.
        EXPECT_EQ(alpha.value, 1.0f);
        EXPECT_TRUE(alpha.settled());
    }
    DampedFloat paused{0.3f, 1.0f, 0.0f, 0.15f};
    EXPECT_FALSE(paused.step(0.0f));  // no time, no movement
    EXPECT_EQ(paused.value, 0.3f);
}
