#pragma once
// A beam: a sphere of radius 1 swept along the entity's forward, once when the entity starts (after a
// delay) and, when set to follow in real time, again every frame; it hurts what it may hurt on the way.
#include <string>

#include "platform/core/Engine.h"

class RayEffect : public vb::Component {
public:
    static void describe(vb::TypeInfo<RayEffect>& t);

    std::string TagsToDamage = "Enemy";
    float rayDistance = 20.0f;
    float delay = 0.0f;
    bool updateRealtime = false;

    void CastRay();

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

private:
    bool casting_ = false;
};
