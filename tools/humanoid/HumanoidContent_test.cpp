#include "HumanoidContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

#include "Body.h"
#include "Clips.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

std::filesystem::path assetsDir() {
    return TestWorld::sourceDir() / "assets";
}

struct Received {
    std::string method;
    int argument;
    std::string state;
};

// Stands in for the melee code: notes the hit windows the clips open and close.
class HitWindows : public Component {
public:
    static void describe(TypeInfo<HitWindows>& t) {
        t.method("HitStart", &HitWindows::HitStart).method("HitEnd", &HitWindows::HitEnd);
    }
    std::vector<Received> received;

private:
    void note(const char* method, int argument) {
        received.push_back({method, argument, getComponent<AnimationController>()->currentStateName()});
    }
    void HitStart(int limb) { note("HitStart", limb); }
    void HitEnd(int limb) { note("HitEnd", limb); }
};

void registerForTest(Registry& r) {
    registerAnimationTypes(r);
    registerRenderTypes(r);
    r.add<HitWindows>();
}

// A look from the committed files, standing at the origin.
Entity& spawn(TestWorld& world, const std::string& look) {
    auto asset = world.engine().assets().load<Template>("templates/characters/" + look);
    EXPECT_TRUE(asset) << look;
    Entity* root = instantiate(asset, Vec3(0.0f), Quat(1, 0, 0, 0));
    EXPECT_TRUE(root) << look;
    return *root;
}

}  // namespace

TEST(HumanoidContent, CommittedFilesAreWhatTheGeneratorMakes) {
    for (const humanoid::TextFile& f : humanoid::textFiles()) {
        std::ifstream in(assetsDir() / f.path, std::ios::binary);
        std::stringstream committed;
        committed << in.rdbuf();
        EXPECT_TRUE(committed.str() == f.text) << f.path << " is stale: run humanoidgen assets";
    }
    for (const humanoid::ImageFile& f : humanoid::imageFiles()) {
        Bitmap committed;
        std::string error;
        ASSERT_TRUE(Bitmap::load(assetsDir() / f.path, committed, error)) << error;
        EXPECT_EQ(committed.width, f.image.width) << f.path;
        EXPECT_TRUE(committed.pixels == f.image.pixels) << f.path << " is stale: run humanoidgen assets";
    }
}

// The ragdoll and the inverse kinematics take bone lengths from the rig, so every look must stand
// on exactly the skeleton the rig builds.
TEST(HumanoidContent, EveryLookStandsOnTheRigSkeleton) {
    TestWorld world({registerForTest});
    Entity& reference = world.create("Reference");
    auto& rig = reference.addComponent<HumanoidRig>();
    rig.buildDefaultSkeleton();
    for (const humanoid::Look& look : humanoid::looks()) {
        Entity& body = spawn(world, look.file);
        auto* bones = body.getComponent<HumanoidRig>();
        ASSERT_TRUE(bones) << look.file;
        ASSERT_TRUE(body.getComponent<AnimationController>()) << look.file;
        for (int b = 0; b < kHumanBoneCount; ++b) {
            auto bone = static_cast<HumanBone>(b);
            ASSERT_TRUE(bones->hasBone(bone)) << look.file << " has no " << humanBoneName(bone);
            Vec3 want = rig.boneTransform(bone)->position();
            Vec3 got = bones->boneTransform(bone)->position();
            EXPECT_LT(glm::distance(want, got), 1e-4f) << look.file << " " << humanBoneName(bone);
        }
        world.engine().destroy(body);
    }
}

// Drives each gait at its own speed (and the walk below it) and follows the planted foot with the
// rig's own bones: while a foot is down it must stay within a tenth of a stride of where it landed.
TEST(HumanoidContent, PlantedFeetHoldTheGroundAtTheGaitsSpeed) {
    struct Case {
        const char* look;
        const char* state;
        const humanoid::Gait& gait;
        float speed;                      // m/s the character moves at
        const char* parameter = "Speed";  // the parameter that tells the animator
        Vec3 heading = Vec3(0, 0, 1);     // the way it moves, in its own frame
    };
    const Vec3 back(0, 0, -1), right(1, 0, 0), left(-1, 0, 0);
    const Case cases[] = {
        {"rex.json", "Walk", humanoid::walkGait(), humanoid::walkGait().speed},
        {"rex.json", "Walk", humanoid::walkGait(), 1.2f},
        {"rex.json", "Walk Back", humanoid::walkGait(), 1.5f, "Speed", back},
        {"rex.json", "Strafe Right", humanoid::walkGait(), 2.0f, "Strafe", right},
        {"rex.json", "Strafe Left", humanoid::walkGait(), 1.4f, "Strafe", left},
        {"rex.json", "Run", humanoid::runGait(), humanoid::runGait().speed},
        {"rex.json", "Sprint", humanoid::sprintGait(), humanoid::sprintGait().speed},
        {"rex.json", "Crouch Walk", humanoid::crouchGait(), humanoid::crouchGait().speed},
        {"pedestrian_casual.json", "Flee", humanoid::fleeGait(), humanoid::fleeGait().speed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.speed) + " m/s");
        TestWorld world({registerForTest});
        world.frameTime = 1.0f / 120.0f;
        Entity& body = spawn(world, c.look);
        auto* anim = body.getComponent<AnimationController>();
        auto* rig = body.getComponent<HumanoidRig>();
        // Along the facing or to the right, as the locomotion reports it.
        float reported = c.speed * (c.heading.x + c.heading.z);
        anim->setFloat(c.parameter, reported);
        if (std::string(c.state) == "Crouch Walk") anim->setBool("Crouch", true);
        anim->play(c.state);

        const float stride = c.gait.speed * c.gait.period;  // ground covered by one cycle
        const float cycle = stride / c.speed;
        float worstDrift = 0.0f, lowest = 1.0f;
        int plants = 0;
        for (float side : {-1.0f, 1.0f}) {
            HumanBone foot = side < 0 ? HumanBone::LeftFoot : HumanBone::RightFoot;
            bool down = false;
            Vec3 landed{0.0f};
            Vec3 at(0.0f);
            for (float t = 0.0f; t < 2.5f * cycle; t += world.frameTime) {
                at += c.heading * c.speed * world.frameTime;
                body.transform().position(at);
                world.step();
                ASSERT_EQ(anim->currentStateName(), c.state);
                Vec3 ankle = rig->boneTransform(foot)->position();
                lowest = std::min(lowest, ankle.y);
                bool nowDown = ankle.y < humanoid::kAnkleHeight + 0.01f;
                if (nowDown && !down) {
                    landed = ankle;
                    ++plants;
                }
                if (nowDown)
                    worstDrift =
                        std::max(worstDrift, glm::distance(Vec2(ankle.x, ankle.z), Vec2(landed.x, landed.z)));
                down = nowDown;
            }
        }
        EXPECT_GE(plants, 4);
        EXPECT_NEAR(lowest, humanoid::kAnkleHeight, 0.01f) << "the feet do not meet the ground";
        EXPECT_LT(worstDrift, stride / 10) << "stride " << stride;
    }
}

namespace {

struct Character {
    Character(TestWorld& world, const std::string& look) : body(spawn(world, look)) {
        anim = body.getComponent<AnimationController>();
    }
    Entity& body;
    AnimationController* anim;
};

// Steps until the predicate holds; false after the given seconds.
template <typename Predicate>
bool stepUntil(TestWorld& world, float seconds, Predicate&& done) {
    for (float t = 0.0f; t < seconds; t += world.frameTime) {
        if (done()) return true;
        world.step();
    }
    return done();
}

}  // namespace

// The vehicle code steps a boarding by the normalised time of whatever state plays: each phase must
// be its own state that starts at 0 and reaches 1, and the last one must still be playing when the
// code lets the character go.
TEST(HumanoidContent, BoardingsRunPhaseByPhaseAsTheVehicleCodeSteersThem) {
    struct Case {
        std::string kind;
        int phases;
        float releaseAt, finishAt;  // when the bool clears and when the code hands the character back
    };
    for (const Case& c : {Case{"Car", 6, 0.2f, 0.5f}, Case{"Tank", 6, 0.2f, 0.5f},
                          Case{"Heli", 6, 0.2f, 0.5f}, Case{"Bike", 3, 0.4f, 0.8f}}) {
        SCOPED_TRACE(c.kind);
        TestWorld world({registerForTest});
        Character ch(world, "rex.json");
        const std::string status = c.kind + "Status", flag = "Drive" + c.kind;
        ch.anim->forceNormalizedTime(0);
        ch.anim->setFloat(status, 1);
        ch.anim->setBool(flag, true);
        ch.anim->play("Drive " + c.kind);
        std::vector<std::string> seen = {ch.anim->currentStateName()};
        for (int phase = 1; phase < c.phases; ++phase) {
            ASSERT_TRUE(stepUntil(world, 5.0f, [&] { return ch.anim->normalizedTime() >= 1.0f; }))
                << seen.back();
            ch.anim->setFloat(status, static_cast<float>(phase + 1));
            ch.anim->forceNormalizedTime(0);
            world.step();
            EXPECT_LT(ch.anim->normalizedTime(), 0.2f)
                << ch.anim->currentStateName() << " did not start afresh";
            EXPECT_NE(ch.anim->currentStateName(), seen.back()) << "phase " << phase + 1 << " has no state";
            seen.push_back(ch.anim->currentStateName());
        }
        ASSERT_TRUE(stepUntil(world, 5.0f, [&] { return ch.anim->normalizedTime() > c.releaseAt; }));
        ch.anim->setBool(flag, false);
        ASSERT_TRUE(stepUntil(world, 5.0f, [&] { return ch.anim->normalizedTime() > c.finishAt; }));
        EXPECT_EQ(ch.anim->currentStateName(), seen.back()) << "left before the hand-back";
        EXPECT_TRUE(stepUntil(world, 3.0f, [&] { return ch.anim->currentStateName() == "Idle"; }));
        EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size());
    }
}

// Punch, punch, kick: each opens and closes its own limb's hit window, and the combo ends on its feet.
TEST(HumanoidContent, TheComboOpensOneHitWindowPerStrike) {
    TestWorld world({registerForTest});
    Character ch(world, "rex.json");
    auto& windows = ch.body.addComponent<HitWindows>();
    world.step();
    for (int combo = 1; combo <= 3; ++combo) {
        ch.anim->setInt("Combo", combo);
        ch.anim->setTrigger("Melee");
        world.run(0.3f);
    }
    ASSERT_TRUE(stepUntil(world, 3.0f, [&] { return ch.anim->currentStateName() == "Idle"; }));
    const std::vector<std::tuple<std::string, int, std::string>> want = {
        {"HitStart", 0, "Punch1"}, {"HitEnd", 0, "Punch1"}, {"HitStart", 1, "Punch2"},
        {"HitEnd", 1, "Punch2"},   {"HitStart", 2, "Kick"}, {"HitEnd", 2, "Kick"}};
    ASSERT_EQ(windows.received.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(windows.received[i].method, std::get<0>(want[i])) << i;
        EXPECT_EQ(windows.received[i].argument, std::get<1>(want[i])) << i;
        EXPECT_EQ(windows.received[i].state, std::get<2>(want[i])) << i;
    }
}

// The one-shot reactions of each animator end where the game code expects: a power in a state tagged
// "BTN", a fighter's attack in one tagged "RTA", a pedestrian's plea back on its feet.
TEST(HumanoidContent, ReactionsPlayAndComeBack) {
    using Act = std::function<void(AnimationController&)>;
    struct Case {
        const char* look;
        Act start;
        const char* playing;  // the state it should start
        const char* endTag;   // a tag passed through on the way back, or empty
        Act onTag;            // what the game code does on that tag
    };
    const Act none = [](AnimationController&) {};
    std::vector<Case> cases;
    const char* powers[] = {"Smash Ground",  "Hit Ground", "Throw Ray",
                            "Stone From Up", "Throw Ice",  "Hand Particles"};
    for (int power = 1; power <= 6; ++power)
        cases.push_back({"hero.json", [power](AnimationController& a) { a.setInt("Attack", power); },
                         powers[power - 1], "BTN", [](AnimationController& a) { a.setInt("Attack", 0); }});
    cases.push_back({"melee_enemy.json",
                     [](AnimationController& a) {
                         a.setBool("Attack", true);
                         a.setInt("_AttackCode", 2);
                     },
                     "Attack2", "RTA",
                     [](AnimationController& a) {
                         a.setBool("Attack", false);
                         a.setInt("_AttackCode", 0);
                     }});
    cases.push_back({"pedestrian_suit.json", [](AnimationController& a) { a.setBool("Hitted", true); },
                     "Plead", "", none});
    cases.push_back(
        {"gangster_vest.json", [](AnimationController& a) { a.setTrigger("Hit"); }, "Hit", "", none});
    cases.push_back({"rex.json", [](AnimationController& a) { a.setTrigger("Jump"); }, "Jump", "", none});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        TestWorld world({registerForTest});
        Character ch(world, c.look);
        c.start(*ch.anim);
        world.run(0.2f);  // through the cross-fade
        std::string started = ch.anim->currentStateName();
        EXPECT_EQ(started, c.playing);
        bool tagged = false;
        ASSERT_TRUE(stepUntil(world, 4.0f,
                              [&] {
                                  if (!std::string(c.endTag).empty() && ch.anim->hasTag(c.endTag)) {
                                      tagged = true;
                                      c.onTag(*ch.anim);
                                  }
                                  return ch.anim->currentStateName() == "Idle";
                              }))
            << started << " never came back";
        if (!std::string(c.endTag).empty()) {
            EXPECT_TRUE(tagged) << started;
        }
    }
}
