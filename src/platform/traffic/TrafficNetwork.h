#pragma once
// The lanes traffic drives on, as the AI and the spawner query them: the city's lane graph with arc
// lengths cached per lane, which junction each junction lane crosses, the lights at the stop lines,
// and which drivers are on which lane right now (kept up to date by the drivers each physics step).
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/traffic/LaneGraph.h"

namespace vb {

class TrafficDriver;

struct LanePosition {
    int lane = -1;
    float s = 0.0f;         // arc length along the lane
    float distance = 0.0f;  // how far the queried point is from the centre line
};

class TrafficNetwork : public Component {
public:
    static void describe(TypeInfo<TrafficNetwork>& t);
    static TrafficNetwork* find(Engine& engine);

    Asset<LaneGraph> graph;  // the lanes file; code may hand a graph over with use()

    void use(std::shared_ptr<const LaneGraph> lanes);
    const LaneGraph* lanesGraph() const { return graph_.get(); }

    const std::vector<Lane>& lanes() const;
    const Lane* lane(int id) const;
    const Junction* junction(int id) const;
    float length(const Lane& lane) const;
    int junctionOf(int laneId) const;  // the junction a junction lane crosses, -1 for road lanes

    Vec3 pointAt(const Lane& lane, float s) const;
    Vec3 directionAt(const Lane& lane, float s) const;
    LanePosition project(const Lane& lane, const Vec3& p) const;
    LanePosition nearest(const Vec3& p, bool roadsOnly = false) const;

    // The light at the end of a lane now (the schedule runs on the time since the scene loaded).
    SignalState signal(const Lane& lane) const;

    // Occupancy: where every driver is, for keeping distance and keeping junctions clear.
    struct Occupant {
        TrafficDriver* driver;
        float s;
        float speed;
    };
    // Moves a driver's entry from the lane it last reported to its current one.
    void report(TrafficDriver* driver, int fromLane, int lane, float s, float speed);
    void leave(TrafficDriver* driver, int lane);
    const std::vector<Occupant>& occupants(int lane) const;
    // The nearest occupant ahead of s on the lane (not me), as a gap in metres.
    std::optional<float> gapAhead(int lane, float s, const TrafficDriver* me) const;
    // Free room at the start of a lane (metres to its last car), or its length if empty.
    float roomAtStart(int lane) const;

    void onCreate() override;
    void onDestroy() override;

private:
    int slot(int id) const;
    std::shared_ptr<const LaneGraph> graph_;
    std::vector<int> slotById_;
    std::vector<std::vector<float>> distances_;
    std::vector<int> junctionOf_;
    std::vector<std::vector<Occupant>> occupancy_;
};

}  // namespace vb
