#include "platform/traffic/TrafficGrid.h"

#include <map>

namespace vb {

namespace {

struct Road {
    int id;
    int from, to;  // crossing indices
    Vec3 dir;
};

Vec3 rightOf(const Vec3& d) {
    return glm::cross(Vec3(0, 1, 0), d);
}

std::vector<Vec3> bend(const Vec3& a, const Vec3& da, const Vec3& b, const Vec3& db) {
    // Quadratic curve through the point where the two lane lines meet (straight on: the midpoint).
    Vec3 control = (a + b) * 0.5f;
    float cross = da.x * db.z - da.z * db.x;
    if (std::abs(cross) > 1e-3f) {
        Vec3 ab = b - a;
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
        if (x + 1 < g.columns) link(c + 1);
        if (z + 1 < g.rows) link(c + g.columns);
    }
    std::map<int, TrafficLane> lanes;
    float half = g.laneWidth * 0.5f;
    for (const Road& r : roads) {
        TrafficLane l;
        l.id = r.id;
        l.width = g.laneWidth;
        l.speedLimit = g.speedLimit;
        Vec3 side = rightOf(r.dir) * half;
        l.points = {centre(r.from) + r.dir * g.junctionHalf + side,
                    centre(r.to) - r.dir * g.junctionHalf + side};
        l.signalJunction = r.to;
        l.signalGroup = std::abs(r.dir.x) > 0.5f ? 0 : 1;
        lanes[r.id] = l;
    }
    std::vector<TrafficJunction> junctions(static_cast<size_t>(crossings));
    for (int c = 0; c < crossings; ++c) {
        junctions[size_t(c)].id = c;
        junctions[size_t(c)].center = centre(c);
        junctions[size_t(c)].phases = {{0, g.green, g.amber}, {1, g.green, g.amber}};
        junctions[size_t(c)].offset = float(c) * 4.0f;
    }
    for (const Road& in : roads)
        for (const Road& out : roads) {
            if (out.from != in.to || out.to == in.from) continue;
            TrafficLane j;
            j.id = nextId++;
            j.width = g.laneWidth;
            j.speedLimit = g.speedLimit * 0.7f;
            j.junction = true;
            j.points = bend(lanes[in.id].points.back(), in.dir, lanes[out.id].points.front(), out.dir);
            j.to = {out.id};
            lanes[in.id].to.push_back(j.id);
            junctions[size_t(in.to)].lanes.push_back(j.id);
            lanes[j.id] = j;
        }
    for (auto& [id, l] : lanes) net.addLane(std::move(l));
    for (auto& j : junctions) net.addJunction(std::move(j));
}

}  // namespace vb
