/*
 * Game code reaches saved values through the static functions here, passing one of the key
 * constants or a key string of its own. Adding the component to an entity triggers the seeding
 * check, so it should exist before anything relies on the starting balances. Keys and values live
 * in the store, which makes several components of this type harmless to each other's data.
 */
#pragma once
// The front end's key names, the first-run defaults and thin typed accessors over the preference store.
#include <string>

#include "platform/core/Engine.h"
#include "state/PrefKeys.h"

class GameConfiguration : public vb::Component {
public:
    // These copy the PrefKeys literals into strings, so the accessors can take them by reference
    // without building a temporary on each call.
    static inline const std::string gameSoundKey = PrefKeys::Sound;
    static inline const std::string gameMusicKey = PrefKeys::Music;
    static inline const std::string gameCashKey = PrefKeys::Dollars;
    static inline const std::string gameGoldKey = PrefKeys::Gold;
    static inline const std::string gamePlayerLevelKey = PrefKeys::PlayerLevel;
    static inline const std::string gamePlayerXPKey = PrefKeys::PlayerXP;
    static inline const std::string gameSelectedWeapon = PrefKeys::SelectedWeapon;
    static inline const std::string heliMission = PrefKeys::HeliMission;
    static inline const std::string gameTypeKey = PrefKeys::SavedGame;
    static inline const std::string gamePlayerNameKey = PrefKeys::PlayerName;
    static inline const std::string gameSelectedlevel = PrefKeys::SelectedLevel;
    static inline const std::string sensitivityKey = PrefKeys::Sensitivity;
    static inline const std::string defaultValueKey = PrefKeys::Default;

    // A key must be read with the type it was written with: a float 0.75 saved under a key reads
    // as 0 here.
    static int GetIntegerGameKeyValue(const std::string& keyname);
    static void SetIntegerGameKeyValue(const std::string& keyName, int value);
    // Adds a signed delta to the stored int and never leaves it below 0.
    static void SetVariableIntegerGameKeyValue(const std::string& keyName, int value);
    static float GetFloatGameKeyValue(const std::string& keyName);
    static void SetFloatGameKeyValue(const std::string& keyName, float value);
    static std::string GetStringGameKeyValue(const std::string& keyName);  // "null" when absent
    static void SetStringGameKeyValue(const std::string& keyName, const std::string& value);
    static bool HasKey(const std::string& keyName);
    static void PlayButtonSound();

    // The guarded entry point, which may be called repeatedly; AssignDefaultValues is the
    // unconditional one.
    static void CheckForDefaultValues();
    static void AssignDefaultValues();

    void onCreate() override;
};
