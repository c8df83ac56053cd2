/*
 * Turns the JSON text of a lane graph into linked structures and answers position and signal
 * queries on them. parse() reads each section through small typed readers, and the first problem
 * throws BadGraph with the path of the bad value. Once the sections are read, index() builds the
 * tables from id to position and checks the references between entries, so it has to come last.
 * The lookups by id go through those tables, and the signal queries use them to reach
 * Junction::stateOf().
 */
#include "platform/traffic/LaneGraph.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace vb {

using json = nlohmann::json;

namespace {

// Thrown inside parsing only; parse() turns it into the error line.
struct BadGraph {
    std::string what;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw BadGraph{where + ": " + what};
}

// The key is checked first because operator[] on a const json does not insert a missing key and is
// undefined for one. The result refers into the document and is valid only as long as the document
// lives.
const json& member(const json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) fail(where, std::string("missing \"") + key + "\"");
    return j[key];
}

float number(const json& j, const char* key, const std::string& where) {
    const json& v = member(j, key, where);
    if (!v.is_number()) fail(where + "." + key, "expected a number");
    return v.get<float>();
}

// A value written as 2.0 is a floating point number to the JSON library and is refused, so no id
// is silently rounded.
int integer(const json& j, const char* key, const std::string& where) {
    const json& v = member(j, key, where);
    if (!v.is_number_integer()) fail(where + "." + key, "expected an integer");
    return v.get<int>();
}

const json& list(const json& j, const char* key, const std::string& where) {
    const json& v = member(j, key, where);
    if (!v.is_array()) fail(where + "." + key, "expected a list");
    return v;
}

// The empty array is static because a reference is returned and a local array would be gone by
// then. A key that is present but holds something other than a list still fails.
const json& optionalList(const json& j, const char* key, const std::string& where) {
    static const json empty = json::array();
    if (!j.contains(key)) return empty;
    return list(j, key, where);
}

Vec3 point(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        fail(where, "expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// mayCross() finds the opposing group as 1 - group, which works only while groups are limited to 0
// and 1.
int group(const json& j, const std::string& where) {
    int g = integer(j, "group", where);
    if (g != 0 && g != 1) fail(where + ".group", "expected 0 or 1");
    return g;
}

// Reads one lane on its own. The ids in "to" and "signal" may name entries further down the file,
// so they are only checked for type here and for existence in index().
Lane readLane(const json& j, const std::string& where) {
    Lane lane;
    lane.id = integer(j, "id", where);
    for (size_t i = 0; const json& p : list(j, "points", where))
        lane.points.push_back(point(p, where + ".points[" + std::to_string(i++) + "]"));
    if (lane.points.size() < 2) fail(where + ".points", "a lane needs at least two points");
    lane.width = number(j, "width", where);
    lane.speedLimit = number(j, "speedLimit", where);
    // A kind that is not a string compares unequal to both names and is refused with the same
    // message.
    const json& kind = member(j, "kind", where);
    if (kind != "road" && kind != "junction") fail(where + ".kind", "expected \"road\" or \"junction\"");
    lane.junction = kind == "junction";
    for (const json& t : list(j, "to", where)) {
        if (!t.is_number_integer()) fail(where + ".to", "expected lane ids");
        lane.to.push_back(t.get<int>());
    }
    if (j.contains("signal")) {
        const json& s = j["signal"];
        lane.signal = LaneSignal{integer(s, "junction", where + ".signal"), group(s, where + ".signal")};
    }
    return lane;
}

Junction readJunction(const json& j, const std::string& where) {
    Junction junction;
    junction.id = integer(j, "id", where);
    junction.center = point(member(j, "center", where), where + ".center");
    for (const json& l : list(j, "lanes", where)) {
        if (!l.is_number_integer()) fail(where + ".lanes", "expected lane ids");
        junction.lanes.push_back(l.get<int>());
    }
    for (size_t i = 0; const json& p : list(j, "phases", where)) {
        std::string at = where + ".phases[" + std::to_string(i++) + "]";
        SignalPhase phase{group(p, at), number(p, "green", at), number(p, "amber", at)};
        if (phase.green < 0.0f || phase.amber < 0.0f) fail(at, "phase times cannot be negative");
        junction.phases.push_back(phase);
    }
    // stateOf() takes the time modulo the cycle, so a zero cycle must not get through. An empty
    // phase list sums to 0 and fails too, while a phase of zero length is accepted if another one
    // lasts.
    if (junction.cycle() <= 0.0f) fail(where + ".phases", "the cycle must last longer than 0 s");
    junction.offset = number(j, "offset", where);
    return junction;
}

// Ids index small dense tables; a negative or absurd id is a broken file, not a reason to allocate.
constexpr int kMaxId = 1 << 20;

// Builds the table from id to position, with -1 for ids nobody uses: ids {5, 2} give {-1, -1, 1,
// -1, -1, 0}. The range check comes before the resize, because the table grows to the largest id
// plus one.
std::vector<int> slots(const std::vector<int>& ids, const char* what) {
    std::vector<int> table;
    for (size_t i = 0; i < ids.size(); ++i) {
        int id = ids[i];
        std::string where = std::string(what) + "[" + std::to_string(i) + "]";
        if (id < 0 || id >= kMaxId) fail(where + ".id", "id out of range");
        if (size_t(id) >= table.size()) table.resize(size_t(id) + 1, -1);
        if (table[size_t(id)] >= 0) fail(where + ".id", "duplicate id " + std::to_string(id));
        table[size_t(id)] = int(i);
    }
    return table;
}

// Projects p onto the line through a and b and clamps to the segment: 0 is a, 1 is b. Coinciding
// ends give 0 instead of a division by zero.
float segmentParameter(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    return len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

float Lane::length() const {
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
    return total;
}

// Walks the segments, using up s as it goes. A negative s stops in the first segment and is
// clamped to its start; an s beyond the end reaches the last segment and is clamped to its end.
// The final return serves a lane with a single point.
Vec3 Lane::pointAt(float s) const {
    if (points.empty()) return Vec3(0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        float seg = glm::distance(points[i - 1], points[i]);
        if (s <= seg || i + 1 == points.size()) {
            float t = seg > 0.0f ? std::clamp(s / seg, 0.0f, 1.0f) : 0.0f;
            return points[i - 1] + (points[i] - points[i - 1]) * t;
        }
        s -= seg;
    }
    return points.back();
}

// Same walk as pointAt(), but a segment of zero length is passed over, since it has no direction
// and would divide by zero. With no segment to use, the answer is +Z, so callers still get a unit
// vector.
Vec3 Lane::directionAt(float s) const {
    for (size_t i = 1; i < points.size(); ++i) {
        float seg = glm::distance(points[i - 1], points[i]);
        if ((s <= seg || i + 1 == points.size()) && seg > 0.0f) return (points[i] - points[i - 1]) / seg;
        s -= seg;
    }
    return Vec3(0.0f, 0.0f, 1.0f);
}

float Junction::cycle() const {
    float total = 0.0f;
    for (const SignalPhase& p : phases) total += p.green + p.amber;
    return total;
}

// Finds the moment within the cycle and walks the phases, with start as the sum of those already
// passed. With offset 5 and phases of 10+2 s and 6+2 s, time 17 gives t = 12, where the second
// phase begins. A group with no phase running at t is red.
SignalState Junction::stateOf(int group, float time) const {
    float length = cycle();
    if (length <= 0.0f) return SignalState::None;
    float t = std::fmod(time - offset, length);
    // fmod keeps the sign of its first operand, so times before the offset come out negative: time
    // 0 with offset 5 and a 20 s cycle gives -5, moved to 15.
    if (t < 0.0f) t += length;
    float start = 0.0f;
    for (const SignalPhase& p : phases) {
        if (p.group == group) {
            if (t >= start && t < start + p.green) return SignalState::Green;
            if (t >= start + p.green && t < start + p.green + p.amber) return SignalState::Amber;
        }
        start += p.green + p.amber;
    }
    return SignalState::Red;
}

std::shared_ptr<LaneGraph> LaneGraph::parse(const std::string& text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    auto graph = std::make_shared<LaneGraph>();
    try {
        graph->seed = doc.contains("seed") ? integer(doc, "seed", "") : 0;
        for (size_t i = 0; const json& l : list(doc, "lanes", "graph"))
            graph->lanes.push_back(readLane(l, "lanes[" + std::to_string(i++) + "]"));
        for (size_t i = 0; const json& j : optionalList(doc, "junctions", "graph"))
            graph->junctions.push_back(readJunction(j, "junctions[" + std::to_string(i++) + "]"));
        for (size_t i = 0; const json& p : optionalList(doc, "parking", "graph")) {
            std::string at = "parking[" + std::to_string(i++) + "]";
            graph->parking.push_back({point(member(p, "position", at), at + ".position"),
                                      number(p, "yaw", at), integer(p, "lane", at)});
        }
        for (size_t i = 0; const json& v : optionalList(doc, "vehicleSpawns", "graph")) {
            std::string at = "vehicleSpawns[" + std::to_string(i++) + "]";
            graph->vehicleSpawns.push_back({integer(v, "lane", at), number(v, "s", at)});
        }
        for (size_t i = 0; const json& p : optionalList(doc, "pedestrianSpawns", "graph"))
            graph->pedestrianSpawns.push_back(point(p, "pedestrianSpawns[" + std::to_string(i++) + "]"));
        for (size_t i = 0; const json& c : optionalList(doc, "crossings", "graph")) {
            std::string at = "crossings[" + std::to_string(i++) + "]";
            graph->crossings.push_back({point(member(c, "a", at), at + ".a"),
                                        point(member(c, "b", at), at + ".b"), integer(c, "junction", at),
                                        group(c, at)});
        }
        // Inside the try block because a bad reference is reported through fail() as well.
        graph->index();
    } catch (const BadGraph& bad) {
        error = bad.what;
        return nullptr;
    }
    return graph;
}

// Every id a lane, junction, spot or crossing names must exist, so lookups never dangle at run time.
void LaneGraph::index() {
    // Both tables must be complete before the checks below, which look ids up through lane() and
    // junction().
    std::vector<int> ids;
    for (const Lane& l : lanes) ids.push_back(l.id);
    laneSlot_ = slots(ids, "lanes");
    ids.clear();
    for (const Junction& j : junctions) ids.push_back(j.id);
    junctionSlot_ = slots(ids, "junctions");

    auto checkLane = [&](int id, const std::string& where) {
        if (!lane(id)) fail(where, "unknown lane " + std::to_string(id));
    };
    auto checkJunction = [&](int id, const std::string& where) {
        if (!junction(id)) fail(where, "unknown junction " + std::to_string(id));
    };
    for (size_t i = 0; i < lanes.size(); ++i) {
        std::string at = "lanes[" + std::to_string(i) + "]";
        for (int to : lanes[i].to) checkLane(to, at + ".to");
        if (lanes[i].signal) checkJunction(lanes[i].signal->junction, at + ".signal.junction");
    }
    for (size_t i = 0; i < junctions.size(); ++i)
        for (int l : junctions[i].lanes) checkLane(l, "junctions[" + std::to_string(i) + "].lanes");
    for (size_t i = 0; i < parking.size(); ++i)
        checkLane(parking[i].lane, "parking[" + std::to_string(i) + "].lane");
    for (size_t i = 0; i < vehicleSpawns.size(); ++i)
        checkLane(vehicleSpawns[i].lane, "vehicleSpawns[" + std::to_string(i) + "].lane");
    for (size_t i = 0; i < crossings.size(); ++i)
        checkJunction(crossings[i].junction, "crossings[" + std::to_string(i) + "].junction");
}

// A file that cannot be opened yields no text, which parse() reports as invalid JSON. The asset
// path is put in front so the message tells which file failed.
std::shared_ptr<const LaneGraph> LaneGraph::loadAsset(const AssetRequest& request, std::string& error) {
    std::ifstream in(request.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto graph = parse(text.str(), why);
    if (!graph) error = request.path + ": " + why;
    return graph;
}

// Returns null for negative, too large and unused ids. The pointer leads into the lanes vector, so
// changing that vector can invalidate it.
const Lane* LaneGraph::lane(int id) const {
    if (id < 0 || size_t(id) >= laneSlot_.size() || laneSlot_[size_t(id)] < 0) return nullptr;
    return &lanes[size_t(laneSlot_[size_t(id)])];
}

const Junction* LaneGraph::junction(int id) const {
    if (id < 0 || size_t(id) >= junctionSlot_.size() || junctionSlot_[size_t(id)] < 0) return nullptr;
    return &junctions[size_t(junctionSlot_[size_t(id)])];
}

LanePoint LaneGraph::nearest(const Vec3& position) const {
    return nearest(position, Vec3(0.0f));
}

// Tests every segment of every lane. A zero heading switches the direction filter off; otherwise a
// segment at exactly 90 degrees to the heading is left out.
LanePoint LaneGraph::nearest(const Vec3& position, const Vec3& heading) const {
    LanePoint best;
    best.distance = std::numeric_limits<float>::infinity();
    for (const Lane& lane : lanes) {
        float along = 0.0f;
        for (size_t i = 1; i < lane.points.size(); ++i) {
            const Vec3& a = lane.points[i - 1];
            const Vec3& b = lane.points[i];
            float seg = glm::distance(a, b);
            bool facing = heading == Vec3(0.0f) || glm::dot(heading, b - a) > 0.0f;
            float t = segmentParameter(position, a, b);
            Vec3 p = a + (b - a) * t;
            float d = glm::distance(position, p);
            // The strict comparison lets the earlier segment win a tie, so equal distances give a
            // repeatable answer.
            if (facing && d < best.distance) best = {lane.id, along + seg * t, d, p};
            // Added for skipped segments too, because s is measured from the start of the lane.
            along += seg;
        }
    }
    // Nothing qualified, either because there are no lanes or because none faces the heading; the
    // infinite starting distance must not reach the caller.
    if (best.lane < 0) best.distance = 0.0f;
    return best;
}

SignalState LaneGraph::signalOf(int junctionId, int group, float time) const {
    const Junction* j = junction(junctionId);
    return j ? j->stateOf(group, time) : SignalState::None;
}

SignalState LaneGraph::signalAt(int laneId, float time) const {
    const Lane* l = lane(laneId);
    if (!l || !l->signal) return SignalState::None;
    return signalOf(l->signal->junction, l->signal->group, time);
}

// Amber for the other group already gives false, so nobody starts to cross just before the cut
// road turns green.
bool LaneGraph::mayCross(const Crossing& crossing, float time) const {
    return signalOf(crossing.junction, 1 - crossing.group, time) == SignalState::Green;
}

}  // namespace vb
