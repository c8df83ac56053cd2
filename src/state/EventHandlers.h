#pragma once
// The five player statistics the front end shows, kept in the preference store, with one event per
// statistic that carries its new value to the screens listening.
//
//   EventHandlers::OnCashUpdated.add(this, &StatsScreen::OnCash);     // on activation
//   EventHandlers::OnCashUpdated.remove(this, &StatsScreen::OnCash);  // on deactivation
#include <string>

#include "platform/core/Engine.h"

class EventHandlers : public vb::Component {
public:
    using PlayerTotalCash = vb::Event<int>;                // (int totalCash)
    using PlayerSelected = vb::Event<const std::string&>;  // (string playerName)
    using PlayerGameTime = vb::Event<float>;               // (float seconds played)
    using PlayerKillsCivilians = vb::Event<int>;           // (int CivKills)
    using PlayerKillsCGangster = vb::Event<int>;           // (int GangsterKills)

    static inline PlayerTotalCash OnCashUpdated;
    static inline PlayerSelected OnPlayerChanged;
    static inline PlayerGameTime OnGameTimeUpdated;
    static inline PlayerKillsCivilians OnKillsUpdatedCivilians;
    static inline PlayerKillsCGangster OnKillsUpdatedGangster;

    static int getTotalCash();          // 600 on first read
    static void updateCash(int Value);  // signed delta; the balance never goes below 0
    static std::string getPlayerSelected();
    static void updatePlayer(const std::string& playerName);
    static float getGameTime();
    static void UpdateGameTime(float time);
    static int getCiviliansKills();
    static void UpdateCivilianKills(int kill);
    static int getGangsterKills();
    static void UpdateGangsterKills(int kill);
};
