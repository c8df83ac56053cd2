/*
 * Checks the lane graph against one small JSON text: reading, positions along a lane, nearest
 * lane, signal timing, crossings and error messages. Most tests parse that text anew through
 * graph(), so they share no state. The error test edits one piece of it per case, which means that
 * changing the sample can affect the expected numbers as well as the search strings.
 */
#include "platform/traffic/LaneGraph.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

// Two lanes meeting at a signalled junction: 0 runs east into the box, 1 turns north out of it,
// 2 runs back west. Junction 0 shows group 0 green for 10 s, amber 2 s, then group 1 for 6 s + 2 s.
const char* kGraph = R"({
  "seed": 7,
  "lanes": [
    {"id": 0, "points": [[-50,0,-2],[-10,0,-2]], "width": 3.5, "speedLimit": 13.9, "kind": "road",
     "to": [1], "signal": {"junction": 0, "group": 0}},
    {"id": 1, "points": [[-10,0,-2],[0,0,-2],[2,0,8]], "width": 3.5, "speedLimit": 8, "kind": "junction", "to": [2]},
    {"id": 2, "points": [[2,0,8],[2,0,50]], "width": 3.5, "speedLimit": 13.9, "kind": "road", "to": [0]}
  ],
  "junctions": [{"id": 0, "center": [0,0,0], "lanes": [1],
                 "phases": [{"group": 0, "green": 10, "amber": 2}, {"group": 1, "green": 6, "amber": 2}],
                 "offset": 5}],
  "parking": [{"position": [-30,0,-6], "yaw": 90, "lane": 0}],
  "vehicleSpawns": [{"lane": 0, "s": 12}],
  "pedestrianSpawns": [[-30,0,-9]],
  "crossings": [{"a": [-8,0,-8], "b": [-8,0,8], "junction": 0, "group": 0}]
})";

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one.
std::shared_ptr<LaneGraph> graph() {
    std::string error;
    auto g = LaneGraph::parse(kGraph, error);
    EXPECT_TRUE(g) << error;
    return g;
}

}  // namespace

TEST(LaneGraph, ReadsEveryPartOfTheFile) {
    auto g = graph();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->seed, 7);
    ASSERT_EQ(g->lanes.size(), 3u);
    const Lane* turn = g->lane(1);
    ASSERT_TRUE(turn);
    EXPECT_TRUE(turn->junction);
    EXPECT_FALSE(turn->signal);
    EXPECT_EQ(g->lane(0)->signal->junction, 0);
    EXPECT_EQ(g->lane(9), nullptr);
    EXPECT_EQ(g->lane(-1), nullptr);
    // The lane has a straight piece of 10 m and a slanted one of (2, 0, 10), whose length is the
    // root of 4 + 100.
    EXPECT_NEAR(turn->length(), 10.0f + std::sqrt(104.0f), 1e-4f);
    EXPECT_EQ(g->parking.at(0).lane, 0);
    EXPECT_FLOAT_EQ(g->vehicleSpawns.at(0).s, 12.0f);
    EXPECT_EQ(g->pedestrianSpawns.size(), 1u);
    EXPECT_EQ(g->crossings.at(0).group, 0);
}

TEST(LaneGraph, PointsAlongALaneFollowItsPolylineAndClampAtTheEnds) {
    auto g = graph();
    const Lane& turn = *g->lane(1);
    // 5 m into the first segment, which runs from x = -10 to x = 0.
    EXPECT_EQ(turn.pointAt(5.0f), Vec3(-5, 0, -2));
    EXPECT_EQ(turn.pointAt(-3.0f), Vec3(-10, 0, -2));
    EXPECT_EQ(turn.pointAt(1000.0f), Vec3(2, 0, 8));
    // 12 m is 2 m past the first segment, so the direction is (2, 0, 10) scaled to length 1, with
    // z about 0.98.
    Vec3 d = turn.directionAt(12.0f);
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
    EXPECT_GT(d.z, 0.9f);
}

TEST(LaneGraph, NearestLaneRespectsTheHeadingWhenGiven) {
    auto g = graph();
    // Lane 0 runs from x = -50 at z = -2, so x = -20 lies 30 m along it and z = 1 is 3 m to the
    // side.
    LanePoint p = g->nearest({-20, 0, 1});
    EXPECT_EQ(p.lane, 0);
    EXPECT_NEAR(p.s, 30.0f, 1e-4f);
    EXPECT_NEAR(p.distance, 3.0f, 1e-4f);
    // Facing -Z, every lane near the point runs +Z or +X, so none qualifies.
    LanePoint west = g->nearest({2.5f, 0, 20}, {0, 0, -1});
    EXPECT_EQ(west.lane, -1);
    LanePoint north = g->nearest({2.5f, 0, 20}, {0, 0, 1});
    EXPECT_EQ(north.lane, 2);
    EXPECT_EQ(LaneGraph().nearest({0, 0, 0}).lane, -1);
}

// The cycle lasts 20 s and starts at 5. Time 14.9 is 9.9 s in, still green for group 0; 15 is 10 s
// in, where amber begins. Time 4 is -1, wrapped to 19, the amber of group 1. Time 206 is 201 s
// after the offset, 1 s into a later cycle.
TEST(LaneGraph, SignalsFollowThePhasesShiftedByTheOffset) {
    auto g = graph();
    struct Case {
        float time;
        SignalState group0, group1;
    } cases[] = {
        {5.0f, SignalState::Green, SignalState::Red},  // the cycle starts at the offset
        {14.9f, SignalState::Green, SignalState::Red}, {15.0f, SignalState::Amber, SignalState::Red},
        {17.0f, SignalState::Red, SignalState::Green}, {23.0f, SignalState::Red, SignalState::Amber},
        {25.0f, SignalState::Green, SignalState::Red},  // next cycle
        {0.0f, SignalState::Red, SignalState::Green},   // before the offset: the end of the previous cycle
        {4.0f, SignalState::Red, SignalState::Amber},  {205.0f + 1.0f, SignalState::Green, SignalState::Red},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g->signalOf(0, 0, c.time), c.group0) << "t=" << c.time;
        EXPECT_EQ(g->signalOf(0, 1, c.time), c.group1) << "t=" << c.time;
    }
    EXPECT_EQ(g->signalAt(0, 6.0f), SignalState::Green);
    EXPECT_EQ(g->signalAt(0, 18.0f), SignalState::Red);
    EXPECT_EQ(g->signalAt(2, 6.0f), SignalState::None);  // no stop line
    // Junction 4 does not exist, which gives None and not red.
    EXPECT_EQ(g->signalOf(4, 0, 6.0f), SignalState::None);
}

// Less the offset of 5, the four times fall at 1, 11, 13 and 18.5 s of the cycle: group 0 green,
// group 0 amber, group 1 green, group 1 amber.
TEST(LaneGraph, PedestriansCrossOnlyWhileTheOtherGroupHasGreen) {
    auto g = graph();
    const Crossing& c = g->crossings.at(0);  // cuts the group-0 road
    EXPECT_FALSE(g->mayCross(c, 6.0f));
    EXPECT_FALSE(g->mayCross(c, 16.0f));  // group 0 still clearing on amber
    EXPECT_TRUE(g->mayCross(c, 18.0f));
    EXPECT_FALSE(g->mayCross(c, 23.5f));  // group 1 on amber: the cut road is about to get green
}

// Each case replaces the first match of one text and expects part of the error. Some edits break
// more than one thing: renaming lane 2 to 1 also leaves lane 1 pointing at a missing lane, but
// duplicates are found first because the id tables are built before references are checked.
TEST(LaneGraph, BrokenFilesNameWhatIsWrong) {
    struct Case {
        std::string from, to, message;
    } cases[] = {
        {R"("to": [2])", R"("to": [5])", "lanes[1].to: unknown lane 5"},
        {R"("kind": "junction")", R"("kind": "alley")", "lanes[1].kind"},
        {R"([[2,0,8],[2,0,50]])", R"([[2,0,8]])", "lanes[2].points: a lane needs at least two points"},
        {R"({"id": 2,)", R"({"id": 1,)", "lanes[2].id: duplicate id 1"},
        {R"("group": 1, "green": 6)", R"("group": 2, "green": 6)", "junctions[0].phases[1].group"},
        {R"("signal": {"junction": 0)", R"("signal": {"junction": 3)",
         "lanes[0].signal.junction: unknown junction 3"},
        {R"("s": 12)", R"("s": "far")", "vehicleSpawns[0].s: expected a number"},
        {R"("green": 10, "amber": 2}, {"group": 1, "green": 6, "amber": 2})",
         R"("green": 0, "amber": 0}, {"group": 1, "green": 0, "amber": 0})", "cycle must last longer"},
        {R"("yaw": 90, "lane": 0)", R"("yaw": 90, "lane": -4)", "parking[0].lane: unknown lane -4"},
        {R"({"id": 0, "points")", R"({"id": 99999999, "points")", "lanes[0].id: id out of range"},
    };
    for (const Case& c : cases) {
        std::string text = kGraph;
        size_t at = text.find(c.from);
        // Stops when the sample no longer contains the searched text, since replace() would throw
        // at npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_FALSE(LaneGraph::parse(text, error)) << c.to;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(LaneGraph::parse("{\"lanes\": ", error));
    EXPECT_EQ(error, "not valid JSON");
    // An empty object is valid JSON and the seed is optional, so the required list of lanes is the
    // first thing missed.
    EXPECT_FALSE(LaneGraph::parse("{}", error));
    EXPECT_NE(error.find("missing \"lanes\""), std::string::npos);
}
