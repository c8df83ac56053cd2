#pragma once
// The front end's key names, the first-run defaults and thin typed accessors over the preference store.
#include <string>

#include "platform/core/Engine.h"

class GameConfiguration : public vb::Component {
public:
    static inline const std::string gameSoundKey = "sound";
    static inline const std::string gameMusicKey = "music";
    static inline const std::string gameCashKey = "dollars";
    static inline const std::string gameGoldKey = "gold";
    static inline const std::string gamePlayerLevelKey = "playerLevel";
    static inline const std::string gamePlayerXPKey = "playerXP";
    static inline const std::string gameSelectedWeapon = "selectedWeapon";
    static inline const std::string heliMission = "heali";
    static inline const std::string gameTypeKey = "isSavedGame";
    static inline const std::string gamePlayerNameKey = "playerName";
    static inline const std::string gameSelectedlevel = "SelectedLevel";
    static inline const std::string sensitivityKey = "Sensitivity";
    static inline const std::string defaultValueKey = "default";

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

    static void CheckForDefaultValues();
    static void AssignDefaultValues();

    void onCreate() override;
};
