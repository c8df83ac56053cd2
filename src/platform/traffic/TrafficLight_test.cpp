/*
 * Drives a three-lamp pole through a small hand-written schedule and reads the result back from
 * the lamps' material colours. Pole builds the entities and the light, stepping the world advances
 * the schedule, and lit() turns the colours into a short string to compare.
 */
#include "platform/traffic/TrafficLight.h"

#include <gtest/gtest.h>

#include "platform/render/RenderSystem.h"
#include "platform/testing/TestWorld.h"
#include "platform/traffic/TrafficTypes.h"

using namespace vb;

namespace {

// The phases take turns, 1 s green plus 1 s amber each, so a cycle lasts 4 s and group 1 has its
// green from 2 s to 3 s.
const char* kGraph = R"({"lanes": [
  {"id": 0, "points": [[0,0,0],[0,0,10]], "width": 3.5, "speedLimit": 10, "kind": "road", "to": [0],
   "signal": {"junction": 4, "group": 1}}],
  "junctions": [{"id": 4, "center": [0,0,12], "lanes": [],
                 "phases": [{"group": 0, "green": 1, "amber": 1}, {"group": 1, "green": 1, "amber": 1}],
                 "offset": 0}]})";

struct Pole {
    explicit Pole(TestWorld& world) {
        std::string error;
        Entity& pole = world.create("Pole");
        // Fills the three pointer members through their addresses; they have to be set before they
        // are handed to the light below.
        for (MeshRenderer** lamp : {&red, &amber, &green})
            *lamp = &world.create("Lamp", &pole).addComponent<MeshRenderer>();
        light = &pole.addComponent<TrafficLight>();
        light->graph = Asset<LaneGraph>(LaneGraph::parse(kGraph, error), "test/lanes.json");
        light->junction = 4;
        light->group = 1;
        light->red = red;
        light->amber = amber;
        light->green = green;
    }
    // Which lamps are lit, as "RAG" letters or '-' for a dim lamp.
    std::string lit() const {
        // Any colour other than the exact lit one counts as dim, so a lamp that was never painted
        // also reads '-'.
        std::string s;
        s += red->material.color == light->redLit ? 'R' : '-';
        s += amber->material.color == light->amberLit ? 'A' : '-';
        s += green->material.color == light->greenLit ? 'G' : '-';
        return s;
    }
    MeshRenderer *red, *amber, *green;
    TrafficLight* light;
};

}  // namespace

TEST(TrafficLight, LightsOneLampAtATimeFromTheSchedule) {
    TestWorld world({registerRenderTypes, registerTrafficTypes});
    world.frameTime = 0.25f;
    Pole pole(world);
    // Runs of equal lamps: group 1 waits red while group 0 runs (2 s), then green 1 s, amber 1 s.
    std::vector<std::pair<std::string, int>> runs;
    // 32 frames of 0.25 s cover 8 s, two full cycles. One second of green is 4 frames, and the red
    // through group 0's two seconds is 8.
    for (int frame = 0; frame < 32; ++frame) {
        world.step();
        std::string now = pole.lit();
        if (runs.empty() || runs.back().first != now) runs.push_back({now, 0});
        ++runs.back().second;
    }
    ASSERT_GE(runs.size(), 5u);
    EXPECT_EQ(runs[0].first, "R--");
    EXPECT_EQ(runs[1], std::make_pair(std::string("--G"), 4));
    EXPECT_EQ(runs[2], std::make_pair(std::string("-A-"), 4));
    EXPECT_EQ(runs[3], std::make_pair(std::string("R--"), 8));
    EXPECT_EQ(runs[4].first, "--G");
    EXPECT_EQ(pole.light->state(), SignalState::Red);  // 8 s: group 0's turn again
}

TEST(TrafficLight, NamesAJunctionTheGraphLacks) {
    TestWorld world({registerRenderTypes, registerTrafficTypes});
    Pole pole(world);
    // Has to change before the first step, because the junction is checked in onFirstRun.
    pole.light->junction = 9;
    world.step();
    EXPECT_TRUE(world.logged("TrafficLight on \"Pole\": junction 9 is not in test/lanes.json"));
    EXPECT_EQ(pole.lit(), "---");
}
