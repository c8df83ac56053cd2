#pragma once
// The tank's gun as the player lays it: look input (mouse, right stick, touch look drag) swings the
// turret round on the hull and raises or lowers the gun within its elevation limits. The turret
// turns all the way round; the gun stops at the limits. Missiles leave from the muzzle under the gun,
// so they fly where the player aims.
#include "platform/core/Engine.h"

class TankTurret : public vb::Component {
public:
    static void describe(vb::TypeInfo<TankTurret>& t);

    vb::Ref<vb::Entity> turret;  // turns about its local up
    vb::Ref<vb::Entity> gun;     // the barrel's pivot on the turret; tilts about its local right
    float turnSpeed = 90.0f;     // degrees per second at full stick, or per 10 pixels of mouse
    float minElevation = -5.0f;  // degrees below level
    float maxElevation = 20.0f;  // degrees above level

    // Look input for this frame in the bindings' units; positive yaw turns right, positive pitch raises.
    void look(float yawInput, float pitchInput, float dt);

    float yaw() const { return yaw_; }
    float elevation() const { return elevation_; }

    void onFirstRun() override;

private:
    void apply();

    float yaw_ = 0.0f, elevation_ = 0.0f;
};
