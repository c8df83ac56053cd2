/*
 * Follows a script from its JSON text to what comes out of it: the SDL events deliver hands over,
 * or the state Input shows after a step. firstFrames takes the longer path, from script through
 * SdlInputFeed and Input to one engine step per frame, while the rounding and mouse tests look at
 * the raw events. The last two tests cover refusals, where parse or load gives back nothing and
 * the error text is compared. Unless a test passes its own frame time, a time t lands on frame t *
 * 60.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlInputFeed.h"
#include "platform/testing/TestWorld.h"

namespace {

using vb::GamepadAxis;
using vb::GamepadButton;
using vb::Input;
using vb::InputScript;
using vb::Key;

constexpr float kDt = 1.0f / 60.0f;

// A failed parse is reported with its message and yields an empty script, so the caller goes on
// without dereferencing an empty optional. EXPECT is used because gtest's ASSERT macros need a
// function that returns void.
InputScript parsed(const std::string& text, float dt = kDt) {
    std::string error;
    auto script = InputScript::parse(text, "walk.jsonl", dt, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

// Plays the script into a headless engine through the SDL translation and tells, for each probe, the
// first frame on which it read true.
std::vector<int64_t> firstFrames(const InputScript& script,
                                 const std::vector<std::function<bool(const Input&)>>& probes,
                                 int64_t frames) {
    vb::TestWorld world;
    Input& input = *world.engine().system<Input>();
    vb::SdlInputFeed feed(&input);
    int w = vb::Screen::kDefaultWidth, h = vb::Screen::kDefaultHeight;
    // -1 stays for a probe that never read true, which cannot equal an expected frame.
    std::vector<int64_t> first(probes.size(), -1);
    for (int64_t frame = 0; frame < frames; ++frame) {
        // Events go in before the step and probes look after it, the order runHeadless keeps too,
        // so an event counts for its own frame.
        script.deliver(frame, [&](const SDL_Event& e) { feed.handle(e, w, h, w, h); });
        world.engine().step(kDt);
        for (size_t i = 0; i < probes.size(); ++i)
            if (first[i] < 0 && probes[i](input)) first[i] = frame;
    }
    return first;
}

TEST(InputScript, EachKindReachesTheInputOnItsFrame) {
    // Out of time order on purpose: events are keyed by frame, not by line.
    InputScript script = parsed(R"({"t": 0.5, "key": "W", "down": true}
{"t": 0.25, "key": "Left Shift", "down": true}

{"t": 0.6, "mouse": [10, -4]}
{"t": 0.7, "button": "right", "down": true}
{"t": 0.8, "pad": "leftx", "value": 0.8}
{"t": 0.9, "pad": "a", "down": true}
{"t": 1.0, "touch": 1, "phase": "down", "x": 0.25, "y": 0.75}
{"t": 1.1, "touch": 1, "phase": "move", "x": 0.5, "y": 0.5}
{"t": 1.2, "touch": 1, "phase": "up"}
{"t": 1.3, "key": "W", "down": false}
{"t": 1.35, "key": "S", "down": true}
{"t": 1.4, "focus": false}
)");
    // Results follow the order of the probes, not of the lines or times: W at 0.5 s gives 30
    // first, then Left Shift at 0.25 s gives 15.
    auto first = firstFrames(
        script,
        {
            [](const Input& in) { return in.keyDown(Key::W); },
            [](const Input& in) { return in.key(Key::LeftShift); },
            [](const Input& in) { return in.mouseDelta() == vb::Vec2(10.0f, 4.0f); },  // y up on screen
            [](const Input& in) { return in.mouseButtonDown(1); },
            [](const Input& in) {
                // SDL carries an axis as a 16-bit integer, so 0.8 comes back only nearly equal and
                // needs a tolerance.
                return std::abs(in.gamepadAxis(vb::gamepadAxisName(GamepadAxis::LeftStickX)) - 0.8f) < 1e-3f;
            },
            [](const Input& in) { return in.gamepadButtonDown(vb::gamepadButtonName(GamepadButton::A)); },
            [](const Input& in) {
                // Script fractions run down from the top, Input positions up from the bottom: in a
                // 1280 x 720 window x is 0.25 * 1280 = 320 and y is (1 - 0.75) * 720 = 180.
                return in.touchCount() == 1 && in.touches()[0].position == vb::Vec2(320.0f, 180.0f);
            },
            [](const Input& in) {
                return in.touchCount() == 1 && in.touches()[0].position == vb::Vec2(640.0f, 360.0f);
            },
            [](const Input& in) {
                // An "up" line needs no x or y, and the finger is still listed, as Ended, on the
                // frame it lifts.
                return in.touchCount() == 1 && in.touches()[0].phase == vb::TouchPhase::Ended;
            },
            [](const Input& in) { return in.keyUp(Key::W); },
            [](const Input& in) { return in.keyUp(Key::S); },  // lost focus lets go of what is held
        },
        90);
    // The last entry has no "down": false line behind it: S is pressed on frame 81 and released on
    // 1.4 * 60 = 84 by the focus event alone.
    EXPECT_EQ(first, (std::vector<int64_t>{30, 15, 36, 42, 48, 54, 60, 66, 72, 78, 84}));
}

TEST(InputScript, TimesRoundToTheFrameOfTheFixedStep) {
    InputScript script = parsed(R"({"t": 0.5, "key": "W", "down": true}
{"t": 0.51, "key": "W", "down": false})",
                                0.02f);
    // Every frame from 0 to 39 is asked for, so an event handed out twice or on a wrong frame
    // would show up in the list. Cutting off the fraction instead of rounding would give 25 twice.
    std::vector<int64_t> frames;
    for (int64_t f = 0; f < 40; ++f) script.deliver(f, [&](const SDL_Event&) { frames.push_back(f); });
    EXPECT_EQ(frames, (std::vector<int64_t>{25, 26}));  // 0.51 / 0.02 = 25.5 rounds up
}

// SDL events hold absolute positions, so the script's moves have to be summed, and by time: the
// second line comes first, giving (-20, 720), then the first line gives (-15, 725). Summing in
// line order would put the move at 0.2 s at (5, 725). Neither result is clamped to the window.
TEST(InputScript, RelativeMovesAddUpInTimeOrder) {
    InputScript script = parsed(R"({"t": 0.2, "mouse": [5, 5]}
{"t": 0.1, "mouse": [-20, 0]}
{"t": 0.3, "button": "left", "down": true})");
    std::vector<std::pair<int, int>> places;
    for (int64_t f = 0; f < 30; ++f)
        script.deliver(f, [&](const SDL_Event& e) {
            // A button event carries a pointer position as well, which must equal where the last
            // move ended.
            if (e.type == SDL_MOUSEMOTION) places.emplace_back(e.motion.x, e.motion.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) places.emplace_back(e.button.x, e.button.y);
        });
    int x = InputScript::kMouseStartX, y = InputScript::kMouseStartY;
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{x - 20, y}, {x - 15, y + 5}, {x - 15, y + 5}}));
}

TEST(InputScript, ABadLineNamesFileLineAndField) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each line breaks one rule; the text beside it is only the start of the expected message, so
    // some entries stop before the full wording.
    const Case cases[] = {
        {R"({"t": 1, "key": "Wx", "down": true})", R"(walk.jsonl:2: field "key": unknown key name "Wx")"},
        {R"({"t": -1, "key": "W", "down": true})", R"(walk.jsonl:2: field "t": out of range)"},
        {R"({"t": "soon", "key": "W", "down": true})",
         R"(walk.jsonl:2: field "t": expected a number, got "soon")"},
        {R"({"key": "W", "down": true})", R"(walk.jsonl:2: field "t": missing)"},
        {R"({"t": 1, "key": "W"})", R"(walk.jsonl:2: field "down": missing)"},
        {R"({"t": 1, "key": "W", "down": 1})",
         R"(walk.jsonl:2: field "down": expected true or false, got 1)"},
        {R"({"t": 1, "key": 7, "down": true})", R"(walk.jsonl:2: field "key": expected a name, got 7)"},
        {R"({"t": 1, "mouse": [1]})", R"(walk.jsonl:2: field "mouse": expected [dx, dy], got [1])"},
        {R"({"t": 1, "button": "side", "down": true})",
         R"(walk.jsonl:2: field "button": unknown mouse button "side")"},
        {R"({"t": 1, "pad": "leftx", "value": 2})", R"(walk.jsonl:2: field "value": out of range)"},
        {R"({"t": 1, "pad": "lefttrigger", "value": -0.5})", R"(walk.jsonl:2: field "value": out of range)"},
        {R"({"t": 1, "pad": "leftx", "down": true})",
         R"(walk.jsonl:2: field "down": not a field of this kind)"},
        {R"({"t": 1, "pad": "zz", "down": true})",
         R"(walk.jsonl:2: field "pad": unknown game controller axis)"},
        {R"({"t": 1, "touch": -1, "phase": "down", "x": 0, "y": 0})",
         R"(walk.jsonl:2: field "touch": expected)"},
        {R"({"t": 1, "touch": 1, "phase": "hover", "x": 0, "y": 0})",
         R"(walk.jsonl:2: field "phase": expected down)"},
        {R"({"t": 1, "touch": 1, "phase": "down", "x": 1.5, "y": 0})",
         R"(walk.jsonl:2: field "x": out of range)"},
        {R"({"t": 1, "touch": 1, "phase": "move", "x": 0.5})", R"(walk.jsonl:2: field "y": missing)"},
        {R"({"t": 1, "key": "W", "down": true, "mouse": [1, 2]})",
         R"(walk.jsonl:2: field "mouse": one event per line)"},
        {R"({"t": 1, "key": "W", "down": true, "held": 2})", R"(walk.jsonl:2: field "held": not a field)"},
        {R"({"t": 1, "jump": true})", R"(walk.jsonl:2: field "jump": unknown kind of event)"},
        {R"({"t": 1})", R"(walk.jsonl:2: no event)"},
        {R"({"t": 1, "focus": "lost"})", R"(walk.jsonl:2: field "focus": expected true or false)"},
        {R"([1, 2])", R"(walk.jsonl:2: expected a JSON object)"},
        {R"({"t": 1, "key": "W", "down": tru})", R"(walk.jsonl:2: not valid JSON)"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({"t": 0, "key": "A", "down": true})") + "\n" + c.line + "\n";
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, "walk.jsonl", kDt, error)) << c.line;
        // rfind with position 0 can match only at the very start, so this is a prefix test; the
        // line is printed because all cases share this one check.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.line << "\n  gave: " << error;
    }
}

// Nothing was read, so the message names the file without a line number or field.
TEST(InputScript, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/walk.jsonl", kDt, error));
    EXPECT_EQ(error, "/nonexistent/walk.jsonl: cannot read the input script");
}

}  // namespace
