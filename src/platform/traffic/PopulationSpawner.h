#pragma once
// Street population around the player: vehicles on the lanes, pedestrians and policemen on the
// pavements, police cars on the lanes. Each kind appears 60 to 150 m from the viewer and out of the
// main camera's view, never on top of another vehicle, only while its live count is below its
// limit; beyond 200 m, or stuck for 10 s out of view, it is removed again. Limits, counts and
// templates come from the game's population manager through PopulationBudget.
#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/scene/Template.h"

namespace vb {

class TrafficNetwork;

enum class PopulationKind { Vehicle = 0, Human = 1, PoliceMan = 2, PoliceVehicle = 3 };
inline constexpr int kPopulationKinds = 4;

class PopulationBudget {
public:
    virtual ~PopulationBudget() = default;
    virtual int limit(PopulationKind kind) const = 0;
    virtual int live(PopulationKind kind) const = 0;
    virtual void changeLive(PopulationKind kind, int delta) = 0;
    virtual const std::vector<Asset<Template>>& templates(PopulationKind kind) const = 0;
    virtual Entity* viewer() const = 0;  // distances are measured from it
};

class PopulationSpawner : public Component {
public:
    static void describe(TypeInfo<PopulationSpawner>& t);
    // The scene's population manager registers itself here.
    static void setBudget(PopulationBudget* budget);
    static PopulationBudget* budget();

    float minDistance = 60.0f;
    float maxDistance = 150.0f;
    float removeDistance = 200.0f;
    float stuckRemoveSeconds = 10.0f;
    float interval = 0.25f;        // seconds between spawn rounds
    float vehicleSpacing = 12.0f;  // metres kept free around a new vehicle
    int attempts = 10;             // candidate places tried per kind and round
    float pavementOffset = 3.0f;   // pedestrians stand this far beyond a lane's edge
    std::vector<Vec3> pedestrianSpawns;

    int spawned(PopulationKind kind) const { return int(tracked_[size_t(kind)].size()); }
    // Stops tracking one the game has counted out already (a pedestrian that died), so clearing its
    // body away later does not lower the count a second time.
    void release(const Entity& entity);
    // Whether the main camera sees a point (false without a camera, as in a headless run).
    bool inView(const Vec3& point) const;

    void onCreate() override;
    void onFrame() override;

private:
    void removeFar(const Vec3& viewer, PopulationBudget& b);
    void spawnRound(const Vec3& viewer, PopulationBudget& b);
    bool spawnVehicle(PopulationKind kind, const Vec3& viewer, PopulationBudget& b, TrafficNetwork& net);
    bool spawnPerson(PopulationKind kind, const Vec3& viewer, PopulationBudget& b, TrafficNetwork* net);
    bool goodDistance(const Vec3& p, const Vec3& viewer) const;
    bool vehicleRoom(const Vec3& p) const;

    std::array<std::vector<Ref<Entity>>, kPopulationKinds> tracked_;
    float timer_ = 0.0f;
    Random random_;
};

}  // namespace vb
