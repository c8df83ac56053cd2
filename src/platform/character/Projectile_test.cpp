/*
 * Fires real projectiles through a physics world and judges them by the health left on what they
 * meet. Range builds the world and hands out bullets and targets, and each test then runs the
 * clock long enough for the flight to end. A bullet's fields are filled in after the component is
 * added, so they must be set before the world next runs.
 */
#include "platform/character/Projectile.h"

#include <gtest/gtest.h>

#include "platform/character/Health.h"
#include "platform/character/testkit/CharacterTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {
struct Range {
    Range() : world({registerPhysicsTypes, registerCharacterTypes}) { fixedFrames(world); }
    Projectile& fire(const Vec3& from, const Vec3& velocity, Entity* shooter = nullptr) {
        Entity& e = world.create("Bullet");
        e.transform().position(from);
        auto& p = e.addComponent<Projectile>();
        p.velocity = velocity;
        p.shooter = Ref<Entity>(shooter);
        return p;
    }
    Health& target(const std::string& name, const Vec3& at, const Vec3& size) {
        Entity& e = makeBox(world, name, at, size, 0.0f);
        return e.addComponent<Health>();
    }
    TestWorld world;
};
}  // namespace

TEST(Projectile, AFastBulletHitsAThinTargetItWouldStepOverAndDealsTheDropOffDamage) {
    struct Case {
        float distance;
        float damage;  // 20 up to 20 m, 5 from 60 m, linear between
    };
    for (Case c : {Case{10.0f, 20.0f}, Case{40.0f, 12.5f}, Case{80.0f, 5.0f}}) {
        SCOPED_TRACE(c.distance);
        Range r;
        Health& plate = r.target("Plate", Vec3(0, 1, c.distance), Vec3(1, 1, 0.02f));
        // The plate is 0.02 m thick, so only the sweep can find it. The farthest, at 80 m, is
        // reached in 0.2 s of the 0.5 s run.
        r.fire(Vec3(0, 1, 0), Vec3(0, 0, 400.0f));  // 8 m a step
        r.world.run(0.5f);
        // The hit is on the near face, 0.01 m short of the plate's centre, which shifts the 40 m
        // result by under 0.004.
        EXPECT_NEAR(plate.maxHealth() - plate.currentHealth(), c.damage, 0.3f);
    }
}

TEST(Projectile, PassesItsShooterAndIgnoredTagsAndExpires) {
    Range r;
    Entity& gunner = makeBox(r.world, "Gunner", Vec3(0, 1, 0), Vec3(1, 2, 1), 0.0f);
    Health& own = gunner.addComponent<Health>();
    Health& friendTarget = r.target("Friend", Vec3(0, 1, 5), Vec3(1, 2, 1));
    friendTarget.entity().tag("Ignore Ragdoll");
    Health& foe = r.target("Foe", Vec3(0, 1, 10), Vec3(1, 2, 1));
    // The bullet starts inside the gunner's box and meets the friend at 5 m before the foe at 10
    // m, so the foe is hurt only if both are passed.
    Projectile& p = r.fire(Vec3(0, 1, 0), Vec3(0, 0, 100.0f), &gunner);
    p.ignoreTags = {"Ignore Ragdoll"};
    r.world.run(0.5f);
    EXPECT_EQ(own.currentHealth(), own.maxHealth());
    EXPECT_EQ(friendTarget.currentHealth(), friendTarget.maxHealth());
    EXPECT_LT(foe.currentHealth(), foe.maxHealth());

    Projectile& stray = r.fire(Vec3(0, 50, 0), Vec3(0, 0, 10.0f));
    stray.lifetime = 0.2f;
    // The reference is taken while the bullet lives and reads as false once the entity is
    // destroyed.
    Ref<Entity> strayEntity(&stray.entity());
    r.world.run(0.5f);
    EXPECT_FALSE(strayEntity);
}
