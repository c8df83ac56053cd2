#pragma once
// Every persistent key the game uses, in one place: the name, the type it is stored as, and what a
// reader sees while it is absent. Game code names keys through this table (or through the accessors
// that wrap it), never by a string of its own.
//
// Keys built from configured data (a character's "<name>_Status", "UnlockPlayer<i>", "Level <n>", a
// weapon's or store item's configured name) are made by the helpers at the end.
#include <string>

namespace PrefKeys {

// First-run seeding and the front end's settings (GameConfiguration).
inline constexpr const char* Default = "default";                // int, 1 once seeding has run
inline constexpr const char* Sound = "sound";                    // int, 0 = on
inline constexpr const char* Music = "music";                    // int, seeded only
inline constexpr const char* Dollars = "dollars";                // int balance, seeded 500
inline constexpr const char* Gold = "gold";                      // int balance, seeded 10
inline constexpr const char* PlayerLevel = "playerLevel";        // int, seeded only
inline constexpr const char* PlayerXP = "playerXP";              // int, seeded only
inline constexpr const char* PlayerName = "playerName";          // string, seeded only
inline constexpr const char* SelectedWeapon = "selectedWeapon";  // int index of the equipped weapon
inline constexpr const char* HeliMission = "heali";              // only ever deleted
inline constexpr const char* SavedGame = "isSavedGame";          // string "LoadGame" or "NewGame"
inline constexpr const char* SelectedLevel = "SelectedLevel";    // int, 1-based hero level
inline constexpr const char* Sensitivity = "Sensitivity";        // float
inline constexpr const char* VehicleControl = "VehicleControl";  // string, "buttons" when absent

// The stat counters (EventHandlers).
inline constexpr const char* TotalCash = "TotalCash";            // int balance, never negative
inline constexpr const char* SelectedPlayer = "SelectedPlayer";  // string
inline constexpr const char* GameTime = "GameTime";              // float seconds
inline constexpr const char* CivilianKills = "Kills_Civilians";  // int counter
inline constexpr const char* GangsterKills = "Kills_Gangster";   // int counter

// Missions, music and the menus.
inline constexpr const char* CurrentMission = "CurrentMission";            // int 0..7
inline constexpr const char* PlayMusics = "PlayMusics";                    // int, 1 = on
inline constexpr const char* PlaySounds = "PlaySounds";                    // int, 1 = on
inline constexpr const char* Initialized = "Initialized";                  // int, 1 once the music switch ran
inline constexpr const char* MouseSensitivity = "MouseSensitivity";        // float
inline constexpr const char* PlayedOnce = "isPlayedOnce";                  // int
inline constexpr const char* Rated = "isRated";                            // int
inline constexpr const char* FirstTimeDailyBonus = "FirstTimeDailyBonus";  // int
inline constexpr const char* LevelsCleared = "LevelsClearedCustom";        // int

inline std::string unlockPlayer(int index) {
    return "UnlockPlayer" + std::to_string(index);
}
inline std::string characterStatus(const std::string& characterName) {
    return characterName + "_Status";
}
inline std::string heroLevel(int number) {
    return "Level " + std::to_string(number);
}

}  // namespace PrefKeys
