/*
 * Proves that a recorded session gives the game the same input when played back. The first test
 * records a list of SDL events, parses the text as a script, runs both the events and the script
 * through the same input translation, and compares what the input reads on every frame. The second
 * covers the lines only a recording has, with the errors for misplaced or malformed ones.
 * Recording here goes through headerLine() and lineFor(), so no file is written.
 */
#include "app/SessionRecorder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlInputFeed.h"
#include "platform/testing/TestWorld.h"

namespace {

using vb::InputScript;
using vb::SessionRecorder;

// A float on purpose of the comparison below: widened to double it has many digits, and the header
// must bring all of them back.
constexpr float kDt = 1.0f / 60.0f;
using Feed = std::function<void(const SDL_Event&)>;

// These builders start from a zeroed event and fill in the fields the recorder and the input feed
// are meant to read.
SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    e.key.repeat = repeat;
    return e;
}
// SDL marks moves it made up from a touch by setting which to SDL_TOUCH_MOUSEID; the default of 0
// stands for a real mouse.
SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
SDL_Event click(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(a);
    e.caxis.value = value;
    return e;
}
// The default device is just an id other than SDL_MOUSE_TOUCHID, which marks touches made up from
// the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

struct Timed {
    int64_t frame;
    SDL_Event event;
};

// What the game's input reads each frame when these events reach it through the SDL translation.
std::vector<std::string> inputFrames(const std::function<void(int64_t, const Feed&)>& deliver,
                                     int64_t frames) {
    // Each call builds its own world, so no held key or pointer position carries over from the
    // live run to the replay.
    vb::TestWorld world;
    vb::Input& input = *world.engine().system<vb::Input>();
    vb::SdlInputFeed feed(&input);
    int w = vb::Screen::kDefaultWidth, h = vb::Screen::kDefaultHeight;
    std::vector<std::string> seen;
    for (int64_t frame = 0; frame < frames; ++frame) {
        // Events go in before the step, so what is read after it belongs to the frame they were
        // delivered on.
        deliver(frame, [&](const SDL_Event& e) { feed.handle(e, w, h, w, h); });
        world.engine().step(kDt);
        std::ostringstream s;
        // One string per frame holds everything compared: two keys, the left button, the pointer,
        // two pad axes and the touches. The touch ids are in it too, so the live finger and the
        // replayed one must come out with the same number.
        s << input.key("W") << input.key("Left Shift") << input.mouseButton(0) << " "
          << input.mousePosition().x << "," << input.mousePosition().y << " "
          << input.gamepadAxis("LeftStickX") << " " << input.gamepadAxis("RT");
        for (const vb::Touch& t : input.touches())
            s << " touch" << t.fingerId << "@" << t.position.x << "," << t.position.y;
        seen.push_back(s.str());
    }
    return seen;
}

TEST(SessionRecorder, ARecordingReplaysWhatTheInputReadFrameByFrame) {
    // The click on frame 5 lies at (310, 180), while the last move that counts ended at (300,
    // 200). The recorder therefore writes a step of [10, -20] before the button; the made-up move
    // to (305, 190) must not enter into it.
    const std::vector<Timed> session = {
        {2, key(SDLK_w, true)},
        {3, key(SDLK_w, true, true)},  // a repeat: the game ignores it, so it is left out
        {3, key(SDLK_LSHIFT, true)},
        {4, motion(300, 200)},
        {4, motion(305, 190, SDL_TOUCH_MOUSEID)},  // made up from a touch: dropped by the game
        {5, click(310, 180, true)},                // pressed where no move took the pointer
        {6, click(310, 180, false)},
        {7, axis(SDL_CONTROLLER_AXIS_LEFTX, -12000)},
        {7, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)},
        {8, finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.75f)},
        {9, finger(SDL_FINGERMOTION, 987654321, 0.3f, 0.7f)},
        {9, finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)},  // made up from the mouse
        {11, finger(SDL_FINGERUP, 987654321, 0.3f, 0.7f)},
        {12, focus(false)},  // lets go of everything held
        {13, key(SDLK_w, true)},
        {14, focus(true)},
        {15, key(SDLK_w, false)},
    };
    // One recorder sees the whole list in order, since it carries the pointer position and the
    // finger ids from event to event.
    SessionRecorder recorder(kDt);
    std::string text = SessionRecorder::headerLine({"b1", kDt, 3, "Gameplay", {}, {}}) + "\n";
    for (const Timed& t : session)
        if (auto line = recorder.lineFor(t.frame, t.event)) text += *line + "\n";
    EXPECT_EQ(text.find("repeat"), std::string::npos);

    std::string error;
    auto script = InputScript::parse(text, "session.jsonl", kDt, error);
    ASSERT_TRUE(script) << error << "\n" << text;
    ASSERT_TRUE(script->recorded());
    EXPECT_EQ(script->recorded()->build, "b1");
    // Exact equality, not nearness: a dt off by one bit would already fail.
    EXPECT_EQ(script->recorded()->dt, double(kDt));

    // The reference run: the original events, including those the recorder left out, go straight
    // to the feed.
    auto live = inputFrames(
        [&](int64_t frame, const Feed& feed) {
            for (const Timed& t : session)
                if (t.frame == frame) feed(t.event);
        },
        17);
    // Same number of frames as the live run. The last event falls on frame 15, so frame 16 also
    // shows what stays held afterwards.
    auto replayed = inputFrames([&](int64_t frame, const Feed& feed) { script->deliver(frame, feed); }, 17);
    EXPECT_EQ(live, replayed);
}

TEST(SessionRecorder, TheRecordingsOwnLinesAreReadAndCheckedAsTheEventsAre) {
    const std::string header = R"({"build": "b1", "dt": 0.0166666675, "seed": 1, "scene": "Gameplay"})";
    std::string error;
    auto script = InputScript::parse(header + "\n" + R"({"t": 0.5, "key": "W", "down": true}
{"frame": 29, "checksum": "00ff"}
{"frame": 60, "end": true})",
                                     "r.jsonl", kDt, error);
    ASSERT_TRUE(script) << error;
    // Only the key line counts as an event; the header, checksum and end lines do not.
    EXPECT_EQ(script->size(), 1u);
    EXPECT_EQ(script->recorded()->checksums.at(29), "00ff");
    EXPECT_EQ(script->recorded()->endFrame, 60);

    struct Case {
        std::string text;
        const char* error;
    };
    // Where the shared header is put first, the faulty line is the second, hence the r.jsonl:2 in
    // the expected text. In the first case the header itself comes second and is the fault.
    const Case cases[] = {
        {R"({"t": 0, "key": "A", "down": true})"
         "\n" +
             header,
         R"(r.jsonl:2: field "build": a recording's header must be its first line)"},
        {R"({"frame": 29, "checksum": "00ff"})", R"(r.jsonl:1: field "checksum": only a recording has one)"},
        {header + "\n" + R"({"frame": 2.5, "checksum": "00ff"})",
         R"(r.jsonl:2: field "frame": expected a whole number, got 2.5)"},
        {header + "\n" + R"({"frame": 9, "end": false})", R"(r.jsonl:2: field "end": expected true)"},
        {header + "\n" + R"({"frame": 9, "end": true, "t": 1})", R"(r.jsonl:2: field "t": not a field)"},
        {R"({"build": "b1", "dt": 0, "seed": 1, "scene": "Gameplay"})",
         R"(r.jsonl:1: field "dt": out of range)"},
        {R"({"build": "b1", "dt": 0.01, "seed": -1, "scene": "Gameplay"})",
         R"(r.jsonl:1: field "seed": expected a whole number)"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(InputScript::parse(c.text, "r.jsonl", kDt, error)) << c.text;
        // Compares the start of the message only, so the parser may add more after the expected
        // text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << error;
    }
}

}  // namespace
