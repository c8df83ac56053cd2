/*
 * Runs JSON text through SceneFile::parse into a SceneDoc, lets SceneBuilder turn that into live
 * entities, and compares the fields, parents and references that come out. Refused texts are
 * matched by the start of their message, so rewording an error in the reader breaks the table of
 * cases here. The template, texture and cycle tests also depend on the contents of
 * tests/fixtures/assets. Each test makes its own World, so entities from one test don't show up in
 * another.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"
#include "platform/testing/FieldProbe.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

// The assets root for these tests: a path such as "textures/dot.png" in a test's JSON is looked up
// below this directory.
std::filesystem::path fixtureAssets() {
    return TestWorld::sourceDir() / "tests" / "fixtures" / "assets";
}

// A test world with FieldProbe registered, plus shortcuts for parsing and building. Every text is
// parsed under the display name bad.json, which is why the expected messages start with that name.
struct World {
    TestWorld world{{registerFieldProbe}, 1, fixtureAssets()};
    bool parse(const std::string& text, SceneDoc& doc, std::string& error) {
        return SceneFile::parse(text, "bad.json", world.engine(), doc, error);
    }
    // For texts that must be valid. The check is EXPECT because gtest's ASSERT macros need a
    // function returning void, so a failed parse is recorded and the build still runs. The result
    // follows the order of entities in the file, which the tests rely on when they index it.
    std::vector<Entity*> build(const std::string& text) {
        SceneDoc doc;
        std::string error;
        EXPECT_TRUE(parse(text, doc, error)) << error;
        return SceneBuilder::build(world.engine(), doc);
    }
};

// Wraps fields in a file with one entity "a" holding one FieldProbe. The text is pasted in after a
// comma, so it must be one or more complete JSON members: "count": 2.5 gives {"type":
// "FieldProbe", "count": 2.5}.
std::string probe(const std::string& fields) {
    return R"({"entities": [{"id": "a", "components": [{"type": "FieldProbe", )" + fields + "}]}]}";
}

}  // namespace

// Entity "a" sets the fields and "b" mostly serves as the target of its references. Since "a" is
// listed first, its "#b" references point forward, so they can only be resolved once the whole
// file is known.
TEST(SceneFile, EveryFieldKindIsRead) {
    World w;
    auto built = w.build(R"({"entities": [
      {"id": "a", "name": "A", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "FieldProbe", "flag": true, "count": -7, "speed": 2.5, "label": "hi",
         "mood": "Angry", "size": [4, 5], "offset": [1, 0, 0], "turn": [0, 0, 90], "tint": "#FF000080",
         "target": "#b", "other": {"entity": "#b", "component": "FieldProbe"}, "texture": "textures/dot.png",
         "prefab": "templates/crate.json", "numbers": [1, 2, 3], "targets": ["#a", "#b", null],
         "spawns": [{"at": [0, 1, 0], "count": 2}],
         "onUse": [{"target": "#b", "component": "FieldProbe", "method": "SetCount", "argument": 9},
                   {"target": "#b", "component": "FieldProbe", "method": "Use"}],
         "onValue": [{"target": "#b", "component": "FieldProbe", "method": "SetValue"}]}]},
      {"id": "b", "name": "B", "layer": 3, "components": [{"type": "FieldProbe", "mood": 5}]}]})");
    ASSERT_EQ(built.size(), 2u);
    auto* p = built[0]->getComponent<FieldProbe>();
    auto* q = built[1]->getComponent<FieldProbe>();
    EXPECT_EQ(built[0]->tag(), "Player");
    // "a" gives its layer by name and "b" by number; the name "UI" resolves to layer 5.
    EXPECT_EQ(built[0]->layer(), 5);
    EXPECT_EQ(built[1]->layer(), 3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->mood, ProbeMood::Angry);
    // "b" wrote the mood as the number 5, which is the same value as "Angry". Numbers are still
    // checked against the enum: 3 is refused in the bad-file cases.
    EXPECT_EQ(q->mood, ProbeMood::Angry);
    EXPECT_EQ(p->size, Vec2(4, 5));
    // Rotations are Euler angles in degrees: 90 about z carries the x axis (1, 0, 0) onto y, so y
    // comes out as 1.
    EXPECT_NEAR((p->turn * Vec3(1, 0, 0)).y, 1.0f, 1e-5);
    // The last pair of hex digits in "#FF000080" is alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->target.get(), built[1]);
    EXPECT_EQ(p->other.get(), q);
    EXPECT_TRUE(p->texture);
    ASSERT_TRUE(p->prefab);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].get(), built[0]);
    // A null in a list of references keeps its place as an empty reference, so the size stays 3
    // and later indices don't shift.
    EXPECT_FALSE(p->targets[2]);
    ASSERT_EQ(p->spawns.size(), 1u);
    EXPECT_EQ(p->spawns[0].count, 2);

    // A listener added in code joins the two calls from the file. The single invoke below must run
    // all three: SetCount with its own argument 9, Use, and this lambda.
    p->onUse.addListener([&] { p->label = "code"; });
    p->onUse.invoke();
    EXPECT_EQ(q->count, 9);
    EXPECT_EQ(q->uses, 1);
    EXPECT_EQ(p->label, "code");
    p->onUse.removeAllListeners();  // the scene's calls stay
    p->onUse.invoke();
    EXPECT_EQ(q->uses, 2);
    p->onValue.invoke(0.75f);  // a call without an argument of its own gets the event's value
    EXPECT_FLOAT_EQ(q->lastValue, 0.75f);
}

TEST(SceneFile, BadFilesStopWithOneLineNamingTheSpot) {
    struct Case {
        std::string text;
        std::string line;
    };
    const std::string at = "bad.json: entity \"a\", component \"FieldProbe\", field ";
    // The 70 nested lists alone pass kMaxDepth (64), before the objects and lists around them are
    // counted.
    std::string deep = R"({"entities": [{"id": "a", "components": [{"type": "FieldProbe", "numbers": )" +
                       std::string(70, '[') + std::string(70, ']') + "}]}]}";
    // Some inputs need their exact spelling. The invalid UTF-8 case is an ordinary literal because
    // a raw string would keep \xC3 as four characters; 0xC3 opens a two-byte sequence that 0x28
    // can't continue. 1e400 is beyond a double, so the JSON parser itself refuses it, while
    // 3000000000 parses and fails the int range. The NUL case starts from a std::string so that +
    // appends the byte; the 16 characters before it put it at offset 16.
    std::vector<Case> cases = {
        {R"({"entities": [)", "bad.json: not valid JSON"},
        {"{\"entities\": [{\"id\": \"a\", \"name\": \"\xC3\x28\"}]}", "bad.json: not valid JSON"},
        {R"({"entities": [{"id": "a", "components": [{"type": "FieldProbe", "count": 1e400}]}]})",
         "bad.json: not valid JSON"},
        {R"({"things": []})", "bad.json: unknown key \"things\""},
        {R"({"entities": [{"name": "x"}]})", "bad.json: entity 0: needs a string \"id\""},
        {R"({"entities": [{"id": "a"}, {"id": "a"}]})", "bad.json: entity \"a\": id used twice in this file"},
        {R"({"entities": [{"id": "a", "colour": 1}]})", "bad.json: entity \"a\": unknown key \"colour\""},
        {R"({"entities": [{"id": "a", "components": [{"type": "Nope"}]}]})",
         "bad.json: entity \"a\", component \"Nope\": unknown component type"},
        {probe(R"("bogus": 1)"), at + "\"bogus\": unknown field"},
        {probe(R"("count": "three")"), at + "\"count\": expected an integer, got a string"},
        {probe(R"("count": 3000000000)"), at + "\"count\": integer out of range"},
        {probe(R"("speed": true)"), at + "\"speed\": expected a number, got a bool"},
        {probe(R"("mood": "Sleepy")"), at + "\"mood\": \"Sleepy\" is not a value of ProbeMood"},
        {probe(R"("mood": 3)"), at + "\"mood\": 3 is not a value of ProbeMood"},
        {probe(R"("target": "#ghost")"), at + "\"target\": no entity with id \"ghost\" in this file"},
        {probe(R"("other": {"entity": "#a", "component": "AudioSource"})"),
         at + "\"other\": entity \"a\" has no \"AudioSource\" component of kind FieldProbe"},
        {probe(R"("numbers": [1, "2"])"), at + "\"numbers\": [1]: expected an integer, got a string"},
        {probe(R"("spawns": [{"at": [1, 2]}])"),
         at + "\"spawns\": [0]: at: expected a vec3 as a list of 3 numbers"},
        {probe(R"("texture": "textures/none.png")"), at + "\"texture\": missing asset \"textures/none.png\""},
        {probe(R"("texture": "/etc/passwd")"),
         at + "\"texture\": asset path \"/etc/passwd\" must be relative to assets/"},
        {probe(R"("texture": "textures/../../../etc/passwd")"),
         at + "\"texture\": asset path \"textures/../../../etc/passwd\" may not contain \"..\""},
        {probe(R"("onUse": [{"target": "#a", "component": "FieldProbe", "method": "Fly"}])"),
         at + "\"onUse\": call 0: \"FieldProbe\" has no method \"Fly\""},
        {probe(R"("onUse": [{"target": "#a", "component": "FieldProbe", "method": "SetCount"}])"),
         at + "\"onUse\": call 0: method \"SetCount\" needs a int argument"},
        {R"({"entities": [{"id": "t", "template": "templates/none.json"}]})",
         "bad.json: entity \"t\": missing asset \"templates/none.json\""},
        {R"({"entities": [{"id": "t", "template": "templates/loop.json"}]})",
         "bad.json: entity \"t\": assets/templates/loop.json: entity \"again\": templates include each other "
         "in a "
         "cycle: templates/loop.json -> templates/loop.json"},
        {R"({"entities": [{"id": "a", "name": "x", "name": "y"}]})",
         "bad.json: key \"name\" appears twice in one object"},
        {std::string(R"({"entities": []})") + '\0' + "junk", "bad.json: a NUL byte at offset 16"},
        {R"({"entities": [{"id": "a\u0000b"}]})",
         "bad.json: entity 0: an id may not contain control characters"},
        {probe(R"("count": 1e20)"), at + "\"count\": integer out of range: 1e+20"},
        {probe(R"("count": 2.5)"), at + "\"count\": expected an integer, got the fraction 2.5"},
        {R"({"entities": [{"id": "a", "parent": "#b"}, {"id": "b", "parent": "#a"}]})",
         "bad.json: entity \"a\": parents form a cycle"},
        {R"({"entities": [{"id": "a", "layer": "Nowhere"}]})",
         "bad.json: entity \"a\": no layer named \"Nowhere\""},
        {deep, "bad.json: nesting deeper than 64 levels"},
        {std::string(SceneFile::kMaxBytes + 1, ' '), "bad.json: file is larger than 16 MiB"},
    };
    World w;
    for (const auto& c : cases) {
        SceneDoc doc;
        std::string error;
        EXPECT_FALSE(w.parse(c.text, doc, error)) << c.line;
        // Only the start is compared, so an expected line may stop early and leave out details
        // such as the JSON parser's own text. Whatever it does contain must match to the
        // character.
        EXPECT_EQ(error.substr(0, c.line.size()), c.line) << c.text.substr(0, 200);
    }
}

// Makes a file in which each entity is the child of the one before: chain(3) gives e0, e1 under
// #e0 and e2 under #e1. The deepest entity is therefore e(depth - 1), and any depth below 2 gives
// e0 alone.
std::string chain(int depth) {
    std::string text = R"({"entities": [{"id": "e0"})";
    for (int i = 1; i < depth; ++i)
        text += R"(, {"id": "e)" + std::to_string(i) + R"(", "parent": "#e)" + std::to_string(i - 1) + "\"}";
    return text + "]}";
}

// The leaf comes first and the root last, so parents can't be linked in one pass that expects them
// to exist already. The result still follows the file: built[3] is the root.
TEST(SceneFile, ChildrenBuildWhateverOrderTheFileListsThem) {
    World w;
    auto built = w.build(R"({"entities": [
      {"id": "leaf", "parent": "#mid", "position": [0, 0, 1]},
      {"id": "second", "parent": "#root"},
      {"id": "mid", "parent": "#root", "position": [0, 1, 0]},
      {"id": "root", "position": [1, 0, 0]}]})");
    ASSERT_EQ(built.size(), 4u);
    Entity* root = built[3];
    EXPECT_EQ(built[0]->parent(), built[2]);
    EXPECT_EQ(built[2]->parent(), root);
    // Siblings keep the file's order.
    ASSERT_EQ(root->children().size(), 2u);
    // "second" has no "name" key, so its id serves as its name.
    EXPECT_EQ(root->children()[0]->name(), "second");
    // The offsets add up along the chain: (1, 0, 0) for root, (0, 1, 0) for mid and (0, 0, 1) for
    // leaf.
    EXPECT_EQ(built[0]->transform().position(), Vec3(1, 1, 1));
    EXPECT_TRUE(built[0]->activeInHierarchy());
}

TEST(SceneFile, DeepChainsAreCheckedInLinearTimeAndLimited) {
    World w;
    SceneDoc doc;
    std::string error;
    // Exactly at the limit: e0 counts as level 1, so e255 is level 256 and still allowed.
    ASSERT_TRUE(w.parse(chain(SceneFile::kMaxHierarchyDepth), doc, error)) << error;
    auto built = SceneBuilder::build(w.world.engine(), doc);
    EXPECT_TRUE(built.back()->activeInHierarchy());
    // 100000 entities stay below kMaxEntities, so it is the depth limit that must stop this file.
    // Walking up to the root from each entity would take about 5 * 10^9 steps, which would show as
    // a very slow test.
    EXPECT_FALSE(w.parse(chain(100000), doc, error));
    // e256 is the first entity on level 257, so the message names the shallowest offender and not
    // the end of the chain.
    EXPECT_EQ(error, "bad.json: entity \"e256\": parents nest deeper than 256 levels");
}

TEST(SceneFile, TemplateExpansionHasATotal) {
    World w;
    // Each level holds ten instances of the one below: 10^6 entities at the top.
    SceneDoc doc;
    std::string error;
    EXPECT_FALSE(w.parse(R"({"entities": [{"id": "t", "template": "templates/fan6.json"}]})", doc, error));
    // Searches the whole message, so the test doesn't fix which of the nested templates reaches
    // the total first.
    EXPECT_NE(error.find("expands to more than 200000 entities"), std::string::npos) << error;
}

// Override keys are paths of ids inside the instance: "box" is an entity of the pallet template,
// and "box/lid" goes one step further, into the template that box itself instantiates. The name
// and position beside "template" apply to the instance's root.
TEST(SceneFile, TemplatesInstantiateWithOverridesAndNesting) {
    World w;
    auto built = w.build(R"({"entities": [
      {"id": "p", "template": "templates/pallet.json", "name": "MyPallet", "position": [10, 0, 0],
       "overrides": {"box": {"FieldProbe": {"count": 42}}, "box/lid": {"FieldProbe": {"label": "over"}}}}]})");
    // One entry in the file becomes three entities, with the instance's root first: the pallet,
    // its crate and the crate's lid.
    ASSERT_EQ(built.size(), 3u);
    Entity* pallet = built[0];
    EXPECT_EQ(pallet->name(), "MyPallet");
    Entity* crate = pallet->findChild("Crate");
    ASSERT_NE(crate, nullptr);
    auto* crateProbe = crate->getComponent<FieldProbe>();
    EXPECT_EQ(crateProbe->count, 42);
    // A reference in the outer template can point at a nested instance, and it resolves to that
    // instance's root entity.
    EXPECT_EQ(pallet->getComponent<FieldProbe>()->target.get(), crate);
    Entity* lid = crate->findChild("Lid");
    EXPECT_EQ(crateProbe->target.get(), lid);  // the template's own "#lid" stays inside the instance
    EXPECT_EQ(lid->getComponent<FieldProbe>()->label, "over");
    EXPECT_NEAR(lid->transform().position().y, 1.5f, 1e-5);
    // The lid inherits x = 10 from the position given to the pallet, two levels up.
    EXPECT_NEAR(lid->transform().position().x, 10.0f, 1e-5);

    // At run time, at a pose and under a parent.
    auto crateTemplate = w.world.engine().assets().load<Template>("templates/crate.json");
    Entity* copy = instantiate(crateTemplate, Vec3(0, 0, 5), math::euler(0, 180, 0), pallet);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), pallet);
    EXPECT_NEAR(copy->transform().position().z, 5.0f, 1e-5);
    EXPECT_TRUE(copy->activeInHierarchy());
    // The pallet already holds another crate with a lid of its own. The copy must refer to the lid
    // made along with it, so references are resolved anew for each instance.
    EXPECT_EQ(copy->getComponent<FieldProbe>()->target.get(), copy->findChild("Lid"));
}
