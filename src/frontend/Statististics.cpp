/*
 * Fills the statistics labels from broadcasts: each override receives one value and writes it as
 * text. UpdateAllData sets off those broadcasts once, a second after the first run, and later
 * changes arrive by the same route.
 */
#include "frontend/Statististics.h"

#include "frontend/FrontendWidgets.h"
#include "platform/core/TypeInfo.h"
#include "state/ClockText.h"
#include "state/EventHandlers.h"

void Statististics::describe(vb::TypeInfo<Statististics>& t) {
    t.inherit<UIBaseScreen>()
        .field("isStatMenu", &Statististics::isStatMenu)
        .field("SelectedPlayerNameTxt", &Statististics::SelectedPlayerNameTxt)
        .field("PlayerCashTxt", &Statististics::PlayerCashTxt)
        .field("TotalKills_CiviliansTxt", &Statististics::TotalKills_CiviliansTxt)
        .field("TotalKills_GangstersTxt", &Statististics::TotalKills_GangstersTxt)
        .field("GameplayTimerTxt", &Statististics::GameplayTimerTxt)
        .field("isReady", &Statististics::isReady)
        .field("TextInfo", &Statististics::TextInfo)
        .method("UpdateAllData", &Statististics::UpdateAllData)
        .method("SwitchToggleStats", &Statististics::SwitchToggleStats)
        .method("SwitchToggle", &Statististics::SwitchToggle);
}

void Statististics::onFirstRun() {
    // The call is made by name, so the string must match the one registered in describe().
    invoke("UpdateAllData", 1.0f);
}

// Zero changes store nothing new and make each counter report its current value.
void Statististics::UpdateAllData() {
    EventHandlers::UpdateCivilianKills(0);
    EventHandlers::updateCash(0);
    EventHandlers::UpdateGameTime(0.0f);
    EventHandlers::UpdateGangsterKills(0);
    // A name has no zero change, so the current one is published again.
    EventHandlers::updatePlayer(EventHandlers::getPlayerSelected());
    // Drops pending calls: if this method runs before the second is up, the delayed run no longer
    // follows.
    cancelInvoke();
}

void Statististics::PlayerCashUpdated(int PlayerCash) {
    frontend::setText(PlayerCashTxt, "$ " + std::to_string(PlayerCash));
}

void Statististics::PlayerInfo(const std::string& PlayerName) {
    frontend::setText(SelectedPlayerNameTxt, PlayerName);
}

void Statististics::PlayerGameTime(float GameTime) {
    // Fractions and whole days are dropped: 3599.6 seconds gives 00h 59m 59s, and 90061 gives 01h
    // 01m 01s.
    frontend::setText(GameplayTimerTxt, ClockText::format(GameTime, ClockText::kHoursMinutesSeconds));
}

void Statististics::CiviliansKills(int CivilianKills) {
    frontend::setText(TotalKills_CiviliansTxt, std::to_string(CivilianKills));
}

void Statististics::GangsterKills(int GangsterKills) {
    frontend::setText(TotalKills_GangstersTxt, std::to_string(GangsterKills));
}
