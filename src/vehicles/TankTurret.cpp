#include "vehicles/TankTurret.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

using namespace vb;

void TankTurret::describe(TypeInfo<TankTurret>& t) {
    t.field("turret", &TankTurret::turret)
        .field("gun", &TankTurret::gun)
        .field("turnSpeed", &TankTurret::turnSpeed)
        .field("minElevation", &TankTurret::minElevation)
        .field("maxElevation", &TankTurret::maxElevation);
}

// Starts from the pose the tank was built in.
void TankTurret::onFirstRun() {
    if (Entity* t = turret.get()) yaw_ = t->transform().localEulerAngles().y;
    if (Entity* g = gun.get())
        elevation_ = std::clamp(-math::deltaAngle(0.0f, g->transform().localEulerAngles().x), minElevation,
                                maxElevation);
}

void TankTurret::look(float yawInput, float pitchInput, float dt) {
    if (!std::isfinite(yawInput) || !std::isfinite(pitchInput) || !(dt > 0.0f)) return;
    float step = turnSpeed * dt;
    yaw_ = math::repeat(yaw_ + yawInput * step, 360.0f);
    elevation_ = std::clamp(elevation_ + pitchInput * step, minElevation, maxElevation);
    apply();
}

void TankTurret::apply() {
    if (Entity* t = turret.get()) t->transform().localRotation(math::euler(0.0f, yaw_, 0.0f));
    // A positive pitch about the right axis tips the muzzle down, so raising the gun is a negative one.
    if (Entity* g = gun.get()) g->transform().localRotation(math::euler(-elevation_, 0.0f, 0.0f));
}
