/*
 * Drives an armed player through mouse, key, gamepad and on-screen input, then reads the result
 * from the shooter input, the gun, the aim canvas, the camera and the melee manager. Each test
 * builds its own Range, so ammunition, camera angle and equipped weapon never carry over from one
 * test to another. Presses made through keys() are followed by world steps before anything is
 * checked, and the longer runs give the eased aim, the reload and the animations time to settle.
 * Tests with a table of cases run one body over several weapons, devices or limits and name the
 * failing case with SCOPED_TRACE.
 */
#include "shooter/vShooterMeleeInput.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/animation/AnimationController.h"
#include "platform/character/MeleeManager.h"
#include "platform/core/Time.h"
#include "shooter/testkit/ShooterTestKit.h"

using namespace vb;
using namespace vb::testkit;

TEST(vShooterMeleeInput, AimsAtADummyTenMetresOffShootsItDeadAndReloadsFromTheReserve) {
    Range r;
    ASSERT_EQ(r.gun()->weaponName(), "Pistol");
    // Both counts are taken before the first shot, because the checks after the reload compare
    // against them.
    const int clip = r.gun()->clipSize, reserve = r.manager->reserve(r.gun()->ammoID);
    r.lookLevel();
    r.aim(true);
    r.world.run(1.0f);
    ASSERT_TRUE(r.input->isAiming);
    EXPECT_EQ(r.input->cameraState(), "Aiming");
    EXPECT_NEAR(r.input->aimPosition.z, 9.6f, 0.05f) << "the aim ray meets the dummy's face";
    EXPECT_LT(std::abs(r.input->aimPosition.x), 0.4f);
    EXPECT_LT(r.input->muzzleAimError(), 2.0f);
    EXPECT_TRUE(r.canvas->isAimActive());
    EXPECT_TRUE(r.canvas->crosshairValid());

    int shots = 0;
    // The clip size bounds the loop, so a gun that keeps missing ends in a failed expectation
    // below instead of clicking forever. The count inside the loop shows that each click costs
    // exactly one round.
    while (!r.dummy->isDead() && shots < clip) {
        r.click();
        ++shots;
        EXPECT_EQ(r.gun()->ammoCount(), clip - shots);
    }
    EXPECT_TRUE(r.dummy->isDead());
    EXPECT_GE(shots, 5);  // 20 damage a hit at most, 100 hit points

    r.aim(false);
    r.tap("R");
    EXPECT_TRUE(r.input->isReloading);
    r.world.run(2.0f);
    EXPECT_FALSE(r.input->isReloading);
    EXPECT_EQ(r.gun()->ammoCount(), clip);
    // Only the missing rounds may leave the reserve: after 5 shots the clip takes 5, not a whole
    // new clip.
    EXPECT_EQ(r.manager->reserve(r.gun()->ammoID), reserve - shots);
}

TEST(vShooterMeleeInput, ASemiAutomaticGunFiresOncePerPressAndAnAutomaticOneWhileHeld) {
    struct Case {
        int weapon;
        int shots;  // holding the trigger 1 s
    };
    for (Case c : {Case{1, 1}, Case{2, 10}}) {  // the pistol; the SMG, about 0.1 s a shot
        SCOPED_TRACE(c.weapon);
        Range r(c.weapon);
        r.lookLevel();
        r.aim(true);
        r.world.run(0.5f);
        const int before = r.gun()->ammoCount();
        r.keys().pressMouseButton(0);
        r.world.run(1.0f);
        r.keys().releaseMouseButton(0);
        r.world.step(2);
        // At about 0.1 s a shot, one second of holding gives the SMG roughly 10 rounds. The
        // tolerance of one allows for a shot that falls just inside or outside the window.
        EXPECT_NEAR(before - r.gun()->ammoCount(), c.shots, 1);
    }
}

TEST(vShooterMeleeInput, TheTriggersAndTheOnScreenButtonsAimAndFireLikeTheMouse) {
    using Press = std::function<void(Input&, bool)>;
    // Each action is stored as a function taking on or off, so the same sequence below can run on
    // trigger axes, pad buttons and on-screen buttons alike.
    struct Device {
        const char* name;
        Press aim, fire, reload;
    };
    auto axis = [](const char* n) {
        return Press([n](Input& in, bool on) { in.setGamepadAxis(n, on ? 1.0f : 0.0f); });
    };
    auto pad = [](const char* n) {
        return Press([n](Input& in, bool on) { on ? in.pressGamepadButton(n) : in.releaseGamepadButton(n); });
    };
    auto screen = [](const char* n) {
        return Press(
            [n](Input& in, bool on) { on ? in.virtualInput().press(n) : in.virtualInput().release(n); });
    };
    // The third device fires with the on-screen "Attack" button, which is not the name in the shot
    // binding ("RT"). It must reach the gun all the same.
    for (const Device& d : {Device{"gamepad", axis("LT"), axis("RT"), pad("LB")},
                            Device{"on-screen", screen("LT"), screen("RT"), screen("LB")},
                            Device{"on-screen attack", screen("LT"), screen("Attack"), screen("LB")}}) {
        SCOPED_TRACE(d.name);
        Range r;
        r.lookLevel();
        d.aim(r.keys(), true);
        r.world.run(0.5f);
        EXPECT_TRUE(r.input->isAiming);
        d.fire(r.keys(), true);
        r.world.step(3);
        d.fire(r.keys(), false);
        r.world.step(2);
        // Fire was held for three steps, yet the pistol is semi-automatic, so exactly one round is
        // gone whichever device pressed it.
        EXPECT_EQ(r.gun()->ammoCount(), r.gun()->clipSize - 1);
        d.aim(r.keys(), false);
        d.reload(r.keys(), true);
        r.world.step(3);
        d.reload(r.keys(), false);
        EXPECT_TRUE(r.manager->isReloading());
    }
}

TEST(vShooterMeleeInput, WithoutAWeaponItNeverAimsAndFistsStillWork) {
    Range r;
    r.player->getComponent<Inventory>()->unequip();
    // One step lets the input see the empty hand before the aim button goes down.
    r.world.step();
    r.aim(true);
    r.world.run(0.5f);
    EXPECT_FALSE(r.input->isAiming);
    EXPECT_FALSE(r.canvas->isAimActive());
    EXPECT_EQ(r.input->cameraState(), "Default");
    r.aim(false);
    // The left button is also the shot input. With no gun in hand it has to arrive as a punch.
    r.keys().pressMouseButton(0);
    r.world.step(2);
    EXPECT_TRUE(r.player->getComponentInChildren<MeleeManager>()->isAttacking());
}

TEST(vShooterMeleeInput, WhileAimingTheAttackInputShootsInsteadOfPunching) {
    Range r;
    r.lookLevel();
    r.aim(true);
    r.world.run(0.5f);
    r.keys().pressMouseButton(0);
    r.world.step(2);
    EXPECT_FALSE(r.player->getComponentInChildren<MeleeManager>()->isAttacking());
    EXPECT_EQ(r.gun()->ammoCount(), r.gun()->clipSize - 1);
}

TEST(vShooterMeleeInput, AWallRightInFrontBlocksTheAimTheShotAndTheCrosshair) {
    Range r;
    // The wall is centred at 0.7 on z, the axis on which the aim ray otherwise meets the dummy's
    // face at 9.6, so it stands between the gun and its target.
    makeBox(r.world, "Wall", Vec3(0.0f, 1.5f, 0.7f), Vec3(4.0f, 3.0f, 0.2f), 0.0f);
    r.lookLevel();
    r.aim(true);
    r.world.run(1.0f);
    EXPECT_FALSE(r.input->aimConditions);
    // The aim weight is eased rather than switched, so the check allows a small remainder after
    // the second of running.
    EXPECT_LT(r.input->aimWeight, 0.05f);
    r.click();
    // A full clip shows that the blocked click spent no round.
    EXPECT_EQ(r.gun()->ammoCount(), r.gun()->clipSize);
    EXPECT_FALSE(r.canvas->crosshairValid());
    EXPECT_EQ(r.canvas->crosshairPosition(), Vec2(0.0f));
}

TEST(vShooterMeleeInput, ReloadStopsTheAimAndTheAimInputIsIgnoredUntilItEnds) {
    Range r;
    r.lookLevel();
    r.aim(true);
    r.world.run(0.5f);
    // One shot leaves the clip a round short, so that the reload has something to fill.
    r.click();
    r.tap("R");
    EXPECT_TRUE(r.input->isReloading);
    EXPECT_FALSE(r.input->isAiming);
    r.click();  // no shot while reloading
    r.world.run(1.0f);
    EXPECT_FALSE(r.input->isReloading);
    EXPECT_TRUE(r.input->isAiming);  // the aim input is still held
    EXPECT_EQ(r.gun()->ammoCount(), r.gun()->clipSize);
}

TEST(vShooterMeleeInput, TheShoulderInputTwiceReturnsTheCameraToTheRight) {
    Range r;
    ASSERT_TRUE(r.camera->rightShoulder());
    r.tap("Tab");
    EXPECT_FALSE(r.camera->rightShoulder());
    r.tap("Tab");
    EXPECT_TRUE(r.camera->rightShoulder());
}

TEST(vShooterMeleeInput, OnlyFreeLocomotionNeverAimsAndSaysSoEveryFrame) {
    Range r;
    r.input->locomotionType = LocomotionType::OnlyFree;
    // The log is emptied here because the check at the end expects an exact number of lines, not
    // just one or more.
    r.world.clearLog();
    r.aim(true);
    r.world.step(9);
    EXPECT_FALSE(r.input->isAiming);
    int lines = 0;
    for (const std::string& l : r.world.log())
        if (l ==
            "Shooter behaviour needs to be OnlyStrafe or Free with Strafe. \n Please change the Locomotion "
            "Type.")
            ++lines;
    EXPECT_EQ(lines, 10);
}

TEST(vShooterMeleeInput, TheScopeOpensOnlyWhileAimingAGunWithOne) {
    // The pistol comes first as the counterexample: it is aimed when the scope input arrives, so a
    // closed scope is down to the gun and not to a missing aim.
    Range pistol(1);
    pistol.aim(true);
    pistol.tap("Z");
    EXPECT_FALSE(pistol.input->isUsingScopeView);

    Range r(5);  // the sniper
    ASSERT_EQ(r.gun()->weaponName(), "Sniper");
    r.tap("Z");
    EXPECT_FALSE(r.input->isUsingScopeView) << "not aiming";
    r.lookLevel();
    r.aim(true);
    r.world.run(0.5f);
    r.tap("Z");
    EXPECT_TRUE(r.input->isUsingScopeView);
    EXPECT_TRUE(r.canvas->isScopeCameraActive());
    EXPECT_EQ(r.input->cameraState(), "Zooming");
    // The expected angle follows SetScopeZoom, which takes the zoom from 61 degrees. The plain
    // subtraction matches only for zooms from -118 to 60, since beyond those the result is clamped
    // to 1 to 179 degrees.
    EXPECT_NEAR(r.canvas->scopeCam()->fieldOfView, 61.0f - r.gun()->scopeZoom, 1e-3f);
    r.aim(false);
    // A single step has to be enough: letting go of the aim closes the scope on the next update,
    // without a second press of its own input.
    r.world.step();
    EXPECT_FALSE(r.input->isUsingScopeView);
    EXPECT_FALSE(r.canvas->isScopeCameraActive());
}

TEST(vShooterMeleeInput, TheStoreChoiceIsTheWeaponInHand) {
    for (int index : {1, 2, 3, 4, 5}) {
        Range r(index);
        Inventory* inv = r.player->getComponent<Inventory>();
        ASSERT_TRUE(r.gun());
        EXPECT_EQ(r.gun()->weaponName(), inv->equipped());
        EXPECT_EQ(inv->items.size(), 5u);
    }
    // An index that belongs to no weapon falls back to the pistol and leaves a line in the log.
    Range unknown(9);
    EXPECT_EQ(unknown.gun()->weaponName(), "Pistol");
    EXPECT_TRUE(unknown.world.logged("no weapon has the stored index 9"));
}

TEST(vShooterMeleeInput, BetweenShotsTheGunKicksUpByItsRecoilAndAnEmptyGunStaysOnTheTarget) {
    struct Case {
        int ammo;
        float errorWhileFiring;  // degrees off the aim point, just after pulling the trigger
    };
    // With 5 rounds the shot lifts the gun by about 4 degrees. With none there is no shot, so the
    // same trigger pull must leave the error near 0.
    for (Case c : {Case{5, 4.0f}, Case{0, 0.0f}}) {  // the sniper kicks 4 degrees
        SCOPED_TRACE(c.ammo);
        Range r(5);
        vShooterWeapon& gun = *r.gun();
        // ammoCount() reads this field only while no inventory item is attached to the gun. With
        // an item, the count would come from its "AmmoCount" entry instead.
        gun.ammo = c.ammo;
        r.manager->applyRecoilToCamera = false;  // the camera holds still: only the arm kicks
        r.lookLevel();
        r.aim(true);
        r.world.run(3.0f);  // the aim settles and the aim weight rises to full
        ASSERT_LT(r.input->muzzleAimError(), 1.0f);
        r.keys().pressMouseButton(0);
        r.world.step(2);
        r.keys().releaseMouseButton(0);
        // The error is measured 0.4 s after the release, while the sniper is still between shots
        // and its recoil still holds the arm up.
        r.world.run(0.4f);
        EXPECT_NEAR(r.input->muzzleAimError(), c.errorWhileFiring, 1.0f);
        r.world.run(1.5f);  // the shot is over: back onto the aim
        EXPECT_LT(r.input->muzzleAimError(), 1.0f);
    }
}

TEST(vShooterMeleeInput, WithNothingOnTheRayTheAimIsAHundredMetresAheadOfTheCamera) {
    Range r;
    r.look(0.0f, 300.0f);  // up into the empty sky
    r.aim(true);
    r.world.run(0.5f);
    const Transform& cam = r.world.engine().findWithTag("MainCamera")->transform();
    // The expected point is built from the camera's own pose after the run, so the check holds
    // whatever pitch the look upwards ended at.
    EXPECT_LT(glm::length(r.input->aimPosition - (cam.position() + cam.forward() * 100.0f)), 0.01f);
}

TEST(HeadTracker, TheHeadFollowsTheCameraUpToItsLimit) {
    Range r;
    HeadTracker& head = *r.player->getComponent<HeadTracker>();
    struct Case {
        float dx;  // mouse pixels: 0.2 degrees each
        float expectYaw;
    };
    // 100 pixels make 20 degrees, within the limit. 400 pixels make 80, of which the head follows
    // only 60.
    for (Case c : {Case{100.0f, 20.0f}, Case{400.0f, 60.0f}}) {  // 20 degrees; 80 clamps at the limit
        SCOPED_TRACE(c.dx);
        r.look(c.dx, 0.0f);
        r.world.run(1.0f);
        EXPECT_NEAR(head.lookAngles().x, c.expectYaw, 2.0f);
        // Both cases share one Range, so the camera is turned back and the head given a second to
        // return. Otherwise the second case would start 20 degrees off.
        r.look(-c.dx, 0.0f);
        r.world.run(1.0f);
    }
}

TEST(vShooterMeleeInput, PastTheHandsAngleLimitTheHandKeepsItsLastAim) {
    struct Case {
        float maxHandAngle;
        bool follows;
    };
    for (Case c : {Case{60.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.maxHandAngle);
        Range r;
        r.lookLevel();
        r.aim(true);
        r.world.run(1.0f);
        ASSERT_LT(r.input->muzzleAimError(), 2.0f);
        // The limit changes only after the gun has settled on the aim, so both cases start from
        // the same small error and differ only in how they take the turn that follows.
        r.manager->maxHandAngle = c.maxHandAngle;
        r.look(50.0f, 0.0f);  // 10 degrees to the right
        r.world.run(0.5f);
        // The 10 degree turn lies within a limit of 60, so the gun catches up. Under a limit of 0
        // the hand keeps its old direction and the error stays above 5 degrees.
        if (c.follows)
            EXPECT_LT(r.input->muzzleAimError(), 2.0f);
        else
            EXPECT_GT(r.input->muzzleAimError(), 5.0f);
    }
}

TEST(vShooterMeleeInput, BareHandedTheBlockInputHoldsTheGuardUntilReleased) {
    using Press = std::function<void(Input&, bool)>;
    struct Device {
        const char* name;
        Press block;
    };
    // With bare hands the inputs that would aim a gun raise the guard: the right mouse button and
    // the left trigger. The on-screen control has its own name, "Block".
    const Device devices[] = {
        {"mouse", [](Input& in, bool on) { on ? in.pressMouseButton(1) : in.releaseMouseButton(1); }},
        {"gamepad", [](Input& in, bool on) { in.setGamepadAxis("LT", on ? 1.0f : 0.0f); }},
        {"on-screen",
         [](Input& in, bool on) {
             on ? in.virtualInput().press("Block") : in.virtualInput().release("Block");
         }},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.name);
        Range r;
        r.player->getComponent<Inventory>()->unequip();
        r.world.step();
        MeleeManager* fists = r.player->getComponentInChildren<MeleeManager>();
        AnimationController* anim = r.player->getComponentInChildren<AnimationController>();
        d.block(r.keys(), true);
        r.world.run(0.5f);
        EXPECT_TRUE(fists->isBlocking());
        EXPECT_EQ(anim->currentStateName(), "Block");
        // The punch is tried while the guard is still held, so it is the guard that has to refuse
        // it.
        r.keys().pressMouseButton(0);
        r.world.step(2);
        r.keys().releaseMouseButton(0);
        EXPECT_FALSE(fists->isAttacking()) << "no punch out of the guard";
        d.block(r.keys(), false);
        // Half a second leaves time for the animation to leave the "Block" state as well as for
        // the guard to drop.
        r.world.run(0.5f);
        EXPECT_FALSE(fists->isBlocking());
        EXPECT_NE(anim->currentStateName(), "Block");
    }
}

TEST(vShooterMeleeInput, WithAGunInHandTheSameButtonAimsAndTheGuardStaysDown) {
    Range r;
    r.aim(true);
    r.world.run(0.5f);
    EXPECT_TRUE(r.input->isAiming);
    // The weapon in hand decides what the shared button does, so aiming and guarding must not both
    // follow from one press.
    EXPECT_FALSE(r.player->getComponentInChildren<MeleeManager>()->isBlocking());
}
