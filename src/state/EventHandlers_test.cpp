/*
 * Checks what the statistics store and what their events deliver. Panels write each broadcast as a
 * line of text into a vector, so one comparison covers the values, the listeners and their order.
 * The events are static and shared by the whole program, which is why they are emptied around each
 * test. The later tests turn to the events themselves: repeated listeners, removal during a
 * broadcast, and a screen that is switched off and on.
 */
#include "state/EventHandlers.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"
#include "state/GameConfiguration.h"
#include "state/StateTypes.h"

namespace {

vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}

// Records every broadcast it hears, in order.
struct Panel {
    std::string name;
    // Not owned. Several panels may point at the same vector, which keeps their lines in the order
    // the broadcasts arrived.
    std::vector<std::string>* heard;
    void OnCash(int totalCash) { heard->push_back(name + " cash " + std::to_string(totalCash)); }
    void OnPlayer(const std::string& player) { heard->push_back(name + " player " + player); }
    void OnTime(float seconds) { heard->push_back(name + " time " + std::to_string(seconds)); }
    void OnCivilians(int kills) { heard->push_back(name + " civilians " + std::to_string(kills)); }
    void OnGangsters(int kills) { heard->push_back(name + " gangsters " + std::to_string(kills)); }
    void listen() {
        EventHandlers::OnCashUpdated.add(this, &Panel::OnCash);
        EventHandlers::OnPlayerChanged.add(this, &Panel::OnPlayer);
        EventHandlers::OnGameTimeUpdated.add(this, &Panel::OnTime);
        EventHandlers::OnKillsUpdatedCivilians.add(this, &Panel::OnCivilians);
        EventHandlers::OnKillsUpdatedGangster.add(this, &Panel::OnGangsters);
    }
    // Must name the same object and method pairs as listen, because removal matches on both. A
    // pair missed here would stay registered after the panel stops.
    void stopListening() {
        EventHandlers::OnCashUpdated.remove(this, &Panel::OnCash);
        EventHandlers::OnPlayerChanged.remove(this, &Panel::OnPlayer);
        EventHandlers::OnGameTimeUpdated.remove(this, &Panel::OnTime);
        EventHandlers::OnKillsUpdatedCivilians.remove(this, &Panel::OnCivilians);
        EventHandlers::OnKillsUpdatedGangster.remove(this, &Panel::OnGangsters);
    }
};

// A front-end screen: listens while active.
struct StatsScreen : vb::Component {
    std::vector<std::string> heard;
    // Writes into the vector above by pointer, so both live and die with the component.
    Panel panel{"screen", &heard};
    void onActivate() override { panel.listen(); }
    void onDeactivate() override { panel.stopListening(); }
};

// Gives each test a world with the state types registered and two panels that share one record.
// Nothing is listening at the start: a test adds the panels it needs.
class EventHandlersTest : public ::testing::Test {
protected:
    // Clears before as well as after, so listeners left by other tests in the same program cannot
    // add lines here.
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }
    static void clearAll() {
        EventHandlers::OnCashUpdated.clear();
        EventHandlers::OnPlayerChanged.clear();
        EventHandlers::OnGameTimeUpdated.clear();
        EventHandlers::OnKillsUpdatedCivilians.clear();
        EventHandlers::OnKillsUpdatedGangster.clear();
    }
    vb::TestWorld world{{registerStateTypes}};
    std::vector<std::string> heard;
    Panel a{"a", &heard}, b{"b", &heard};
};

}  // namespace

TEST_F(EventHandlersTest, CashStartsAt600OnlyThroughTheStatGetterAndNeverGoesNegative) {
    a.listen();
    // The general getter reports 0 for the absent key and does not create it, so the 600 below can
    // only come from the statistics code.
    EXPECT_EQ(GameConfiguration::GetIntegerGameKeyValue("TotalCash"), 0);
    EXPECT_FALSE(prefs().hasKey("TotalCash"));
    EventHandlers::updateCash(0);
    EXPECT_EQ(prefs().getInt("TotalCash"), 600);
    // 600 - 1000 is -400, which is stored and announced as 0.
    EventHandlers::updateCash(-1000);
    EXPECT_EQ(prefs().getInt("TotalCash"), 0);
    // The key now exists with 0, so the sum is 250 and not 850: the starting cash is given once,
    // not whenever the player is broke.
    EventHandlers::updateCash(250);
    // A direct write to the store is not broadcast, so this value is missing from the expected
    // lines.
    prefs().setInt("TotalCash", INT_MAX - 10);
    EventHandlers::updateCash(1000000);  // stops at the top instead of wrapping and clearing to 0
    EXPECT_EQ(prefs().getInt("TotalCash"), INT_MAX);
    EXPECT_EQ(heard, (std::vector<std::string>{"a cash 600", "a cash 0", "a cash 250",
                                               "a cash " + std::to_string(INT_MAX)}));
}

TEST_F(EventHandlersTest, UpdatesStoreTheSumAndBroadcastTheValueReadBack) {
    a.listen();
    // An empty name is stored and announced like another. Reading the key with "unset" as the
    // default below tells a stored empty string from an absent key.
    EventHandlers::updatePlayer("");
    EventHandlers::UpdateGameTime(12.5f);
    EventHandlers::UpdateGameTime(12.5f);
    EventHandlers::UpdateCivilianKills(2);
    // A change of 0 still creates the key and still broadcasts.
    EventHandlers::UpdateGangsterKills(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"a player ", "a time 12.500000", "a time 25.000000",
                                               "a civilians 2", "a gangsters 0"}));
    EXPECT_EQ(prefs().getString("SelectedPlayer", "unset"), "");
    EXPECT_EQ(prefs().getFloat("GameTime"), 25.0f);
    EXPECT_EQ(prefs().getInt("Kills_Civilians"), 2);
    EXPECT_TRUE(prefs().hasKey("Kills_Gangster"));

    // Kill counts have no floor, but they stop at the ends of the int range instead of wrapping round.
    prefs().setInt("Kills_Gangster", INT_MAX);
    EventHandlers::UpdateGangsterKills(1);
    EXPECT_EQ(EventHandlers::getGangsterKills(), INT_MAX);
    // One step above the bottom: subtracting 5 would wrap to a large positive count, so the result
    // has to stop at INT_MIN.
    prefs().setInt("Kills_Civilians", INT_MIN + 1);
    EventHandlers::UpdateCivilianKills(-5);
    EXPECT_EQ(EventHandlers::getCiviliansKills(), INT_MIN);
}

TEST_F(EventHandlersTest, GettersCreateTheirKeysExceptTheSelectedPlayer) {
    EXPECT_EQ(EventHandlers::getPlayerSelected(), "");
    // The read gave its default without storing it, unlike the four getters that follow.
    EXPECT_FALSE(prefs().hasKey("SelectedPlayer"));
    EXPECT_EQ(EventHandlers::getGameTime(), 0.0f);
    EXPECT_EQ(EventHandlers::getCiviliansKills(), 0);
    EXPECT_EQ(EventHandlers::getGangsterKills(), 0);
    EXPECT_EQ(EventHandlers::getTotalCash(), 600);
    for (const char* key : {"GameTime", "Kills_Civilians", "Kills_Gangster", "TotalCash"})
        EXPECT_TRUE(prefs().hasKey(key)) << key;

    // No listeners: the store is still written.
    EventHandlers::UpdateCivilianKills(4);
    EXPECT_EQ(prefs().getInt("Kills_Civilians"), 4);
}

TEST_F(EventHandlersTest, TheStatisticsScreenRefreshReBroadcastsWithoutChangingAnything) {
    EventHandlers::updatePlayer("Zed");
    // Starts from 600, so the balance is 640. The panel joins afterwards and hears only the
    // refresh.
    EventHandlers::updateCash(40);
    a.listen();
    auto before = prefs().values();
    EventHandlers::UpdateCivilianKills(0);
    EventHandlers::updateCash(0);
    EventHandlers::UpdateGameTime(0);
    EventHandlers::UpdateGangsterKills(0);
    EventHandlers::updatePlayer(EventHandlers::getPlayerSelected());
    EXPECT_EQ(heard, (std::vector<std::string>{"a civilians 0", "a cash 640", "a time 0.000000",
                                               "a gangsters 0", "a player Zed"}));
    // Only keys in the snapshot are compared, because the refresh itself creates the game time and
    // kill keys that were absent until now.
    for (const auto& [key, value] : before) EXPECT_EQ(*prefs().find(key), value) << key;
}

TEST_F(EventHandlersTest, ListenersRunInOrderTwiceWhenAddedTwiceAndRemovalTakesTheLatest) {
    EventHandlers::OnCashUpdated.add(&a, &Panel::OnCash);
    EventHandlers::OnCashUpdated.add(&b, &Panel::OnCash);
    // Adding the same pair again registers a second entry, so the order is a, b, a.
    EventHandlers::OnCashUpdated.add(&a, &Panel::OnCash);
    EventHandlers::updateCash(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"a cash 600", "b cash 600", "a cash 600"}));

    heard.clear();
    // Takes away the later of the two entries for a. Removing the earlier one would leave b ahead
    // of a in the next broadcast.
    EventHandlers::OnCashUpdated.remove(&a, &Panel::OnCash);
    // The object is known but the method differs, so b keeps its OnCash entry.
    EventHandlers::OnCashUpdated.remove(&b, &Panel::OnPlayer);  // never added: nothing happens
    EventHandlers::updateCash(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"a cash 600", "b cash 600"}));
}

TEST_F(EventHandlersTest, ABroadcastUnderWayKeepsTheListenersItStartedWith) {
    struct Leaver {
        std::vector<std::string>* heard;
        void OnCash(int cash) {
            heard->push_back("leaver " + std::to_string(cash));
            // Removes itself while the broadcast is still going through its listeners. The one
            // behind it must not be skipped, so b hears 600 too, and from the next broadcast on
            // the leaver is silent.
            EventHandlers::OnCashUpdated.remove(this, &Leaver::OnCash);
        }
    } leaver{&heard};
    EventHandlers::OnCashUpdated.add(&leaver, &Leaver::OnCash);
    EventHandlers::OnCashUpdated.add(&b, &Panel::OnCash);
    EventHandlers::updateCash(0);
    EventHandlers::updateCash(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaver 600", "b cash 600", "b cash 601"}));
}

TEST_F(EventHandlersTest, AScreenDeactivatedAndReactivatedHearsEachBroadcastOnce) {
    vb::Entity& entity = world.create("Stats");
    auto& screen = entity.addComponent<StatsScreen>();
    // Off and on again runs the removal and then a second registration. If onDeactivate missed an
    // entry, the screen would be listed twice and hear 600 twice.
    entity.setActive(false);
    entity.setActive(true);
    EventHandlers::updateCash(0);
    EventHandlers::updatePlayer("Ana");
    EXPECT_EQ(screen.heard, (std::vector<std::string>{"screen cash 600", "screen player Ana"}));
    entity.setActive(false);
    EventHandlers::updateCash(5);
    // Still the two earlier lines: an inactive screen hears nothing, though the 5 is added to the
    // balance.
    EXPECT_EQ(screen.heard.size(), 2u);
}
