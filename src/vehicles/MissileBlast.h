#pragma once
// The blast where a tank missile ends its flight: the explosion effect, every loose body within the
// radius thrown away from the point of impact and everything there that can be hurt damaged, the
// nearer the harder.
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {
class Projectile;
}

class MissileBlast : public vb::Component {
public:
    static void describe(vb::TypeInfo<MissileBlast>& t);

    float radius = 6.0f;
    float force = 60000.0f;  // newton-seconds at the centre
    float damage = 150.0f;   // at the centre
    float upwardsModifier = 1.0f;

    void onCreate() override;
    void onDestroy() override;

private:
    void onHit(vb::Projectile& p, const vb::RaycastHit& hit);
};
