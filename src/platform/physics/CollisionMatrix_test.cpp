/*
 * Checks that pairs read by name switch off collisions in both directions and leave other pairs
 * alone, and that bad entries give exact error texts. One matrix and one set of layers serve all
 * the cases.
 */
#include "platform/physics/CollisionMatrix.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Layers.h"

using namespace vb;

TEST(CollisionMatrix, ReadsIgnoredPairsByLayerName) {
    Layers layers;
    layers.set(8, "Player");
    layers.set(15, "Ragdoll");
    CollisionMatrix m;
    std::string error;
    ASSERT_TRUE(m.load(nlohmann::json::parse(R"({"layers": {}, "ignore": [["Player", "Ragdoll"]]})"), layers,
                       "config/layers.json", error));
    EXPECT_FALSE(m.collides(8, 15));
    EXPECT_FALSE(m.collides(15, 8));
    EXPECT_TRUE(m.collides(8, 8));
    EXPECT_TRUE(m.collides(0, 15));
    // Passing false restores the pair, and the lookup in the opposite order shows that both rows
    // were written.
    m.ignore(8, 15, false);
    EXPECT_TRUE(m.collides(15, 8));
    EXPECT_TRUE(m.load(nlohmann::json::parse(R"({"layers": {}})"), layers, "x", error));

    struct Bad {
        const char* json;
        const char* error;
    };
    const Bad bad[] = {
        {R"({"ignore": 3})", "f.json: \"ignore\" must be a list of layer name pairs"},
        {R"({"ignore": [["Player"]]})", "f.json: \"ignore\"[0] must be a pair of layer names"},
        {R"({"ignore": [["Player", "Ragdoll"], ["Player", "Ghost"]]})",
         "f.json: \"ignore\"[1]: no layer is named \"Ghost\""},
    };
    // The last case starts with a valid pair, so its message must point at entry 1, counted from
    // zero.
    for (const Bad& b : bad) {
        std::string why;
        EXPECT_FALSE(m.load(nlohmann::json::parse(b.json), layers, "f.json", why));
        EXPECT_EQ(why, b.error);
    }
}
