/*
 * Checks generated cities by collecting faults as text: networkFaults inspects the streets, blocks
 * and lots of a CityLayout, and laneFaults inspects a parsed lane graph against the layout it
 * belongs to. An empty list means that none of the checks fired, which the tests expect for a
 * range of seeds and for the committed lane file. Other tests damage a good layout or lane graph
 * on purpose and expect the matching line to appear, which shows that the checks can fail. planOf
 * and cityBytes flatten a city into a string so that two cities can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "city/CityScene.h"
#include "platform/testing/TestWorld.h"
#include "platform/traffic/LaneGraph.h"

using namespace city;

namespace {

// The carriageway of a segment plus its junction boxes, as a rectangle.
Rect strip(const CityLayout& c, const Segment& s) {
    const Node &a = c.nodes[size_t(s.a)], &b = c.nodes[size_t(s.b)];
    // Widening by half a road in both directions also covers the junction box at each end. A
    // block's edge lies exactly on this border, which overlaps() does not count because it
    // compares strictly.
    return {std::min(a.x, b.x) - kRoadHalfWidth, std::min(a.z, b.z) - kRoadHalfWidth,
            std::max(a.x, b.x) + kRoadHalfWidth, std::max(a.z, b.z) + kRoadHalfWidth};
}

// Proper crossing of two segments' centre lines (touching at a shared end does not count).
bool cross(const Node& p1, const Node& p2, const Node& q1, const Node& q2) {
    // Twice the signed area of the triangle a, b, p: the sign tells which side of the line p is
    // on, and zero means on it.
    auto side = [](const Node& a, const Node& b, const Node& p) {
        return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
    };
    float d1 = side(q1, q2, p1), d2 = side(q1, q2, p2), d3 = side(p1, p2, q1), d4 = side(p1, p2, q2);
    // Each segment's ends must lie strictly on opposite sides of the other, so a shared node,
    // which gives a zero, is no crossing.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Failure modes of a generated road network, each as a line naming what went wrong; empty when sound.
std::vector<std::string> networkFaults(const CityLayout& c) {
    std::vector<std::string> faults;
    std::set<std::pair<int, int>> seen;
    for (size_t i = 0; i < c.segments.size(); ++i) {
        const Segment& s = c.segments[i];
        if (!seen.insert({std::min(s.a, s.b), std::max(s.a, s.b)}).second)
            faults.push_back("duplicate segment");
        const Node &a = c.nodes[size_t(s.a)], &b = c.nodes[size_t(s.b)];
        // Each junction takes 10.5 m (7 + 3.5) and two cars need 9 m, so centres less than 30 m
        // apart are reported.
        float free = std::hypot(b.x - a.x, b.z - a.z) - 2.0f * kJunctionReach;
        if (free < 2.0f * kCarLength) faults.push_back("junctions closer than two car lengths");
        for (size_t j = i + 1; j < c.segments.size(); ++j) {
            const Segment& t = c.segments[j];
            if (cross(a, b, c.nodes[size_t(t.a)], c.nodes[size_t(t.b)]))
                faults.push_back("roads cross without a junction");
            bool parallelOverlap =
                s.alongX == t.alongX &&
                strip(c, s).inset(kRoadHalfWidth + 0.01f).overlaps(strip(c, t).inset(kRoadHalfWidth - 0.01f));
            if (parallelOverlap && s.a != t.a && s.b != t.b && s.a != t.b && s.b != t.a)
                faults.push_back("overlapping segments");
        }
    }
    // Arms at each node at least 30 degrees apart; no node left with a single arm.
    std::vector<std::vector<float>> angles(c.nodes.size());
    for (const Segment& s : c.segments) {
        const Node &a = c.nodes[size_t(s.a)], &b = c.nodes[size_t(s.b)];
        angles[size_t(s.a)].push_back(std::atan2(b.z - a.z, b.x - a.x));
        angles[size_t(s.b)].push_back(std::atan2(a.z - b.z, a.x - b.x));
    }
    for (const auto& arms : angles) {
        // A node with no road at all passes here; the walk from node 0 below reports it as a
        // separate piece.
        if (arms.size() == 1) faults.push_back("dead-end road");
        for (size_t i = 0; i < arms.size(); ++i)
            for (size_t j = i + 1; j < arms.size(); ++j) {
                // remainder folds the difference into -pi to pi, so arms at 170 and -170 degrees
                // come out 20 apart rather than 340.
                float d = std::fabs(std::remainder(arms[i] - arms[j], 6.2831853f));
                if (d < 0.5235988f) faults.push_back("arms under 30 degrees apart");
            }
    }
    // Lots, buildings and blocks stay off every carriageway.
    for (const Block& b : c.blocks)
        for (const Segment& s : c.segments) {
            const Rect road = strip(c, s);
            if (b.area.overlaps(road)) faults.push_back("block over a road");
            for (const Lot& lot : b.lots)
                if (lot.area.overlaps(road)) faults.push_back("lot over a road");
        }
    // One network: every node reachable from the first.
    std::vector<std::vector<int>> next(c.nodes.size());
    for (const Segment& s : c.segments) next[size_t(s.a)].push_back(s.b), next[size_t(s.b)].push_back(s.a);
    std::vector<bool> reached(c.nodes.size(), false);
    std::vector<int> todo{0};
    reached[0] = true;
    while (!todo.empty()) {
        int n = todo.back();
        todo.pop_back();
        for (int m : next[size_t(n)])
            if (!reached[size_t(m)]) reached[size_t(m)] = true, todo.push_back(m);
    }
    if (std::count(reached.begin(), reached.end(), false) > 0) faults.push_back("network in several pieces");
    return faults;
}

// What makes one city differ from another: its streets, its blocks and every lot on them.
std::string planOf(const CityLayout& c) {
    std::string plan;
    // Lengths go in as whole centimetres, 83.5 as 8350. The seed is left out, so two seeds with
    // equal streets and lots give equal strings.
    auto put = [&](float v) { plan += std::to_string(int(std::lround(v * 100.0f))) + ","; };
    for (float x : c.roadX) put(x);
    for (float z : c.roadZ) put(z);
    for (const Segment& s : c.segments) plan += std::to_string(s.a) + "-" + std::to_string(s.b) + ",";
    for (const Block& b : c.blocks) {
        plan += std::to_string(int(b.kind));
        for (const Lot& lot : b.lots) put(lot.area.minX), put(lot.area.minZ), put(float(lot.floors));
    }
    return plan;
}

std::string cityBytes(const CityFiles& files) {
    std::string all;
    for (const auto& [path, _] : files.json) all += path + fileBytes(files, path);
    return all;
}

std::shared_ptr<vb::LaneGraph> graphOf(const Json& lanes) {
    std::string error;
    auto g = vb::LaneGraph::parse(lanes.dump(), error);
    // EXPECT rather than ASSERT, since an ASSERT can only leave a void function; g may therefore
    // be null on return.
    EXPECT_TRUE(g) << error;
    return g;
}

// Lanes reachable from the first one, following "to" forwards or backwards.
size_t reachable(const vb::LaneGraph& g, bool backwards) {
    std::vector<std::vector<int>> next(g.lanes.size());
    for (size_t i = 0; i < g.lanes.size(); ++i)
        for (int to : g.lanes[i].to) {
            size_t j = size_t(to);  // ids are dense: lane i has id i
            // Turning the edges round makes the same walk count the lanes that can reach lane 0
            // instead of those it can reach.
            backwards ? next[j].push_back(int(i)) : next[i].push_back(int(j));
        }
    std::vector<bool> seen(g.lanes.size(), false);
    std::vector<int> todo{0};
    seen[0] = true;
    size_t count = 1;
    while (!todo.empty()) {
        int n = todo.back();
        todo.pop_back();
        for (int m : next[size_t(n)])
            if (!seen[size_t(m)]) seen[size_t(m)] = true, ++count, todo.push_back(m);
    }
    return count;
}

bool segmentHitsRect(vb::Vec3 a, vb::Vec3 b, const Rect& r) {
    // Tests 21 evenly spaced points, both ends included: every 4 m on an 80 m segment. A car
    // park's footprint is all zeros and contains no point, so lanes can't hit it.
    for (int k = 0; k <= 20; ++k) {
        vb::Vec3 p = a + (b - a) * (float(k) / 20.0f);
        if (r.contains(p.x, p.z)) return true;
    }
    return false;
}

// The lane graph's own faults: pieces, dead ends, gaps between joined lanes, lanes through buildings.
std::vector<std::string> laneFaults(const CityLayout& c, const vb::LaneGraph& g) {
    std::vector<std::string> faults;
    // reachable() uses ids as indexes, so it must not run on a graph whose numbering has gaps.
    for (size_t i = 0; i < g.lanes.size(); ++i)
        if (g.lanes[i].id != int(i)) return {"lane ids are not dense"};
    // If lane 0 reaches every lane and every lane reaches lane 0, any lane can get to any other by
    // way of it.
    if (reachable(g, false) != g.lanes.size() || reachable(g, true) != g.lanes.size())
        faults.push_back("lane graph not strongly connected");
    for (const vb::Lane& lane : g.lanes) {
        if (lane.to.empty()) faults.push_back("dead end at lane " + std::to_string(lane.id));
        for (int to : lane.to)
            if (glm::distance(lane.points.back(), g.lane(to)->points.front()) > 0.05f)
                faults.push_back("gap between lanes " + std::to_string(lane.id) + " and " +
                                 std::to_string(to));
        for (const Block& b : c.blocks) {
            for (const Lot& lot : b.lots)
                for (size_t p = 1; p < lane.points.size(); ++p)
                    if (segmentHitsRect(lane.points[p - 1], lane.points[p], lot.footprint))
                        faults.push_back("lane " + std::to_string(lane.id) + " through a building");
            for (size_t p = 1; p < lane.points.size(); ++p)
                if (segmentHitsRect(lane.points[p - 1], lane.points[p], b.area))
                    faults.push_back("lane " + std::to_string(lane.id) + " over a block");
        }
        // The junction number indexes the layout's nodes, so g must come from this same layout.
        // Corner nodes have two arms and so may carry no signal.
        if (lane.signal && !c.nodes[size_t(lane.signal->junction)].signalled())
            faults.push_back("signal at an unsignalled junction");
    }
    for (const vb::ParkingSpot& spot : g.parking)
        if (g.lane(spot.lane)->junction) faults.push_back("parking joins a junction lane");
    return faults;
}

}  // namespace

TEST(CityLayout, TwoHundredSeedsMakeSoundAndDistinctCities) {
    std::set<size_t> hashes;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        CityLayout c = makeLayout(seed);
        EXPECT_GE(c.blocks.size(), 60u);  // at most four pairs of the 8 x 8 blocks merge
        for (BlockKind kind : {BlockKind::Park, BlockKind::Plaza})
            EXPECT_EQ(std::count_if(c.blocks.begin(), c.blocks.end(),
                                    [&](const Block& b) { return b.kind == kind; }),
                      1)
                << "seed " << seed;
        std::vector<std::string> faults = networkFaults(c);
        // front() on an empty vector is undefined, but gtest builds the message only after the
        // check has failed, when there is a fault to show.
        EXPECT_TRUE(faults.empty()) << "seed " << seed << ": " << faults.front();
        hashes.insert(std::hash<std::string>{}(planOf(c)));
    }
    EXPECT_EQ(hashes.size(), 200u) << "some seeds made the same city";
}

TEST(CityLayout, TheSameSeedMakesTheSameFiles) {
    EXPECT_EQ(cityBytes(makeCity(makeLayout(42))), cityBytes(makeCity(makeLayout(42))));
    EXPECT_NE(cityBytes(makeCity(makeLayout(42))), cityBytes(makeCity(makeLayout(43))));
    // The plan digest tells cities apart wherever the files do.
    EXPECT_NE(planOf(makeLayout(42)), planOf(makeLayout(43)));
}

TEST(CityLayout, TheFaultCheckCatchesBrokenNetworks) {
    CityLayout good = makeLayout(3);
    ASSERT_TRUE(networkFaults(good).empty());
    struct Case {
        const char* fault;
        std::function<void(CityLayout&)> breakIt;
    } cases[] = {
        {"duplicate segment", [](CityLayout& c) { c.segments.push_back(c.segments[0]); }},
        {"network in several pieces",
         [](CityLayout& c) {
             // Node 0 is a corner and the place where the walk starts, so without its two roads it
             // reaches nothing else.
             std::erase_if(c.segments, [&](const Segment& s) { return s.a == 0 || s.b == 0; });
         }},
        {"roads cross without a junction",
         [](CityLayout& c) {
             // The new road runs 60 m along z, 10 m east of node 0, straight over the first road
             // of row 0, which is at least 72 m long. The 2 for arms has no effect here, as
             // networkFaults counts arms from the segments.
             c.nodes.push_back({c.nodes[0].x + 10, c.nodes[0].z - 30, 2});
             c.nodes.push_back({c.nodes[0].x + 10, c.nodes[0].z + 30, 2});
             c.segments.push_back({int(c.nodes.size()) - 2, int(c.nodes.size()) - 1, false});
         }},
        {"junctions closer than two car lengths", [](CityLayout& c) { c.nodes[1].x = c.nodes[0].x + 25.0f; }},
        {"lot over a road",
         [](CityLayout& c) {
             for (Block& b : c.blocks)
                 if (!b.lots.empty()) {
                     // splitLots stores the low corner first, so lot 0 starts at the inner edge of
                     // the west sidewalk; 12 m takes it across the 4 m of sidewalk and 8 m into
                     // the road.
                     b.lots[0].area.minX -= 12.0f;
                     return;
                 }
         }},
    };
    for (const Case& k : cases) {
        CityLayout broken = good;
        k.breakIt(broken);
        std::vector<std::string> faults = networkFaults(broken);
        // The damage can raise other faults too, such as dead ends, so the named one only has to
        // be among them.
        EXPECT_NE(std::find(faults.begin(), faults.end(), k.fault), faults.end()) << k.fault;
    }
}

TEST(CityLanes, EveryLaneReachesEveryOtherWithoutDeadEndsOrBuildings) {
    for (uint64_t seed : {1907ull, 1ull, 77ull, 150ull}) {
        CityLayout c = makeLayout(seed);
        auto g = graphOf(makeLanes(c));
        ASSERT_TRUE(g);
        std::vector<std::string> faults = laneFaults(c, *g);
        EXPECT_TRUE(faults.empty()) << "seed " << seed << ": " << faults.front() << " (" << faults.size()
                                    << " faults)";
        EXPECT_FALSE(g->parking.empty() && g->crossings.empty());
        EXPECT_GT(g->crossings.size(), 100u);
    }
}

TEST(CityLanes, TheCheckCatchesAGraphWithADeadEndOrAOneWayPiece) {
    CityLayout c = makeLayout(1907);
    Json lanes = makeLanes(c);
    Json deadEnd = lanes;
    // Nothing can be reached from lane 5 now, so the backwards walk from lane 0 misses it: one
    // change triggers both faults.
    deadEnd["lanes"][5]["to"] = Json::array();
    auto g = graphOf(deadEnd);
    std::vector<std::string> faults = laneFaults(c, *g);
    EXPECT_NE(std::find(faults.begin(), faults.end(), "dead end at lane 5"), faults.end());
    EXPECT_NE(std::find(faults.begin(), faults.end(), "lane graph not strongly connected"), faults.end());
}

TEST(CityLanes, TheCommittedCityIsTheOneTheGameReads) {
    std::string error;
    vb::AssetCache cache(vb::TestWorld::sourceDir() / "assets");
    vb::Asset<vb::LaneGraph> g = cache.load<vb::LaneGraph>("city/lanes.json", error);
    ASSERT_TRUE(g) << error;
    // The plan is rebuilt from the seed stored in the file, so a generator change that moves
    // blocks onto the committed lanes can show up here.
    CityLayout c = makeLayout(uint64_t(g->seed));
    EXPECT_TRUE(laneFaults(c, *g).empty());
    // Every signalled stop line has its lights and every junction's lights keep cycling.
    for (const vb::Lane& lane : g->lanes)
        if (lane.signal) {
            int greens = 0;
            // Takes 120 samples half a second apart. The bounds ask for 11 to 109 greens, so a
            // light that stays green or never turns green fails.
            for (float t = 0; t < 60.0f; t += 0.5f)
                greens += g->signalAt(lane.id, t) == vb::SignalState::Green;
            EXPECT_GT(greens, 10) << "lane " << lane.id;
            EXPECT_LT(greens, 110) << "lane " << lane.id;
        }
}
