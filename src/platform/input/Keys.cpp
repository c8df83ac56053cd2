/*
 * Translates between the key, gamepad button and gamepad axis enums and their names. Enum to name
 * is an array access by enum value; name to enum goes through a hash map of lower-case names that
 * is built from the same array on first use. An unknown name gives None, and a value outside the
 * enum gives "None".
 */
#include "platform/input/Keys.h"

#include <array>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

namespace vb {

namespace {

// clang-format off
constexpr std::array<std::string_view, size_t(Key::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Tab", "Escape", "Space", "Return", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
};

// Entries stand in the order of the enum, because the enum value is the index. A name added in one
// place only shifts the names after it, or leaves an empty one at the end.
constexpr std::array<std::string_view, size_t(GamepadButton::Count)> kButtonNames = {
    "None", "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "Guide", "LeftStickClick", "RightStickClick",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};

constexpr std::array<std::string_view, size_t(GamepadAxis::Count)> kAxisNames = {
    "None", "LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LT", "RT",
};
// clang-format on

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

template <class E, size_t N>
std::unordered_map<std::string, E> indexOf(const std::array<std::string_view, N>& names) {
    std::unordered_map<std::string, E> map;
    // Starts at 1 to leave out "None"; looking that name up misses and so still answers E::None.
    for (size_t i = 1; i < N; ++i) map.emplace(lower(names[i]), static_cast<E>(i));
    return map;
}

template <class E>
E lookUp(const std::unordered_map<std::string, E>& map, std::string_view name) {
    auto it = map.find(lower(name));
    return it == map.end() ? E::None : it->second;
}

const std::unordered_map<std::string, Key>& keyIndex() {
    static const auto map = [] {
        auto m = indexOf<Key>(kKeyNames);
        // Digits get a second name next to "0".."9": d = 7 maps "alpha7" to Alpha0 + 7. This
        // relies on Alpha0 to Alpha9 being consecutive.
        for (int d = 0; d <= 9; ++d) m.emplace("alpha" + std::to_string(d), Key(int(Key::Alpha0) + d));
        m.emplace("enter", Key::Return);
        m.emplace("esc", Key::Escape);
        return m;
    }();
    return map;
}

}  // namespace

Key keyFromName(std::string_view name) {
    return lookUp(keyIndex(), name);
}
std::string_view keyName(Key key) {
    // Count and anything above it would index past the array.
    return key < Key::Count ? kKeyNames[size_t(key)] : "None";
}

GamepadButton gamepadButtonFromName(std::string_view name) {
    static const auto map = indexOf<GamepadButton>(kButtonNames);
    return lookUp(map, name);
}
std::string_view gamepadButtonName(GamepadButton b) {
    return b < GamepadButton::Count ? kButtonNames[size_t(b)] : "None";
}

GamepadAxis gamepadAxisFromName(std::string_view name) {
    static const auto map = indexOf<GamepadAxis>(kAxisNames);
    return lookUp(map, name);
}
std::string_view gamepadAxisName(GamepadAxis a) {
    return a < GamepadAxis::Count ? kAxisNames[size_t(a)] : "None";
}

Key mouseKey(int button) {
    // Only 0 to 2 have a key, and Mouse0 to Mouse2 are consecutive, so button 2 becomes Mouse2.
    if (button < 0 || button > 2) return Key::None;
    return Key(int(Key::Mouse0) + button);
}

}  // namespace vb
