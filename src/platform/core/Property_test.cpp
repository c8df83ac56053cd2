// Fields described by getter and setter: a scene file goes through the setter's rule, a property left
// out starts at its registered default, and the after-load hook sees every field already set.
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "platform/testing/FieldProbe.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

FieldProbe& probeOf(TestWorld& world, const char* name) {
    for (auto& e : world.engine().entities())
        if (e->name() == name) return *e->getComponent<FieldProbe>();
    throw std::runtime_error(name);
}

TEST(Properties, SceneValuesGoThroughTheSetterBeforeAnythingIsActive) {
    TestWorld world({registerFieldProbe});
    ASSERT_TRUE(world.loadFixture("core_properties.json"));
    struct Case {
        const char* entity;
        int level;
    } cases[] = {{"High", 10}, {"Low", 0}, {"Plain", FieldProbe::kDefaultLevel}};
    for (const Case& c : cases) {
        FieldProbe& probe = probeOf(world, c.entity);
        EXPECT_FALSE(probe.entity().activeInHierarchy()) << "no activation step has run";
        EXPECT_EQ(probe.level(), c.level) << c.entity;
        EXPECT_EQ(probe.levelAfterLoad, c.level) << c.entity << ": the hook runs after the fields are set";
    }
}

TEST(Properties, AComponentMadeInCodeKeepsItsOwnStartAndGetsNoHook) {
    TestWorld world({registerFieldProbe});
    FieldProbe& probe = world.create("Probe").addComponent<FieldProbe>();
    EXPECT_EQ(probe.level(), 0);
    EXPECT_EQ(probe.levelAfterLoad, -1);
    probe.level(42);
    EXPECT_EQ(probe.level(), 10);
}

TEST(Properties, EnumNamesBelongToTheEngineThatRegisteredThem) {
    {
        TestWorld world({registerFieldProbe});
        ASSERT_TRUE(world.loadFixture("core_properties.json"));
        EXPECT_EQ(probeOf(world, "Mood").mood, ProbeMood::Angry);
    }
    // A world whose registration never named the enum's values refuses the name, with a line that says so.
    TestWorld bare({[](Registry& r) { r.add<FieldProbe>(); }});
    EXPECT_FALSE(bare.loadFixture("core_properties.json"));
    EXPECT_TRUE(bare.logged("ProbeMood")) << (bare.log().empty() ? "" : bare.log().back());
}

}  // namespace
