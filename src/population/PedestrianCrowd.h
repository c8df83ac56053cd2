#pragma once
// The city's pedestrians as one crowd. It spends care where the player can see it: pedestrians near
// the viewer steer around each other in full, those further off only keep their distance and check the
// way less often, and far ones simply follow their paths. It also spreads danger: a shot or a blast
// sends everyone within its radius running.
#include "platform/core/Engine.h"

class PedestrianCrowd : public vb::Component {
public:
    static void describe(vb::TypeInfo<PedestrianCrowd>& t);

    float nearDistance = 40.0f;  // metres from the viewer with full avoidance
    float farDistance = 90.0f;   // beyond this, no avoidance at all
    float regroupSeconds = 0.5f;

    // The one call for gunfire and explosions: every pedestrian within radius of point runs from it.
    static void raiseDanger(const vb::Vec3& point, float radius);

    void onFrame() override;
    void regroup();

private:
    float timer_ = 0.0f;
};
