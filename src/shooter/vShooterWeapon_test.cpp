/*
 * Fires a gun on a small test range and checks what comes of it: projectiles, ammunition, the
 * muzzle light, aim and scope events, reloads and fleeing pedestrians. Each test builds its own
 * Range, which supplies the world, the player, the manager and the gun. Shots go in by two paths:
 * the manager's Shoot, which takes ammunition from the clip, and the gun's own ShootEffect, which
 * leaves the clip as it was. Effects that need time are read only after the world has been stepped
 * or run.
 */
#include "shooter/vShooterWeapon.h"

#include <gtest/gtest.h>

#include "platform/character/Projectile.h"
#include "population/PedestrianWandering.h"
#include "shooter/testkit/ShooterTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {
// A bystander that only notes what it ran from.
struct Bystander : PedestrianWandering {
    std::vector<Vec3> fledFrom;
    void Flee(const Vec3& from) override { fledFrom.push_back(from); }
};

std::vector<Projectile*> bullets(TestWorld& w) {
    return w.engine().findAll<Projectile>();
}
const Vec3 kAhead(0.0f, 1.2f, 30.0f);
}  // namespace

TEST(vShooterWeapon, EachShotgunPelletGetsItsShareOfTheDamageAndFliesWithinTheSpread) {
    Range r(3);
    vShooterWeapon& gun = *r.gun();
    // The expected shares below are worked out for eight pellets, so another count has to stop the
    // test here.
    ASSERT_EQ(gun.projectilesPerShot, 8);
    gun.maxDamage = 100;
    gun.minDamage = 20;
    const Vec3 muzzle = gun.muzzle->transform().position();
    r.manager->Shoot(kAhead);
    r.world.step();
    std::vector<Projectile*> pellets = bullets(r.world);
    ASSERT_EQ(pellets.size(), 8u);
    // The widest angle a pellet may leave the line of aim: dispersion is the sideways distance at
    // DropOffEnd, so its arctangent gives the half angle. The 0.1 degree added in the check
    // absorbs float error.
    const float cone = glm::degrees(std::atan(gun.dispersion / gun.DropOffEnd));
    for (Projectile* p : pellets) {
        EXPECT_EQ(p->maxDamage, 12.0f);  // 100 / 8, whole hit points
        // 20 / 8 is 2.5, cut to 2 like the maximum.
        EXPECT_EQ(p->minDamage, 2.0f);
        EXPECT_EQ(p->shooter.get(), r.player);
        Vec3 flight = p->transform().position() - muzzle;
        EXPECT_LE(math::angle(flight, kAhead - muzzle), cone + 0.1f);
    }
    // Eight pellets cost one round, not eight.
    EXPECT_EQ(gun.ammoCount(), gun.clipSize - 1);
}

TEST(vShooterWeapon, AnInventoryItemHoldsTheAmmunitionAndItsDamage) {
    Range r;
    vShooterWeapon& gun = *r.gun();
    int clicks = 0;
    gun.onEmptyClip.addListener([&] { ++clicks; });

    // This item has no AmmoCount, so the gun counts as empty and AddAmmo has nowhere to put
    // rounds. The shot then raises the empty clip event once and makes no projectile.
    vShooterWeapon::Item none{{"Damage", 33}};
    gun.OnEquip(&none);
    EXPECT_EQ(gun.maxDamage, 33);
    EXPECT_EQ(gun.ammoCount(), 0);
    gun.AddAmmo(5);
    EXPECT_EQ(gun.ammoCount(), 0);
    r.manager->Shoot(kAhead);
    r.world.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(bullets(r.world).empty());

    vShooterWeapon::Item loaded{{"AmmoCount", 3}};
    gun.OnEquip(&loaded);
    gun.AddAmmo(2);
    r.world.run(0.5f);
    r.manager->Shoot(kAhead);
    // 3 in the item, 2 added, 1 fired. The item itself is read, which shows that the gun writes
    // the count back into it during Shoot, before any step.
    EXPECT_EQ(loaded["AmmoCount"], 4);
    gun.OnUnequip(&loaded);
    // With the item gone, the count comes from the gun's own ammo field again.
    EXPECT_EQ(gun.ammoCount(), gun.ammo);
}

TEST(vShooterWeapon, TheMuzzleLightStaysOnUntilItsTimeAfterTheLastOfTwoQuickShots) {
    Range r;
    vShooterWeapon& gun = *r.gun();
    gun.ShootEffect(kAhead, nullptr);
    r.world.step();  // 1/60 s
    EXPECT_TRUE(gun.lightIsOn());
    gun.ShootEffect(kAhead, nullptr);
    r.world.step(2);  // 0.05 s after the first, 0.033 after the second
    EXPECT_TRUE(gun.lightIsOn());
    // This step brings the second shot to 0.05 s, the age at which the first one still had light.
    // The second shot therefore restarted the wait instead of leaving the first to switch the
    // light off.
    r.world.step();
    EXPECT_FALSE(gun.lightIsOn());
}

TEST(vShooterWeapon, AimAndScopeNotifyOnlyOnChange) {
    Range r;
    vShooterWeapon& gun = *r.gun();
    int aimOn = 0, aimOff = 0, scopeOn = 0;
    gun.onEnableAim.addListener([&] { ++aimOn; });
    gun.onDisableAim.addListener([&] { ++aimOff; });
    gun.onEnableScope.addListener([&] { ++scopeOn; });
    gun.SetActiveAim(true);
    // Repeating the current state must raise no second event, so the counter stays at 1.
    gun.SetActiveAim(true);
    gun.SetActiveAim(false);
    gun.SetActiveScope(true);
    gun.SetActiveScope(true);
    EXPECT_EQ(aimOn, 1);
    EXPECT_EQ(aimOff, 1);
    EXPECT_EQ(scopeOn, 1);
}

TEST(vShooterWeapon, AShotStraightAheadUsesNoAmmunition) {
    Range r;
    vShooterWeapon& gun = *r.gun();
    r.lookLevel();
    r.aim(true);  // the gun up, not at the ground by the feet
    r.world.run(0.5f);
    gun.ShootEffect(nullptr);
    r.world.step(3);
    EXPECT_EQ(gun.ammoCount(), gun.clipSize);
    // Has to be an assertion that ends the test, because the first bullet is indexed below.
    ASSERT_EQ(bullets(r.world).size(), 1u);
    EXPECT_EQ(gun.sender.get(), &gun.entity());  // no sender: the gun itself
    Vec3 flight = bullets(r.world)[0]->transform().position() - gun.muzzle->transform().position();
    EXPECT_LT(math::angle(flight, gun.muzzle->transform().forward()), 1.0f);
}

TEST(vShooterWeapon, ScopeZoomAndLookNeedTheGunsOwnScopeCamera) {
    Range r(5);
    vShooterWeapon& gun = *r.gun();
    gun.SetScopeZoom(60.0f);  // no camera of its own: nothing to do
    gun.SetScopeLookTarget(kAhead);
    Entity& e = r.world.create("GunScope", &gun.entity());
    Camera& cam = e.addComponent<Camera>();
    gun.zoomScopeCamera = Ref<Camera>(&cam);
    // The three pairs fit 61 - zoom held within 1 to 179 degrees: 61 - 60 = 1, 61 - 30 = 31, and
    // 61 + 200 = 261 is cut to 179.
    for (auto [zoom, fov] : {std::pair{60.0f, 1.0f}, {30.0f, 31.0f}, {-200.0f, 179.0f}}) {
        gun.SetScopeZoom(zoom);
        EXPECT_EQ(cam.fieldOfView, fov);
    }
    gun.SetScopeLookTarget(kAhead);
    EXPECT_LT(math::angle(e.transform().forward(), kAhead - e.transform().position()), 0.5f);
}

TEST(vShooterWeapon, AReloadTakesWhatTheClipLacksFromTheReserve) {
    struct Case {
        int reserve, fired;
        int clipAfter, reserveAfter;
    };
    // The clip holds 12. With 3 fired it needs 3, so 60 drops to 57. With 5 fired but 2 in reserve
    // it gets 7 + 2 = 9. An empty reserve or a full clip changes nothing.
    for (Case c : {Case{60, 3, 12, 57}, Case{2, 5, 9, 0}, Case{0, 4, 8, 0}, Case{60, 0, 12, 60}}) {
        // Names the failing case as one number: reserve 2 with 5 fired shows as 205.
        SCOPED_TRACE(c.reserve * 100 + c.fired);
        Range r;
        vShooterWeapon& gun = *r.gun();
        Inventory& inv = *r.player->getComponent<Inventory>();
        // Empties the reserve first, since addReserve adds to whatever the player already carries.
        inv.takeAmmo(gun.ammoID, inv.ammo(gun.ammoID));
        r.manager->addReserve(gun.ammoID, c.reserve);
        gun.ammo -= c.fired;
        r.manager->ReloadWeapon();
        EXPECT_EQ(r.manager->isReloading(), c.reserve > 0 && c.fired > 0);
        r.world.run(2.0f);
        EXPECT_EQ(gun.ammoCount(), c.clipAfter);
        EXPECT_EQ(r.manager->reserve(gun.ammoID), c.reserveAfter);
    }
}

TEST(vShooterWeapon, AGunPutAwayMidReloadKeepsItsClip) {
    Range r;
    vShooterWeapon& gun = *r.gun();
    gun.ammo = 4;
    const int reserve = r.manager->reserve(gun.ammoID);
    r.manager->ReloadWeapon();
    r.player->getComponent<Inventory>()->equip("SMG");
    r.world.run(2.0f);
    // Both sides are unchanged, so rounds move from reserve to clip only when a reload completes,
    // not when it starts.
    EXPECT_EQ(gun.ammo, 4);
    EXPECT_EQ(r.manager->reserve(gun.ammoID), reserve);
}

TEST(vShooterWeapon, ItsNameIsTheEntitysWithoutTheCopyMark) {
    Range r;
    r.gun()->entity().name("Pistol(Clone)");
    EXPECT_EQ(r.gun()->weaponName(), "Pistol");
}

TEST(vShooterWeapon, EveryShotSendsThePedestriansNearItRunning) {
    Range r;
    vShooterWeapon& gun = *r.gun();
    Bystander& near = r.world.create("Near").addComponent<Bystander>();
    near.transform().position(Vec3(8.0f, 0.0f, 20.0f));
    Bystander& far = r.world.create("Far").addComponent<Bystander>();
    // Five units beyond the radius along z, so this one must hear nothing.
    far.transform().position(Vec3(0.0f, 0.0f, gun.dangerRadius + 5.0f));
    gun.ShootEffect(kAhead, nullptr);
    // No step has run: the pedestrians are told within the ShootEffect call, once per shot, and
    // the point they flee is the muzzle, not the target.
    ASSERT_EQ(near.fledFrom.size(), 1u);
    EXPECT_LT(glm::length(near.fledFrom[0] - gun.muzzle->transform().position()), 1e-4f);
    EXPECT_TRUE(far.fledFrom.empty());
}
