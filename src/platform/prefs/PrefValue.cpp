/*
 * Turns a stored preference into text, with numbers written the same way in every locale.
 */
#include "platform/prefs/PrefValue.h"

#include <charconv>

namespace vb {

std::string prefValueText(const PrefValue& value) {
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    // Long enough for any 32-bit int or shortest float.
    char buffer[64];
    auto result = std::holds_alternative<int32_t>(value)
                      ? std::to_chars(buffer, buffer + sizeof buffer, std::get<int32_t>(value))
                      : std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
    return std::string(buffer, result.ptr);
}

}  // namespace vb
