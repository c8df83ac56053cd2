#pragma once
// The result screens type their description one character a frame, appending to the text at the end of
// each frame, and then run `done` (which may be empty).
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace missionui {

inline constexpr const char* kDescriptionTyping = "TypeDescription";

vb::Sequence typeDescription(vb::Ref<vb::Text> target, std::string text, std::function<void()> done);

}  // namespace missionui
