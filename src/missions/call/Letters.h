#pragma once
// Typed-out texts grow by whole characters: a UTF-8 letter of several bytes appears at once, never half.
#include <string_view>
#include <vector>

namespace missionui {

// The text cut into its characters, in order; a byte that starts no valid character stands alone.
std::vector<std::string_view> letters(std::string_view text);

}  // namespace missionui
