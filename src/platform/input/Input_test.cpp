/*
 * Checks how queued device events become per-frame state, and how an InputBinding reads that
 * state. Events sent between frames take effect at the next step, where a press or release shows
 * as a down or up edge for one frame while the held state lasts. The tests therefore alternate
 * between feeding events, stepping the world and asking. The last ones cover bindings with several
 * sources, on-screen buttons and loading a binding from a scene file.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/core/TypeInfo.h"
#include "platform/input/InputBinding.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

// A component with a binding as its only field, so that the scene parser can be tried on an
// InputBinding.
struct BindingHolder : Component {
    InputBinding aim;
    static void describe(TypeInfo<BindingHolder>& t) { t.field("aim", &BindingHolder::aim); }
};
void registerBindingHolder(Registry& r) {
    r.add<BindingHolder>();
}

// The world must stay declared before the reference: members are initialized in order, and input
// is fetched from the engine inside world.
struct InputWorld {
    TestWorld world{{registerInputTypes}};
    Input& input = *world.engine().system<Input>();
};

}  // namespace

TEST(Input, PressedThisFrameLastsExactlyOneFrame) {
    InputWorld w;
    w.input.pressKey("Tab");
    EXPECT_FALSE(w.input.key("Tab"));  // nothing changes before the frame starts
    w.world.step();
    EXPECT_TRUE(w.input.keyDown("Tab"));
    EXPECT_TRUE(w.input.key("Tab"));
    w.world.step();
    EXPECT_FALSE(w.input.keyDown("Tab"));
    EXPECT_TRUE(w.input.key("Tab"));
    w.input.releaseKey("tab");  // names ignore case
    w.world.step();
    EXPECT_TRUE(w.input.keyUp("Tab"));
    EXPECT_FALSE(w.input.key("Tab"));
    w.world.step();
    EXPECT_FALSE(w.input.keyUp("Tab"));
}

TEST(Input, TapBetweenTwoFramesIsSeenAsDownThenUp) {
    InputWorld w;
    w.input.tapKey("C");
    w.world.step();
    EXPECT_TRUE(w.input.keyDown("C"));
    EXPECT_TRUE(w.input.key("C"));
    EXPECT_FALSE(w.input.keyUp("C"));
    // The release was queued along with the press but waits one frame, so a tap shorter than a
    // frame still gives a full down and up.
    w.world.step();
    EXPECT_TRUE(w.input.keyUp("C"));
    EXPECT_FALSE(w.input.key("C"));
}

TEST(Input, NamedKeysCoverLettersDigitsAndMouseButtons) {
    InputWorld w;
    for (const char* name : {"A", "Z", "1", "Alpha9", "Escape", "Tab", "Mouse0", "Mouse1"}) {
        w.input.pressKey(name);
        w.world.step();
        EXPECT_TRUE(w.input.keyDown(name)) << name;
    }
    // No key has been released, so Mouse0 still counts as held here, and "1" has set the same key
    // as Alpha1.
    EXPECT_TRUE(w.input.mouseButton(0));
    EXPECT_TRUE(w.input.key(Key::Alpha1));
    EXPECT_FALSE(w.world.logged("unknown"));
}

TEST(Input, UnknownKeyNamesAreReportedOnceAndAnswerFalse) {
    InputWorld w;
    EXPECT_FALSE(w.input.key("Hyper"));
    EXPECT_FALSE(w.input.keyDown("Hyper"));
    w.input.pressKey("Hyper");
    // The three uses of the name above may add just one line between them; the comparison adds 1
    // for each match.
    int lines = 0;
    for (const auto& line : w.world.log()) lines += line == "Input: unknown key \"Hyper\"";
    EXPECT_EQ(lines, 1);
}

TEST(Input, MouseMovesAndEmulatedEventsAreDropped) {
    InputWorld w;
    // The first move sets the position that the second is measured from: (130 - 100, 40 - 50) =
    // (30, -10).
    w.input.moveMouse({100, 50});
    w.world.step();
    w.input.moveMouse({130, 40});
    w.input.pressMouseButton(0, /*fromTouch=*/true);
    w.world.step();
    EXPECT_EQ(w.input.mousePosition(), Vec2(130, 40));
    EXPECT_EQ(w.input.mouseDelta(), Vec2(30, -10));
    EXPECT_FALSE(w.input.mouseButton(0));
    w.input.touchDown(0, {5, 5}, /*fromMouse=*/true);
    w.world.step();
    EXPECT_EQ(w.input.touchCount(), 0);
}

TEST(Input, TouchesFollowTheirFingersThroughTheirPhases) {
    InputWorld w;
    w.input.touchDown(0, {10, 10});
    w.input.touchDown(1, {200, 100});
    w.input.touchUp(0);  // held back: the press must be seen first
    w.world.step();
    ASSERT_EQ(w.input.touchCount(), 2);
    EXPECT_EQ(w.input.touch(0)->phase, TouchPhase::Began);
    w.input.touchMove(1, {220, 90});
    w.world.step();
    EXPECT_EQ(w.input.touch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(w.input.touch(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(w.input.touch(1)->deltaPosition, Vec2(20, -10));
    // An ended touch stays readable for one frame and is gone in the next, while a finger that
    // rests turns Stationary.
    w.world.step();
    EXPECT_EQ(w.input.touch(0), nullptr);
    EXPECT_EQ(w.input.touch(1)->phase, TouchPhase::Stationary);
}

TEST(Input, GamepadButtonsAndAxes) {
    InputWorld w;
    w.input.pressGamepadButton("LB");
    w.input.setGamepadAxis("LT", 0.8f);
    // Out of range on purpose: the value is clamped to -1.
    w.input.setGamepadAxis("LeftStickX", -3.0f);
    w.world.step();
    EXPECT_TRUE(w.input.gamepadButtonDown("LB"));
    EXPECT_TRUE(w.input.gamepadAxisDown("LT"));
    EXPECT_FLOAT_EQ(w.input.gamepadAxis("LeftStickX"), -1.0f);
    w.world.step();
    EXPECT_FALSE(w.input.gamepadAxisDown("LT"));
    EXPECT_TRUE(w.input.gamepadAxisHeld("LT"));
    // 0.8 counts as pressed and 0.1 as let go, so this drop gives the axis its up edge.
    w.input.setGamepadAxis("LT", 0.1f);
    w.world.step();
    EXPECT_TRUE(w.input.gamepadAxisUp("LT"));
}

TEST(Input, ReleaseAllLetsEverythingGo) {
    InputWorld w;
    w.input.pressKey("W");
    w.input.touchDown(3, {1, 1});
    w.world.step();
    w.input.releaseAll();
    w.world.step();
    EXPECT_TRUE(w.input.keyUp("W"));
    // A key let go this way reports a normal up, but a touch ends as Canceled instead of Ended.
    EXPECT_EQ(w.input.touch(3)->phase, TouchPhase::Canceled);
}

TEST(InputBinding, AnySourceHoldsAndPressesTheBinding) {
    InputWorld w;
    // The flag says how the second name is read: true for a gamepad axis such as a trigger, false
    // for a gamepad button.
    const InputBinding aim{"Mouse1", "LT", true, "LT"};
    const InputBinding reload{"R", "LB", false, "LB"};
    struct Case {
        const char* what;
        std::function<void()> press;
        const InputBinding& binding;
    };
    std::vector<Case> cases = {
        {"mouse button", [&] { w.input.pressMouseButton(1); }, aim},
        {"trigger axis", [&] { w.input.setGamepadAxis("LT", 1.0f); }, aim},
        {"keyboard key", [&] { w.input.pressKey("R"); }, reload},
        {"gamepad button", [&] { w.input.pressGamepadButton("LB"); }, reload},
    };
    for (auto& c : cases) {
        c.press();
        w.world.step();
        EXPECT_TRUE(c.binding.wentDown()) << c.what;
        EXPECT_TRUE(c.binding.held()) << c.what;
        w.world.step();
        EXPECT_FALSE(c.binding.wentDown()) << c.what;
        EXPECT_TRUE(c.binding.held()) << c.what;
        // Everything is let go so that the next case is driven by its own source alone.
        w.input.releaseAll();
        w.world.step();
        EXPECT_FALSE(c.binding.held()) << c.what;
    }
}

TEST(InputBinding, OnScreenButtonGoesDownTheFrameAfterItsPress) {
    InputWorld w;
    const InputBinding shoot{"Mouse0", "RT", true, "RT"};
    w.world.step();
    w.input.virtualInput().press("RT");  // an on-screen control during a frame
    // The hold answers at once, but the press is stamped with the running frame and the down edge
    // belongs to the frame after it, so wentDown() turns true only after the next step.
    EXPECT_TRUE(shoot.held());
    EXPECT_FALSE(shoot.wentDown());
    w.world.step();
    EXPECT_TRUE(shoot.wentDown());
    w.world.step();
    EXPECT_FALSE(shoot.wentDown());
    EXPECT_TRUE(shoot.held());
}

TEST(InputBinding, ReadsFromASceneFile) {
    TestWorld world({registerInputTypes, registerBindingHolder});
    auto scene = [](const std::string& binding) {
        return R"({"entities": [{"id": "p", "components": [{"type": "BindingHolder", "aim": )" + binding +
               "}]}]}";
    };
    SceneDoc doc;
    std::string error;
    ASSERT_TRUE(
        SceneFile::parse(scene(R"({"keyboard": "Tab", "joystick": "RightStickClick", "mobile": "RSC"})"),
                         "p.json", world.engine(), doc, error))
        << error;
    auto built = SceneBuilder::build(world.engine(), doc);
    const InputBinding& aim = built[0]->getComponent<BindingHolder>()->aim;
    EXPECT_EQ(aim.keyboard, "Tab");
    EXPECT_EQ(aim.mobile, "RSC");
    EXPECT_FALSE(aim.joystickAxis);

    SceneDoc bad;
    // An unknown field must fail the parse, and the error has to name both the file and the field.
    EXPECT_FALSE(SceneFile::parse(scene(R"({"keys": "Tab"})"), "p.json", world.engine(), bad, error));
    EXPECT_NE(error.find("p.json"), std::string::npos) << error;
    EXPECT_NE(error.find("keys"), std::string::npos) << error;
}
