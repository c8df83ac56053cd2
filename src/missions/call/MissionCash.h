#pragma once
// Charges the mission-game balance ("TotalCash"), as the death fee and the police fine do.
#include "state/PrefKeys.h"

namespace missionui {

inline constexpr const char* kTotalCashKey = PrefKeys::TotalCash;

// Stores the balance less `amount` and returns true when the balance (0 when absent) covers it;
// otherwise (or for a negative amount) changes nothing and returns false.
bool payFromMissionCash(int amount);

}  // namespace missionui
