/*
 * Checks first-run seeding, balance arithmetic and typed reads against a real preference store
 * inside a test world. Each test builds its own world before touching the store and starts from
 * absent keys. Many keys are spelled out as literals, so a changed key string, which would orphan
 * players' saved data, makes a test fail. The last test covers the vehicle control setting in
 * Constants, which follows the same rule that an absent key has a readable fallback.
 */
#include "state/GameConfiguration.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"
#include "state/Constants.h"
#include "state/StateTypes.h"

namespace {
vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}
}  // namespace

// Creates the component twice: the first must seed, the second must change nothing.
TEST(GameConfiguration, AFreshInstallationIsSeededOnceWhenTheComponentIsCreated) {
    vb::TestWorld world({registerStateTypes});
    world.create("Config").addComponent<GameConfiguration>();
    const std::vector<std::pair<std::string, int>> ints = {
        {"default", 1},     {"dollars", 500}, {"gold", 10}, {"selectedWeapon", 1},
        {"playerLevel", 1}, {"playerXP", 5},  {"sound", 0}, {"music", 0}};
    for (const auto& [key, value] : ints) {
        // The presence check matters for sound and music, whose seeded 0 equals the fallback for
        // an absent key.
        EXPECT_TRUE(prefs().hasKey(key)) << key;
        EXPECT_EQ(GameConfiguration::GetIntegerGameKeyValue(key), value) << key;
    }
    EXPECT_EQ(GameConfiguration::GetStringGameKeyValue("playerName"), "Your Name");
    // Eight ints plus the player name make nine keys.
    EXPECT_EQ(prefs().values().size(), ints.size() + 1);  // seeding touches only these keys
    EXPECT_EQ(prefs().pendingCount(), 0u);

    // Once "default" is set, a missing key stays missing.
    prefs().deleteKey(GameConfiguration::gameCashKey);
    // Gold gets a value other than its seed, so a second seeding would show up twice: dollars back
    // at 500 and gold back at 10.
    GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameGoldKey, 3);
    world.create("Config again").addComponent<GameConfiguration>();
    EXPECT_FALSE(GameConfiguration::HasKey("dollars"));
    EXPECT_EQ(GameConfiguration::GetIntegerGameKeyValue("dollars"), 0);
    EXPECT_EQ(GameConfiguration::GetIntegerGameKeyValue("gold"), 3);
}

// The limits are 0 and INT_MAX. INT_MAX - 5 plus 1000000 does not fit in an int and must give
// INT_MAX, while INT_MIN plus -1 must give 0.
TEST(GameConfiguration, AddingToAStoredIntNeverLeavesItNegativeOrWrapped) {
    struct Case {
        const char* name;
        bool present;
        int stored, delta, expected;
    };
    const Case cases[] = {
        {"absent, spend", false, 0, -50, 0},
        {"absent, reward", false, 0, 100, 100},
        {"sum exactly 0", true, 50, -50, 0},
        {"purchase", true, 500, -20, 480},
        {"overspend", true, 10, -500, 0},
        // The developer key adds a million a press: the balance stops at the top instead of wrapping
        // negative and being cleared to 0.
        {"developer key near the top", true, INT_MAX - 5, 1000000, INT_MAX},
        {"largest delta at the top", true, INT_MAX, INT_MAX, INT_MAX},
        {"below the bottom", true, INT_MIN, -1, 0},
    };
    vb::TestWorld world({registerStateTypes});
    for (const Case& c : cases) {
        // The rows share one world, so the previous row's balance has to go first; rows with
        // present set to false then start with no key at all.
        prefs().deleteKey("dollars");
        if (c.present) GameConfiguration::SetIntegerGameKeyValue("dollars", c.stored);
        GameConfiguration::SetVariableIntegerGameKeyValue("dollars", c.delta);
        EXPECT_EQ(GameConfiguration::GetIntegerGameKeyValue("dollars"), c.expected) << c.name;
    }
}

TEST(GameConfiguration, TypedAccessorsAndTheirAbsentValues) {
    vb::TestWorld world({registerStateTypes});
    EXPECT_EQ(GameConfiguration::GetStringGameKeyValue("isSavedGame"), "null");
    EXPECT_EQ(GameConfiguration::GetIntegerGameKeyValue("SelectedLevel"), 0);
    EXPECT_EQ(GameConfiguration::GetFloatGameKeyValue("Sensitivity"), 0.0f);

    // An empty string is a stored value and must not turn into the "null" fallback.
    GameConfiguration::SetStringGameKeyValue("isSavedGame", "");
    EXPECT_EQ(GameConfiguration::GetStringGameKeyValue("isSavedGame"), "");
    GameConfiguration::SetFloatGameKeyValue("Sensitivity", 0.75f);
    EXPECT_EQ(GameConfiguration::GetFloatGameKeyValue("Sensitivity"), 0.75f);
    EXPECT_EQ(GameConfiguration::GetIntegerGameKeyValue("Sensitivity"), 0);  // another type reads as absent

    // Plain auto makes a copy, so the comparison below is against the contents from before the
    // call.
    auto before = prefs().values();
    GameConfiguration::PlayButtonSound();
    EXPECT_EQ(prefs().values(), before);
}

TEST(Constants, VehicleControlReadsButtonsUntilChosenAndStoresNothingOnRead) {
    vb::TestWorld world({registerStateTypes});
    EXPECT_EQ(Constants::GetVehicleControl(), "buttons");
    // The fallback "buttons" comes from the reader. Saving it on read would make an untouched
    // setting look like a player's choice.
    EXPECT_FALSE(prefs().hasKey("VehicleControl"));
    Constants::SetVehicleControl("tilt");
    EXPECT_EQ(Constants::GetVehicleControl(), "tilt");
    EXPECT_EQ(prefs().getString("VehicleControl"), "tilt");
}
