#include "autoplay/RoadRoute.h"

#include <algorithm>
#include <limits>
#include <map>
#include <queue>

namespace vb {

namespace {

struct OnRoad {
    size_t road;
    Vec2 at;
};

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

// Junctions are the roads' ends; the way's own two ends join the graph through the road they lie on.
class RoadGraph {
public:
    int node(Vec2 p) {
        for (size_t i = 0; i < points_.size(); ++i)
            if (glm::distance(points_[i], p) < 0.5f) return int(i);
        points_.push_back(p);
        links_.emplace_back();
        return int(points_.size() - 1);
    }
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
        for (int n = to; n >= 0; n = previous[size_t(n)]) way.push_back(n);
        std::reverse(way.begin(), way.end());
        return way.front() == from ? way : std::vector<int>{};
    }

private:
    std::vector<Vec2> points_;
    std::vector<std::vector<std::pair<int, float>>> links_;
};

}  // namespace

std::vector<Vec2> roadRoute(const CityMap& map, Vec2 from, Vec2 to) {
    if (map.roads.empty()) return {to};
    OnRoad start = nearestRoadPoint(map, from), end = nearestRoadPoint(map, to);
    RoadGraph graph;
    for (const CityMap::Road& r : map.roads) graph.link(graph.node(r.a), graph.node(r.b));
    int s = graph.node(start.at), e = graph.node(end.at);
    auto joinRoad = [&](int n, const OnRoad& on) {
        graph.link(n, graph.node(map.roads[on.road].a));
        graph.link(n, graph.node(map.roads[on.road].b));
    };
    joinRoad(s, start);
    joinRoad(e, end);
    if (start.road == end.road) graph.link(s, e);
    std::vector<Vec2> way;
    for (int n : graph.shortest(s, e)) way.push_back(graph.point(n));
    way.push_back(to);
    return way;
}

}  // namespace vb
