/*
 * Checks the order in which components get their steps, how scene loads and reparenting treat
 * entities, when handles go empty, and how queries and messages pick their targets. Probe
 * components append their steps to one shared list, which take() empties, so a comparison covers
 * just the steps since the last one. Destruction shows only after a further world step.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

// Shared by all probes and not reset between tests, so a test that compares steps clears it first;
// those of an earlier test would otherwise still be in it.
std::vector<std::string> trace;

// Records every step it receives, prefixed with its entity's name.
class Probe : public Component {
public:
    static void describe(TypeInfo<Probe>& t) {
        t.field("label", &Probe::label).method("Poke", &Probe::Poke).method("Rename", &Probe::Rename);
    }
    std::string label;
    int pokes = 0;
    void Poke() { ++pokes; }
    void Rename(std::string to) { label = std::move(to); }
    void note(const char* step) { trace.push_back(entity().name() + ":" + step); }
    void onCreate() override { note("create"); }
    void onActivate() override { note("activate"); }
    void onDeactivate() override { note("deactivate"); }
    void onFirstRun() override { note("firstRun"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onPhysicsStep() override { note("physics"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationQuit() override { note("quit"); }
};

// A type that asks to be created before the others of a load.
class EarlyProbe : public Probe {};

// Passed to the test world as its registration function. The order of -10 puts EarlyProbe ahead of
// Probe in a scene load, wherever the file lists it.
void registerProbe(Registry& r) {
    r.add<Probe>();
    r.add<EarlyProbe>().order = -10;
}

std::vector<std::string> take() {
    return std::exchange(trace, {});
}

using Steps = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, StepsFollowActivationDestroyAndReparenting) {
    TestWorld world({registerProbe});
    world.frameTime = 0.02f;  // one physics step per frame
    trace.clear();

    Entity& a = world.create("A");
    a.addComponent<Probe>();
    Entity& b = world.create("B");
    // Set before the component is added, so the probe's creation is put off until B first becomes
    // active.
    b.setActive(false);
    b.addComponent<Probe>();
    EXPECT_EQ(take(), (Steps{"A:create", "A:activate"}));  // B waits for its first activation

    world.step();
    EXPECT_EQ(take(), (Steps{"A:firstRun", "A:frame", "A:late"}));

    b.setActive(true);
    EXPECT_EQ(take(), (Steps{"B:create", "B:activate"}));
    world.step();
    // No physics step before a component's first run.
    EXPECT_EQ(take(), (Steps{"A:physics", "B:firstRun", "A:frame", "B:frame", "A:late", "B:late"}));

    // Under an inactive parent B is inactive too; back out, it comes back without a second creation.
    Entity& hidden = world.create("Hidden");
    hidden.setActive(false);
    b.setParent(&hidden);
    EXPECT_EQ(take(), (Steps{"B:deactivate"}));
    b.setParent(nullptr);
    EXPECT_EQ(take(), (Steps{"B:activate"}));

    world.engine().destroy(a);
    EXPECT_TRUE(take().empty());  // destruction waits for the end of the frame
    world.step();
    // A still gets its whole last frame; its deactivate and destroy follow after the late steps of
    // both probes.
    EXPECT_EQ(take(), (Steps{"A:physics", "B:physics", "A:frame", "B:frame", "A:late", "B:late",
                             "A:deactivate", "A:destroy"}));

    world.engine().quit();
    EXPECT_EQ(take(), (Steps{"B:quit"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotActivated) {
    TestWorld world({registerProbe});
    trace.clear();
    Entity& e = world.create("E");
    e.setActive(false);
    Probe& p = e.addComponent<Probe>();
    // Disabled while its entity has never been active, so waking the entity creates the probe but
    // neither activates nor runs it until it is enabled.
    p.enabled(false);
    e.setActive(true);
    EXPECT_EQ(take(), (Steps{"E:create"}));
    world.step();
    EXPECT_TRUE(take().empty());
    p.enabled(true);
    EXPECT_EQ(take(), (Steps{"E:activate"}));
    world.step();
    EXPECT_EQ(take(), (Steps{"E:firstRun", "E:frame", "E:late"}));
}

TEST(Lifecycle, SceneLoadReplacesEntitiesButKeepsThoseKeptAcrossLoads) {
    TestWorld world({registerProbe});
    trace.clear();
    Entity& kept = world.create("Kept");
    kept.addComponent<Probe>();
    world.engine().keepAcrossLoads(kept);
    Entity& temp = world.create("Temp");
    temp.addComponent<Probe>();
    // Drops the setup steps, so the list below starts with what the load does.
    take();

    // Temp is taken down before anything from the file is created; Kept records no step during the
    // load.
    ASSERT_TRUE(world.loadFixture("core_probes.json"));
    // A lower type order goes first across the whole load; otherwise file order, parents before
    // children; the inactive entity waits.
    EXPECT_EQ(take(), (Steps{"Temp:deactivate", "Temp:destroy", "Early:create", "Early:activate",
                             "Root:create", "Root:activate", "Child:create", "Child:activate"}));
    EXPECT_NE(world.engine().find("Kept"), nullptr);
    EXPECT_EQ(world.engine().find("Temp"), nullptr);
    Entity* child = world.engine().find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent()->name(), "Root");
    EXPECT_EQ(child->getComponent<Probe>()->label, "child");
    EXPECT_FLOAT_EQ(child->transform().position().x, 3.0f);  // 1 (root) + 2 (local)
}

TEST(Lifecycle, ReparentKeepsOrDropsTheWorldPose) {
    TestWorld world;
    Entity& parent = world.create("Parent");
    parent.transform().localPosition({10, 0, 0});
    parent.transform().localRotation(math::euler(0, 90, 0));
    parent.transform().localScale({2, 2, 2});
    Entity& keep = world.create("Keep");
    keep.transform().localPosition({1, 2, 3});
    // Keeping the world pose means the local values must change: under a parent scaled by 2, a
    // local scale of 0.5 gives the world scale of 1 checked below.
    keep.setParent(&parent, true);
    Vec3 p = keep.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(keep.transform().lossyScale().x, 1, 1e-4);

    Entity& drop = world.create("Drop");
    drop.transform().localPosition({1, 0, 0});
    drop.setParent(&parent, false);
    p = drop.transform().position();  // local (1,0,0) scaled by 2, turned 90 degrees about Y: -Z
    // The turned offset lies wholly along Z, so X stays at the parent's 10 and Z is 0 - 2 = -2.
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, -2, 1e-4);

    parent.setParent(&drop);  // a cycle is refused
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST(Refs, EmptyOnceTheTargetIsGoneEvenAfterTheEngine) {
    // Declared outside the block so that it outlives the first world and can be tested against the
    // second.
    Ref<Entity> stale;
    {
        TestWorld world({registerProbe});
        Entity& e = world.create("E");
        Ref<Entity> ref(&e);
        Ref<Probe> probe(&e.addComponent<Probe>());
        world.engine().destroy(*probe);
        EXPECT_TRUE(probe);  // still there until the frame ends
        world.step();
        EXPECT_FALSE(probe);
        EXPECT_TRUE(ref);
        // The delay counts in world time: after 0.4 the entity still exists, and at 0.6 in total
        // the 0.5 has passed.
        world.engine().destroy(e, 0.5f);
        world.run(0.4f);
        EXPECT_TRUE(ref);
        world.run(0.2f);
        EXPECT_FALSE(ref);
        stale = Ref<Entity>(&world.create("Other"));
    }
    TestWorld next;
    // Enough new entities that the slot number held by stale may be taken again; the differing
    // serial keeps it from matching.
    for (int i = 0; i < 8; ++i) next.create("N");  // slots are reused, serials are not
    EXPECT_FALSE(stale);
}

TEST(Queries, TagsTypesAndMessages) {
    TestWorld world({registerProbe});
    Entity& a = world.create("A");
    a.tag("Player");
    Entity& b = world.create("B");
    b.tag("Player");
    // B has the tag and gets a probe but is inactive, so the searches below pass over it unless
    // told to include inactive ones.
    b.setActive(false);
    b.addComponent<Probe>().label = "b";
    Entity& c = world.create("C", &a);
    c.addComponent<Probe>().label = "c";
    EXPECT_EQ(world.engine().findWithTag("Player"), &a);
    EXPECT_EQ(world.engine().findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(world.engine().findFirst<Probe>()->label, "c");
    EXPECT_EQ(world.engine().findAll<Probe>(true).size(), 2u);
    EXPECT_EQ(a.getComponentInChildren<Probe>()->label, "c");
    EXPECT_EQ(c.getComponentInParent<Probe>()->label, "c");

    // A message goes to every component on the entity that has the method, so both probes count
    // one poke each.
    Probe& second = c.addComponent<Probe>();
    world.engine().sendMessage(c, "Poke");
    world.engine().sendMessage(c, "Rename", std::string("renamed"));
    world.engine().sendMessage(c, "NobodyHasThis");  // nothing happens
    EXPECT_EQ(second.pokes, 1);
    EXPECT_EQ(c.getComponent<Probe>()->pokes, 1);
    EXPECT_EQ(second.label, "renamed");
}
