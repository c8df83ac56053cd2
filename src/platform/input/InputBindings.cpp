/*
 * Maps action names to button bindings and axis bindings, starting from built-in controls that a
 * JSON file can replace entry by entry. Loading builds a separate set and installs it only when
 * the whole file has been accepted; a failure puts the defaults back. Queries look a name up and
 * combine its bindings against the given input, with unknown names reading as not held or zero.
 * The shared standard set is loaded on first use and again when the engine's assets path changes.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"

namespace vb {

using nlohmann::json;

namespace {

InputBinding bind(std::string keyboard, std::string joystick, std::string mobile) {
    InputBinding b;
    b.keyboard = std::move(keyboard);
    b.joystick = std::move(joystick);
    // Derived from the name, so the defaults need not say that "LT" or "RT" is read as an axis.
    b.joystickAxis = gamepadAxisFromName(b.joystick) != GamepadAxis::None;
    b.mobile = std::move(mobile);
    return b;
}

// Reads one entry; an empty string on success, else what is wrong with it.
std::string readBinding(const json& j, InputBinding& out) {
    if (!j.is_object()) return "is not an object";
    for (auto& [key, value] : j.items()) {
        // The one boolean field is handled before the string check that covers all the others.
        if (key == "joystickAxis") {
            if (!value.is_boolean()) return "field \"joystickAxis\" is not a bool";
            out.joystickAxis = value.get<bool>();
            continue;
        }
        if (!value.is_string()) return "field \"" + key + "\" is not a string";
        std::string s = value.get<std::string>();
        if (key == "keyboard") {
            if (!s.empty() && keyFromName(s) == Key::None) return "unknown key \"" + s + "\"";
            out.keyboard = s;
        } else if (key == "joystick") {
            if (!s.empty() && gamepadButtonFromName(s) == GamepadButton::None &&
                gamepadAxisFromName(s) == GamepadAxis::None)
                return "unknown gamepad control \"" + s + "\"";
            out.joystick = s;
            // Naming an axis sets the flag by itself, so the file may leave joystickAxis out.
            if (gamepadAxisFromName(s) != GamepadAxis::None) out.joystickAxis = true;
        } else if (key == "mobile") {
            out.mobile = s;
        } else {
            return "unknown field \"" + key + "\"";
        }
    }
    return {};
}

std::string readKeys(const json& j, const char* field, std::vector<std::string>& out) {
    if (!j.is_array()) return std::string("field \"") + field + "\" is not a list of key names";
    out.clear();
    for (const json& k : j) {
        // The type test comes first because get<std::string>() throws on a value that is not a
        // string. The message quotes the offending element as JSON.
        if (!k.is_string() || keyFromName(k.get<std::string>()) == Key::None)
            return std::string("field \"") + field + "\" holds " + k.dump() + ", not a key name";
        out.push_back(k.get<std::string>());
    }
    return {};
}

std::string readAxis(const json& j, InputAxisBinding& out) {
    if (!j.is_object()) return "is not an object";
    for (auto& [key, value] : j.items()) {
        std::string error;
        if (key == "positive") {
            error = readKeys(value, "positive", out.positive);
        } else if (key == "negative") {
            error = readKeys(value, "negative", out.negative);
        } else if (key == "mouseScale") {
            if (!value.is_number()) return "field \"mouseScale\" is not a number";
            out.mouseScale = value.get<float>();
        } else if (key == "mobileIsMovement") {
            if (!value.is_boolean()) return "field \"mobileIsMovement\" is not a bool";
            out.mobileIsMovement = value.get<bool>();
        } else if (!value.is_string()) {
            return "field \"" + key + "\" is not a string";
        } else if (key == "gamepad") {
            out.gamepad = value.get<std::string>();
            if (!out.gamepad.empty() && gamepadAxisFromName(out.gamepad) == GamepadAxis::None)
                return "unknown gamepad axis \"" + out.gamepad + "\"";
        } else if (key == "mouse") {
            out.mouse = value.get<std::string>();
            if (!out.mouse.empty() && out.mouse != "x" && out.mouse != "y")
                return "field \"mouse\" is \"" + out.mouse + "\", not \"x\" or \"y\"";
        } else if (key == "mobile") {
            out.mobile = value.get<std::string>();
        } else {
            return "unknown field \"" + key + "\"";
        }
        // Set only by the two key lists; the other checks return directly.
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace

float InputAxisBinding::value(const Input& in) const {
    float keys = 0.0f;
    for (const std::string& k : positive)
        if (in.key(k)) keys = 1.0f;
    for (const std::string& k : negative)
        if (in.key(k)) keys -= 1.0f;
    float v = keys;
    // The source pushed furthest wins instead of being added, and a tie keeps the keys. With no
    // key held, a stick at -0.4 and an on-screen stick at 0.7 give 0.7.
    if (!gamepad.empty() && std::abs(in.gamepadAxis(gamepad)) > std::abs(v)) v = in.gamepadAxis(gamepad);
    float onScreen = mobile.empty() ? 0.0f : in.virtualInput().axis(mobile);
    if (!mobileIsMovement && std::abs(onScreen) > std::abs(v)) v = onScreen;
    // Clamping comes before the mouse is added because mouse travel is a distance, not a
    // deflection, and may exceed 1. A stick at 0.5 and 20 pixels of mouse at scale 0.1 give 2.5.
    v = std::clamp(v, -1.0f, 1.0f);
    if (mouse == "x") v += in.mouseDelta().x * mouseScale;
    if (mouse == "y") v += in.mouseDelta().y * mouseScale;
    // On-screen movement is added unclamped like the mouse; a NaN or infinite value is left out so
    // it cannot spoil the sum.
    if (mobileIsMovement && std::isfinite(onScreen)) v += onScreen;
    return v;
}

InputBindings::InputBindings() {
    // The arguments to bind are keyboard, gamepad and on-screen names, and an empty one leaves
    // that source unbound.
    buttons_["Jump"] = {bind("Space", "A", "Jump")};
    buttons_["Sprint"] = {bind("LeftShift", "LeftStickClick", "Sprint")};
    buttons_["Crouch"] = {bind("C", "RightStickClick", "Crouch")};
    buttons_["GetIn"] = {bind("F", "Y", "GetIn")};
    // A binding holds one gamepad control, so the second entry is what lets RT attack as well as
    // X.
    buttons_["Attack"] = {bind("Mouse0", "X", "Attack"), bind("", "RT", "")};
    buttons_["Fire"] = {bind("Mouse0", "RT", "RT")};
    buttons_["Aim"] = {bind("Mouse1", "LT", "LT")};
    buttons_["Reload"] = {bind("R", "B", "LB")};
    buttons_["Pause"] = {bind("Escape", "Start", "Pause")};
    buttons_["SwitchShoulder"] = {bind("Tab", "RB", "SwitchShoulder")};
    axes_["Horizontal"] = {{"D", "RightArrow"}, {"A", "LeftArrow"}, "LeftStickX", "", "Horizontal"};
    axes_["Vertical"] = {{"W", "UpArrow"}, {"S", "DownArrow"}, "LeftStickY", "", "Vertical"};
    // Look axes have no keys; they take the right stick, the mouse at 0.1 per pixel, and on-screen
    // input as movement.
    axes_["Mouse X"] = {{}, {}, "RightStickX", "x", "Mouse X", 0.1f, true};
    axes_["Mouse Y"] = {{}, {}, "RightStickY", "y", "Mouse Y", 0.1f, true};
}

bool InputBindings::load(const std::filesystem::path& file, std::string* problem) {
    // Reports through the caller's string when there is one, else through the log, and resets this
    // object so that no earlier custom controls survive a failed load.
    auto fail = [&](const std::string& what) {
        std::string line =
            "Input bindings " + file.string() + ": " + what + "; the default controls are used";
        if (problem)
            *problem = line;
        else
            log(line);
        *this = InputBindings();
        return false;
    };
    std::ifstream in(file);
    if (!in) return fail("cannot be read");
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // tests.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("is not a JSON object");
    // Starts from the defaults, so actions the file does not mention keep their controls. An entry
    // that is mentioned is replaced whole: giving Jump only a keyboard key removes its gamepad and
    // on-screen buttons.
    InputBindings read;
    for (auto& [section, entries] : j.items()) {
        if (section != "buttons" && section != "axes") return fail("unknown section \"" + section + "\"");
        if (!entries.is_object()) return fail("section \"" + section + "\" is not an object");
        for (auto& [name, entry] : entries.items()) {
            std::string error;
            if (section == "axes") {
                InputAxisBinding axis;
                error = readAxis(entry, axis);
                read.axes_[name] = axis;
            } else {
                // A single object is treated as a list of one. An empty list is accepted and
                // leaves the action with nothing that can hold it.
                const json list = entry.is_array() ? entry : json::array({entry});
                std::vector<InputBinding> bindings;
                for (const json& b : list) {
                    bindings.emplace_back();
                    // Keeps the first error; later bindings in the list are no longer read.
                    if (error.empty()) error = readBinding(b, bindings.back());
                }
                read.buttons_[name] = bindings;
            }
            if (!error.empty()) return fail("entry \"" + section + "." + name + "\" " + error);
        }
    }
    *this = std::move(read);
    return true;
}

const InputBindings& InputBindings::standard() {
    static std::unique_ptr<InputBindings> loaded;
    static std::filesystem::path from;
    Engine* engine = Engine::currentOrNull();
    std::filesystem::path file = engine ? engine->options().assetsDir / "config" / "input.json" : "";
    // The null test is needed besides the path comparison, because without an engine the path is
    // empty and equals the initial one. A reload destroys the old set, so references from earlier
    // calls must not be kept across a change of engine or assets directory.
    if (!loaded || from != file) {
        loaded = std::make_unique<InputBindings>();
        // Remembered before loading, so a missing or bad file is reported once and not retried on
        // each call.
        from = file;
        if (!file.empty()) loaded->load(file);
    }
    return *loaded;
}

// Null means no such action, which differs from an action with an empty list. The pointer refers
// to this object's map and must not be kept across load().
const std::vector<InputBinding>* InputBindings::button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

const InputAxisBinding* InputBindings::axisBinding(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : &it->second;
}

bool InputBindings::held(std::string_view name, const Input& in) const {
    const auto* list = button(name);
    return list && std::any_of(list->begin(), list->end(), [&](const InputBinding& b) { return b.held(in); });
}

bool InputBindings::wentDown(std::string_view name, const Input& in) const {
    const auto* list = button(name);
    return list &&
           std::any_of(list->begin(), list->end(), [&](const InputBinding& b) { return b.wentDown(in); });
}

// One binding's release is enough, even if another binding of the same action is still held.
bool InputBindings::wentUp(std::string_view name, const Input& in) const {
    const auto* list = button(name);
    return list &&
           std::any_of(list->begin(), list->end(), [&](const InputBinding& b) { return b.wentUp(in); });
}

float InputBindings::axis(std::string_view name, const Input& in) const {
    const InputAxisBinding* a = axisBinding(name);
    return a ? a->value(in) : 0.0f;
}

}  // namespace vb
