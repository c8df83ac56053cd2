/*
 * Plays simulated touches on an on-screen button and checks the virtual button it feeds, stepping
 * the world after each touch so the event gets delivered.
 */
#include "shooter/OnScreenButton.h"

#include <gtest/gtest.h>

#include "platform/ui/testkit/UiTestKit.h"
#include "shooter/ShooterTypes.h"

using namespace vb;
using namespace vb::testkit;

TEST(OnScreenButton, HoldsItsNameDownWhileTouchedAndLetsGoWhenHiddenUnderTheFinger) {
    UiTestWorld w({registerShooterTypes});
    OnScreenButton& shoot = w.widget<OnScreenButton>("Shoot", Vec2(400, -200), Vec2(150, 150));
    VirtualInput& v = w.input.virtualInput();
    w.input.touchDown(0, UiTestWorld::screen({400, -200}));
    w.world.step();
    EXPECT_TRUE(v.button("RT"));
    w.input.touchUp(0);
    w.world.step();
    EXPECT_FALSE(v.button("RT"));

    w.input.touchDown(1, UiTestWorld::screen({400, -200}));
    w.world.step();
    shoot.entity().setActive(false);
    // No step comes before this check: the release has to happen within setActive itself.
    EXPECT_FALSE(v.button("RT"));
}
