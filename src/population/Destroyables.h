#pragma once
// A wreck that flies apart as soon as it first runs: each listed part gets physics if it has none,
// a burning effect, a box collider and a push from just below the wreck's centre; every part is
// cleared away 10 seconds later.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Template.h"

class Destroyables : public vb::Component {
public:
    static void describe(vb::TypeInfo<Destroyables>& t);

    static constexpr float kPartLifetime = 10.0f;

    vb::Asset<vb::Template> ExplosionEffect;
    std::vector<vb::Ref<vb::Entity>> BodyParts;
    float upwardsModifier = 1.0f;
    vb::ForceMode forceMode = vb::ForceMode::Force;
    float ForceApplied = 150.0f;
    float Radius = 0.0f;

    void ApplyExplosion(float force, float radius);

    void onFirstRun() override;

private:
    void loosen(vb::Entity& part);
};
