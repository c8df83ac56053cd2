/*
 * Drives vehicles and a player into a start zone and checks the effects frame by frame. StartZone
 * extends the kit's world with the zone, a car and small queries for its state. Timing matters
 * throughout: driveTo returns in the frame that reports the arrival, so checks right after it see
 * the state before any wait has ended, and later steps show what the resumed sequence did.
 */
#include "missions/zones/MissionStartScript.h"

#include "missions/zones/testkit/ZoneTestKit.h"
#include "platform/animation/AnimationController.h"

using namespace vb;
using namespace testkit;

namespace {
const Vec3 kZone{0, 0, 30};

struct StartZone : ZoneWorld {
    explicit StartZone(int mission) : ZoneWorld(mission) {
        // The shape is given as a sphere because the script switches off a SphereCollider; the
        // kit's default is a box.
        start = &zone<MissionStartScript, SphereCollider>("StartZone", kZone);
        start->getComponent<SphereCollider>()->radius(3.0f);
        car = &body("Car", "Vehicle", {0, 0, 0});
        world.step(2);
    }
    MissionStartScript* start = nullptr;
    Entity* car = nullptr;
    Entity& zoneEntity() const { return start->entity(); }
    bool sphereOn() const { return start->getComponent<SphereCollider>()->enabled(); }
    bool parked() const {
        return zoneEntity().parent() == anchor &&
               zoneEntity().transform().position() == anchor->transform().position();
    }
    int activeEnds() const {
        int n = 0;
        // Each active end object adds one, so a result of 1 together with a check on the expected
        // entry proves that no other was armed.
        for (Entity* e : ends) n += e->activeSelf();
        return n;
    }
};
}  // namespace

TEST(MissionStartScript, VehicleMissionsParkTheZoneAndArmTheEndGroupOneFrameLater) {
    // What differs between the two missions: whether the panel opens, and which log line follows
    // the wait, null meaning that none is checked.
    struct Case {
        int mission;
        bool panel;
        const char* line;
    };
    for (const Case& c : {Case{0, true, nullptr}, Case{2, false, "THIS MISSION IS EXECUTING"}}) {
        StartZone z(c.mission);
        z.driveTo(*z.car, kZone);
        EXPECT_EQ(z.showHide->activeSelf(), c.panel) << c.mission;
        EXPECT_TRUE(z.parked()) << c.mission;
        EXPECT_FALSE(z.sphereOn()) << c.mission;
        EXPECT_FALSE(markerOf(z.zoneEntity())->enabled()) << c.mission;
        // The sequence is suspended in its zero-second wait here, so neither the end object nor
        // the log line has appeared; the single step below resumes it.
        EXPECT_EQ(z.activeEnds(), 0) << c.mission;
        EXPECT_TRUE(z.world.log().empty()) << c.mission;

        z.world.step();
        EXPECT_TRUE(z.ends[size_t(c.mission)]->activeSelf()) << c.mission;
        EXPECT_EQ(z.activeEnds(), 1) << c.mission;
        if (c.line) {
            EXPECT_TRUE(z.world.logged(c.line));
        }
        EXPECT_TRUE(z.zoneEntity().activeSelf()) << c.mission;
    }
}

TEST(MissionStartScript, IsArmedForOneArrivalOnly) {
    StartZone z(0);
    z.driveTo(*z.car, kZone);
    z.world.step();
    z.showHide->setActive(false);
    Entity& second = z.body("SecondCar", "Vehicle", {20, 0, 0});
    z.world.step(2);
    // The zone has moved to the anchor, so the second car must go there to show that the disabled
    // trigger ignores it.
    z.driveTo(second, z.anchor->transform().position());  // where the zone is parked now
    z.world.step(2);
    EXPECT_FALSE(z.showHide->activeSelf());
}

TEST(MissionStartScript, KillMissionsOnlySayThereIsNothingToDo) {
    // The numbers with no start steps of their own; 0, 2 and 3 have theirs. The zone is left where
    // it was with its trigger still on.
    for (int mission : {1, 4, 5, 6, 7}) {
        StartZone z(mission);
        z.driveTo(*z.car, kZone);
        z.world.step(3);
        EXPECT_EQ(z.world.log(), std::vector<std::string>{"Do Noting"}) << mission;
        EXPECT_FALSE(z.showHide->activeSelf()) << mission;
        EXPECT_EQ(z.activeEnds(), 0) << mission;
        EXPECT_TRUE(z.sphereOn()) << mission;
        EXPECT_EQ(z.zoneEntity().parent(), nullptr) << mission;
    }
}

TEST(MissionStartScript, ThePlayerWalkingInChangesNothing) {
    StartZone z(0);
    Entity& player = z.body("Player", "Player", {10, 0, 0});
    z.world.step(2);
    z.driveTo(player, kZone);
    z.world.step(3);
    EXPECT_TRUE(z.world.log().empty());
    EXPECT_FALSE(z.showHide->activeSelf());
    EXPECT_TRUE(z.sphereOn());
    EXPECT_EQ(z.activeEnds(), 0);
}

TEST(MissionStartScript, PassengersWalkToTheZoneUntilItIsGoneTwoSecondsLater) {
    StartZone z(3);
    Entity& girls = z.world.create("Girls");
    girls.transform().position({40, 0, 30});  // too far to arrive in two seconds
    std::vector<AnimationController*> walkers;
    for (int i = 0; i < 4; ++i) {
        // Created inactive, so the animator asset is in place before the entity is switched on.
        Entity& girl = z.hidden("Girl" + std::to_string(i), &girls);
        auto& a = girl.addComponent<AnimationController>();
        a.animator = z.world.engine().assets().load<AnimatorAsset>("animators/passenger.json");
        girl.setActive(true);
        walkers.push_back(&a);
    }
    z.start->Girls = &girls;
    // A step before any arrival shows that the group stands still while the flag is false.
    z.world.step();
    EXPECT_FALSE(z.start->SitGirls);
    EXPECT_EQ(girls.transform().position(), Vec3(40, 0, 30));

    z.driveTo(*z.car, kZone);
    int64_t arrival = Time::frameCount();
    EXPECT_TRUE(z.start->SitGirls);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(walkers[size_t(i)]->currentStateName(), "Walk") << i;
    EXPECT_NE(walkers[3]->currentStateName(), "Walk");  // only the first three walk
    EXPECT_TRUE(z.ends[3]->activeSelf());
    EXPECT_FALSE(z.showHide->activeSelf());

    int frames = z.framesUntil([&] { return z.showHide->activeSelf(); }, 200);
    EXPECT_EQ(frames, 120);  // two seconds at 60 frames a second
    EXPECT_FALSE(z.zoneEntity().activeSelf());
    EXPECT_EQ(z.zoneEntity().parent(), z.anchor);
    EXPECT_FALSE(z.sphereOn());
    EXPECT_FALSE(markerOf(z.zoneEntity())->enabled());
    EXPECT_EQ(z.world.log(), std::vector<std::string>{"Mission 3 is Executing"});

    // A fixed step a frame, from the frame of arrival up to the one the zone went away in.
    float walked = 40.0f - girls.transform().position().x;
    // The group and the zone share z = 30, so x alone gives the distance. The arrival frame moves
    // the group too, hence the + 1: 120 further frames make 121 steps, or 12.1 of the 40 units.
    EXPECT_NEAR(walked, 0.1f * float(Time::frameCount() - arrival + 1), 1e-3f);
    Vec3 stopped = girls.transform().position();
    z.world.step(30);
    EXPECT_EQ(girls.transform().position(), stopped);
}

TEST(MissionStartScript, PassengerStepIsPerFrameWhateverTheFrameTime) {
    StartZone z(3);
    Entity& girls = z.world.create("Girls");
    girls.transform().position({40, 0, 30});
    z.start->Girls = &girls;
    z.driveTo(*z.car, kZone);
    Vec3 before = girls.transform().position();
    // Fifteen times the length of a 60 Hz frame, yet still well inside the two-second boarding
    // time, so the group is walking and must move by just one 0.1 step.
    z.world.frameTime = 0.25f;
    z.world.step();
    EXPECT_NEAR(glm::distance(before, girls.transform().position()), 0.1f, 1e-4f);
}
