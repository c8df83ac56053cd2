/*
 * Drives an AnimationController through a small test world and checks its clock, events,
 * transitions, parameters and the pose it writes. Most tests take the fighter animator from a
 * fixture file, while two parse a small animator from JSON text in the test itself. Time moves
 * either through the world's run and step, which pass through the frame loop and physics, or
 * through a direct update call, which gives one exact time step. Events come back through
 * StepCounter, which must sit on the same entity as the controller.
 */
#include "platform/animation/AnimationController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/core/TypeInfo.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

// One received event. The argument is 0 for the methods that take none, so only StepRight carries
// a value from the animator.
struct Fired {
    std::string method;
    float at;  // the state's normalised time when it arrived
    int argument;
};

// Receives the fighter animator's events and notes when they came.
class StepCounter : public Component {
public:
    // Events name their receiver by text, so the methods are registered here under those names.
    // Taking their addresses inside the class lets them stay private.
    static void describe(TypeInfo<StepCounter>& t) {
        t.method("StepLeft", &StepCounter::StepLeft)
            .method("StepRight", &StepCounter::StepRight)
            .method("Hit", &StepCounter::Hit);
    }
    std::vector<Fired> fired;
    int count(const std::string& method) const {
        return static_cast<int>(
            std::count_if(fired.begin(), fired.end(), [&](auto& f) { return f.method == method; }));
    }

private:
    // Reads the controller's clock while the event is being delivered, so the entry holds the time
    // of that very moment. The entity must have an AnimationController, as the pointer is used
    // unchecked.
    void note(const char* method, int argument) {
        fired.push_back({method, getComponent<AnimationController>()->normalizedTime(), argument});
    }
    void StepLeft() { note("StepLeft", 0); }
    void StepRight(int argument) { note("StepRight", argument); }
    void Hit() { note("Hit", 0); }
};

// StepCounter has to be registered beside the animation types, since its described methods are
// what the events are matched against.
void registerForTest(Registry& r) {
    registerAnimationTypes(r);
    r.add<StepCounter>();
}

// A failed load is reported with its message but does not stop the test, and the returned handle
// then holds a null asset.
Asset<AnimatorAsset> fighter() {
    std::string error;
    const std::string name = "tests/fixtures/anim_fighter.json";
    auto asset = AnimatorAsset::loadFile(TestWorld::sourceDir() / name, name, error);
    EXPECT_TRUE(asset) << error;
    return {asset, name};
}

// An entity with the fighter animator and a step counter, but no rig: states, events and
// parameters work without bones. The world owns the entity and its components, so it must be
// declared first and outlive this struct.
struct Fighter {
    explicit Fighter(TestWorld& world) : entity(world.create("Fighter")) {
        anim = &entity.addComponent<AnimationController>();
        anim->animator = fighter();
        steps = &entity.addComponent<StepCounter>();
    }
    Entity& entity;
    AnimationController* anim;
    StepCounter* steps;
};

}  // namespace

TEST(AnimationController, NormalisedTimeGrowsWithSpeedAndKeepsGrowingWhileLooping) {
    TestWorld world({registerForTest});
    Fighter f(world);
    // Setting the bool as well as calling play keeps the fighter in Walk, because Walk goes back
    // to Idle once the bool is false.
    f.anim->setBool("Walk", true);
    f.anim->play("Walk");
    world.run(1.0f);  // Walk lasts 2 s at speed 1
    EXPECT_NEAR(f.anim->normalizedTime(), 0.5f, 1e-4f);
    // The whole part counts finished passes and is not wrapped off: 3 s of a 2 s loop gives 1.5,
    // halfway through the second pass.
    world.run(2.0f);
    EXPECT_NEAR(f.anim->normalizedTime(), 1.5f, 1e-4f);

    f.anim->setFloat("Speed", 2.0f);  // the state's speed parameter
    // Half a second at double speed covers 0.5 * 2 / 2 = 0.5 of the state, so 1.5 becomes 2.0.
    world.run(0.5f);
    EXPECT_NEAR(f.anim->normalizedTime(), 2.0f, 1e-4f);

    f.anim->play("Walk");  // already playing: keeps its time
    EXPECT_NEAR(f.anim->normalizedTime(), 2.0f, 1e-4f);
    // An explicit start time is obeyed even when the state is already playing, unlike the call
    // without one above.
    f.anim->play("Walk", 0, 0.25f);
    EXPECT_FLOAT_EQ(f.anim->normalizedTime(), 0.25f);
}

TEST(AnimationController, EventsFireOncePerPassAtTheirTimes) {
    TestWorld world({registerForTest});
    Fighter f(world);
    f.anim->setBool("Walk", true);
    f.anim->play("Walk");
    world.run(3.9f);  // passes 0..1.95: left steps at 0 and 1, right steps at 0.5 and 1.5
    // A fatal check, because the loop below indexes four entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(f.steps->fired.size(), 4u);
    // Walk lasts 2 s, so a frame moves the normalised time by half its length in seconds. An event
    // can be noticed at most that much late.
    const float frame = world.frameTime / 2.0f;  // normalised time one frame covers
    const std::pair<const char*, float> expected[] = {
        {"StepLeft", 0.0f}, {"StepRight", 0.5f}, {"StepLeft", 1.0f}, {"StepRight", 1.5f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.steps->fired[i].method, expected[i].first);
        EXPECT_GE(f.steps->fired[i].at, expected[i].second);  // fired on the frame that passed it
        EXPECT_LT(f.steps->fired[i].at, expected[i].second + frame + 1e-4f);
    }
    EXPECT_EQ(f.steps->fired[1].argument, 2);

    // One long step over three passes still fires each pass once.
    f.steps->fired.clear();
    f.anim->play("Walk", 0, 0.1f);
    // From 0.1 the step adds 6 / 2 = 3 and ends at 3.1. It crosses left steps at 1, 2 and 3 and
    // right steps at 0.5, 1.5 and 2.5. The start at 0.1 keeps the left step at 0 out of the count.
    f.anim->update(6.0f);
    EXPECT_EQ(f.steps->count("StepLeft"), 3);
    EXPECT_EQ(f.steps->count("StepRight"), 3);
}

TEST(AnimationController, ForcingNormalisedTimeToZeroRestartsTheState) {
    TestWorld world({registerForTest});
    Fighter f(world);
    f.anim->setBool("Walk", true);
    f.anim->play("Walk");
    // Reaches 0.6, past the left step at 0 but short of the one at 1, so exactly one has fired
    // before the restart.
    world.run(1.2f);
    ASSERT_EQ(f.steps->count("StepLeft"), 1);
    f.anim->forceNormalizedTime(0.0f);
    EXPECT_EQ(f.anim->normalizedTime(), 0.0f);
    // Forcing the time only moves the clock; the event at 0 is delivered by the next update, which
    // also adds one frame of time.
    world.step();
    EXPECT_EQ(f.steps->count("StepLeft"), 2);  // the event at 0 comes again
    EXPECT_NEAR(f.anim->normalizedTime(), world.frameTime / 2.0f, 1e-5f);
    EXPECT_EQ(f.anim->currentStateName(), "Walk");
}

TEST(AnimationController, TriggersAndConditionsDriveTransitions) {
    TestWorld world({registerForTest});
    Fighter f(world);
    // With no play call, the first update leaves the controller in its starting state.
    world.step();
    EXPECT_EQ(f.anim->currentStateName(), "Idle");

    // Bool condition with a cross-fade: Idle stays current until the fade is over.
    f.anim->setBool("Walk", true);
    world.step();
    EXPECT_TRUE(f.anim->isInTransition());
    EXPECT_EQ(f.anim->currentStateName(), "Idle");
    EXPECT_EQ(f.anim->nextStateName(), "Walk");
    world.run(0.25f);
    EXPECT_FALSE(f.anim->isInTransition());
    EXPECT_EQ(f.anim->currentStateName(), "Walk");
    EXPECT_EQ(f.anim->currentStateTag(), "Move");
    f.anim->setBool("Walk", false);
    // One frame is enough here, so the way back from Walk has no lasting cross-fade, unlike the
    // way in.
    world.step();
    EXPECT_EQ(f.anim->currentStateName(), "Idle");

    // Int condition, then exit times through a state tagged "RTA" back to Idle.
    f.anim->setInt("Attack", 1);
    world.step();
    EXPECT_TRUE(f.anim->hasTag("Attack"));
    // Cleared while the attack plays, so that the int condition no longer holds when the chain
    // comes back to Idle.
    f.anim->setInt("Attack", 0);
    // Still inside the attack after 0.95 s; the next 0.1 s carries it over its exit time into the
    // tagged state, and 0.55 s more ends that one too.
    world.run(0.95f);
    EXPECT_EQ(f.anim->currentStateName(), "Attack1");
    EXPECT_EQ(f.steps->count("Hit"), 1);
    world.run(0.1f);
    EXPECT_EQ(f.anim->currentStateTag(0), "RTA");
    world.run(0.55f);
    EXPECT_EQ(f.anim->currentStateName(), "Idle");

    // A trigger fires the any-state transition once and is used up by it.
    f.anim->setTrigger("Dead");
    // A trigger can be read like a bool until a transition uses it up.
    EXPECT_TRUE(f.anim->getBool("Dead"));
    world.step();
    EXPECT_EQ(f.anim->currentStateName(), "Dead");
    EXPECT_FALSE(f.anim->getBool("Dead"));
    world.run(0.5f);
    // Entering the state again on each frame would hold the time near 0 instead of letting it pass
    // 0.5.
    EXPECT_GT(f.anim->normalizedTime(), 0.5f);  // not re-entered each frame

    // A reset trigger fires nothing.
    f.anim->play("Idle");
    f.anim->setTrigger("Dead");
    f.anim->resetTrigger("Dead");
    world.step();
    EXPECT_EQ(f.anim->currentStateName(), "Idle");
}

TEST(AnimationController, UpdatesInStepWithPhysicsOrNotAtAllWhenOff) {
    TestWorld world({registerForTest});
    Fighter f(world);
    f.anim->updateMode = AnimationUpdateMode::AnimatePhysics;
    f.anim->setBool("Walk", true);
    f.anim->play("Walk");
    // Both ways of counting add up to 1 s, so the result matches the frame-driven case: 50 * 0.02
    // / 2 = 0.5.
    world.run(1.0f);  // 60 frames, 50 physics steps of 0.02 s
    EXPECT_NEAR(f.anim->normalizedTime(), 0.5f, 1e-4f);
    world.frameTime = 0.01f;
    world.step();  // half a physics step: no update this frame
    EXPECT_NEAR(f.anim->normalizedTime(), 0.5f, 1e-4f);
    // The second 10 ms frame completes a physics step of 0.02 s, which adds 0.02 / 2 = 0.01.
    world.step();
    EXPECT_NEAR(f.anim->normalizedTime(), 0.51f, 1e-4f);

    // A disabled controller is skipped altogether, so its clock stands still and does not catch
    // up.
    f.anim->enabled(false);
    world.run(1.0f);
    EXPECT_NEAR(f.anim->normalizedTime(), 0.51f, 1e-4f);
}

TEST(AnimationController, ParametersLayersAndDamping) {
    TestWorld world({registerForTest});
    Fighter f(world);
    EXPECT_EQ(f.anim->layerCount(), 2);
    int arms = f.anim->layerIndex("OnlyArms");
    EXPECT_EQ(arms, 1);
    // An unknown layer gives -1 rather than an error.
    EXPECT_EQ(f.anim->layerIndex("Legs"), -1);
    EXPECT_EQ(f.anim->layerWeight(arms), 0.0f);
    f.anim->setLayerWeight(arms, 0.4f);
    EXPECT_FLOAT_EQ(f.anim->layerWeight(arms), 0.4f);
    // A layer has a current state of its own, whatever its weight.
    EXPECT_EQ(f.anim->currentStateName(arms), "Guard");

    EXPECT_FLOAT_EQ(f.anim->getFloat("Speed"), 1.0f);  // its default
    const float dt = 1.0f / 60.0f;
    // The damped form moves the value part of the way to the target on each call, by the time step
    // passed in. The world therefore does not need to run between calls.
    f.anim->setFloat("Speed", 0.0f, 0.2f, dt);
    float first = f.anim->getFloat("Speed");
    EXPECT_GT(first, 0.9f);
    // 120 calls of 1/60 s make 2 s, ten times the damping time of 0.2 s, which is enough to settle
    // within 0.001 of the target.
    for (int i = 0; i < 120; ++i) f.anim->setFloat("Speed", 0.0f, 0.2f, dt);
    EXPECT_NEAR(f.anim->getFloat("Speed"), 0.0f, 1e-3f);
}

TEST(AnimationController, BadNamesLogOneLineEach) {
    TestWorld world({registerForTest});
    Fighter f(world);
    // Each mistake is made three times but may be logged only once, so that a bad name used on
    // every frame does not flood the log.
    for (int i = 0; i < 3; ++i) {
        f.anim->setFloat("Sped", 1.0f);
        f.anim->setFloat("Walk", 1.0f);
        f.anim->play("Run");
    }
    const std::string file = "tests/fixtures/anim_fighter.json";
    EXPECT_TRUE(world.logged("AnimationController on \"Fighter\": " + file + " has no parameter \"Sped\""));
    EXPECT_TRUE(world.logged("parameter \"Walk\" of " + file + " is a bool, not a float"));
    EXPECT_TRUE(world.logged("no state \"Run\" on layer \"Base\" of " + file));
    // Counted before the attack starts, because its event without a receiver adds another line.
    EXPECT_EQ(world.log().size(), 3u);
    // The call with the wrong type was refused and left the bool as it was, instead of storing 1
    // in it.
    EXPECT_FALSE(f.anim->getBool("Walk"));

    f.anim->setInt("Attack", 1);
    world.run(0.9f);  // the attack's "Missing" event has no receiver
    EXPECT_TRUE(world.logged("event \"Missing\" of state \"Attack1\" in " + file +
                             ": no component on the entity has that method"));
    // An event nobody receives does not keep the others of the same state from arriving.
    EXPECT_EQ(f.steps->count("Hit"), 1);
}

TEST(AnimationController, PosesTheRigWithMaskedWeightedLayers) {
    TestWorld world({registerForTest});
    Entity& e = world.create("Hero");
    // The skeleton is built before any bone is asked for, since the lookups below need its
    // transforms.
    e.addComponent<HumanoidRig>().buildDefaultSkeleton();
    auto& anim = e.addComponent<AnimationController>();
    anim.animator = fighter();
    Transform* leg = anim.boneTransform(HumanBone::LeftUpperLeg);
    Transform* arm = anim.boneTransform(HumanBone::RightUpperArm);
    ASSERT_TRUE(leg && arm);

    auto degreesBetween = [](const Quat& a, const Quat& b) { return math::angle(a, b); };
    anim.setBool("Walk", true);
    anim.play("Walk");
    // A zero step writes the pose for the current time without moving the clock, so the first key
    // can be checked exactly.
    anim.update(0.0f);
    EXPECT_NEAR(degreesBetween(leg->localRotation(), math::euler(30, 0, 0)), 0.0f, 0.1f);
    anim.update(0.5f);  // a quarter of the stride: halfway from 30 to -30
    EXPECT_NEAR(degreesBetween(leg->localRotation(), Quat(1, 0, 0, 0)), 0.0f, 0.1f);

    // The arm layer moves only masked bones, by its weight.
    anim.setLayerWeight(1, 0.5f);
    anim.update(0.0f);
    EXPECT_NEAR(degreesBetween(arm->localRotation(), math::euler(0, 0, -40)), 0.0f, 0.1f);
    EXPECT_NEAR(degreesBetween(leg->localRotation(), Quat(1, 0, 0, 0)), 0.0f, 0.1f);

    // Adjustments made after animation last until the next pose, which starts from the clip again.
    int calls = 0;
    // Added after the direct updates, so it counts only the pose written by the world step below.
    anim.poseApplied.add([&](AnimationController&) { ++calls; });
    arm->localRotation(math::euler(0, 90, 0));
    world.step();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(degreesBetween(arm->localRotation(), math::euler(0, 0, -40)), 0.0f, 0.1f);
}

TEST(AnimationController, ClipsShiftTheHipsAndCrossFadeTheShift) {
    TestWorld world({registerForTest});
    Entity& e = world.create("Sitter");
    e.addComponent<HumanoidRig>().buildDefaultSkeleton();
    auto& anim = e.addComponent<AnimationController>();
    const char* text = R"({
        "parameters": [{"name": "Up", "type": "bool"}],
        "clips": {"Squat": {"bones": {"Hips": [{"time": 0, "rotation": [0, 0, 0], "position": [0, -0.4, 0]}]}},
                  "Wave": {"bones": {"RightUpperArm": [{"time": 0, "rotation": [0, 0, 60]}]}}},
        "layers": [{"name": "Base", "defaultState": "Squat",
                    "states": [{"name": "Squat", "clip": "Squat", "loop": true}, {"name": "Wave", "clip": "Wave"}],
                    "transitions": [{"from": "Squat", "to": "Wave", "duration": 1,
                                     "conditions": [{"parameter": "Up", "mode": "If"}]}]}]})";
    std::string error;
    auto asset = AnimatorAsset::parse(nlohmann::json::parse(text), "animators/squat.json", error);
    ASSERT_TRUE(asset) << error;
    anim.animator = {asset, "animators/squat.json"};
    Transform* hips = anim.boneTransform(HumanBone::Hips);
    Transform* spine = anim.boneTransform(HumanBone::Spine);
    // Taken before the first update, because the clip's position is an offset from rest and the
    // update writes the sum into the transform.
    const Vec3 hipsRest = hips->localPosition();
    spine->localPosition(Vec3(0, 0.5f, 0));  // no clip moves the spine, so its position is left alone

    anim.update(0.0f);
    EXPECT_NEAR(hips->localPosition().y, hipsRest.y - 0.4f, 1e-4f);
    anim.setBool("Up", true);
    // This update only starts the fade and its 0.01 s is not counted towards it. Otherwise the
    // hips would be 0.004 off at the halfway check, beyond its tolerance.
    anim.update(0.01f);  // the fade begins
    anim.update(0.5f);
    EXPECT_NEAR(hips->localPosition().y, hipsRest.y - 0.2f, 1e-3f);  // halfway back to rest
    // The fade has now had 1.1 s of its 1 s. Wave does not move the hips, so they are back at
    // rest.
    anim.update(0.6f);
    EXPECT_NEAR(hips->localPosition().y, hipsRest.y, 1e-4f);
    EXPECT_NEAR(spine->localPosition().y, 0.5f, 1e-6f);
}

TEST(AnimationController, ANegativeSpeedPlaysAgainstANegativeParameter) {
    TestWorld world({registerForTest});
    Entity& e = world.create("Walker");
    auto& anim = e.addComponent<AnimationController>();
    const char* text = R"({"parameters": [{"name": "Speed", "type": "float"}],
        "layers": [{"name": "Base", "states": [{"name": "Back", "length": 1, "loop": true, "speed": -0.5,
                                                "speedParameter": "Speed"}]}]})";
    std::string error;
    auto asset = AnimatorAsset::parse(nlohmann::json::parse(text), "animators/back.json", error);
    ASSERT_TRUE(asset) << error;
    anim.animator = {asset, "animators/back.json"};
    // The rate is the product of both speeds: -0.5 * -2 = 1, so 0.25 s of a 1 s state gives 0.25.
    anim.setFloat("Speed", -2.0f);  // backing off at 2 m/s plays the state at full rate
    anim.update(0.25f);
    EXPECT_NEAR(anim.normalizedTime(), 0.25f, 1e-5f);
    // The product is now -0.5 * 2 = -1, which is held at 0.
    anim.setFloat("Speed", 2.0f);  // going forward does not run it backward: it holds
    anim.update(0.25f);
    EXPECT_NEAR(anim.normalizedTime(), 0.25f, 1e-5f);
}
