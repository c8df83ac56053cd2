/*
 * Turns the city's nodes, segments and blocks into the traffic document: lanes, junction signals,
 * parking bays, spawn points and crossings. makeLanes() first records which arms each node has,
 * then lays the road lanes, then joins them inside the junctions. That order is required, because
 * the joining step looks up arms and road lanes already made. The remaining parts read the
 * finished lanes or the layout.
 */
#include "city/CityLanes.h"

#include <array>
#include <cmath>
#include <map>

namespace city {

double cm(float v) {
    double r = std::round(double(v) * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;  // no "-0.0" in the files
}

Json xyz(float x, float y, float z) {
    return Json::array({cm(x), cm(y), cm(z)});
}

namespace {

struct P {
    float x, z;
};
P operator+(P a, P b) {
    return {a.x + b.x, a.z + b.z};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.z - b.z};
}
P operator*(P a, float s) {
    return {a.x * s, a.z * s};
}
float dot(P a, P b) {
    return a.x * b.x + a.z * b.z;
}
P rightOf(P d) {
    return {d.z, -d.x};
}  // right-hand side when driving along d (+Y up)

// Directions 0..3: +X, +Z, -X, -Z. Turning right from +X heads to -Z.
const std::array<P, 4> kDir{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
int opposite(int d) {
    return (d + 2) % 4;
}
// Adds 3 instead of subtracting 1, so the remainder cannot go negative: from 0 (+X) it gives 3
// (-Z).
int rightTurn(int d) {
    return (d + 3) % 4;
}
int leftTurn(int d) {
    return (d + 1) % 4;
}
int groupOf(int d) {
    return d % 2;
}  // along X: 0, along Z: 1

// Keeps the exact ends of a road lane, so that junction curves begin and finish on them.
struct RoadLane {
    int id;
    P start, end;
};

// Grows the lane list. A lane's id is also its index in lanes, so each nextId++ must be matched by
// one push_back, in the same order; connect() relies on this.
struct Builder {
    explicit Builder(const CityLayout& c) : city(c) {}
    const CityLayout& city;
    Json lanes = Json::array();
    // (node, direction of travel, lane index) -> road lane id leaving / arriving there
    std::map<std::array<int, 3>, RoadLane> leaving, arriving;
    // Ids of the lanes inside each junction, by node.
    std::map<int, std::vector<int>> junctionLanes;
    // arms[n][d] is true when a road leaves node n in direction d. It must be filled before
    // junction() runs.
    std::vector<std::array<bool, 4>> arms;
    int nextId = 0;

    P at(int node) const { return {city.nodes[size_t(node)].x, city.nodes[size_t(node)].z}; }

    static float offset(int k) { return kLaneWidth * (float(k) + 0.5f); }  // 0: beside the centre line

    Json points(const std::vector<P>& ps) const {
        Json out = Json::array();
        for (P p : ps) out.push_back(xyz(p.x, 0.0f, p.z));
        return out;
    }

    // Lays the lanes for one direction of travel, stopping kJunctionReach short of both nodes to
    // leave room for the turns. Both maps are keyed by the travel direction d, so a lane arriving
    // with d comes in over the arm opposite(d).
    void roadLanes(int from, int to, int d) {
        const P dir = kDir[size_t(d)];
        for (int k = 0; k < kLanesEachWay; ++k) {
            P side = rightOf(dir) * offset(k);
            RoadLane lane{nextId++, at(from) + dir * kJunctionReach + side,
                          at(to) - dir * kJunctionReach + side};
            leaving[{from, d, k}] = lane;
            arriving[{to, d, k}] = lane;
            Json j;
            j["id"] = lane.id;
            j["points"] = points({lane.start, lane.end});
            j["width"] = cm(kLaneWidth);
            j["speedLimit"] = cm(kRoadSpeed);
            j["kind"] = "road";
            j["to"] = Json::array();
            if (city.nodes[size_t(to)].signalled()) j["signal"] = {{"junction", to}, {"group", groupOf(d)}};
            lanes.push_back(j);
        }
    }

    // Quarter turns bend through the corner where the two lanes' lines meet.
    std::vector<P> curve(P a, P b, P din) const {
        // Less than a centimetre of sideways shift counts as straight on, and two points are
        // enough.
        if (std::fabs(dot(b - a, rightOf(din))) < 0.01f) return {a, b};
        // The corner lies ahead of a, level with b. From (-10, -2) heading +X to (-2, -10), dot(b
        // - a, din) is 8, so the control point is (-2, -2). The seven points below follow the
        // quadratic Bezier curve through a and b.
        P control = a + din * dot(b - a, din);
        std::vector<P> out;
        for (int i = 0; i <= 6; ++i) {
            float t = float(i) / 6.0f;
            out.push_back(a * ((1 - t) * (1 - t)) + control * (2 * (1 - t) * t) + b * (t * t));
        }
        return out;
    }

    // Adds one lane across the junction and links it both ways: it leads to the outgoing road
    // lane, and the incoming one lists it in "to". Both road lanes must exist already, since at()
    // throws for a missing key.
    void connect(int node, int din, int k, int dout, int kout) {
        const RoadLane& in = arriving.at({node, din, k});
        const RoadLane& out = leaving.at({node, dout, kout});
        const int id = nextId++;
        Json j;
        j["id"] = id;
        j["points"] = points(curve(in.end, out.start, kDir[size_t(din)]));
        j["width"] = cm(kLaneWidth);
        j["speedLimit"] = cm(din == dout ? kRoadSpeed : kTurnSpeed);
        j["kind"] = "junction";
        j["to"] = Json::array({out.id});
        lanes[size_t(in.id)]["to"].push_back(id);
        lanes.push_back(j);
        junctionLanes[node].push_back(id);
    }

    // Straight on keeps its lane; the outer lane turns right and the inner lane left, into either
    // lane; a lane whose own moves all lead nowhere here (a bend) may take any turn.
    void junction(int node) {
        for (int din = 0; din < 4; ++din) {
            if (!arms[size_t(node)][size_t(opposite(din))]) continue;  // nothing arrives heading din
            for (int k = 0; k < kLanesEachWay; ++k) {
                bool any = false;
                auto open = [&](int d) { return arms[size_t(node)][size_t(d)]; };
                if (open(din)) connect(node, din, k, din, k), any = true;
                // Lane 0 runs beside the centre line, so it is the inner one, and the highest
                // index is the outer one.
                bool outer = k == kLanesEachWay - 1, inner = k == 0;
                for (int turn : {rightTurn(din), leftTurn(din)}) {
                    bool allowed = turn == rightTurn(din) ? outer : inner;
                    if (open(turn) && allowed) {
                        for (int kout = 0; kout < kLanesEachWay; ++kout) connect(node, din, k, turn, kout);
                        any = true;
                    }
                }
                // At a bend with just a right turn, the inner lane has found nothing so far and
                // takes that turn below. At a dead end neither turn is open, so "to" stays empty;
                // no U-turn is made.
                if (any) continue;
                for (int turn : {rightTurn(din), leftTurn(din)})
                    if (open(turn))
                        for (int kout = 0; kout < kLanesEachWay; ++kout) connect(node, din, k, turn, kout);
            }
        }
    }
};

// Assumes segments run along an axis. X is compared first, so a node further along both +X and +Z
// would give 0.
int directionBetween(const CityLayout& c, int a, int b) {
    const Node &na = c.nodes[size_t(a)], &nb = c.nodes[size_t(b)];
    if (nb.x > na.x) return 0;
    if (nb.z > na.z) return 1;
    if (nb.x < na.x) return 2;
    return 3;
}

// lanesAt is not const because operator[] adds an empty list for a node without junction lanes.
Json junctions(const CityLayout& c, Rng& rng, std::map<int, std::vector<int>>& lanesAt) {
    Json out = Json::array();
    for (size_t n = 0; n < c.nodes.size(); ++n) {
        const float green0 = std::round(rng.uniform(14.0f, 22.0f)),
                    green1 = std::round(rng.uniform(12.0f, 20.0f));
        // The 6 is the two ambers of 3. Greens of 18 and 15 make a cycle of 39, and the offset is
        // then drawn from 0 to 38, inside one cycle.
        const float cycle = green0 + green1 + 6.0f;
        Json j;
        j["id"] = int(n);
        j["center"] = xyz(c.nodes[n].x, 0.0f, c.nodes[n].z);
        j["lanes"] = lanesAt[int(n)];
        j["phases"] = Json::array({{{"group", 0}, {"green", cm(green0)}, {"amber", 3.0}},
                                   {{"group", 1}, {"green", cm(green1)}, {"amber", 3.0}}});
        j["offset"] = cm(std::round(rng.uniform(0.0f, cycle - 1.0f)));
        out.push_back(j);
    }
    return out;
}

// A point anywhere in a block counts, lots included.
bool onSidewalk(const CityLayout& c, P p) {
    for (const Block& b : c.blocks)
        if (b.area.contains(p.x, p.z)) return true;
    return false;
}

// One crossing over each arm of a signalled junction that has sidewalk at both ends.
Json crossings(const CityLayout& c, const std::vector<std::array<bool, 4>>& arms) {
    Json out = Json::array();
    for (size_t n = 0; n < c.nodes.size(); ++n) {
        if (!c.nodes[n].signalled()) continue;
        for (int d = 0; d < 4; ++d) {
            if (!arms[n][size_t(d)]) continue;
            P mid = P{c.nodes[n].x, c.nodes[n].z} + kDir[size_t(d)] * (kRoadHalfWidth + 1.5f);
            // The ends lie 1 beyond the road's edge on either side. Where one of them falls
            // outside the blocks, the crossing is dropped.
            P across = rightOf(kDir[size_t(d)]) * (kRoadHalfWidth + 1.0f);
            P a = mid - across, b = mid + across;
            if (!onSidewalk(c, a) || !onSidewalk(c, b)) continue;
            out.push_back({{"a", xyz(a.x, kKerb, a.z)},
                           {"b", xyz(b.x, kKerb, b.z)},
                           {"junction", int(n)},
                           {"group", groupOf(d)}});
        }
    }
    return out;
}

// Car-park bays face the lot's longer side; each joins the outer lane nearest to it.
Json parking(const CityLayout& c, const Json& lanes) {
    Json out = Json::array();
    for (const Block& b : c.blocks)
        for (const Lot& lot : b.lots) {
            // A lot without floors is treated as a car park.
            if (lot.floors > 0) continue;
            const Rect r = lot.area.inset(1.5f);
            const bool rowsAlongX = r.width() >= r.depth();
            const float length = rowsAlongX ? r.width() : r.depth();
            // Bays are 2.8 wide and the rest of the row stays empty: a length of 20 gives 7 bays
            // and leaves 0.4 at the far end.
            const int bays = int(length / 2.8f);
            for (int row = 0; row < 2; ++row)
                for (int i = 0; i < bays; ++i) {
                    float t = (float(i) + 0.5f) * 2.8f;
                    P p = rowsAlongX ? P{r.minX + t, row == 0 ? r.minZ + 2.5f : r.maxZ - 2.5f}
                                     : P{row == 0 ? r.minX + 2.5f : r.maxX - 2.5f, r.minZ + t};
                    float yaw = rowsAlongX ? (row == 0 ? 0.0f : 180.0f) : (row == 0 ? 90.0f : 270.0f);
                    int best = -1;
                    float bestDistance = 1e9f;
                    // Compares squared distances to the end points of road lanes; junction lanes
                    // are skipped. On a tie the earlier lane stays, and with no road lanes the
                    // result is -1.
                    for (const Json& lane : lanes) {
                        if (lane["kind"] != "road") continue;
                        for (const Json& q : lane["points"]) {
                            float dx = q[0].get<float>() - p.x, dz = q[2].get<float>() - p.z;
                            float dist = dx * dx + dz * dz;
                            if (dist < bestDistance) bestDistance = dist, best = lane["id"].get<int>();
                        }
                    }
                    out.push_back({{"position", xyz(p.x, kKerb, p.z)}, {"yaw", cm(yaw)}, {"lane", best}});
                }
        }
    return out;
}

Json pedestrianSpawns(const CityLayout& c) {
    Json out = Json::array();
    for (const Block& b : c.blocks) {
        const Rect walk = b.area.inset(kSidewalk * 0.5f);
        for (float x = walk.minX; x < walk.maxX; x += 24.0f) {
            out.push_back(xyz(x, kKerb, walk.minZ));
            out.push_back(xyz(x, kKerb, walk.maxZ));
        }
        // Starts one step in, because the loop above has already placed the points at walk.minZ.
        for (float z = walk.minZ + 24.0f; z < walk.maxZ; z += 24.0f) {
            out.push_back(xyz(walk.minX, kKerb, z));
            out.push_back(xyz(walk.maxX, kKerb, z));
        }
    }
    return out;
}

}  // namespace

Json makeLanes(const CityLayout& city) {
    Builder b(city);
    // Each segment marks an arm at both of its nodes, in opposite directions.
    b.arms.assign(city.nodes.size(), {false, false, false, false});
    for (const Segment& s : city.segments) {
        int d = directionBetween(city, s.a, s.b);
        b.arms[size_t(s.a)][size_t(d)] = true;
        b.arms[size_t(s.b)][size_t(opposite(d))] = true;
    }
    for (const Segment& s : city.segments) {
        int d = directionBetween(city, s.a, s.b);
        b.roadLanes(s.a, s.b, d);
        b.roadLanes(s.b, s.a, opposite(d));
    }
    for (size_t n = 0; n < city.nodes.size(); ++n) b.junction(int(n));

    // The signal timings are the one random part here, and they follow from the city's seed.
    Rng rng(city.seed ^ 0x5157A1u);
    Json doc;
    doc["seed"] = city.seed;
    doc["lanes"] = b.lanes;
    doc["junctions"] = junctions(city, rng, b.junctionLanes);
    doc["parking"] = parking(city, b.lanes);
    Json spawns = Json::array();
    for (const Json& lane : b.lanes)
        if (lane["kind"] == "road") {
            // Road lanes have exactly two points, so half the distance between them is the middle
            // of the lane, where the vehicle starts.
            const Json& p = lane["points"];
            float dx = p[1][0].get<float>() - p[0][0].get<float>(),
                  dz = p[1][2].get<float>() - p[0][2].get<float>();
            spawns.push_back({{"lane", lane["id"]}, {"s", cm(std::hypot(dx, dz) * 0.5f)}});
        }
    doc["vehicleSpawns"] = spawns;
    doc["pedestrianSpawns"] = pedestrianSpawns(city);
    doc["crossings"] = crossings(city, b.arms);
    return doc;
}

}  // namespace city
