/*
 * Drives vehicles through whole simulated runs and checks gear changes, holding on a slope, equal
 * launches, crossing a kerb, independence from frame rate, bike balance and tank turning. Each
 * scenario builds its own world and ground, lets the vehicle settle, then writes the driver's
 * inputs and steps time. The torque curve is checked directly, without a world. Expectations are
 * mostly bounds, so tuning can shift a little without failing them.
 */
#include "platform/traffic/DrivingModel.h"

#include <gtest/gtest.h>

#include "platform/traffic/TrafficTestKit.h"

using namespace vb;
using namespace vb::traffickit;

namespace {

struct Drive {
    TestWorld world{{registerTrafficTypes}};
    // At 0.02 s a frame, 50 steps are one second, which is how the step counts below read as time.
    Drive() { world.frameTime = 0.02f; }
};

// Steps the world itself and returns the lowest height of the up axis: 1 is upright, 0 is lying on
// a side, and 0.9 is a tilt of about 26 degrees.
float minUp(TestWorld& w, Entity& e, int frames) {
    float lowest = 1.0f;
    for (int i = 0; i < frames; ++i) {
        w.step();
        lowest = std::min(lowest, e.transform().up().y);
    }
    return lowest;
}

}  // namespace

TEST(DrivingModel, GearboxShiftsUpUnderThrottleDownWhenBrakingAndReversesFromAStop) {
    Drive d;
    makeGround(d.world);
    DrivingModel& car = makeVehicle(d.world, Vec3(0, 1, -500));
    d.world.step(50);
    EXPECT_TRUE(car.gearbox().neutral());
    car.throttle = 1.0f;
    int highest = 0;
    float lastRpm = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        d.world.step();
        highest = std::max(highest, car.gearbox().gear());
        lastRpm = car.gearbox().rpm();
    }
    EXPECT_GE(highest, 4);
    EXPECT_GT(car.speedKmh(), 100.0f);
    EXPECT_LE(lastRpm, car.engine.maxRpm);
    car.throttle = 0.0f;
    car.brake = 0.6f;
    int lowest = highest;
    // The loop ends at 1.5 m/s, above the 1 m/s where a held brake starts to mean reverse, so gear
    // 0 cannot slip into the lowest gear seen.
    while (car.forwardSpeed() > 1.5f) {
        d.world.step();
        lowest = std::min(lowest, car.gearbox().gear());
    }
    EXPECT_EQ(lowest, 1);
    // The same pedal first stops the car and then drives it backwards, so three seconds of it must
    // end in gear 0 with a negative speed.
    car.brake = 1.0f;
    d.world.step(150);
    EXPECT_EQ(car.gearbox().gear(), 0);
    EXPECT_LT(car.forwardSpeed(), -2.0f);
    auto& driver = *car.entity().getComponent<TrafficDriver>();
    EXPECT_EQ(driver.currentGear, 0);
    EXPECT_GT(driver.motorRevolutions, car.engine.idleRpm - 1.0f);
}

TEST(DrivingModel, TorqueCurvePeaksAndCutsAtTheLimiter) {
    EngineSettings s;
    EXPECT_FLOAT_EQ(Gearbox::torqueAt(s, s.peakRpm), s.peakTorque);
    EXPECT_LT(Gearbox::torqueAt(s, s.idleRpm), s.peakTorque);
    EXPECT_LT(Gearbox::torqueAt(s, s.maxRpm - 1.0f), s.peakTorque);
    // The limiter includes maxRpm itself: torque there is zero, though one rpm below it is still
    // about 70 % of the peak.
    EXPECT_EQ(Gearbox::torqueAt(s, s.maxRpm), 0.0f);
}

TEST(DrivingModel, BrakedCarHoldsStillOnATenDegreeSlope) {
    // Handbrake on, and nobody on the pedals at all (the standstill hold), facing up and down hill.
    for (bool handbrake : {true, false})
        for (float yaw : {0.0f, 180.0f}) {
            // A fresh world for each combination keeps one run's motion out of the next.
            Drive d;
            makeBlock(d.world, "Slope", Vec3(0, -0.5f, 0), Vec3(60, 1, 60), 12, math::euler(-10, 0, 0));
            DrivingModel& car = makeVehicle(d.world, Vec3(0, 1.5f, 0), DrivingKind::Car, yaw);
            car.handbrake = handbrake;
            d.world.step(150);
            // Measured after three seconds, so the drop onto the slope and the settling do not
            // count as creep.
            Vec3 settled = car.transform().position();
            d.world.step(150);
            EXPECT_LT(glm::distance(car.transform().position(), settled), 0.03f) << handbrake << " " << yaw;
            EXPECT_LT(std::abs(car.forwardSpeed()), 0.05f) << handbrake << " " << yaw;
        }
}

TEST(DrivingModel, LaunchIsTheSameFromFiftyStartPositions) {
    Drive d;
    makeGround(d.world, 2000.0f);
    std::vector<DrivingModel*> cars;
    Random r(5);
    for (int i = 0; i < 50; ++i) {
        // Ten columns 40 m apart and five rows 80 m apart. The sideways jitter of up to 3 m still
        // leaves 34 m between neighbours, so the cars start well clear of each other.
        Vec3 at(float(i % 10) * 40.0f - 200.0f + r.range(-3.0f, 3.0f), 1.0f, float(i / 10) * 80.0f - 300.0f);
        cars.push_back(&makeVehicle(d.world, at, DrivingKind::Car, r.range(0.0f, 360.0f)));
    }
    d.world.step(60);
    for (auto* c : cars) c->throttle = 1.0f;
    d.world.step(100);
    float lo = 1e9f, hi = 0.0f;
    for (auto* c : cars) {
        lo = std::min(lo, c->forwardSpeed());
        hi = std::max(hi, c->forwardSpeed());
    }
    EXPECT_GT(lo, 5.0f);
    // The spread is taken relative to the fastest car, so less than 10 % may separate it from the
    // slowest after two seconds of full throttle.
    EXPECT_LT((hi - lo) / hi, 0.1f);
}

TEST(DrivingModel, CarCrossesAKerbAtFifteenMetresPerSecondUpright) {
    Drive d;
    makeGround(d.world);
    // Centred at half its height, the kerb has its top at 0.15 m and spans z from 10 to 70, so
    // passing z 15 below proves the car climbed its edge.
    makeBlock(d.world, "Kerb", Vec3(0, 0.075f, 40), Vec3(40, 0.15f, 60));
    DrivingModel& car = makeVehicle(d.world, Vec3(0, 1, -40));
    car.throttle = 1.0f;
    while (car.forwardSpeed() < 15.0f) d.world.step();
    car.throttle = 0.3f;
    EXPECT_GT(minUp(d.world, car.entity(), 200), 0.9f);
    EXPECT_GT(car.transform().position().z, 15.0f);
    EXPECT_GT(car.transform().position().y, 0.15f + 0.35f);  // riding on the kerb, not sunk into it
}

TEST(DrivingModel, HandlingIsTheSameAtThirtySixtyAndOneHundredTwentyFrames) {
    std::vector<Vec3> ends;
    for (float hz : {30.0f, 60.0f, 120.0f}) {
        Drive d;
        // Just the frame time varies; each run simulates the same six seconds, and the 60 Hz end
        // point is the reference for the other two.
        d.world.frameTime = 1.0f / hz;
        makeGround(d.world);
        DrivingModel& car = makeVehicle(d.world, Vec3(0, 1, 0));
        d.world.run(1.0f);
        car.throttle = 1.0f;
        d.world.run(3.0f);
        car.steer = 0.7f;
        d.world.run(2.0f);
        ends.push_back(car.transform().position());
    }
    EXPECT_LT(glm::distance(ends[0], ends[1]), 0.3f);
    EXPECT_LT(glm::distance(ends[2], ends[1]), 0.3f);
}

TEST(DrivingModel, BikeStaysUpThroughASlalomAndThirtySecondsOfTurning) {
    Drive d;
    makeGround(d.world);
    DrivingModel& bike = makeVehicle(d.world, Vec3(0, 1, -300), DrivingKind::Motorbike);
    d.world.step(50);
    bike.throttle = 0.6f;
    float lowest = 1.0f;
    for (int gate = 0; gate < 12; ++gate) {
        // The steering flips every 60 frames, or 1.2 seconds, so the bike has to roll through
        // upright again and again.
        bike.steer = gate % 2 ? 0.5f : -0.5f;
        lowest = std::min(lowest, minUp(d.world, bike.entity(), 60));
    }
    EXPECT_GT(bike.forwardSpeed(), 5.0f);
    bike.steer = 0.6f;
    bike.throttle = 0.35f;
    float startYaw = yawOf(bike.entity());
    float turned = 0.0f, prev = startYaw;
    for (int i = 0; i < 1500; ++i) {
        d.world.step();
        lowest = std::min(lowest, bike.transform().up().y);
        float y = yawOf(bike.entity());
        // Yaw wraps around, so the turn is summed from small per-frame differences; comparing
        // start and end alone could not show several circles.
        turned += math::deltaAngle(prev, y);
        prev = y;
    }
    EXPECT_GT(lowest, 0.9f);
    EXPECT_GT(std::abs(turned), 360.0f);  // it really turned, several circles
    EXPECT_LT(bike.speedKmh(), 80.0f);
    EXPECT_NE(bike.lean(), 0.0f);
}

TEST(DrivingModel, TankPivotsOnTheSpotAndItsYawRateFlowsIntoAMovingTurn) {
    Drive d;
    makeGround(d.world);
    DrivingModel& tank = makeVehicle(d.world, Vec3(0, 1.5f, 0), DrivingKind::Tank);
    Entity& turret = d.world.create("Turret", &tank.entity());
    tank.turret = &turret;
    d.world.step(50);
    Vec3 start = tank.transform().position();
    float yaw0 = yawOf(tank.entity());
    tank.steer = 1.0f;
    d.world.run(2.0f);
    // An average over two seconds that includes the spin-up from rest, so the bound below is
    // loose.
    float pivotRate = math::deltaAngle(yaw0, yawOf(tank.entity())) / 2.0f;
    EXPECT_GT(pivotRate, 25.0f);
    EXPECT_LT(glm::distance(tank.transform().position(), start), 1.0f);
    // Moving off while turning: the yaw rate changes gradually, never in a jump.
    tank.throttle = 1.0f;
    float prev = yawOf(tank.entity()), prevRate = pivotRate;
    float biggestJump = 0.0f;
    for (int i = 0; i < 200; ++i) {
        d.world.step();
        float y = yawOf(tank.entity());
        float rate = math::deltaAngle(prev, y) / 0.02f;
        biggestJump = std::max(biggestJump, std::abs(rate - prevRate));
        prev = y;
        prevRate = rate;
    }
    EXPECT_GT(tank.forwardSpeed(), 2.0f);
    // The model may change its yaw rate by 3.6 degrees per second in 0.02 s, so 8 leaves room for
    // the body's own motion but not for a jump.
    EXPECT_LT(biggestJump, 8.0f);
    // The turret swings towards its aim point at its own pace.
    tank.throttle = 0.0f;
    tank.steer = 0.0f;
    // The handbrake keeps the tank in place, so the direction to the fixed aim point does not
    // drift while the turret turns.
    tank.handbrake = true;
    d.world.run(3.0f);
    // A point directly behind is half a turn away, and either way round is equally short, hence
    // the absolute values below.
    tank.aimAt(tank.transform().position() - tank.transform().forward() * 20.0f);
    d.world.run(1.0f);
    EXPECT_NEAR(std::abs(tank.turretYaw()), tank.turretSpeed, 3.0f);
    d.world.run(3.0f);
    // After four seconds the half turn is complete at the default speed, since 180 degrees at 60
    // per second takes three.
    EXPECT_NEAR(std::abs(math::deltaAngle(0.0f, tank.turretYaw())), 180.0f, 15.0f);
}
