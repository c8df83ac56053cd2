#pragma once
// The city's lane graph (city/lanes.json): driving lanes with their connections, signalled junctions,
// parking spots, spawn points and pedestrian crossings. Loaded once as an asset and shared.
//
// Signal schedule: each junction runs its phases in order (group 0 green, group 0 amber, group 1 green,
// group 1 amber) and repeats; at time t the junction is (t - offset) seconds into that cycle. The clock is
// the time since the scene loaded, so every light and every driver read the same schedule.
//
// Crossings: a crossing's group is the car group whose road it cuts. Pedestrians may walk while the
// OTHER group has green, which is exactly when the cut road's cars see red.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"

namespace vb {

enum class SignalState { None, Green, Amber, Red };  // None: the lane has no stop line with a light

struct LaneSignal {
    int junction = -1;
    int group = 0;
};

struct Lane {
    int id = 0;
    std::vector<Vec3> points;  // centre line in driving order
    float width = 3.5f;
    float speedLimit = 13.9f;
    bool junction = false;  // a turn or a straight through a junction box
    std::vector<int> to;
    std::optional<LaneSignal> signal;

    float length() const;
    Vec3 pointAt(float s) const;      // clamped to the ends
    Vec3 directionAt(float s) const;  // unit tangent
};

struct SignalPhase {
    int group = 0;
    float green = 20.0f;
    float amber = 3.0f;
};

struct Junction {
    int id = 0;
    Vec3 center{0.0f};
    std::vector<int> lanes;
    std::vector<SignalPhase> phases;
    float offset = 0.0f;

    float cycle() const;
    SignalState stateOf(int group, float time) const;
};

struct ParkingSpot {
    Vec3 position{0.0f};
    float yaw = 0.0f;
    int lane = -1;
};

struct VehicleSpawn {
    int lane = -1;
    float s = 0.0f;
};

struct Crossing {
    Vec3 a{0.0f}, b{0.0f};
    int junction = -1;
    int group = 0;
};

struct LanePoint {
    int lane = -1;   // -1 when the graph has no lanes
    float s = 0.0f;  // distance along the lane
    float distance = 0.0f;
    Vec3 point{0.0f};
};

class LaneGraph {
public:
    int seed = 0;
    std::vector<Lane> lanes;
    std::vector<Junction> junctions;
    std::vector<ParkingSpot> parking;
    std::vector<VehicleSpawn> vehicleSpawns;
    std::vector<Vec3> pedestrianSpawns;
    std::vector<Crossing> crossings;

    // Parses the file's text; on failure returns nullptr and says what and where in `error`.
    static std::shared_ptr<LaneGraph> parse(const std::string& text, std::string& error);
    static std::shared_ptr<const LaneGraph> loadAsset(const AssetRequest& request, std::string& error);

    const Lane* lane(int id) const;
    const Junction* junction(int id) const;
    LanePoint nearest(const Vec3& position) const;
    LanePoint nearest(const Vec3& position,
                      const Vec3& heading) const;  // only lanes running within 90° of it

    SignalState signalAt(int laneId, float time) const;
    SignalState signalOf(int junctionId, int group, float time) const;
    bool mayCross(const Crossing& crossing, float time) const;

private:
    void index();
    std::vector<int> laneSlot_;  // lane id -> index in lanes, -1 for none
    std::vector<int> junctionSlot_;
};

}  // namespace vb
