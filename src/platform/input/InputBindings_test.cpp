/*
 * Checks that control bindings read from JSON turn device state into named buttons and axes. Each
 * test loads a file into an InputBindings, queues raw input on the engine's Input, steps the world
 * and then asks the bindings. The step has to come between the two, because a key press becomes
 * visible only when a frame starts. The cases cover the shipped file, bad files, a file with a
 * single entry and on-screen controls.
 */
#include "platform/input/InputBindings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/input/Input.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {
std::filesystem::path writeFile(TestWorld& w, const std::string& text) {
    auto path = w.dataDir() / "input.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the returned path.
    std::ofstream(path) << text;
    return path;
}
}  // namespace

TEST(InputBindings, TheShippedFileHoldsTheControlsAndEveryDeviceDrivesThem) {
    TestWorld w;
    InputBindings b;
    ASSERT_TRUE(b.load(TestWorld::sourceDir() / "assets/config/input.json"));
    Input& in = *w.engine().system<Input>();
    in.pressKey("W");
    in.pressKey("Space");
    in.pressGamepadButton("X");
    in.setGamepadAxis("LT", 0.9f);
    w.step(1);
    EXPECT_EQ(b.axis("Vertical", in), 1.0f);
    EXPECT_TRUE(b.wentDown("Jump", in));
    EXPECT_TRUE(b.wentDown("Attack", in));
    EXPECT_TRUE(b.held("Aim", in));
    in.releaseKey("W");
    in.pressKey("LeftArrow");
    in.releaseGamepadButton("X");
    in.setGamepadAxis("RT", 1.0f);  // the other trigger fires
    in.setGamepadAxis("RightStickX", 0.5f);
    w.step(1);
    EXPECT_EQ(b.axis("Vertical", in), 0.0f);
    EXPECT_EQ(b.axis("Horizontal", in), -1.0f);
    EXPECT_TRUE(b.held("Attack", in));
    EXPECT_FALSE(b.wentDown("Jump", in));
    // Only the stick moves in this frame, so its 0.5 arrives unscaled.
    EXPECT_FLOAT_EQ(b.axis("Mouse X", in), 0.5f);
    in.moveMouse(Vec2(30.0f, 0.0f));
    // The stick goes back to zero so that the next value comes from the mouse alone: 30 * 0.1 = 3.
    in.setGamepadAxis("RightStickX", 0.0f);
    w.step(1);
    EXPECT_FLOAT_EQ(b.axis("Mouse X", in), 3.0f);  // 0.1 a pixel
}

TEST(InputBindings, ABadFileFallsBackToTheDefaultsWithOneLineNamingFileAndEntry) {
    struct Case {
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {"{\"buttons\": {\"Jump\": {\"keyboard\": \"Spacebar\"}}}",
         "entry \"buttons.Jump\" unknown key \"Spacebar\""},
        {"{\"axes\": {\"Vertical\": {\"positive\": \"W\"}}}", "entry \"axes.Vertical\" field \"positive\""},
        {"{\"buttons\": {\"Aim\": {\"joystick\": \"Z9\"}}}", "entry \"buttons.Aim\" unknown gamepad control"},
        {"{\"buttons\": [1, 2]}", "section \"buttons\" is not an object"},
        {"not json", "is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new world for each case starts with its own log, so the one line counted below must
        // come from this load.
        TestWorld w;
        auto path = writeFile(w, c.text);
        InputBindings b;
        EXPECT_FALSE(b.load(path));
        ASSERT_EQ(w.log().size(), 1u);
        EXPECT_NE(w.log()[0].find(path.string()), std::string::npos) << w.log()[0];
        EXPECT_NE(w.log()[0].find(c.line), std::string::npos) << w.log()[0];
        Input& in = *w.engine().system<Input>();
        in.pressKey("Space");
        w.step(1);
        EXPECT_TRUE(b.wentDown("Jump", in));  // the default binding holds
    }
}

TEST(InputBindings, AnEntryOfTheFileReplacesOnlyThatControl) {
    TestWorld w;
    InputBindings b;
    ASSERT_TRUE(b.load(writeFile(w, "{\"buttons\": {\"Jump\": {\"keyboard\": \"J\"}}}")));
    Input& in = *w.engine().system<Input>();
    in.pressKey("J");
    // C is not in the file; Crouch answers to it through the default that the load left in place.
    in.pressKey("C");
    w.step(1);
    EXPECT_TRUE(b.held("Jump", in));
    EXPECT_TRUE(b.held("Crouch", in));
    EXPECT_TRUE(w.log().empty());
}

TEST(InputBindings, OnScreenControlsDriveTheShippedControlsByTheirMobileNames) {
    TestWorld w;
    InputBindings b;
    ASSERT_TRUE(b.load(TestWorld::sourceDir() / "assets/config/input.json"));
    Input& in = *w.engine().system<Input>();
    VirtualInput& vi = in.virtualInput();
    auto stickX = vi.createAxis("Horizontal");
    auto lookX = vi.createAxis("Mouse X");
    vi.registerAxis(stickX);
    vi.registerAxis(lookX);
    stickX->update(0.6f);
    lookX->update(4.5f);  // a fast swipe this frame is not capped like a stick
    vi.press("LT");
    vi.press("RT");
    vi.press("LB");
    w.step(1);
    EXPECT_FLOAT_EQ(b.axis("Horizontal", in), 0.6f);
    EXPECT_FLOAT_EQ(b.axis("Mouse X", in), 4.5f);
    EXPECT_TRUE(b.held("Aim", in));
    EXPECT_TRUE(b.held("Fire", in));
    EXPECT_TRUE(b.wentDown("Reload", in));
    in.setGamepadAxis("RightStickX", 0.5f);  // a stick and a swipe together add up
    // The look axis keeps its 4.5 because nothing updates it again, so the sum is 4.5 + 0.5 = 5.
    w.step(1);
    EXPECT_FLOAT_EQ(b.axis("Mouse X", in), 5.0f);
}
