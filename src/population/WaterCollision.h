#pragma once
// On the player: a trigger volume tagged "DeadZone" (deep water, a fall off the map) costs 100 health
// on each entry; the player controller's own check does the rest.
#include "platform/core/Engine.h"

namespace vb {
class Collider;
}

class WaterCollision : public vb::Component {
public:
    static void describe(vb::TypeInfo<WaterCollision>& t);

    static constexpr float kDamage = 100.0f;

    void onTriggerEnter(vb::Collider& other) override;
};
