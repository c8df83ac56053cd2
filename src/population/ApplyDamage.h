#pragma once
// A trigger volume that hurts the player on contact (a fighter's fist, spikes) and splashes blood
// where the player stands. The splash is left to fade by itself.
#include "platform/core/Engine.h"
#include "platform/scene/Template.h"

namespace vb {
class Collider;
}

class ApplyDamage : public vb::Component {
public:
    static void describe(vb::TypeInfo<ApplyDamage>& t);

    float damageAmount = 10.0f;
    vb::Asset<vb::Template> bloodeffect;  // none: the "blood" particles

    void onTriggerEnter(vb::Collider& other) override;
};
