#pragma once
// An entity that walks the navigation mesh as an agent of the scene's crowd: it plans a path to its
// destination, steers around other agents, slows down to stop within its stopping distance, and
// (unless switched off) moves the entity's position and turns it along its velocity. With position
// updates off the agent follows the entity instead, so a motor can move the body.
#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

struct dtCrowdAgent;

namespace vb {

class NavigationSystem;

class NavigationAgent : public Component {
public:
    static void describe(TypeInfo<NavigationAgent>& t);

    // Plans a path to the nearest mesh point near target. False (and the agent stops) when the
    // agent is off or away from the mesh, or nothing walkable is near the target.
    bool destination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    void resetPath();
    bool warp(const Vec3& position);

    Vec3 desiredVelocity() const;
    Vec3 velocity() const;
    Vec3 nextPosition() const;  // where the crowd has the agent
    // True from the moment a destination is set until the crowd has planned it.
    bool pathPending() const;
    bool hasPath() const;
    bool isPathPartial() const;  // the destination cannot be reached; the path ends nearest to it
    // Along the path to its end; while a new path is pending, the distance left on the old one.
    float remainingDistance() const;
    bool isOnNavMesh() const;
    // The polygons the path runs through next, the one the agent stands on first, at most `count`:
    // each one's area, middle and how far its nearest point is from the agent.
    struct PathPolygon {
        int area = 0;
        Vec3 middle{0.0f};
        float distance = 0.0f;
    };
    std::vector<PathPolygon> pathAhead(int count) const;

    float speed() const { return speed_; }
    void speed(float v);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void angularSpeed(float v) { angularSpeed_ = std::max(0.0f, v); }
    float acceleration() const { return acceleration_; }
    void acceleration(float v);
    float stoppingDistance() const { return stoppingDistance_; }
    void stoppingDistance(float v) { stoppingDistance_ = std::max(0.0f, v); }
    float radius() const { return radius_; }
    void radius(float v);
    float height() const { return height_; }
    void height(float v);
    float baseOffset() const { return baseOffset_; }
    void baseOffset(float v) { baseOffset_ = v; }
    bool autoBraking() const { return autoBraking_; }
    void autoBraking(bool v) { autoBraking_ = v; }
    int areaMask() const { return areaMask_; }
    void areaMask(int mask);
    bool updatePosition() const { return updatePosition_; }
    void updatePosition(bool v) { updatePosition_ = v; }
    bool updateRotation() const { return updateRotation_; }
    void updateRotation(bool v) { updateRotation_ = v; }
    // How hard the agent works to steer around others: Full samples velocities around them,
    // Separation only keeps its distance, None follows its path (for agents far from the viewer).
    enum class Avoidance { None = 0, Separation = 1, Full = 2 };
    Avoidance avoidance() const { return avoidance_; }
    void avoidance(Avoidance level);

    void onActivate() override;
    void onDeactivate() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system() const;
    const dtCrowdAgent* crowdAgent() const;
    dtCrowdAgent* editableAgent() const;
    void applyParameters();
    void requestPath();
    void finishPath();
    float distanceToPathEnd(bool& nearEnd) const;

    // Called by the navigation service around each crowd update.
    void place();
    void unplace() { crowdIndex_ = -1; }
    void beforeCrowdUpdate();
    void afterCrowdUpdate(float dt);

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    bool autoBraking_ = true;
    int areaMask_ = -1;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    Avoidance avoidance_ = Avoidance::Full;

    int crowdIndex_ = -1;
    Vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool partial_ = false;
    float remainingWhenRequested_ = 0.0f;
    Vec3 written_{0.0f};  // the entity position the agent last wrote or followed
    float brakeSpeed_ = -1.0f;
    bool warnedOffMesh_ = false;
    bool warnedNoDestination_ = false;
    mutable int64_t remainingFrame_ = -1;
    mutable float remaining_ = 0.0f;
};

}  // namespace vb
