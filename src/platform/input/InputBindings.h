#pragma once
// The on-foot controls as data (config/input.json): named buttons, each any of several bindings, and
// named axes made of key pairs, a gamepad axis, the mouse and an on-screen axis. A file that is
// missing an entry keeps the default for it; a file that cannot be read, or an entry that is wrong,
// leaves every control at its default and logs one line naming the file and the entry.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputBinding.h"

namespace vb {

class Input;

struct InputAxisBinding {
    std::vector<std::string> positive, negative;  // key names
    std::string gamepad;                          // a gamepad axis name
    std::string mouse;                            // "x" or "y": the mouse movement this frame
    std::string mobile;                           // a VirtualInput axis
    float mouseScale = 0.1f;                      // axis units per pixel of mouse movement
    // The on-screen axis holds a movement made this frame (a look drag), so like the mouse it is added
    // on top of the sticks instead of being capped with them.
    bool mobileIsMovement = false;

    float value(const Input& input) const;  // keys and sticks in [-1, 1], plus the scaled mouse
};

class InputBindings {
public:
    InputBindings();  // the defaults
    // Reads the file over the defaults; false (and one line) when it was bad and the defaults hold.
    // With problem given, the line goes there instead of the log.
    bool load(const std::filesystem::path& file, std::string* problem = nullptr);
    // The bindings of the running engine's data folder, read once.
    static const InputBindings& standard();

    bool held(std::string_view button, const Input& input) const;
    bool wentDown(std::string_view button, const Input& input) const;
    bool wentUp(std::string_view button, const Input& input) const;
    float axis(std::string_view name, const Input& input) const;

    const std::vector<InputBinding>* button(std::string_view name) const;
    const InputAxisBinding* axisBinding(std::string_view name) const;

private:
    std::map<std::string, std::vector<InputBinding>, std::less<>> buttons_;
    std::map<std::string, InputAxisBinding, std::less<>> axes_;
};

}  // namespace vb
