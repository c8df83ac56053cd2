#include "autoplay/RoadRoute.h"

#include <gtest/gtest.h>

namespace {

using vb::Vec2;

void expectAt(Vec2 got, Vec2 want) {
    EXPECT_LT(glm::distance(got, want), 1e-3f) << got.x << ", " << got.y;
}

// Three streets across and three along, 100 m apart, as a grid city's plan has them.
vb::CityMap grid() {
    vb::CityMap map;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            float a = float(i) * 100.0f, b = float(j) * 100.0f;
            map.roads.push_back({{b, a}, {b + 100.0f, a}, 14.0f});
            map.roads.push_back({{a, b}, {a, b + 100.0f}, 14.0f});
        }
    return map;
}

TEST(RoadRoute, GoesRoundTheBlocksFromJunctionToJunctionNotThroughThem) {
    // From beside the bottom street to a place in the top-right block, whose nearest road is the right-hand
    // street: onto the bottom street, along it, up the right-hand one, and off at the end (350 m).
    auto way = vb::roadRoute(grid(), {30.0f, 4.0f}, {170.0f, 150.0f});
    ASSERT_GE(way.size(), 4u);
    expectAt(way.front(), Vec2(30.0f, 0.0f));
    expectAt(way.back(), Vec2(170.0f, 150.0f));
    for (size_t i = 1; i + 1 < way.size(); ++i) {
        // Every leg between road points runs along a street: straight across or straight along.
        Vec2 leg = way[i] - way[i - 1];
        EXPECT_TRUE(std::abs(leg.x) < 1e-3f || std::abs(leg.y) < 1e-3f)
            << i << ": " << leg.x << ", " << leg.y;
    }
    float length = 0.0f;
    for (size_t i = 1; i < way.size(); ++i) length += glm::distance(way[i], way[i - 1]);
    EXPECT_NEAR(length, 350.0f, 0.01f);  // the shortest way round, not a detour
}

TEST(RoadRoute, OnOneStreetItStaysOnItAndWithoutRoadsItGoesStraight) {
    auto way = vb::roadRoute(grid(), {20.0f, 2.0f}, {60.0f, -3.0f});
    ASSERT_EQ(way.size(), 3u);
    expectAt(way[0], Vec2(20.0f, 0.0f));
    expectAt(way[1], Vec2(60.0f, 0.0f));
    EXPECT_EQ(vb::roadRoute(vb::CityMap{}, {0.0f, 0.0f}, {5.0f, 5.0f}), std::vector<Vec2>{Vec2(5.0f, 5.0f)});
}

TEST(RoadRoute, TurnsWhereStreetsCrossOrRunIntoOneAnother) {
    // A long street crossed in its middle by another, and a third that runs into its side: from the
    // crossing's south arm to the end of the side street, round the corners, not out to the long street's
    // far ends and back.
    vb::CityMap map;
    map.roads.push_back({{-200.0f, 0.0f}, {200.0f, 0.0f}, 14.0f});
    map.roads.push_back({{0.0f, -100.0f}, {0.0f, 100.0f}, 14.0f});
    map.roads.push_back({{50.0f, 0.0f}, {50.0f, 80.0f}, 14.0f});
    auto way = vb::roadRoute(map, {0.0f, -40.0f}, {50.0f, 80.0f});
    ASSERT_EQ(way.size(), 5u);
    expectAt(way[1], Vec2(0.0f, 0.0f));
    expectAt(way[2], Vec2(50.0f, 0.0f));
    expectAt(way[3], Vec2(50.0f, 80.0f));
}

}  // namespace
