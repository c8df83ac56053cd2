#pragma once
// Charges the mission-game balance ("TotalCash"), as the death fee and the police fine do.
namespace missionui {

inline constexpr const char* kTotalCashKey = "TotalCash";

// Stores the balance less `amount` and returns true when the balance (0 when absent) covers it;
// otherwise changes nothing and returns false.
bool payFromMissionCash(int amount);

}  // namespace missionui
