#include "platform/traffic/TrafficNetwork.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vb {

namespace {
TrafficNetwork* g_network = nullptr;
const std::vector<TrafficNetwork::Occupant> kNoOccupants;
}  // namespace

void TrafficNetwork::describe(TypeInfo<TrafficNetwork>&) {}

TrafficNetwork* TrafficNetwork::find(Engine& engine) {
    if (g_network && !g_network->destroyed() && &g_network->engine() == &engine) return g_network;
    return engine.findFirst<TrafficNetwork>();
}

void TrafficNetwork::onCreate() {
    g_network = this;
}
void TrafficNetwork::onDestroy() {
    if (g_network == this) g_network = nullptr;
}

int TrafficNetwork::index(int id) const {
    return id >= 0 && id < int(indexById_.size()) ? indexById_[id] : -1;
}

void TrafficNetwork::addLane(TrafficLane lane) {
    lane.distances.assign(lane.points.size(), 0.0f);
    for (size_t i = 1; i < lane.points.size(); ++i)
        lane.distances[i] = lane.distances[i - 1] + glm::distance(lane.points[i - 1], lane.points[i]);
    if (lane.id >= int(indexById_.size())) indexById_.resize(lane.id + 1, -1);
    if (lane.id >= 0) indexById_[lane.id] = int(lanes_.size());
    lanes_.push_back(std::move(lane));
    occupancy_.resize(lanes_.size());
}

void TrafficNetwork::addJunction(TrafficJunction junction) {
    for (int id : junction.lanes)
        if (int i = index(id); i >= 0) lanes_[i].inJunction = junction.id;
    junctions_.push_back(std::move(junction));
}

void TrafficNetwork::clear() {
    lanes_.clear();
    junctions_.clear();
    occupancy_.clear();
    indexById_.clear();
}

const TrafficLane* TrafficNetwork::lane(int id) const {
    int i = index(id);
    return i < 0 ? nullptr : &lanes_[i];
}

const TrafficJunction* TrafficNetwork::junction(int id) const {
    for (const TrafficJunction& j : junctions_)
        if (j.id == id) return &j;
    return nullptr;
}

Vec3 TrafficNetwork::pointAt(const TrafficLane& lane, float s) const {
    const auto& p = lane.points;
    if (p.empty()) return Vec3(0.0f);
    if (p.size() == 1 || s <= 0.0f) return p.front();
    auto it = std::upper_bound(lane.distances.begin(), lane.distances.end(), s);
    if (it == lane.distances.end()) return p.back();
    size_t i = size_t(it - lane.distances.begin());
    float span = lane.distances[i] - lane.distances[i - 1];
    float t = span > 0.0f ? (s - lane.distances[i - 1]) / span : 0.0f;
    return glm::mix(p[i - 1], p[i], t);
}

Vec3 TrafficNetwork::directionAt(const TrafficLane& lane, float s) const {
    const auto& p = lane.points;
    if (p.size() < 2) return Vec3(0, 0, 1);
    auto it = std::upper_bound(lane.distances.begin(), lane.distances.end(), s);
    size_t i = std::clamp(size_t(it - lane.distances.begin()), size_t(1), p.size() - 1);
    Vec3 d = p[i] - p[i - 1];
    float len = glm::length(d);
    return len > 1e-5f ? d / len : Vec3(0, 0, 1);
}

LanePosition TrafficNetwork::project(const TrafficLane& lane, const Vec3& q) const {
    LanePosition best{lane.id, 0.0f, std::numeric_limits<float>::max()};
    const auto& p = lane.points;
    for (size_t i = 1; i < p.size(); ++i) {
        Vec3 a = p[i - 1], b = p[i];
        Vec3 ab = b - a;
        ab.y = 0.0f;
        Vec3 aq = q - a;
        aq.y = 0.0f;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0.0f ? std::clamp(glm::dot(aq, ab) / len2, 0.0f, 1.0f) : 0.0f;
        Vec3 off = aq - ab * t;
        float d = glm::length(off);
        if (d < best.distance) best = {lane.id, lane.distances[i - 1] + t * std::sqrt(len2), d};
    }
    return best;
}

LanePosition TrafficNetwork::nearest(const Vec3& p, bool roadsOnly) const {
    LanePosition best{-1, 0.0f, std::numeric_limits<float>::max()};
    for (const TrafficLane& l : lanes_) {
        if (roadsOnly && l.junction) continue;
        LanePosition lp = project(l, p);
        if (lp.distance < best.distance) best = lp;
    }
    return best;
}

Signal TrafficNetwork::signal(const TrafficLane& lane, double time) const {
    if (lane.signalJunction < 0) return Signal::None;
    const TrafficJunction* j = junction(lane.signalJunction);
    if (!j || j->phases.empty()) return Signal::None;
    double cycle = 0.0;
    for (const SignalPhase& ph : j->phases) cycle += ph.green + ph.amber;
    if (cycle <= 0.0) return Signal::None;
    double t = std::fmod(time + j->offset, cycle);
    if (t < 0.0) t += cycle;
    for (const SignalPhase& ph : j->phases) {
        if (t < ph.green + ph.amber) {
            if (ph.group != lane.signalGroup) return Signal::Red;
            return t < ph.green ? Signal::Green : Signal::Amber;
        }
        t -= ph.green + ph.amber;
    }
    return Signal::Red;
}

void TrafficNetwork::report(TrafficDriver* driver, int fromLane, int lane, float s, float speed) {
    int i = index(lane);
    if (fromLane == lane && i >= 0)
        for (Occupant& o : occupancy_[i])
            if (o.driver == driver) {
                o.s = s;
                o.speed = speed;
                return;
            }
    leave(driver, fromLane);
    if (i >= 0) occupancy_[i].push_back({driver, s, speed});
}

void TrafficNetwork::leave(TrafficDriver* driver, int lane) {
    int i = index(lane);
    if (i >= 0) std::erase_if(occupancy_[i], [&](const Occupant& o) { return o.driver == driver; });
}

const std::vector<TrafficNetwork::Occupant>& TrafficNetwork::occupants(int lane) const {
    int i = index(lane);
    return i < 0 ? kNoOccupants : occupancy_[i];
}

std::optional<float> TrafficNetwork::gapAhead(int lane, float s, const TrafficDriver* me) const {
    std::optional<float> gap;
    for (const Occupant& o : occupants(lane))
        if (o.driver != me && o.s > s && (!gap || o.s - s < *gap)) gap = o.s - s;
    return gap;
}

float TrafficNetwork::roomAtStart(int lane) const {
    const TrafficLane* l = this->lane(lane);
    float room = l ? l->length() : 0.0f;
    for (const Occupant& o : occupants(lane)) room = std::min(room, o.s);
    return room;
}

}  // namespace vb
