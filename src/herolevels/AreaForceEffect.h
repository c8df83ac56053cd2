#pragma once
// A blast that keeps going while its entity is active: every physics step it hurts what it may hurt
// within its radius (again at each step while a target stays inside) and pushes the bodies there.
#include <string>

#include "platform/core/Engine.h"

class AreaForceEffect : public vb::Component {
public:
    static void describe(vb::TypeInfo<AreaForceEffect>& t);

    std::string TagsToDamage = "Enemy";
    float radius = 4.0f;
    float force = 600.0f;  // newtons at the centre, falling off towards the edge
    float upwardsModifier = 1.0f;
    float duration = 0.0f;  // seconds it hurts and pushes after each start; 0: for as long as it is active
    float lifetime = 0.0f;  // the entity is destroyed this long after it first starts; 0 keeps it
    std::string effect;     // particles played where it starts

    void onActivate() override;
    void onFirstRun() override;
    void onPhysicsStep() override;

private:
    float startedAt_ = 0.0f;
};
