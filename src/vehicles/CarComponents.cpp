/*
 * Runs a vehicle's AI driver, its removal after use and a tank's missiles. While driving is set,
 * onFrame holds the driver to the seat. getOff_Die throws him out with a spoken line and a cry;
 * getOff_Aim instead sets the "Police" animation flag, on which onFrame draws him to the handle
 * and swings the door open. LaunchMissile fills in a projectile and leaves the push to the
 * ShootBullet sequence.
 */
#include "vehicles/CarComponents.h"
#include "platform/core/TypeInfo.h"

#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/Projectile.h"
#include "platform/math/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneBuilder.h"
#include "vehicles/AIContoller.h"
#include "vehicles/DriverVoice.h"

using namespace vb;

void CarComponents::describe(TypeInfo<CarComponents>& t) {
    t.field("handleTrigger", &CarComponents::handleTrigger)
        .field("door", &CarComponents::door)
        .field("sitPoint", &CarComponents::sitPoint)
        .field("driver", &CarComponents::driver)
        .field("deathSoundClips", &CarComponents::deathSoundClips)
        .field("dialogue", &CarComponents::dialogue)
        .field("cameraViewSetting", &CarComponents::cameraViewSetting)
        .field("driving", &CarComponents::driving)
        .field("DestroyedAfterUSe", &CarComponents::DestroyedAfterUSe)
        .field("isWeaponaryVehicle", &CarComponents::isWeaponaryVehicle)
        .field("myVehicle", &CarComponents::myVehicle)
        .field("Missile", &CarComponents::Missile)
        .field("MissileFirePoint", &CarComponents::MissileFirePoint)
        .field("fireRate", &CarComponents::fireRate)
        .field("aimTargetLayer", &CarComponents::aimTargetLayer)
        .field("ignoreTags", &CarComponents::ignoreTags)
        .method("getOff_Die", &CarComponents::getOff_Die)
        .method("DestroyCarAfterUse", &CarComponents::DestroyCarAfterUse)
        .method("getOff_Aim", &CarComponents::getOff_Aim)
        .method("ResetAICar", &CarComponents::ResetAICar)
        .method("Shoot", &CarComponents::Shoot)
        .method("LaunchMissile", &CarComponents::LaunchMissile);
}

void CarComponents::onCreate() {
    entity().setParent(nullptr, true);
}

void CarComponents::onFirstRun() {
    seatDriver();
}

// Shared by the first run and ResetAICar, so a reset car takes up driving again just as a new one
// does.
void CarComponents::seatDriver() {
    driving = true;
    Entity* d = driver.get();
    if (auto* anim = d ? d->getComponentInChildren<AnimationController>(true) : nullptr) {
        Anim = anim;
        anim->setBool("Driving", true);
    }
}

void CarComponents::ResetAICar() {
    seatDriver();
}

void CarComponents::onFrame() {
    // myVehicle is Tank by default, so for an ordinary car it is canShoot, false until
    // Shoot(true), that keeps this from firing.
    if (myVehicle == vehicleType::Tank && canShoot) {
        counterFire += Time::deltaTime();
        // At a fireRate of 1.5 and frames of 0.02 s a missile leaves about every 75 frames.
        // Releasing the control keeps counterFire, so tapping it does not fire faster than holding
        // it.
        if (fireRate <= counterFire) {
            counterFire = 0.0f;
            LaunchMissile();
        }
    }
    Entity* d = driver.get();
    // Firing is handled above this line because a tank may have no driver.
    if (!d) return;
    if (driving) {
        if (Entity* seat = sitPoint.get())
            d->transform().setPositionAndRotation(seat->transform().position(), seat->transform().rotation());
        return;
    }
    AnimationController* anim = Anim.get();
    // Past this point only a driver put out by getOff_Aim goes on; getOff_Die clears the flag.
    if (!anim || !anim->getBool("Police")) return;
    float dt = Time::deltaTime();
    // Each frame covers a share of the remaining way: at 0.02 s it is 20 * 0.02 = 0.4, so he
    // starts fast and settles gently.
    if (Entity* handle = handleTrigger.get())
        d->transform().position(
            math::lerp(d->transform().position(), handle->transform().position(), 20.0f * dt));
    // At 250 degrees a second a closed door needs 45 / 250 = 0.18 s to open.
    if (Entity* dr = door.get())
        dr->transform().localRotation(
            math::rotateTowards(dr->transform().localRotation(), math::euler(0, 45, 0), 250.0f * dt));
}

void CarComponents::getOff_Die() {
    driving = false;
    if (Entity* d = driver.get()) {
        AudioSource* voice = d->getComponentInChildren<AudioSource>(true);
        // A driver who is already speaking is left to it, so repeated calls neither restart his
        // line nor schedule another removal. The ten seconds run from this call, line included.
        if (voice && !voice->isPlaying()) {
            stopAll();
            start("playEngineSound", playEngineSound());
            engine().destroy(*d, 10.0f);
        }
        if (Entity* handle = handleTrigger.get()) d->transform().position(handle->transform().position());
        d->setParent(nullptr, true);
    }
    if (AnimationController* anim = Anim.get()) {
        anim->setBool("Driving", false);
        // Ends the pull towards the handle in onFrame, in case he was aiming before.
        anim->setBool("Police", false);
    }
}

// The driver keeps his place in the driver field, because onFrame still has to move him to the
// handle.
void CarComponents::getOff_Aim() {
    driving = false;
    if (AnimationController* anim = Anim.get()) {
        anim->setBool("Driving", false);
        anim->setBool("Police", true);
    }
    Entity* d = driver.get();
    AudioSource* voice = d ? d->getComponentInChildren<AudioSource>(true) : nullptr;
    if (voice && !voice->isPlaying()) {
        sayOneOf(*voice, deathSoundClips);
        engine().destroy(*d, 10.0f);
    }
}

void CarComponents::DestroyCarAfterUse() {
    // Only a marked vehicle is removed, and it is counted once: with 4 on the street, twenty calls
    // leave 3.
    if (!DestroyedAfterUSe || isDestroyed) return;
    isDestroyed = true;
    if (AIContoller* m = AIContoller::manager) m->currentVehicles = std::max(0, m->currentVehicles - 1);
    engine().destroy(entity(), 5.0f);
}

Sequence CarComponents::playEngineSound() {
    // A copy of the reference, so the cry comes from the driver who spoke the line even if the
    // field is changed during the wait.
    Ref<Entity> d = driver;
    AudioSource* voice = d ? d->getComponentInChildren<AudioSource>(true) : nullptr;
    if (!voice) co_return;
    co_await seconds(sayOneOf(*voice, dialogue));
    // He may be gone after the wait, hence the second lookup.
    if ((voice = d ? d->getComponentInChildren<AudioSource>(true) : nullptr))
        sayOneOf(*voice, deathSoundClips);
}

void CarComponents::LaunchMissile() {
    Entity* point = MissileFirePoint.get();
    if (!Missile || !point) return;
    Entity* missile = instantiate(Missile, point->transform().position(), point->transform().rotation());
    if (!missile) return;
    if (auto* p = missile->getComponent<Projectile>()) {
        // Everything the projectile needs is set before ShootBullet pushes it 0.01 s later. The
        // damage numbers are fixed here and replace those the template carries.
        p->shooter = &entity();
        p->ignoreTags = ignoreTags;
        p->hitLayers = uint32_t(aimTargetLayer);
        p->damageSender = &entity();
        p->startPosition(missile->transform().position());
        p->minDamage = 50.0f;
        p->maxDamage = 200.0f;
        p->dropOffStart = 8.0f;
        p->dropOffEnd = 10.0f;
        p->kind = DamageKind::Explosion;
    }
    // The direction is taken at launch, so a barrel that turns during the short wait does not bend
    // the shot.
    start("ShootBullet", ShootBullet(missile, point->transform().forward()));
}

Sequence CarComponents::ShootBullet(Ref<Entity> missile, Vec3 direction) {
    co_await seconds(0.01f);
    Entity* m = missile.get();
    RigidBody* body = m ? m->getComponent<RigidBody>() : nullptr;
    // A zero direction cannot be normalized, and the missile may have vanished or have no body.
    if (!body || glm::length(direction) < 1e-6f) co_return;
    // VelocityChange leaves mass out of it, so a missile gains 30 m/s however heavy it is.
    body->addForce(glm::normalize(direction) * 30.0f, ForceMode::VelocityChange);
}
