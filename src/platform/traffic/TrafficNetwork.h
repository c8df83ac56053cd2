#pragma once
// The lanes traffic drives on, as the AI and the spawner query them: centre lines with arc length,
// successors, signals at stop lines and the junctions' light phases, and which drivers are on which
// lane right now (kept up to date by the drivers each physics step). The city's lane graph fills it.
#include <optional>
#include <vector>

#include "platform/core/Engine.h"

namespace vb {

class TrafficDriver;

struct TrafficLane {
    int id = 0;
    std::vector<Vec3> points;  // centre line in driving order
    float width = 3.5f;
    float speedLimit = 13.9f;  // metres per second
    bool junction = false;     // a lane inside a junction
    std::vector<int> to;       // lanes it leads into
    int signalJunction = -1;   // the junction whose lights govern this lane's stop line, if any
    int signalGroup = 0;
    int inJunction = -1;           // the junction this lane crosses, filled when the junction is added
    std::vector<float> distances;  // arc length at each point, filled when added
    float length() const { return distances.empty() ? 0.0f : distances.back(); }
};

struct SignalPhase {
    int group = 0;
    float green = 20.0f;
    float amber = 3.0f;
};

struct TrafficJunction {
    int id = 0;
    Vec3 center{0.0f};
    std::vector<int> lanes;
    std::vector<SignalPhase> phases;
    float offset = 0.0f;
};

enum class Signal { None, Green, Amber, Red };

struct LanePosition {
    int lane = -1;
    float s = 0.0f;         // arc length along the lane
    float distance = 0.0f;  // how far the queried point is from the centre line
};

class TrafficNetwork : public Component {
public:
    static void describe(TypeInfo<TrafficNetwork>& t);
    static TrafficNetwork* find(Engine& engine);

    void addLane(TrafficLane lane);
    void addJunction(TrafficJunction junction);
    void clear();

    const std::vector<TrafficLane>& lanes() const { return lanes_; }
    const TrafficLane* lane(int id) const;
    const TrafficJunction* junction(int id) const;

    Vec3 pointAt(const TrafficLane& lane, float s) const;
    Vec3 directionAt(const TrafficLane& lane, float s) const;
    LanePosition project(const TrafficLane& lane, const Vec3& p) const;
    LanePosition nearest(const Vec3& p, bool roadsOnly = false) const;

    // The light at the end of a lane, at a point in game time.
    Signal signal(const TrafficLane& lane, double time) const;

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
    int index(int id) const;
    std::vector<TrafficLane> lanes_;
    std::vector<TrafficJunction> junctions_;
    std::vector<std::vector<Occupant>> occupancy_;
    std::vector<int> indexById_;
};

}  // namespace vb
