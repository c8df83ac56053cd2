/*
 * Works out the driving force of an engine with an automatic gearbox from road speed and throttle.
 * Each update settles the gear, derives engine speed from wheel speed, and turns the torque
 * curve's value into a signed force at the wheels. Gear and shift timer carry over between
 * updates, so one instance serves one vehicle. Gear 0 is reverse and forward gears count from 1.
 */
#include "platform/traffic/Gearbox.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace vb {

void EngineSettings::describe(RecordInfo<EngineSettings>& r) {
    r.field("idleRpm", &EngineSettings::idleRpm)
        .field("peakRpm", &EngineSettings::peakRpm)
        .field("maxRpm", &EngineSettings::maxRpm)
        .field("peakTorque", &EngineSettings::peakTorque)
        .field("gearRatios", &EngineSettings::gearRatios)
        .field("reverseRatio", &EngineSettings::reverseRatio)
        .field("finalDrive", &EngineSettings::finalDrive)
        .field("upShiftRpm", &EngineSettings::upShiftRpm)
        .field("downShiftRpm", &EngineSettings::downShiftRpm)
        .field("shiftTime", &EngineSettings::shiftTime);
}

float Gearbox::torqueAt(const EngineSettings& s, float rpm) {
    if (rpm >= s.maxRpm) return 0.0f;
    // Rises from 60 % at idle to the peak, then falls to 70 % at the limiter.
    if (rpm <= s.peakRpm)
        return s.peakTorque * math::lerp(0.6f, 1.0f, math::inverseLerp(s.idleRpm, s.peakRpm, rpm));
    return s.peakTorque * math::lerp(1.0f, 0.7f, math::inverseLerp(s.peakRpm, s.maxRpm, rpm));
}

float Gearbox::ratio(const EngineSettings& s) const {
    if (gear_ == 0) return s.reverseRatio;
    // Gear n uses entry n - 1, clamped so that a gear beyond the list uses the last ratio.
    int i = std::clamp(gear_ - 1, 0, std::max(0, int(s.gearRatios.size()) - 1));
    return s.gearRatios.empty() ? 1.0f : s.gearRatios[i];
}

void Gearbox::shiftTo(const EngineSettings& s, int gear) {
    // Asking for the current gear must not restart the shift timer, which would cut the drive
    // again.
    if (gear == gear_) return;
    gear_ = gear;
    shiftLeft_ = s.shiftTime;
}

float Gearbox::update(const EngineSettings& s, float forwardSpeed, float wheelRadius, float throttle,
                      bool reverseWanted, float dt) {
    shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
    float speed = std::abs(forwardSpeed);
    // Direction changes only near a standstill, so the box never slams into reverse at speed.
    if (speed < 1.0f) {
        if (reverseWanted && gear_ != 0) shiftTo(s, 0);
        if (!reverseWanted && throttle > 0.0f && gear_ == 0) shiftTo(s, 1);
    }
    neutral_ = throttle <= 0.0f && speed < 0.5f;

    // Metres per second to wheel turns per minute: 10 m/s on a 0.35 m wheel is about 273.
    auto wheelRpm = [&] { return speed / std::max(0.05f, wheelRadius) * 60.0f / (2.0f * 3.14159265f); };
    float engineRpm = wheelRpm() * ratio(s) * s.finalDrive;
    int top = int(s.gearRatios.size());
    // No new shift starts while one is running, so forward gears change one at a time.
    if (gear_ > 0 && !shifting()) {
        if (engineRpm > s.upShiftRpm && gear_ < top)
            shiftTo(s, gear_ + 1);
        else if (engineRpm < s.downShiftRpm && gear_ > 1)
            shiftTo(s, gear_ - 1);
        // The ratio may just have changed, so engine speed is worked out again for the new gear.
        engineRpm = wheelRpm() * ratio(s) * s.finalDrive;
    }
    // A slipping clutch keeps the engine above idle and lets it rev up from a standstill.
    float freeRev = s.idleRpm + throttle * (s.peakRpm - s.idleRpm) * 0.5f;
    float target = std::max(engineRpm, neutral_ ? s.idleRpm : std::min(freeRev, s.maxRpm));
    rpm_ = std::clamp(target, s.idleRpm, s.maxRpm);

    if (shifting() || throttle <= 0.0f) {
        // The clutch is open during a shift, so neither load nor force reaches the wheels.
        load_ = 0.0f;
        return 0.0f;
    }
    float torque = torqueAt(s, rpm_) * throttle;
    load_ = torque / std::max(1.0f, s.peakTorque);
    float force = torque * ratio(s) * s.finalDrive / std::max(0.05f, wheelRadius);
    // Ratios are positive, so reverse gets its direction here.
    return gear_ == 0 ? -force : force;
}

}  // namespace vb
