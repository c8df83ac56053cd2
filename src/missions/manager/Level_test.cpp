/*
 * Checks the Level record on its own: its self handle through copies and vector growth, the order
 * in which it switches entities, and reading it from a scene file. The first test needs no world,
 * the second creates entities directly, and the third loads JSON through a small holder component.
 */
#include "missions/manager/Level.h"

#include <gtest/gtest.h>

#include <fstream>

#include "missions/manager/MissionManagerTypes.h"
#include "platform/core/TypeInfo.h"
#include "platform/testing/TestWorld.h"

using namespace vb;
using Velbrook::Level;
using Velbrook::LevelType;

namespace {
// Level is a plain record, so a component has to carry it for a scene file to contain one.
struct LevelHolder : Component {
    static void describe(TypeInfo<LevelHolder>& t) { t.field("levels", &LevelHolder::levels); }
    std::vector<Level> levels;
};
}  // namespace

TEST(Level, HoldsItselfAndEveryCopyHoldsItself) {
    Level level;
    EXPECT_EQ(level.myLevel, &level);
    level.setObjective("Reach the docks");
    level.target = 4;
    // Copies the record three times; the push_back below adds a fourth and may move the earlier
    // ones to new storage. Each must then name its own new address.
    std::vector<Level> chain(3, level);
    chain.push_back(level);  // grows, so every record moves
    for (const Level& l : chain) {
        EXPECT_EQ(l.myLevel, &l);
        EXPECT_EQ(l.getObjective(), "Reach the docks");
        EXPECT_EQ(l.getTotalTarget(), 4);
    }
    Level assigned;
    assigned = level;
    EXPECT_EQ(assigned.myLevel, &assigned);
    EXPECT_EQ(assigned.getTitle(), "Level Title...");
    EXPECT_EQ(assigned.getReward(), 10);
    EXPECT_EQ(assigned.getTime(), 120.0f);
}

TEST(Level, EnableMissionShowsThenHidesOnlyWhenEnabled) {
    TestWorld world;
    Entity& shown = world.create("Shown");
    Entity& both = world.create("Both");
    Entity& hidden = world.create("Hidden");
    shown.setActive(false);
    both.setActive(false);
    Level level;
    // The null entry must be skipped, and Both is put in the two lists to show which one wins.
    level.Actives = {&shown, &both, nullptr};
    level.Deactives = {&both, &hidden};

    level.EnableMission();
    EXPECT_FALSE(shown.activeSelf());
    // The record is still disabled, so the first call changed nothing.
    EXPECT_TRUE(hidden.activeSelf());

    level.isEnableMission = true;
    level.EnableMission();
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(both.activeSelf());  // hidden after it was shown
    EXPECT_FALSE(hidden.activeSelf());
}

// Covers a filled record, an empty one and an unknown kind.
TEST(Level, ReadsFromASceneFileWithItsKindByName) {
    // LevelHolder exists only in this test, so it is registered alongside the mission types.
    TestWorld world({registerMissionManagerTypes, [](Registry& r) { r.add<LevelHolder>(); }});
    auto file = world.dataDir() / "levels.json";
    std::ofstream(file) << R"({"entities": [
        {"id": "holder", "components": [{"type": "LevelHolder", "levels": [
            {"titleOfLevel": "Docks", "typeOfLevel": "Agent_PickDrop", "rewardOfLevel": 800, "target": 3,
             "isEnableMission": true, "Actives": ["#crate"]},
            {}]}]},
        {"id": "crate", "active": false}]})";
    ASSERT_TRUE(world.scenes().loadFileNow(file, "levels.json")) << world.log().back();
    auto& levels = world.engine().findFirst<LevelHolder>()->levels;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].myLevel, &levels[0]);
    EXPECT_EQ(levels[0].getTitle(), "Docks");
    EXPECT_EQ(levels[0].typeOfLevel, LevelType::Agent_PickDrop);
    EXPECT_EQ(levels[0].getReward(), 800);
    EXPECT_FALSE(levels[0].getMissionTemplate());
    // The second record is just {} in the file, so each field keeps the default from its
    // declaration.
    EXPECT_EQ(levels[1].getObjective(), "Level Objective...");
    EXPECT_EQ(levels[1].typeOfLevel, LevelType::Ultimate_Killing);
    levels[0].EnableMission();
    EXPECT_TRUE(world.engine().find("crate"));

    // Overwrites the same file with a kind that is not registered. The load must fail and name the
    // value, not fall back to a default kind.
    std::ofstream(file) << R"({"entities": [{"id": "holder", "components": [{"type": "LevelHolder",
        "levels": [{"typeOfLevel": "Car_Chase"}]}]}]})";
    EXPECT_FALSE(world.scenes().loadFileNow(file, "levels.json"));
    EXPECT_TRUE(world.logged("\"Car_Chase\" is not a value of LevelType"));
}
