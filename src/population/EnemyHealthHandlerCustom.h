#pragma once
// Hit points of a melee enemy. The powers subtract from them directly; bullets, blows and blasts that
// reach the enemy's Health are passed on here, so every weapon counts against the same points.
#include "platform/core/Engine.h"

namespace vb {
class Health;
struct Damage;
}  // namespace vb

class EnemyHealthHandlerCustom : public vb::Component {
public:
    static void describe(vb::TypeInfo<EnemyHealthHandlerCustom>& t);

    float HitPoints = 100.0f;
    float CurrentHitPoints = 100.0f;

    void ApplyDamageCustom(float val);

    void onFirstRun() override;
    void onDestroy() override;

private:
    void fromHealth(vb::Health& health, const vb::Damage& damage);
    bool dead_ = false;
};
