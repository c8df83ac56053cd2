/*
 * Keeps ownership in two stored records, an unlock flag by index and a status by name, either of
 * which is enough to count as owned.
 */
#include "frontend/CharacterOwnership.h"

#include "state/GameConfiguration.h"

namespace CharacterOwnership {

std::string StatusKey(const std::string& name) {
    return name + "_Status";
}

std::string UnlockKey(int index) {
    return "UnlockPlayer" + std::to_string(index);
}

bool IsOwned(const std::string& name, int index) {
    // A negative index skips the flag, and an empty name skips the status.
    if (index >= 0 && GameConfiguration::GetIntegerGameKeyValue(UnlockKey(index)) == 1) return true;
    if (name.empty()) return false;
    std::string status = GameConfiguration::GetStringGameKeyValue(StatusKey(name));
    return status == kPurchased || status == kSelected;
}

void MarkOwned(const std::string& name, int index) {
    if (index >= 0) GameConfiguration::SetIntegerGameKeyValue(UnlockKey(index), 1);
    if (name.empty()) return;
    std::string status = GameConfiguration::GetStringGameKeyValue(StatusKey(name));
    // Selected already implies owned, and writing purchased over it would lose the selection.
    if (status != kSelected) GameConfiguration::SetStringGameKeyValue(StatusKey(name), kPurchased);
}

}  // namespace CharacterOwnership
