/*
 * Checks SdlInputFeed by sending it SDL events and reading the result back from a real Input. Most
 * tests build events by hand through the Feed fixture, which passes them straight to handle()
 * without opening a window; the controller test takes them from SDL's own queue. The world has to
 * be stepped after sending, since the checks read the input state of a step.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input/Input.h"
#include "platform/render/SdlInputFeed.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

// Member order matters: input is taken from the world and feed points at input, so each must be
// built after the one it uses.
struct Feed {
    TestWorld world{{registerInputTypes}};
    Input& input = *world.engine().system<Input>();
    SdlInputFeed feed{&input};
    // A 640x360 window with a 1280x720 drawable: a high-density screen.
    void send(SDL_Event e) { feed.handle(e, 640, 360, 1280, 720); }
    // The event starts zeroed, so only the fields that handle() reads for a key need setting.
    void key(int32_t sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        send(e);
    }
    void finger(uint32_t type, int64_t id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // Any id other than SDL_MOUSE_TOUCHID marks this as a real touch, not one made up from the
        // mouse.
        e.tfinger.touchId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
};

}  // namespace

TEST(SdlInputFeed, KeysMapByName) {
    struct Case {
        int32_t sym;
        Key key;
    };
    // Covers each of the three ranges, some single keys, the keypad's Enter sharing Return, and a
    // key with no mapping.
    const Case cases[] = {{SDLK_w, Key::W},
                          {SDLK_1, Key::Alpha1},
                          {SDLK_F12, Key::F12},
                          {SDLK_ESCAPE, Key::Escape},
                          {SDLK_KP_ENTER, Key::Return},
                          {SDLK_LSHIFT, Key::LeftShift},
                          {SDLK_LEFT, Key::LeftArrow},
                          {SDLK_CAPSLOCK, Key::None}};
    for (const Case& c : cases) EXPECT_EQ(SdlInputFeed::keyFor(c.sym), c.key) << c.sym;

    Feed f;
    f.key(SDLK_SPACE, true);
    f.world.step();
    EXPECT_TRUE(f.input.keyDown(Key::Space));
    f.key(SDLK_SPACE, true, true);  // the keyboard's own repeat is not a new press
    f.world.step();
    // keyDown() holds only for the step in which the press arrived, while key() stays true until
    // the release.
    EXPECT_FALSE(f.input.keyDown(Key::Space));
    EXPECT_TRUE(f.input.key(Key::Space));
    f.key(SDLK_SPACE, false);
    f.world.step();
    EXPECT_TRUE(f.input.keyUp(Key::Space));
}

TEST(SdlInputFeed, PointersArriveInPixelsFromTheBottomLeft) {
    Feed f;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 60;
    f.send(move);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 100;
    press.button.y = 60;
    f.send(press);
    f.world.step();
    // The window is scaled by 2 and y is flipped: 100 * 2 = 200 and (360 - 60) * 2 = 600.
    EXPECT_EQ(f.input.mousePosition(), Vec2(200, 600));
    EXPECT_TRUE(f.input.mouseButtonDown(1));

    f.finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f);
    f.finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    f.world.step();
    ASSERT_EQ(f.input.touchCount(), 2);
    ASSERT_NE(f.input.touch(0), nullptr);
    // Finger 9001 came first and got number 0: 0.25 * 1280 = 320 and (1 - 0.75) * 720 = 180.
    // Finger 42 got number 1.
    EXPECT_EQ(f.input.touch(0)->position, Vec2(320, 180));
    EXPECT_EQ(f.input.touch(1)->position, Vec2(640, 360));
    f.finger(SDL_FINGERUP, 9001, 0.25f, 0.75f);
    f.world.step();
    f.finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);  // takes the lowest free number again
    f.world.step(2);
    EXPECT_NE(f.input.touch(0), nullptr);
    // Finger 42 still holds 1, so finger 7 takes the 0 that 9001 gave up: 0.1 * 1280 = 128 and 0.9
    // * 720 = 648.
    EXPECT_EQ(f.input.touch(0)->position, Vec2(128, 648));
}

TEST(SdlInputFeed, GamepadSticksReadUpAndRightAsPositive) {
    Feed f;
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's negative y is up, so this must read as +1 once the sign is turned.
    axis.caxis.value = -32767;  // pushed away from the player
    f.send(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 32767;
    f.send(axis);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    f.send(button);
    f.world.step();
    EXPECT_FLOAT_EQ(f.input.gamepadAxis("LeftStickY"), 1.0f);
    EXPECT_FLOAT_EQ(f.input.gamepadAxis("RT"), 1.0f);
    EXPECT_TRUE(f.input.gamepadButtonDown("A"));
}

// Both events describe one contact at the centre of the window; the click carries
// SDL_TOUCH_MOUSEID, which is how the feed tells it from a real mouse.
TEST(SdlInputFeed, ATapIsOneTouchNeverAlsoAMouseClick) {
    Feed f;
    f.finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    SDL_Event click{};  // what SDL makes up from the same contact
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.which = SDL_TOUCH_MOUSEID;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 320;
    click.button.y = 180;
    f.send(click);
    f.world.step();
    EXPECT_EQ(f.input.touchCount(), 1);
    EXPECT_FALSE(f.input.mouseButton(0));
    // Had the made-up click moved the pointer, this would read (640, 360).
    EXPECT_EQ(f.input.mousePosition(), Vec2(0.0f));
}

TEST(SdlInputFeed, LosingFocusLiftsEveryFingerAndAReusedIdStartsAfresh) {
    Feed f;
    f.finger(SDL_FINGERDOWN, 11, 0.2f, 0.5f);
    f.finger(SDL_FINGERDOWN, 12, 0.8f, 0.5f);
    f.world.step();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    f.send(lost);
    // Its id was forgotten when focus went, so the lift finds no finger and the touches stay
    // Canceled instead of turning into normal ends.
    f.finger(SDL_FINGERUP, 11, 0.2f, 0.5f);  // the lift the window never saw arrives late
    f.world.step();
    for (const Touch& t : f.input.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
    f.world.step();
    EXPECT_EQ(f.input.touchCount(), 0);

    f.finger(SDL_FINGERDOWN, 12, 0.6f, 0.5f);  // SDL hands out the old id again
    f.world.step();
    ASSERT_EQ(f.input.touchCount(), 1);
    EXPECT_EQ(f.input.touches()[0].phase, TouchPhase::Began);
    // Finger 12 had number 1 before focus was lost; with the map cleared it starts again at 0.
    EXPECT_EQ(f.input.touches()[0].fingerId, 0);
}

TEST(SdlInputFeed, AControllerPluggedInMidRunIsReadAndPullingItOutLetsGo) {
    // The feed opens controllers but does not start SDL's subsystem for them, so the test has to.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Feed f;
    // A virtual device stands in for a pad being plugged in: SDL announces it like a real one.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // Gathers SDL's pending events, feeds them all, then steps once, like one frame of a windowed
    // run.
    auto pump = [&] {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) f.send(e);
        f.world.step();
    };
    pump();
    // SDL finds a joystick by instance id only while it is open, and the test never opens it, so a
    // non-null result shows that the feed did.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr) << "the feed opened the new controller";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // A virtual button's new state turns into an event only when the joysticks are updated.
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(f.input.gamepadButton("A"));

    SDL_JoystickDetachVirtual(device);
    pump();
    pump();
    EXPECT_FALSE(f.input.gamepadButton("A"));  // pulled out while held: let go, not stuck down
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
