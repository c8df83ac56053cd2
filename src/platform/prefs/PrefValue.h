#pragma once
// One stored preference: a 32-bit int, a 32-bit float or a string.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vb {

using PrefValue = std::variant<int32_t, float, std::string>;

// "int", "float" or "string": the names the store file and the command line use.
inline const char* prefTypeName(const PrefValue& value) {
    static constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[value.index()];
}

// The value as text: shortest round-trip form for floats, strings as they are.
std::string prefValueText(const PrefValue& value);

}  // namespace vb
