/*
 * Advances one Euler angle by speed times frame time, holding the other two at their starting
 * values.
 */
#include "vehicles/HeliRotorController.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

namespace Tarnwick {

void HeliRotorController::describe(vb::TypeInfo<HeliRotorController>& t) {
    t.field("RotateAxis", &HeliRotorController::RotateAxis);
}

void HeliRotorController::RotarSpeed(float degreesPerSecond) {
    // A request of 0 still turns the rotor at 50.
    speed_ = std::clamp(degreesPerSecond, 50.0f, 360.0f);
}

void HeliRotorController::onFirstRun() {
    start_ = transform().localEulerAngles();
}

void HeliRotorController::onFrame() {
    // Wrapping keeps the angle small: 350 plus 20 becomes 10.
    angle_ = std::fmod(angle_ + speed_ * vb::Time::deltaTime(), 360.0f);
    vb::Vec3 e = start_;
    e[int(RotateAxis)] = angle_;
    transform().localEulerAngles(e);
}

}  // namespace Tarnwick
