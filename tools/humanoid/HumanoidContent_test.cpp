#include "HumanoidContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Body.h"
#include "Clips.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/HumanoidRig.h"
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
        float speed;
    };
    const Case cases[] = {
        {"rex.json", "Walk", humanoid::walkGait(), humanoid::walkGait().speed},
        {"rex.json", "Walk", humanoid::walkGait(), 1.2f},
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
        anim->setFloat("Speed", c.speed);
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
            float z = 0.0f;
            for (float t = 0.0f; t < 2.5f * cycle; t += world.frameTime) {
                z += c.speed * world.frameTime;
                body.transform().position(Vec3(0, 0, z));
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
