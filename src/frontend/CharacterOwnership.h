#pragma once
// One ownership per character. The character store keeps a status under "<Name>_Status" and the carousel
// an unlock flag under "UnlockPlayer<index>"; both sell the same characters in the same order, so a
// character is owned when either record says so, and buying it in one writes both. The first character
// is the starter and owned from the beginning.
#include <string>

namespace CharacterOwnership {

inline const std::string kUnpurchased = "Unpurchased";
inline const std::string kPurchased = "Purchased";
inline const std::string kSelected = "Selected";

std::string StatusKey(const std::string& name);
std::string UnlockKey(int index);

bool IsOwned(const std::string& name, int index);
// Records the character as owned in both places; a selected character stays selected.
void MarkOwned(const std::string& name, int index);

}  // namespace CharacterOwnership
