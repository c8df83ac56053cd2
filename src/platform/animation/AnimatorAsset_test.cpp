/*
 * Checks animator loading from three sides: malformed JSON passed straight to
 * AnimatorAsset::parse, the JSON files in the assets' animators directory, and scene fixtures that
 * name an animator by path. The first test needs no engine, while the other two build a TestWorld
 * with the animation types registered. Failures are judged by their text, in the error string or
 * the world's log, so a reworded message has to be changed here as well.
 */
#include "platform/animation/AnimatorAsset.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

TEST(AnimatorAsset, BadDocumentsNameTheFileAndThePlace) {
    // Left without its closing brace, so that a case can either close the layer at once or append
    // a "transitions" key first.
    const std::string layerStart = R"({"name": "Base", "states": [{"name": "Idle"}, {"name": "Run"}])";
    // Pairs a document holding one fault with a fragment its error must contain. The unknown-state
    // case has an exitTime for that reason: without it the transition would also lack conditions
    // or an exit time.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"layers": []})", "needs a list of \"layers\""},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "lenght": 1}]}]})",
         "layer \"Base\": state \"Idle\": unknown key \"lenght\""},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "length": 0}]}]})",
         "state \"Idle\": \"length\" must be above 0"},
        {R"({"parameters": [{"name": "Go", "type": "double"}], "layers": [)" + layerStart + "}]}",
         "parameter \"Go\": unknown type \"double\""},
        {R"({"layers": [)" + layerStart +
             R"(, "transitions": [{"from": "Idle", "to": "Walk", "exitTime": 1}]}]})",
         "transition from \"Idle\" to \"Walk\": no state \"Walk\""},
        {R"({"layers": [)" + layerStart + R"(, "transitions": [{"from": "Idle", "to": "Run"}]}]})",
         "transition from \"Idle\" to \"Run\": needs conditions or an exit time"},
        {R"({"parameters": [{"name": "Go", "type": "bool"}], "layers": [)" + layerStart +
             R"(, "transitions": [{"any": true, "to": "Run", "conditions": [{"parameter": "Go", "mode": "Greater"}]}]}]})",
         "condition on \"Go\": mode \"Greater\" does not apply to a bool parameter"},
        {R"({"layers": [)" + layerStart +
             R"(, "transitions": [{"any": true, "to": "Run", "conditions": [{"parameter": "Gone", "mode": "If"}]}]}]})",
         "condition: no parameter \"Gone\""},
        {R"({"layers": [{"name": "Base", "mask": ["Tail"], "states": [{"name": "Idle"}]}]})",
         "\"mask\": unknown bone \"Tail\""},
        {R"({"clips": {"Wave": {"bones": {"RightHand": [{"time": 0}]}}}, "layers": [)" + layerStart + "}]}",
         "clip \"Wave\": bone \"RightHand\": a key needs \"time\" and \"rotation\""},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Back", "speed": -1}]}]})",
         "state \"Back\": \"speed\" may not be negative without a \"speedParameter\""},
        {R"({"clips": {"Sink": {"bones": {"Hips": [{"time": 0, "rotation": [0, 0, 0], "position": [0, 1]}]}}},
             "layers": [)" +
             layerStart + "}]}",
         "bone \"Hips\": \"position\" must be three numbers"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        auto asset = AnimatorAsset::parse(nlohmann::json::parse(text), "animators/bad.json", error);
        EXPECT_FALSE(asset) << text;
        // rfind from position 0 can match at the start alone, so the message has to begin with the
        // display name.
        EXPECT_EQ(error.rfind("animators/bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error << "\n  wanted: " << message;
    }
}

TEST(AnimatorAsset, EveryShippedAnimatorLoads) {
    TestWorld world({registerAnimationTypes});
    int count = 0;
    // Reads the directory itself, so a newly added animator is covered without touching the test.
    for (const auto& file :
         std::filesystem::directory_iterator(world.engine().options().assetsDir / "animators")) {
        if (file.path().extension() != ".json") continue;
        std::string error;
        auto asset = world.engine().assets().load<AnimatorAsset>(
            "animators/" + file.path().filename().string(), error);
        EXPECT_TRUE(asset) << error;
        ++count;
    }
    // An empty directory would run none of the checks above and still pass, hence the count.
    EXPECT_GT(count, 0);
}

TEST(AnimatorAsset, SceneFilesReferToAnimatorsByPath) {
    TestWorld world({registerAnimationTypes});
    ASSERT_TRUE(world.loadFixture("anim_enemy.json"));
    auto* anim = world.engine().findFirst<AnimationController>();
    // ASSERT ends the test here, as the lines below dereference the pointer.
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->updateMode, AnimationUpdateMode::AnimatePhysics);
    EXPECT_EQ(anim->animator.path(), "animators/melee_enemy.json");
    EXPECT_TRUE(anim->hasParameter("_AttackCode"));

    // Drops what the first load logged, so the checks below can be met only by the failing one.
    world.clearLog();
    EXPECT_FALSE(world.loadFixture("anim_missing_animator.json"));
    EXPECT_TRUE(world.logged("tests/fixtures/anim_missing_animator.json"));
    EXPECT_TRUE(world.logged("missing asset \"animators/nobody.json\""));
}
