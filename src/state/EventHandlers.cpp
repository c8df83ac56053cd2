#include "state/EventHandlers.h"

#include "platform/prefs/PreferenceStore.h"
#include "state/StateMath.h"

namespace {

constexpr const char* kTotalCash = "TotalCash";
constexpr const char* kSelectedPlayer = "SelectedPlayer";
constexpr const char* kGameTime = "GameTime";
constexpr const char* kCivilianKills = "Kills_Civilians";
constexpr const char* kGangsterKills = "Kills_Gangster";
constexpr int kStartingCash = 600;

vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}

int storedIntCreating(const char* key, int initial) {
    if (!prefs().hasKey(key)) prefs().setInt(key, initial);
    return prefs().getInt(key, 0);
}

}  // namespace

int EventHandlers::getTotalCash() {
    return storedIntCreating(kTotalCash, kStartingCash);
}

void EventHandlers::updateCash(int Value) {
    prefs().setInt(kTotalCash, state_math::saturatingAdd(Value, getTotalCash()));
    if (prefs().getInt(kTotalCash, 0) < 0) prefs().setInt(kTotalCash, 0);
    if (!OnCashUpdated.empty()) OnCashUpdated(getTotalCash());
}

std::string EventHandlers::getPlayerSelected() {
    return prefs().getString(kSelectedPlayer, "");
}

void EventHandlers::updatePlayer(const std::string& playerName) {
    prefs().setString(kSelectedPlayer, playerName);
    OnPlayerChanged(getPlayerSelected());
}

float EventHandlers::getGameTime() {
    if (prefs().hasKey(kGameTime)) return prefs().getFloat(kGameTime, 0.0f);
    prefs().setFloat(kGameTime, 0.0f);
    return 0.0f;
}

void EventHandlers::UpdateGameTime(float time) {
    prefs().setFloat(kGameTime, getGameTime() + time);
    OnGameTimeUpdated(getGameTime());
}

int EventHandlers::getCiviliansKills() {
    return storedIntCreating(kCivilianKills, 0);
}

void EventHandlers::UpdateCivilianKills(int kill) {
    prefs().setInt(kCivilianKills, state_math::wrappingAdd(kill, getCiviliansKills()));
    OnKillsUpdatedCivilians(getCiviliansKills());
}

int EventHandlers::getGangsterKills() {
    return storedIntCreating(kGangsterKills, 0);
}

void EventHandlers::UpdateGangsterKills(int kill) {
    prefs().setInt(kGangsterKills, state_math::wrappingAdd(kill, getGangsterKills()));
    OnKillsUpdatedGangster(getGangsterKills());
}
