/*
 * Tests the vehicle records on the ready-made car, tank and bike of a Yard, a fresh one for each
 * test. Time is advanced in chosen stretches that end just before and just after a moment of
 * interest, which pins down removal delays, the rate of fire and the order of a driver's lines.
 * References to entities serve as the sign of life: they turn empty once the entity is destroyed.
 */
#include "vehicles/CarComponents.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/character/Projectile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/testkit/VehicleYard.h"

using namespace vb;
using vehiclekit::Yard;

namespace {
// Counts missiles in flight by their Projectile components.
int missiles(Yard& y) {
    return int(y.world.engine().findAll<Projectile>().size());
}
}  // namespace

TEST(CarComponents, RemovalAfterUseCountsOnceAndOnlyWhenMarked) {
    for (bool marked : {true, false}) {
        SCOPED_TRACE(marked);
        Yard y;
        auto& record = *y.vehicle("Car").getComponent<CarComponents>();
        record.DestroyedAfterUSe = marked;
        AIContoller::manager->currentVehicles = 4;
        // Without the once-only flag twenty calls would bring the count from 4 down to 0.
        for (int i = 0; i < 20; ++i) record.DestroyCarAfterUse();
        EXPECT_EQ(AIContoller::manager->currentVehicles, marked ? 3 : 4);
        Ref<Entity> car = &record.entity();
        // The removal delay is 5 s: at 4.8 s the car must still be there, at 5.2 s it must be gone
        // if marked.
        y.world.run(4.8f);
        EXPECT_TRUE(car);
        y.world.run(0.4f);
        EXPECT_EQ(bool(car), !marked);
    }
}

// Held for four seconds at 1.5 s a missile: two leave, at 1.5 and 3.0, and a second is counted.
TEST(CarComponents, TheTankFiresAtItsRateWhileTheFireControlIsHeld) {
    Yard y;
    auto& tank = *y.vehicle("Tank").getComponent<CarComponents>();
    y.world.frameTime = 0.02f;
    tank.Shoot(true);
    // 74 frames, just short of the 1.5 s interval; the next run ends at 1.52 s, just past it.
    y.world.run(1.48f);
    EXPECT_EQ(missiles(y), 0);
    y.world.run(0.04f);
    EXPECT_EQ(missiles(y), 1);
    y.world.run(2.48f);
    tank.Shoot(false);
    EXPECT_EQ(missiles(y), 2);
    EXPECT_NEAR(tank.counterFire, 1.0f, 0.05f);
    y.world.run(3.0f);
    EXPECT_NEAR(tank.counterFire, 1.0f, 0.05f);  // kept while released
}

TEST(CarComponents, AFireBrigadeNeverFires) {
    Yard y;
    auto& tank = *y.vehicle("Tank").getComponent<CarComponents>();
    // The same tank with just its type changed, so the type alone is what holds fire. Five seconds
    // would otherwise give three missiles, at 1.5, 3.0 and 4.5.
    tank.myVehicle = CarComponents::vehicleType::FireBrigade;
    tank.Shoot(true);
    y.world.run(5.0f);
    EXPECT_EQ(missiles(y), 0);
}

// A missile leaves the barrel at 30 m/s carrying the damage the tank deals.
TEST(CarComponents, AMissileLeavesAtSpeedWithTheTanksDamage) {
    Yard y;
    auto& tank = *y.vehicle("Tank").getComponent<CarComponents>();
    tank.LaunchMissile();
    // Longer than the 0.01 s that ShootBullet waits before the push.
    y.world.run(0.1f);
    auto shots = y.world.engine().findAll<Projectile>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(glm::length(shots[0]->getComponent<RigidBody>()->velocity()), 30.0f, 0.5f);
    EXPECT_EQ(shots[0]->minDamage, 50.0f);
    EXPECT_EQ(shots[0]->maxDamage, 200.0f);
}

// Where it lands the blast throws what stands there.
TEST(CarComponents, AMissileBlastThrowsWhatItHits) {
    Yard y;
    auto& tank = *y.vehicle("Tank").getComponent<CarComponents>();
    Transform& muzzle = tank.MissileFirePoint->transform();
    Entity& crate = y.world.create("Crate");
    // At 30 m/s the missile needs about 0.4 s for 12 m, well within the one second run below.
    crate.transform().position(muzzle.position() + muzzle.forward() * 12.0f);
    crate.addComponent<BoxCollider>().size(Vec3(2, 2, 2));
    auto& body = crate.addComponent<RigidBody>();
    body.mass(200.0f);
    // Weightless, the crate stays in the line of fire, and the speed measured afterwards comes
    // from the hit.
    body.useGravity(false);
    y.world.step();
    tank.LaunchMissile();
    y.world.run(1.0f);
    EXPECT_EQ(missiles(y), 0);  // its flight ended there
    // Speed along the barrel's direction, so being thrown sideways or back does not count.
    EXPECT_GT(glm::dot(body.velocity(), muzzle.forward()), 1.0f);
}

TEST(CarComponents, GettingOffWithoutADriverOnlyClearsTheDrivingFlag) {
    Yard y;
    auto& tank = *y.vehicle("Tank").getComponent<CarComponents>();  // the tank has no driver
    ASSERT_FALSE(tank.driver);
    tank.getOff_Die();
    EXPECT_FALSE(tank.driving);
    // Longer than a thrown-out driver's ten seconds, to show that the tank itself is not removed.
    y.world.run(11.0f);
    EXPECT_TRUE(y.vehicle("Tank").activeInHierarchy());
}

// The car's driver says a line, then cries out; the bike's rider acts once however often he is called.
TEST(CarComponents, AThrownOutDriverTalksThenCriesOutAndGoesTenSecondsLater) {
    Yard y;
    auto& car = *y.vehicle("Car").getComponent<CarComponents>();
    Ref<Entity> driver = car.driver;
    auto* voice = driver->getComponentInChildren<AudioSource>();
    car.getOff_Die();
    ASSERT_TRUE(voice->isPlaying());
    // Kept as a copy, because the cry replaces the clip on the same source.
    std::string line = voice->clip.path();
    EXPECT_NE(line.find("audio/voices/driver/"), std::string::npos);
    float said = voice->clip->length();
    y.world.run(said + 0.1f);
    EXPECT_NE(voice->clip.path(), line);  // now the cry
    // Adds up to 9.9 s since getOff_Die, whatever the line's length; the next run passes ten
    // seconds.
    y.world.run(9.8f - said);
    EXPECT_TRUE(driver);
    y.world.run(0.2f);
    EXPECT_FALSE(driver);

    auto& bike = *y.vehicle("Bike").getComponent<BikeComponents>();
    Ref<Entity> rider = bike.driver;
    // Only the first call acts, as driving is false afterwards.
    for (int i = 0; i < 5; ++i) bike.getOff_Die();
    EXPECT_FALSE(bike.driving);
    EXPECT_TRUE(rider);
}
