/*
 * Pays from the mission balance by handing Balances::spend its key.
 */
#include "missions/call/MissionCash.h"

#include "state/Balances.h"

namespace missionui {

bool payFromMissionCash(int amount) {
    return Balances::spend(kTotalCashKey, amount);
}

}  // namespace missionui
