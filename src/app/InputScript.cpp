/*
 * Turns a text of one JSON object per line into SDL events tied to frame numbers, and hands them
 * out frame by frame. parse separates a recording's own lines (header, checksums, end) from input
 * events, converts each event's time to a frame, sorts by frame, then replaces relative mouse
 * moves with running positions. The helpers throw a LineError at the first fault; parse turns it
 * into a message with file name and line number and gives up on the whole script. deliver relies
 * on the sorted order that parse leaves.
 */
#include "app/InputScript.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

namespace vb {

namespace {

using json = nlohmann::json;

// A fault in one line: which field, and what is wrong with it (empty field: the line as a whole).
struct LineError {
    std::string field;
    std::string what;
};

constexpr uint32_t kScriptTouchDevice = 1;  // any id other than SDL's made-up touches from the mouse
constexpr double kLongestScript = 1e7;      // seconds; keeps the frame number far from overflow

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// Reads a required number from low to high, both included. Presence is tested first because
// indexing a const json object with an absent key is undefined.
double number(const json& line, const std::string& field, double low, double high) {
    if (!line.contains(field)) throw LineError{field, "missing"};
    const json& v = line[field];
    if (!v.is_number()) throw LineError{field, "expected a number, got " + v.dump()};
    double d = v.get<double>();
    if (!std::isfinite(d) || d < low || d > high) {
        std::ostringstream range;
        range << "out of range [" << low << ", " << high << "]: " << v.dump();
        throw LineError{field, range.str()};
    }
    return d;
}

// Accepts only a JSON true or false; 0, 1 and "true" are refused.
bool flag(const json& line, const std::string& field) {
    if (!line.contains(field)) throw LineError{field, "missing"};
    if (!line[field].is_boolean())
        throw LineError{field, "expected true or false, got " + line[field].dump()};
    return line[field].get<bool>();
}

// The field must be known to exist before the call, since this indexes a const object without
// looking. Callers test with contains or reach here because the key chose the kind of event.
std::string text(const json& line, const std::string& field) {
    if (!line[field].is_string()) throw LineError{field, "expected a name, got " + line[field].dump()};
    return line[field].get<std::string>();
}

// An unexpected key is an error rather than ignored, so a misspelled field can't silently change
// what a script does.
void onlyFields(const json& line, std::initializer_list<const char*> allowed) {
    for (auto it = line.begin(); it != line.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
            throw LineError{it.key(), "not a field of this kind of event"};
}

// Key names are SDL's own, as SDL_GetKeyFromName reads them.
SDL_Event keyEvent(const json& line) {
    onlyFields(line, {"t", "key", "down"});
    std::string name = text(line, "key");
    SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN) throw LineError{"key", "unknown key name " + inQuotes(name)};
    bool down = flag(line, "down");
    // Zeroed, so members not set below, such as the modifiers and the repeat count, are 0.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    // The scancode is looked up from the key under the current keyboard layout, so handlers that
    // read either one see the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    return e;
}

// Sets just the relative move. The absolute place depends on the moves before it and is filled in
// by parse after sorting.
SDL_Event mouseEvent(const json& line) {
    onlyFields(line, {"t", "mouse"});
    const json& m = line["mouse"];
    if (!m.is_array() || m.size() != 2 || !m[0].is_number() || !m[1].is_number())
        throw LineError{"mouse", "expected [dx, dy], got " + m.dump()};
    auto delta = [&](const json& v) {
        double d = v.get<double>();
        // The bound keeps the rounded value well inside Sint32.
        if (!std::isfinite(d) || std::abs(d) > 1e6)
            throw LineError{"mouse", "move out of range: " + m.dump()};
        // Rounds to the nearest whole pixel, halves away from zero: 2.5 gives 3, -2.5 gives -3.
        return static_cast<Sint32>(std::lround(d));
    };
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = delta(m[0]);
    e.motion.yrel = delta(m[1]);
    return e;
}

// The place of the click is not a field here; parse sets it from the running mouse position.
SDL_Event buttonEvent(const json& line) {
    onlyFields(line, {"t", "button", "down"});
    std::string name = text(line, "button");
    Uint8 button = name == "left"     ? SDL_BUTTON_LEFT
                   : name == "right"  ? SDL_BUTTON_RIGHT
                   : name == "middle" ? SDL_BUTTON_MIDDLE
                                      : 0;
    // SDL numbers its buttons from 1, so 0 is free to mean an unknown name.
    if (!button)
        throw LineError{"button", "unknown mouse button " + inQuotes(name) + " (left, right or middle)"};
    bool down = flag(line, "down");
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    return e;
}

// One field names either an axis or a button. Axis names are tried first, and the answer decides
// whether the line must carry "value" or "down".
SDL_Event padEvent(const json& line) {
    std::string name = text(line, "pad");
    SDL_Event e{};
    if (SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        axis != SDL_CONTROLLER_AXIS_INVALID) {
        onlyFields(line, {"t", "pad", "value"});
        bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Triggers rest at 0 and go to 1; sticks go from -1 to 1.
        double v = number(line, "value", trigger ? 0.0 : -1.0, 1.0);
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        // Scales to SDL's 16-bit range: 1.0 gives 32767, 0.5 gives 16383.5, rounded to 16384, and
        // -1.0 gives -32767.
        e.caxis.value = static_cast<Sint16>(std::clamp(std::lround(v * 32767.0), -32768L, 32767L));
        return e;
    }
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID)
        throw LineError{"pad", "unknown game controller axis or button " + inQuotes(name)};
    onlyFields(line, {"t", "pad", "down"});
    bool down = flag(line, "down");
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event touchEvent(const json& line) {
    onlyFields(line, {"t", "touch", "phase", "x", "y"});
    const json& id = line["touch"];
    // The integer test comes first, so get is not called on a string or a fraction. A number past
    // the int64 range wraps to a negative one and is refused as well.
    if (!id.is_number_integer() || id.get<int64_t>() < 0 || id.get<int64_t>() > 1000)
        throw LineError{"touch", "expected a touch number from 0 to 1000, got " + id.dump()};
    if (!line.contains("phase")) throw LineError{"phase", "missing"};
    std::string phase = text(line, "phase");
    SDL_Event e{};
    if (phase == "down")
        e.type = SDL_FINGERDOWN;
    else if (phase == "move")
        e.type = SDL_FINGERMOTION;
    else if (phase == "up")
        e.type = SDL_FINGERUP;
    else
        throw LineError{"phase", "expected down, move or up, got " + inQuotes(phase)};
    e.tfinger.touchId = kScriptTouchDevice;
    e.tfinger.fingerId = id.get<int64_t>();
    // A lifted finger may leave out where it was; SDL reports the last place, which the feed ignores.
    bool needsPlace = phase != "up" || line.contains("x") || line.contains("y");
    // A down or move needs both coordinates. An up needs none, but giving one makes the other
    // required. They are fractions from 0 to 1, as SDL reports fingers, not pixels.
    if (needsPlace) {
        e.tfinger.x = static_cast<float>(number(line, "x", 0.0, 1.0));
        e.tfinger.y = static_cast<float>(number(line, "y", 0.0, 1.0));
    }
    // Full pressure while the finger is on the screen, none once it lifts.
    e.tfinger.pressure = phase == "up" ? 0.0f : 1.0f;
    return e;
}

// The window losing or regaining the player's attention (a call comes in, the app is switched away).
SDL_Event focusEvent(const json& line) {
    // True gains the focus and false loses it; the field's name is also the kind of event.
    onlyFields(line, {"t", "focus"});
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = flag(line, "focus") ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Finds the one kind key on the line and passes the line to its reader, which checks the remaining
// fields.
SDL_Event eventOf(const json& line) {
    if (!line.is_object()) throw LineError{"", "expected a JSON object, got " + line.dump()};
    static const char* const kKinds[] = {"key", "mouse", "button", "pad", "touch", "focus"};
    std::vector<std::string> kinds;
    for (const char* k : kKinds)
        if (line.contains(k)) kinds.emplace_back(k);
    // Kinds are gathered in the order of kKinds, not of the line: with both mouse and key present,
    // the message names mouse as the extra one.
    if (kinds.size() > 1)
        throw LineError{kinds[1], "one event per line; this one already has " + inQuotes(kinds[0])};
    if (kinds.empty()) {
        // Blames the first key other than "t", so {"t": 1, "kye": "W"} points at "kye" instead of
        // just saying that there is no event.
        for (auto it = line.begin(); it != line.end(); ++it)
            if (it.key() != "t")
                throw LineError{it.key(), "unknown kind of event (key, mouse, button, pad, touch or focus)"};
        throw LineError{"", "no event (key, mouse, button, pad, touch or focus)"};
    }
    const std::string& kind = kinds[0];
    if (kind == "key") return keyEvent(line);
    if (kind == "mouse") return mouseEvent(line);
    if (kind == "button") return buttonEvent(line);
    if (kind == "pad") return padEvent(line);
    if (kind == "focus") return focusEvent(line);
    // Touch is the one kind left at this point.
    return touchEvent(line);
}

int64_t frameNumber(const json& line) {
    // The limit is 1e11, the frames of the longest script at the smallest recorded frame time, 1e7
    // / 1e-4. A double holds whole numbers of that size exactly, so the cast loses nothing.
    double f = number(line, "frame", 0.0, kLongestScript * 1e4);
    // Even 5.0 is refused, because JSON keeps it as a floating-point number.
    if (!line["frame"].is_number_integer())
        throw LineError{"frame", "expected a whole number, got " + line["frame"].dump()};
    return static_cast<int64_t>(f);
}

// A recording's own lines; false when the line is an ordinary event.
bool recordingLine(const json& line, bool first, std::optional<InputScript::Recorded>& recorded) {
    // Left for eventOf, which reports a line that is not an object.
    if (!line.is_object()) return false;
    if (line.contains("build")) {
        if (!first) throw LineError{"build", "a recording's header must be its first line"};
        onlyFields(line, {"build", "dt", "seed", "scene"});
        InputScript::Recorded r;
        r.build = text(line, "build");
        r.dt = number(line, "dt", 1e-4, 1.0);
        // Read directly instead of through number, since a double can't hold each 64-bit seed
        // exactly. Negative and fractional seeds fail the unsigned test.
        if (!line.contains("seed") || !line["seed"].is_number_unsigned())
            throw LineError{"seed", "expected a whole number"};
        r.seed = line["seed"].get<uint64_t>();
        if (!line.contains("scene")) throw LineError{"scene", "missing"};
        r.scene = text(line, "scene");
        // Stored once all the fields have passed.
        recorded = r;
        return true;
    }
    bool checksum = line.contains("checksum"), end = line.contains("end");
    if (!checksum && !end) return false;
    // Checksums and the end mark are kept inside the header's record, so there is nowhere to put
    // them without one.
    if (!recorded)
        throw LineError{checksum ? "checksum" : "end", "only a recording has one, after its header"};
    if (checksum) {
        // Also refuses a line that has both checksum and end.
        onlyFields(line, {"frame", "checksum"});
        recorded->checksums[frameNumber(line)] = text(line, "checksum");
    } else {
        onlyFields(line, {"frame", "end"});
        if (!flag(line, "end")) throw LineError{"end", "expected true"};
        recorded->endFrame = frameNumber(line);
    }
    return true;
}

}  // namespace

// Reads the whole file into memory and leaves the rest to parse, with the path as the name shown
// in messages.
std::optional<InputScript> InputScript::load(const std::filesystem::path& file, float frameTime,
                                             std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the input script";
        return std::nullopt;
    }
    std::stringstream all;
    all << in.rdbuf();
    return parse(all.str(), file.string(), frameTime, error);
}

// Builds the script from text, or returns nullopt with one message. frameTime is in seconds and
// must be above zero, as event times are divided by it. A text with no events is a valid, empty
// script.
std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& fileName,
                                              float frameTime, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    bool first = true;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        // Blank lines are skipped but still counted, so reported line numbers match the file. They
        // also leave first alone, so a recording's header may follow them.
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            json line;
            try {
                line = json::parse(raw);
            } catch (const json::exception& e) {
                // Syntax errors and numbers too large for any type (1e999) alike.
                throw LineError{"", std::string("not valid JSON: ") + e.what()};
            }
            // exchange passes the old value and clears it, so only the first line that isn't blank
            // can be the header.
            bool own = recordingLine(line, std::exchange(first, false), script.recorded_);
            if (own) continue;
            // Recording lines carry a frame instead of a time and have already been dealt with.
            if (line.is_object() && !line.contains("t")) throw LineError{"t", "missing"};
            SDL_Event event = eventOf(line);
            double t = number(line, "t", 0.0, kLongestScript);
            // Rounds to the nearest frame: at 1/60 second, t 0.5 is frame 30 and t 0.51 (30.6) is
            // frame 31.
            script.events_.push_back({static_cast<int64_t>(std::llround(t / double(frameTime))), event});
        } catch (const LineError& e) {
            error = fileName + ":" + std::to_string(lineNo) + ": " +
                    (e.field.empty() ? e.what : "field " + inQuotes(e.field) + ": " + e.what);
            return std::nullopt;
        }
    }
    // Lines may come in any order of time. The sort must be stable: a press and release that round
    // to the same frame have to stay in file order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Timed& a, const Timed& b) { return a.frame < b.frame; });

    // Relative moves become places, in the order they happen; buttons are pressed where the mouse is.
    Sint32 x = kMouseStartX, y = kMouseStartY;
    // Runs after the sort, because each position sums the moves played before it. Moves of 10 and
    // then 5 to the right put the second event, and a click after it, 15 pixels right of the
    // start.
    for (Timed& t : script.events_) {
        if (t.event.type == SDL_MOUSEMOTION) {
            x += t.event.motion.xrel;
            y += t.event.motion.yrel;
            t.event.motion.x = x;
            t.event.motion.y = y;
        } else if (t.event.type == SDL_MOUSEBUTTONDOWN || t.event.type == SDL_MOUSEBUTTONUP) {
            t.event.button.x = x;
            t.event.button.y = y;
        }
    }
    return script;
}

// Feeds the events of exactly this frame, in order. No position is kept between calls, so the
// caller must ask for each frame number in turn; events of a skipped frame are not delivered
// later.
void InputScript::deliver(int64_t frame, const std::function<void(const SDL_Event&)>& feed) const {
    // A binary search for the first event at or after the frame, valid because parse sorted the
    // list. If none has this frame, the loop ends at once.
    auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                  [](const Timed& t, int64_t f) { return t.frame < f; });
    for (auto it = first; it != events_.end() && it->frame == frame; ++it) feed(it->event);
}

}  // namespace vb
