#pragma once
// A pedestrian agent who can ride in a car: told to walk, he goes to the car at a walking pace; close
// enough, he sits in the seat and rides along; told to stand out, he gets out at the given point and
// leaves 5 seconds later.
#include "platform/animation/AnimationController.h"
#include "platform/core/Engine.h"

class AgentPick : public vb::Component {
public:
    static void describe(vb::TypeInfo<AgentPick>& t);

    static constexpr float kReach = 2.0f;      // closer than this he sits
    static constexpr float kWalkSpeed = 1.0f;  // metres per second of game time
    static constexpr float kTurnRate = 2.0f;

    vb::Ref<vb::AnimationController> Anim;
    vb::Ref<vb::Entity> targetPoint;
    vb::Ref<vb::Entity> seat;
    bool canWalk = false;
    bool canSit = false;

    void Walk(vb::Entity* stopPoint, vb::Entity* sitPoint, bool w);
    void SitInCar(vb::Entity* sitPoint, bool s);
    void StandOut(vb::Entity* standPoint);

    void onFirstRun() override;
    void onFrame() override;

private:
    void animate(bool walk, bool sit);
};
