/*
 * Reads and writes saved game values by key, going through the current preference store or, for
 * changes to a balance, through Balances, so the class keeps no state of its own. Creating the
 * component checks the seeding flag and writes the starting values if that flag reads 0. The
 * accessors are static and need no component, but on a new store they return their fallbacks until
 * seeding has run.
 */
#include "state/GameConfiguration.h"

#include "platform/prefs/PreferenceStore.h"
#include "state/Balances.h"

namespace {
vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}
}  // namespace

int GameConfiguration::GetIntegerGameKeyValue(const std::string& keyname) {
    return prefs().getInt(keyname, 0);
}

void GameConfiguration::SetIntegerGameKeyValue(const std::string& keyName, int value) {
    prefs().setInt(keyName, value);
}

// Here value is a change, not a new total: 500 with -20 becomes 480, and 10 with -500 becomes 0.
void GameConfiguration::SetVariableIntegerGameKeyValue(const std::string& keyName, int value) {
    Balances::add(keyName, value);
}

float GameConfiguration::GetFloatGameKeyValue(const std::string& keyName) {
    return prefs().getFloat(keyName, 0.0f);
}

void GameConfiguration::SetFloatGameKeyValue(const std::string& keyName, float value) {
    prefs().setFloat(keyName, value);
}

// The fallback is the literal text "null", while a stored empty string comes back empty. Use
// HasKey to tell an absent key from one that holds that text.
std::string GameConfiguration::GetStringGameKeyValue(const std::string& keyName) {
    return prefs().getString(keyName, "null");
}

void GameConfiguration::SetStringGameKeyValue(const std::string& keyName, const std::string& value) {
    prefs().setString(keyName, value);
}

bool GameConfiguration::HasKey(const std::string& keyName) {
    return prefs().hasKey(keyName);
}

// The store's buttons call it; no click sound is played.
void GameConfiguration::PlayButtonSound() {
    prefs().getInt(gameSoundKey, 0);
}

// A missing flag reads as 0 and so counts as not seeded. The flag alone decides, so a single
// deleted key is not filled in again.
void GameConfiguration::CheckForDefaultValues() {
    if (prefs().getInt(defaultValueKey, 0) == 0) AssignDefaultValues();
}

// Does not look at the flag: a direct call puts cash back to 500 and gold to 10 whatever the
// player had.
void GameConfiguration::AssignDefaultValues() {
    // One save for all of them: a crash half way would leave "default" set and the balances missing.
    vb::PreferenceStore::Batch batch(prefs());
    prefs().setInt(defaultValueKey, 1);
    prefs().setInt(gameMusicKey, 0);
    prefs().setInt(gameSoundKey, 0);
    prefs().setInt(gameCashKey, 500);
    prefs().setInt(gameGoldKey, 10);
    prefs().setInt(gamePlayerLevelKey, 1);
    prefs().setInt(gamePlayerXPKey, 5);
    prefs().setInt(gameSelectedWeapon, 1);
    prefs().setString(gamePlayerNameKey, "Your Name");
}

void GameConfiguration::onCreate() {
    CheckForDefaultValues();
}
