#pragma once
// The engine and its automatic gearbox: a torque curve over revolutions, forward gears chosen by
// revolutions, reverse and neutral. Plain data and arithmetic so it can be tuned and tested alone.
#include <vector>

#include "platform/core/Codec.h"

namespace vb {

struct EngineSettings {
    static void describe(RecordInfo<EngineSettings>& r);
    float idleRpm = 900.0f;
    float peakRpm = 4200.0f;
    float maxRpm = 6500.0f;     // the limiter: no torque above it
    float peakTorque = 380.0f;  // newton metres at peakRpm
    std::vector<float> gearRatios{3.3f, 2.1f, 1.45f, 1.1f, 0.87f};
    float reverseRatio = 3.2f;
    float finalDrive = 3.7f;
    float upShiftRpm = 5600.0f;
    float downShiftRpm = 2400.0f;
    float shiftTime = 0.25f;  // seconds without drive while a gear changes
};

class Gearbox {
public:
    // Torque at the crank for these revolutions at full throttle.
    static float torqueAt(const EngineSettings& s, float rpm);

    // Advances one step: picks the gear from the wheel speed and what the driver asks for, and
    // returns the drive force at the wheels' contact (newtons, negative in reverse).
    float update(const EngineSettings& s, float forwardSpeed, float wheelRadius, float throttle,
                 bool reverseWanted, float dt);

    // HUD view: gear 0 is reverse, 1.. the forward gears; neutral is its own flag.
    int gear() const { return gear_; }
    bool neutral() const { return neutral_; }
    bool shifting() const { return shiftLeft_ > 0.0f; }
    float rpm() const { return rpm_; }
    float load() const { return load_; }  // share of peak torque being delivered, 0..1

private:
    float ratio(const EngineSettings& s) const;
    void shiftTo(const EngineSettings& s, int gear);

    int gear_ = 1;
    bool neutral_ = true;
    float rpm_ = 0.0f;
    float load_ = 0.0f;
    float shiftLeft_ = 0.0f;
};

}  // namespace vb
