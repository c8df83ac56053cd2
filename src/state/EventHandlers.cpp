/*
 * Reads and updates the player statistics in the preference store and broadcasts the results. An
 * update makes sure a starting value exists, stores the sum and sends out what is then in the
 * store. Cash takes a different route from the rest: its broadcast comes from Balances::add, so
 * sending it here too would make listeners hear it twice.
 */
#include "state/EventHandlers.h"

#include <variant>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Balances.h"
#include "state/PrefKeys.h"

namespace {

using namespace PrefKeys;
constexpr int kStartingCash = 600;

vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}

int storedIntCreating(const char* key, int initial) {
    if (!prefs().hasKey(key)) prefs().setInt(key, initial);
    // A key of another type counts as present, so it is not replaced, and the read falls back to
    // 0.
    return prefs().getInt(key, 0);
}

}  // namespace

int EventHandlers::getTotalCash() {
    return storedIntCreating(TotalCash, kStartingCash);
}

void EventHandlers::updateCash(int Value) {
    getTotalCash();  // an absent balance starts at 600 before the delta
    Balances::add(TotalCash, Value);
}

std::string EventHandlers::getPlayerSelected() {
    return prefs().getString(SelectedPlayer, "");
}

void EventHandlers::updatePlayer(const std::string& playerName) {
    prefs().setString(SelectedPlayer, playerName);
    OnPlayerChanged(getPlayerSelected());
}

float EventHandlers::getGameTime() {
    if (prefs().hasKey(GameTime)) return prefs().getFloat(GameTime, 0.0f);
    prefs().setFloat(GameTime, 0.0f);
    return 0.0f;
}

void EventHandlers::UpdateGameTime(float time) {
    // Tested before getGameTime, whose fallback of 0 would otherwise be added to and written over
    // the stored value.
    if (const vb::PrefValue* stored = prefs().find(GameTime);
        stored && !std::holds_alternative<float>(*stored)) {
        vb::log(std::string("Preference \"") + GameTime + "\" holds a " + vb::prefTypeName(*stored) +
                ", not a float: it is left as it is and the change is not made");
        return;
    }
    prefs().setFloat(GameTime, getGameTime() + time);
    OnGameTimeUpdated(getGameTime());
}

int EventHandlers::getCiviliansKills() {
    return storedIntCreating(CivilianKills, 0);
}

void EventHandlers::UpdateCivilianKills(int kill) {
    getCiviliansKills();
    Balances::count(CivilianKills, kill);
    // Balances::count announces nothing, so the kill events are raised here, even for a change of
    // 0.
    OnKillsUpdatedCivilians(getCiviliansKills());
}

int EventHandlers::getGangsterKills() {
    return storedIntCreating(GangsterKills, 0);
}

void EventHandlers::UpdateGangsterKills(int kill) {
    getGangsterKills();
    Balances::count(GangsterKills, kill);
    OnKillsUpdatedGangster(getGangsterKills());
}
