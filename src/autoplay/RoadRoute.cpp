/*
 * Finds a way along the roads as a shortest path over a graph of road points. Each road is cut at
 * its ends and at its crossings with other roads, and neighbouring cuts are linked. The trip's two
 * ends then join at the nearest points of their roads, Dijkstra's search picks the points between
 * them, and the goal itself is added last. The graph is built afresh on each call, so nothing
 * carries over.
 */
#include "autoplay/RoadRoute.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <queue>

namespace vb {

namespace {

struct OnRoad {
    size_t road;
    Vec2 at;
};

// Projects p onto each road and clamps to the road's ends; a road of no length counts as its point
// a. For a road from (0, 0) to (100, 0) and p at (30, 4), t is 0.3 and the point is (30, 0), 4 m
// away. The first road wins a tie. The map needs at least one road, or the index returned names
// none.
OnRoad nearestRoadPoint(const CityMap& map, Vec2 p) {
    OnRoad best{0, p};
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < map.roads.size(); ++i) {
        const CityMap::Road& r = map.roads[i];
        Vec2 ab = r.b - r.a;
        float t =
            glm::dot(ab, ab) > 0.0f ? std::clamp(glm::dot(p - r.a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
        Vec2 at = r.a + ab * t;
        if (float d = glm::distance(at, p); d < bestDistance) {
            bestDistance = d;
            best = {i, at};
        }
    }
    return best;
}

constexpr float kJoined = 1.0f;  // metres within which two road points are one junction

// Not clamped: a result below 0 or above 1 means p lies past an end of the road.
float along(const CityMap::Road& r, Vec2 p) {
    Vec2 ab = r.b - r.a;
    return glm::dot(ab, ab) > 0.0f ? glm::dot(p - r.a, ab) / glm::dot(ab, ab) : 0.0f;
}

bool onRoad(const CityMap::Road& r, Vec2 p) {
    float t = along(r, p);
    return t >= 0.0f && t <= 1.0f && glm::distance(r.a + (r.b - r.a) * t, p) < kJoined;
}

// Where two roads cross, if they do: streets meet at their ends, but also where one runs into the middle
// of another or across it.
std::optional<Vec2> crossing(const CityMap::Road& r, const CityMap::Road& q) {
    Vec2 d = r.b - r.a, e = q.b - q.a;
    float denom = d.x * e.y - d.y * e.x;
    // Parallel roads, and roads of no length, have no single crossing; those laid end to end still
    // connect, because node merges their ends.
    if (std::abs(denom) < 1e-6f) return std::nullopt;
    Vec2 w = q.a - r.a;
    // Solves r.a + d * t = q.a + e * s for t by cross products. For (-200, 0) to (200, 0) against
    // (0, -100) to (0, 100), denom is 80000 and t is 40000 / 80000 = 0.5, which gives (0, 0). Both
    // lines are endless here, so onRoad then checks that the point lies on each road.
    float t = (w.x * e.y - w.y * e.x) / denom;
    Vec2 at = r.a + d * t;
    if (onRoad(r, at) && onRoad(q, at)) return at;
    return std::nullopt;
}

// Junctions are where roads end or cross; the way's own two ends join the graph through the road they
// lie on.
class RoadGraph {
public:
    // Reuses the first point within kJoined of p; this merging is what connects one road to
    // another. Points are never removed, so an index stays good for the graph's life.
    int node(Vec2 p) {
        for (size_t i = 0; i < points_.size(); ++i)
            if (glm::distance(points_[i], p) < kJoined) return int(i);
        points_.push_back(p);
        links_.emplace_back();
        return int(points_.size() - 1);
    }
    // A crossing at a road's own end is listed twice and so links a node to itself. That costs 0
    // and cannot shorten any path, so it does no harm to the search.
    void link(int a, int b) {
        float d = glm::distance(points_[size_t(a)], points_[size_t(b)]);
        links_[size_t(a)].push_back({b, d});
        links_[size_t(b)].push_back({a, d});
    }
    Vec2 point(int n) const { return points_[size_t(n)]; }

    std::vector<int> shortest(int from, int to) const {
        std::vector<float> cost(points_.size(), std::numeric_limits<float>::max());
        std::vector<int> previous(points_.size(), -1);
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        cost[size_t(from)] = 0.0f;
        open.push({0.0f, from});
        while (!open.empty()) {
            auto [c, n] = open.top();
            open.pop();
            // A cheaper way pushes a second entry and leaves the old one in the queue, so outdated
            // entries are skipped here.
            if (c > cost[size_t(n)]) continue;
            if (n == to) break;
            for (auto [next, d] : links_[size_t(n)])
                if (c + d < cost[size_t(next)]) {
                    cost[size_t(next)] = c + d;
                    previous[size_t(next)] = n;
                    open.push({c + d, next});
                }
        }
        std::vector<int> way;
        // Walks back from the goal until previous is -1. If the goal was not reached, the walk
        // holds only the goal, its front is not from, and an empty way is returned.
        for (int n = to; n >= 0; n = previous[size_t(n)]) way.push_back(n);
        std::reverse(way.begin(), way.end());
        return way.front() == from ? way : std::vector<int>{};
    }

private:
    std::vector<Vec2> points_;
    std::vector<std::vector<std::pair<int, float>>> links_;
};

}  // namespace

// Each road's junctions, from its start to its end.
std::vector<std::vector<Vec2>> junctionsOf(const CityMap& map) {
    std::vector<std::vector<Vec2>> junctions(map.roads.size());
    for (size_t i = 0; i < map.roads.size(); ++i) {
        const CityMap::Road& r = map.roads[i];
        std::vector<Vec2>& on = junctions[i];
        on = {r.a, r.b};
        for (size_t j = 0; j < map.roads.size(); ++j)
            if (j != i)
                if (auto at = crossing(r, map.roads[j])) on.push_back(*at);
        // roadRoute links each point to the next in this list, so without the order it would link
        // points past the junctions between them.
        std::sort(on.begin(), on.end(), [&](Vec2 p, Vec2 q) { return along(r, p) < along(r, q); });
    }
    return junctions;
}

std::vector<Vec2> roadRoute(const CityMap& map, Vec2 from, Vec2 to) {
    if (map.roads.empty()) return {to};
    OnRoad start = nearestRoadPoint(map, from), end = nearestRoadPoint(map, to);
    RoadGraph graph;
    std::vector<std::vector<Vec2>> junctions = junctionsOf(map);
    for (const std::vector<Vec2>& on : junctions)
        for (size_t k = 1; k < on.size(); ++k) graph.link(graph.node(on[k - 1]), graph.node(on[k]));
    int s = graph.node(start.at), e = graph.node(end.at);
    // Straight along its road to each of the road's junctions.
    auto joinRoad = [&](int n, const OnRoad& on) {
        for (Vec2 junction : junctions[on.road])
            if (int j = graph.node(junction); j != n) graph.link(n, j);
    };
    joinRoad(s, start);
    joinRoad(e, end);
    // On a shared road the direct link spares a trip by way of a junction: from 20 to 60 on a 100
    // m street it is 40 m, against 80 m by the near end.
    if (start.road == end.road) graph.link(s, e);
    std::vector<Vec2> way;
    // If no roads connect the two ends, this adds nothing and the way is the goal alone.
    for (int n : graph.shortest(s, e)) way.push_back(graph.point(n));
    way.push_back(to);
    return way;
}

}  // namespace vb
