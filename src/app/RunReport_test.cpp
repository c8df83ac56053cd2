/*
 * Checks the run report against worlds built by hand. The first test covers which entities are
 * listed and with what values, the second the timing, section and preference blocks, and the third
 * a report with nothing to tell. Each creates the report at the point that should count as the
 * start of the run, acts on the world, then reads the JSON from make() without going through a
 * file.
 */
#include "app/RunReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/prefs/PreferenceSystem.h"
#include "platform/testing/TestWorld.h"

namespace {

using json = nlohmann::json;

// A component that declares its kind, as pedestrians and enemies do.
class Walker : public vb::Component {
public:
    // Ann is tagged "Untagged", so this kind is the only thing that gets her listed.
    const char* reportKind() const override { return "pedestrian"; }
};

vb::Entity& placed(vb::TestWorld& world, const char* name, const char* tag, vb::Vec3 at) {
    vb::Entity& e = world.create(name);
    e.tag(tag);
    e.transform().position(at);
    return e;
}

TEST(RunReport, ListsTaggedAndKindedEntitiesWhereTheyAre) {
    vb::TestWorld world;
    placed(world, "Hero", "Player", {1, 2, 3});
    vb::Entity& cam = placed(world, "Camera", "MainCamera", {0, 5, -8});
    placed(world, "Taxi", "Vehicle", {10, 0, 4}).setActive(false);
    placed(world, "Ann", "Untagged", {-3, 0, 7}).addComponent<Walker>();
    placed(world, "Lamp", "Untagged", {0, 0, 0});  // neither tagged nor kinded: left out
    vb::Entity& arm = world.create("Arm", &cam);   // a child reports its world position
    arm.tag("Player");
    // The parent stands at (0, 5, -8) without rotation, so the arm is expected at (1, 5, -8).
    arm.transform().localPosition({1, 0, 0});

    vb::RunReport report(world.engine());
    world.step(3);
    json j = report.make();

    json expected = json::parse(R"([
        {"name": "Hero", "tag": "Player", "kind": "player", "position": [1, 2, 3], "active": true},
        {"name": "Camera", "tag": "MainCamera", "kind": "camera", "position": [0, 5, -8], "active": true},
        {"name": "Taxi", "tag": "Vehicle", "kind": "vehicle", "position": [10, 0, 4], "active": false},
        {"name": "Ann", "tag": "Untagged", "kind": "pedestrian", "position": [-3, 0, 7], "active": true},
        {"name": "Arm", "tag": "Player", "kind": "player", "position": [1, 5, -8], "active": true}
    ])");
    // JSON arrays compare in order, so this also holds the list to the order in which the entities
    // were created.
    EXPECT_EQ(j["entities"], expected) << j["entities"].dump(1);
}

TEST(RunReport, CarriesFramesTimesSceneSectionsAndChangedPrefs) {
    // The preference system has to be registered here, as the test writes to its store before and
    // after the report is made.
    vb::TestWorld world({vb::registerPrefsTypes});
    vb::PreferenceStore& prefs = world.engine().system<vb::PreferenceSystem>()->store();
    prefs.setInt("TotalCash", 100);
    prefs.setInt("CurrentMission", 2);
    prefs.setString("Name", "x");
    // The three values set above become the starting point; everything written from here on is
    // compared with them.
    vb::RunReport report(world.engine());

    prefs.setInt("TotalCash", 600);     // changed
    prefs.setInt("CurrentMission", 2);  // written, but the same value
    prefs.deleteKey("Name");            // gone
    prefs.setFloat("MouseSensitivity", 0.5f);
    int id = world.engine().reportSections().add("population", [](json& j) { j["pedestrians"] = 12; });
    // A second section under the same name adds to the same block, so both counts are expected
    // side by side in population.
    world.engine().reportSections().add("population", [](json& j) { j["cars"] = 3; });
    int gone = world.engine().reportSections().add("debug", [](json& j) { j["x"] = 1; });
    // A removed section must leave no trace, not even an empty block.
    world.engine().reportSections().remove(gone);

    // Given out of order to show that sorting happens: the mean is 16 / 4 = 4, p50 is the second
    // smallest, 2, and p99 the largest, 10.
    for (double ms : {2.0, 1.0, 10.0, 3.0}) report.frameTook(std::chrono::duration<double, std::milli>(ms));
    // The seconds come from the engine's clock and so from these four steps, while the frame count
    // comes from the four frameTook() calls.
    world.step(4);
    json j = report.make();

    EXPECT_EQ(j["frames"], 4);
    EXPECT_NEAR(j["seconds"].get<double>(), 4.0 / 60.0, 1e-6);
    EXPECT_TRUE(j["scene"].is_string());
    EXPECT_EQ(j["frameMs"], json::parse(R"({"mean": 4.0, "p50": 2.0, "p99": 10.0, "max": 10.0})"));
    EXPECT_EQ(j["population"], json::parse(R"({"pedestrians": 12, "cars": 3})"));
    EXPECT_FALSE(j.contains("debug"));
    EXPECT_EQ(j["prefsChanged"], json::parse(R"({"TotalCash": 600, "Name": null, "MouseSensitivity": 0.5})"));
    world.engine().reportSections().remove(id);
}

TEST(RunReport, WithoutFramesOrSectionsItStillHasEveryField) {
    vb::TestWorld world;
    json j = vb::RunReport(world.engine()).make();
    for (const char* field :
         {"frames", "seconds", "scene", "frameMs", "entities", "population", "prefsChanged"})
        EXPECT_TRUE(j.contains(field)) << field;
    // With no samples the times are reported as zero, not left out or divided by a count of zero.
    EXPECT_EQ(j["frameMs"]["max"], 0.0);
    EXPECT_TRUE(j["entities"].empty());
}

}  // namespace
