/*
 * Generates a rectangular street grid as a JSON lane document, parses it into a LaneGraph and
 * gives that to the network. Neighbouring crossings are joined by one straight lane each way, and
 * curved junction lanes then connect the lanes that meet. The road lanes must come first, because
 * the curves start and end at their end points and are added to their exit lists. Both kinds draw
 * ids from one counter, so an id names a single lane.
 */
#include "platform/traffic/TrafficGrid.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace vb {

namespace {

struct Road {
    int id;
    int from, to;  // crossing indices
    Vec3 dir;
};

// With y up, +z gives +x and +x gives -z, the driver's right. Swapping the operands would move
// traffic to the left side.
Vec3 rightOf(const Vec3& d) {
    return glm::cross(Vec3(0, 1, 0), d);
}

std::vector<Vec3> bend(const Vec3& a, const Vec3& da, const Vec3& b, const Vec3& db) {
    // Quadratic curve through the point where the two lane lines meet (straight on: the midpoint).
    Vec3 control = (a + b) * 0.5f;
    float cross = da.x * db.z - da.z * db.x;
    // Parallel directions have no single meeting point and would divide by almost zero, so they
    // keep the midpoint.
    if (std::abs(cross) > 1e-3f) {
        Vec3 ab = b - a;
        // Distance along da to the other line. From (0, 0) heading +z to (5, 5) heading +x, cross
        // is -1 and t is 5, which puts the control point at the corner (0, 5).
        float t = (ab.x * db.z - ab.z * db.x) / cross;
        control = a + da * t;
    }
    std::vector<Vec3> pts;
    for (int i = 0; i <= 8; ++i) {
        float t = float(i) / 8.0f;
        pts.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * control + t * t * b);
    }
    return pts;
}

}  // namespace

void buildTrafficGrid(TrafficNetwork& net, const TrafficGridSpec& g) {
    auto centre = [&](int c) {
        // Crossings are numbered row by row: with 3 columns, crossing 4 is column 1, row 1. The
        // column count must not be zero.
        return g.origin + Vec3(float(c % g.columns) * g.spacing, 0, float(c / g.columns) * g.spacing);
    };
    std::vector<Road> roads;
    int nextId = 0;
    int crossings = g.columns * g.rows;
    for (int c = 0; c < crossings; ++c) {
        int x = c % g.columns, z = c / g.columns;
        auto link = [&](int other) {
            Vec3 d = glm::normalize(centre(other) - centre(c));
            roads.push_back({nextId++, c, other, d});
            roads.push_back({nextId++, other, c, -d});
        };
        // Linking only towards higher x and z makes each street once. A 3 by 2 grid has 7 streets
        // and so 14 road lanes.
        if (x + 1 < g.columns) link(c + 1);
        if (z + 1 < g.rows) link(c + g.columns);
    }
    nlohmann::json lanes = nlohmann::json::object(), junctions = nlohmann::json::array();
    auto xyz = [](const Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); };
    float half = g.laneWidth * 0.5f;
    std::map<int, std::pair<Vec3, Vec3>> ends;  // road lane id -> first and last point
    for (const Road& r : roads) {
        Vec3 side = rightOf(r.dir) * half;
        // Both ends stop junctionHalf short of the crossing centres, leaving room for the curves.
        // The opposite lane has its direction reversed, so its side offset falls across the
        // street.
        Vec3 a = centre(r.from) + r.dir * g.junctionHalf + side,
             b = centre(r.to) - r.dir * g.junctionHalf + side;
        ends[r.id] = {a, b};
        lanes[std::to_string(r.id)] = {
            {"id", r.id},
            {"points", {xyz(a), xyz(b)}},
            {"width", g.laneWidth},
            {"speedLimit", g.speedLimit},
            {"kind", "road"},
            {"to", nlohmann::json::array()},
            {"signal", {{"junction", r.to}, {"group", std::abs(r.dir.x) > 0.5f ? 0 : 1}}}};
    }
    std::vector<nlohmann::json> crossingLanes(static_cast<size_t>(crossings), nlohmann::json::array());
    for (const Road& in : roads)
        for (const Road& out : roads) {
            // Keeps pairs that meet at the same crossing and drops U-turns. A crossing with four
            // neighbours gets 4 x 3 = 12 junction lanes; a lane into a crossing with one neighbour
            // gets no exit.
            if (out.from != in.to || out.to == in.from) continue;
            int id = nextId++;
            nlohmann::json points = nlohmann::json::array();
            for (const Vec3& p : bend(ends[in.id].second, in.dir, ends[out.id].first, out.dir))
                points.push_back(xyz(p));
            lanes[std::to_string(id)] = {{"id", id},
                                         {"points", points},
                                         {"width", g.laneWidth},
                                         {"speedLimit", g.speedLimit * 0.7f},
                                         {"kind", "junction"},
                                         {"to", {out.id}}};
            lanes[std::to_string(in.id)]["to"].push_back(id);
            crossingLanes[size_t(in.to)].push_back(id);
        }
    // The ids equal the crossing indices, which the road lanes already use in their signal
    // entries.
    for (int c = 0; c < crossings; ++c)
        junctions.push_back({{"id", c},
                             {"center", xyz(centre(c))},
                             {"lanes", crossingLanes[size_t(c)]},
                             {"phases",
                              {{{"group", 0}, {"green", g.green}, {"amber", g.amber}},
                               {{"group", 1}, {"green", g.green}, {"amber", g.amber}}}},
                             {"offset", float(c) * 4.0f}});
    nlohmann::json doc = {{"lanes", nlohmann::json::array()}, {"junctions", junctions}};
    // The string keys served only to find a lane while adding exits. They sort as text, "10"
    // before "2", so lanes are identified by their id field, not by their place in the list.
    for (auto& [key, lane] : lanes.items()) doc["lanes"].push_back(lane);
    std::string error;
    std::shared_ptr<const LaneGraph> graph = LaneGraph::parse(doc.dump(), error);
    if (!graph) log("street grid: " + error);
    net.use(graph);
}

}  // namespace vb
