/*
 * Answers position, signal and occupancy queries over a lane graph. use() builds tables that run
 * parallel to the graph's lane array, and slot() turns a lane id into the index they share.
 * Geometry queries read the cached arc lengths, while drivers write the occupancy through report()
 * and leave(). Without a graph, or for an unknown id, queries fall back to neutral results such as
 * -1, null, zero or an empty list.
 */
#include "platform/traffic/TrafficNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/TypeInfo.h"

namespace vb {

namespace {
TrafficNetwork* g_network = nullptr;
const std::vector<TrafficNetwork::Occupant> kNoOccupants;
const std::vector<Lane> kNoLanes;
}  // namespace

void TrafficNetwork::describe(TypeInfo<TrafficNetwork>& t) {
    t.field("graph", &TrafficNetwork::graph);
}

TrafficNetwork* TrafficNetwork::find(Engine& engine) {
    // The cached pointer only counts if it is alive and belongs to this engine, since several
    // engines can share the process; otherwise the engine is searched.
    if (g_network && !g_network->destroyed() && &g_network->engine() == &engine) return g_network;
    return engine.findFirst<TrafficNetwork>();
}

void TrafficNetwork::onCreate() {
    g_network = this;
    // A graph already handed over through use() is kept. The shared pointer made here frees
    // nothing: its deleter merely holds a copy of the asset handle.
    if (graph && !graph_) {
        // The asset cache owns the graph for as long as the scene holds the asset.
        std::shared_ptr<const LaneGraph> shared(graph.get(), [keep = graph](const LaneGraph*) {});
        use(shared);
    }
}
void TrafficNetwork::onDestroy() {
    if (g_network == this) g_network = nullptr;
}

// Rebuilds every table for the new lanes. Occupancy starts empty, so a driver counts again only
// after its next report.
void TrafficNetwork::use(std::shared_ptr<const LaneGraph> lanes) {
    graph_ = std::move(lanes);
    const auto& all = this->lanes();
    slotById_.clear();
    distances_.assign(all.size(), {});
    junctionOf_.assign(all.size(), -1);
    occupancy_.assign(all.size(), {});
    for (size_t i = 0; i < all.size(); ++i) {
        const Lane& l = all[i];
        // The table grows to the highest id, with -1 in the gaps: ids 0 and 3 give {0, -1, -1, 1}.
        // Comparing as int keeps a negative id from forcing a resize; such a lane gets no slot.
        if (l.id >= int(slotById_.size())) slotById_.resize(size_t(l.id) + 1, -1);
        if (l.id >= 0) slotById_[size_t(l.id)] = int(i);
        // Running arc length at each point: segments of 10 m and 15 m give {0, 10, 25}, so the
        // last entry is the lane's length.
        auto& d = distances_[i];
        d.assign(l.points.size(), 0.0f);
        for (size_t k = 1; k < l.points.size(); ++k)
            d[k] = d[k - 1] + glm::distance(l.points[k - 1], l.points[k]);
    }
    // Ids the graph has no lane for are skipped; a lane listed by two junctions keeps the later
    // one.
    if (graph_)
        for (const Junction& j : graph_->junctions)
            for (int id : j.lanes)
                if (int s = slot(id); s >= 0) junctionOf_[size_t(s)] = j.id;
}

int TrafficNetwork::slot(int id) const {
    return id >= 0 && id < int(slotById_.size()) ? slotById_[size_t(id)] : -1;
}

const std::vector<Lane>& TrafficNetwork::lanes() const {
    return graph_ ? graph_->lanes : kNoLanes;
}

const Lane* TrafficNetwork::lane(int id) const {
    int s = slot(id);
    return s < 0 ? nullptr : &graph_->lanes[size_t(s)];
}

const Junction* TrafficNetwork::junction(int id) const {
    return graph_ ? graph_->junction(id) : nullptr;
}

float TrafficNetwork::length(const Lane& lane) const {
    int s = slot(lane.id);
    return s < 0 || distances_[size_t(s)].empty() ? 0.0f : distances_[size_t(s)].back();
}

int TrafficNetwork::junctionOf(int laneId) const {
    int s = slot(laneId);
    return s < 0 ? -1 : junctionOf_[size_t(s)];
}

Vec3 TrafficNetwork::pointAt(const Lane& lane, float s) const {
    const auto& p = lane.points;
    int sl = slot(lane.id);
    if (p.empty() || sl < 0) return Vec3(0.0f);
    const auto& d = distances_[size_t(sl)];
    if (p.size() == 1 || s <= 0.0f) return p.front();
    // Finds the first point beyond s, which ends the segment holding s. With {0, 10, 25} and s =
    // 16 that is index 2, and the point lies (16 - 10) / 15 = 0.4 of the way along. The early
    // return for s <= 0 keeps the index at 1 or more.
    auto it = std::upper_bound(d.begin(), d.end(), s);
    if (it == d.end()) return p.back();
    size_t i = size_t(it - d.begin());
    float span = d[i] - d[i - 1];
    return glm::mix(p[i - 1], p[i], span > 0.0f ? (s - d[i - 1]) / span : 0.0f);
}

Vec3 TrafficNetwork::directionAt(const Lane& lane, float s) const {
    const auto& p = lane.points;
    int sl = slot(lane.id);
    if (p.size() < 2 || sl < 0) return Vec3(0, 0, 1);
    const auto& d = distances_[size_t(sl)];
    auto it = std::upper_bound(d.begin(), d.end(), s);
    // Clamping to a real segment gives the first segment's direction before the start and the last
    // one's past the end.
    size_t i = std::clamp(size_t(it - d.begin()), size_t(1), p.size() - 1);
    Vec3 dir = p[i] - p[i - 1];
    float len = glm::length(dir);
    return len > 1e-5f ? dir / len : Vec3(0, 0, 1);
}

// Compares distances in the ground plane, so height does not affect which segment wins; ties keep
// the earlier one. A lane with fewer than two points keeps the maximum distance, so nearest() does
// not pick it.
LanePosition TrafficNetwork::project(const Lane& lane, const Vec3& q) const {
    LanePosition best{lane.id, 0.0f, std::numeric_limits<float>::max()};
    int sl = slot(lane.id);
    if (sl < 0) return best;
    const auto& d = distances_[size_t(sl)];
    const auto& p = lane.points;
    for (size_t i = 1; i < p.size(); ++i) {
        Vec3 ab = p[i] - p[i - 1], aq = q - p[i - 1];
        ab.y = aq.y = 0.0f;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0.0f ? std::clamp(glm::dot(aq, ab) / len2, 0.0f, 1.0f) : 0.0f;
        float dist = glm::length(aq - ab * t);
        if (dist < best.distance) best = {lane.id, d[i - 1] + t * std::sqrt(len2), dist};
    }
    return best;
}

// Projects onto each candidate lane in turn, so the cost grows with the size of the graph. The
// lane stays -1 when nothing qualifies.
LanePosition TrafficNetwork::nearest(const Vec3& p, bool roadsOnly) const {
    LanePosition best{-1, 0.0f, std::numeric_limits<float>::max()};
    for (const Lane& l : lanes()) {
        if (roadsOnly && l.junction) continue;
        LanePosition lp = project(l, p);
        if (lp.distance < best.distance) best = lp;
    }
    return best;
}

SignalState TrafficNetwork::signal(const Lane& lane) const {
    if (!graph_) return SignalState::None;
    const Clock& c = engine().clock();
    return graph_->signalAt(lane.id, float(c.time - c.sceneLoadTime));
}

// The old entry is looked for only in fromLane, so callers must pass the lane they last reported
// or a stale entry stays behind. Staying on a lane updates in place; a change removes the entry
// and appends it to the new lane, and an unknown new lane leaves the driver on none.
void TrafficNetwork::report(TrafficDriver* driver, int fromLane, int lane, float s, float speed) {
    int i = slot(lane);
    if (fromLane == lane && i >= 0)
        for (Occupant& o : occupancy_[size_t(i)])
            if (o.driver == driver) {
                o.s = s;
                o.speed = speed;
                return;
            }
    leave(driver, fromLane);
    if (i >= 0) occupancy_[size_t(i)].push_back({driver, s, speed});
}

void TrafficNetwork::leave(TrafficDriver* driver, int lane) {
    int i = slot(lane);
    if (i >= 0) std::erase_if(occupancy_[size_t(i)], [&](const Occupant& o) { return o.driver == driver; });
}

const std::vector<TrafficNetwork::Occupant>& TrafficNetwork::occupants(int lane) const {
    int i = slot(lane);
    return i < 0 ? kNoOccupants : occupancy_[size_t(i)];
}

// Measures between reported s values, without allowing for vehicle length, and looks no further
// than this lane. A driver at exactly s is not ahead.
std::optional<float> TrafficNetwork::gapAhead(int lane, float s, const TrafficDriver* me) const {
    std::optional<float> gap;
    for (const Occupant& o : occupants(lane))
        if (o.driver != me && o.s > s && (!gap || o.s - s < *gap)) gap = o.s - s;
    return gap;
}

// Occupants at 12 m and 30 m on a 100 m lane leave 12 m; an unknown lane has no room.
float TrafficNetwork::roomAtStart(int lane) const {
    const Lane* l = this->lane(lane);
    float room = l ? length(*l) : 0.0f;
    for (const Occupant& o : occupants(lane)) room = std::min(room, o.s);
    return room;
}

}  // namespace vb
