#pragma once
// Spins a helicopter rotor about one of its local axes at a speed the flight controller sets.
#include "platform/core/Engine.h"

namespace Tarnwick {

class HeliRotorController : public vb::Component {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    static void describe(vb::TypeInfo<HeliRotorController>& t);

    Axis RotateAxis = Axis::Y;

    float RotarSpeed() const { return speed_; }
    void RotarSpeed(float degreesPerSecond);
    float angle() const { return angle_; }

    void onFirstRun() override;
    void onFrame() override;

private:
    float speed_ = 0.0f;
    float angle_ = 0.0f;
    vb::Vec3 start_{0.0f};
};

}  // namespace Tarnwick
