#include "missions/call/MissionCash.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/prefs/PreferenceStore.h"

namespace missionui {

bool payFromMissionCash(int amount) {
    vb::PreferenceStore& store = vb::PreferenceStore::current();
    int balance = store.getInt(kTotalCashKey, 0);
    if (balance < amount) return false;
    // A negative charge pays out; keep the sum inside the int range rather than wrapping.
    int64_t left = std::min<int64_t>(int64_t{balance} - amount, std::numeric_limits<int>::max());
    store.setInt(kTotalCashKey, static_cast<int>(left));
    return true;
}

}  // namespace missionui
