#pragma once
// Named keys of the keyboard and mouse, and the buttons and axes of a gamepad. Names are matched without
// regard to case ("Tab", "tab"); digits answer both to "1" and "Alpha1".
#include <cstdint>
#include <string_view>

namespace vb {

// clang-format off
enum class Key : uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Tab, Escape, Space, Return, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    Count
};

enum class GamepadButton : uint8_t {
    None, A, B, X, Y, LB, RB, Back, Start, Guide, LeftStickClick, RightStickClick,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
// clang-format on

enum class GamepadAxis : uint8_t { None, LeftStickX, LeftStickY, RightStickX, RightStickY, LT, RT, Count };

Key keyFromName(std::string_view name);  // Key::None when no key has that name
std::string_view keyName(Key key);
GamepadButton gamepadButtonFromName(std::string_view name);
std::string_view gamepadButtonName(GamepadButton button);
GamepadAxis gamepadAxisFromName(std::string_view name);
std::string_view gamepadAxisName(GamepadAxis axis);

// Mouse buttons 0 (left), 1 (right) and 2 (middle) are the keys "Mouse0".."Mouse2".
Key mouseKey(int button);

}  // namespace vb
