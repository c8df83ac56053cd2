/*
 * Changes an int in the preference store in a fixed order: check the stored type, work out the new
 * value, write it, then announce it. A wrong type ends the operation before anything is written.
 * Additions and payments announce a change of cash, while plain counters do not.
 */
#include "state/Balances.h"

#include <variant>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/EventHandlers.h"
#include "state/PrefKeys.h"
#include "state/StateMath.h"

namespace Balances {

namespace {

vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}

void changed(const std::string& key, int value) {
    // Runs after the write, so a listener that reads the store finds the same value it was handed.
    if (key == PrefKeys::TotalCash) EventHandlers::OnCashUpdated(value);
}

}  // namespace

bool holdsIntOrNothing(const std::string& key) {
    const vb::PrefValue* stored = prefs().find(key);
    if (!stored || std::holds_alternative<int32_t>(*stored)) return true;
    vb::log("Preference \"" + key + "\" holds a " + vb::prefTypeName(*stored) +
            ", not an int: it is left as it is and the change is not made");
    return false;
}

int add(const std::string& key, int delta) {
    if (!holdsIntOrNothing(key)) return prefs().getInt(key, 0);
    // Saturates first and floors second: a wrapped sum could turn a large gain negative, and the
    // floor would then wipe the balance to 0.
    int balance = state_math::saturatingAdd(prefs().getInt(key, 0), delta);
    if (balance < 0) balance = 0;
    prefs().setInt(key, balance);
    changed(key, balance);
    return balance;
}

bool spend(const std::string& key, int price) {
    if (price < 0) {
        vb::log("A price of " + std::to_string(price) + " for \"" + key + "\" is refused");
        return false;
    }
    // Checked before the price is compared, so even a price of 0 fails on a key of another type.
    if (!holdsIntOrNothing(key)) return false;
    int balance = prefs().getInt(key, 0);
    if (balance < price) return false;
    prefs().setInt(key, balance - price);  // no overflow: 0 <= price <= balance
    changed(key, balance - price);
    return true;
}

int count(const std::string& key, int delta) {
    if (!holdsIntOrNothing(key)) return prefs().getInt(key, 0);
    int value = state_math::saturatingAdd(prefs().getInt(key, 0), delta);
    prefs().setInt(key, value);
    return value;
}

}  // namespace Balances
