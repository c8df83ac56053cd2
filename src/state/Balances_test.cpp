/*
 * Checks balance changes against a real preference store in a test world. The fixture listens for
 * cash broadcasts and records them, so a test can compare both what was stored and what was
 * announced. The last test goes through EventHandlers as well, to show that its updates respect
 * the same type rule.
 */
#include "state/Balances.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"
#include "state/EventHandlers.h"
#include "state/StateTypes.h"

namespace {

vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}

struct BalancesTest : ::testing::Test {
    vb::TestWorld world{{registerStateTypes}};
    std::vector<int> heard;
    void SetUp() override { EventHandlers::OnCashUpdated.add(this, &BalancesTest::onCash); }
    // The event is static and outlives the fixture, so a listener left behind would point at a
    // destroyed test object.
    void TearDown() override { EventHandlers::OnCashUpdated.clear(); }
    void onCash(int cash) { heard.push_back(cash); }
};

TEST_F(BalancesTest, SpendingPaysOnlyNonNegativePricesTheBalanceCovers) {
    struct Case {
        const char* what;
        int balance, price;
        bool paid;
        int after;
    } cases[] = {
        {"covered", 600, 500, true, 100},
        {"exactly enough", 500, 500, true, 0},
        {"too little", 499, 500, false, 499},
        {"free", 0, 0, true, 0},
        {"a negative price would pay the buyer", 100, -500, false, 100},
        {"the most negative price cannot be negated", 100, INT_MIN, false, 100},
        {"the largest price", INT_MAX, INT_MAX, true, 0},
    };
    for (const Case& c : cases) {
        prefs().setInt("dollars", c.balance);
        EXPECT_EQ(Balances::spend("dollars", c.price), c.paid) << c.what;
        EXPECT_EQ(prefs().getInt("dollars"), c.after) << c.what;
    }
}

TEST_F(BalancesTest, EveryChangeOfTheMissionCashReachesTheCashListeners) {
    prefs().setInt("TotalCash", 100);
    Balances::add("TotalCash", 500);   // a mission reward
    Balances::spend("TotalCash", 50);  // a fine
    // 550 - INT_MAX is far below zero, so the balance stops at 0 and that is the third value
    // heard.
    Balances::add("TotalCash", -INT_MAX);
    Balances::add("dollars", 100);  // the other family has no such event
    EXPECT_EQ(heard, (std::vector<int>{600, 550, 0}));
    // Written straight to the store, which announces nothing. Adding INT_MAX to it would overflow,
    // so the result stays at INT_MAX.
    prefs().setInt("TotalCash", INT_MAX - 1);
    EXPECT_EQ(Balances::add("TotalCash", INT_MAX), INT_MAX);
}

TEST_F(BalancesTest, AKeyOfAnotherTypeIsNeverOverwritten) {
    prefs().setFloat("TotalCash", 1234.5f);
    prefs().setString("Kills_Gangster", "many");
    // GameTime is kept as a float, so here the int is the wrong type and UpdateGameTime must leave
    // the 7 alone.
    prefs().setInt("GameTime", 7);
    EXPECT_EQ(EventHandlers::getTotalCash(), 0);  // reads as the default, as any wrong-typed read does
    EventHandlers::updateCash(0);
    EventHandlers::updateCash(100);
    EXPECT_FALSE(Balances::spend("TotalCash", 0));
    EventHandlers::UpdateGangsterKills(1);
    EventHandlers::UpdateGameTime(2.0f);
    EXPECT_EQ(prefs().getFloat("TotalCash"), 1234.5f);
    EXPECT_EQ(prefs().getString("Kills_Gangster"), "many");
    EXPECT_EQ(prefs().getInt("GameTime"), 7);
    // A refused cash change is not broadcast either, not even the 0 that a wrong-typed read gives.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(world.logged("Preference \"TotalCash\" holds a float, not an int"));
}

}  // namespace
