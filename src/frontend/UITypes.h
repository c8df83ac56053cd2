#pragma once
// The front end's screen and popup vocabulary. Values are stored and compared as integers.
#include <functional>
#include <string>
#include <vector>

enum class UIScreenType {
    MainMenu = 0,
    Settings = 1,
    LevelSelection = 2,
    WeaponSelection = 3,
    Loading = 4,
    Store = 5
};
inline constexpr int kUIScreenTypeCount = 6;
const char* screenTypeName(UIScreenType type);

enum class UIPopupType { OneButtonPopup = 0, TwoButtonPopup = 1, LoadingPopup = 2 };

enum class PopupInEffects { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// One popup button: the label it shows and what pressing it does.
struct PopupButtonParam {
    std::string label;
    std::function<void()> action;
};
using PopupButtonParams = std::vector<PopupButtonParam>;
