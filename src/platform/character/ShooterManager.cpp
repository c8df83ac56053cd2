/*
 * Runs the held weapon on two countdowns, one between shots and one for a reload. Shoot and
 * ReloadWeapon start them and onFrame runs them down; the end of the reload countdown moves the
 * ammunition from the reserve to the clip. A reload blocks shooting, while the wait after a shot
 * does not block a reload. The reserve lives in the Inventory if onCreate found one and otherwise
 * in ownReserve_, so each place that touches it must handle both.
 */
#include "platform/character/ShooterManager.h"

#include <algorithm>

#include "platform/animation/AnimationController.h"
#include "platform/character/Inventory.h"
#include "platform/character/OnFootCamera.h"
#include "platform/character/ShooterWeapon.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Random.h"

namespace vb {

void AmmoReserve::describe(RecordInfo<AmmoReserve>& r) {
    r.field("ammoID", &AmmoReserve::ammoID).field("count", &AmmoReserve::count);
}

void ShooterManager::describe(TypeInfo<ShooterManager>& t) {
    t.field("useLeftIK", &ShooterManager::useLeftIK)
        .field("ikPositionOffset", &ShooterManager::ikPositionOffset)
        .field("ikRotationOffset", &ShooterManager::ikRotationOffset)
        .field("blockAimLayers", &ShooterManager::blockAimLayers)
        .field("checkAimRadius", &ShooterManager::checkAimRadius)
        .field("minDistanceToAim", &ShooterManager::minDistanceToAim)
        .field("maxHandAngle", &ShooterManager::maxHandAngle)
        .field("smoothHandRotation", &ShooterManager::smoothHandRotation)
        .field("aimHoldDistance", &ShooterManager::aimHoldDistance)
        .field("aimHoldInward", &ShooterManager::aimHoldInward)
        .field("raycastAimTarget", &ShooterManager::raycastAimTarget)
        .field("aimTargetLayers", &ShooterManager::aimTargetLayers)
        .field("lockOnWithWeapon", &ShooterManager::lockOnWithWeapon)
        .field("lockOnMeleeOnly", &ShooterManager::lockOnMeleeOnly)
        .field("alwaysAiming", &ShooterManager::alwaysAiming)
        .field("applyRecoilToCamera", &ShooterManager::applyRecoilToCamera)
        .field("reloadTime", &ShooterManager::reloadTime)
        .field("startAmmo", &ShooterManager::startAmmo)
        .method("ReloadWeapon", &ShooterManager::ReloadWeapon);
}

void ShooterManager::onCreate() {
    // Found before the starting ammunition is added, since addReserve picks its store by this
    // reference.
    inventory_ = Ref<Inventory>(getComponent<Inventory>());
    for (const AmmoReserve& a : startAmmo) addReserve(a.ammoID, a.count);
}

ShooterWeapon* ShooterManager::rWeapon() const {
    // Looked up afresh on each call, so a change of weapon takes effect without the manager being
    // told.
    ShooterWeapon* w = entity().getComponentInChildren<ShooterWeapon>();
    return w && w->isActiveAndEnabled() ? w : nullptr;
}

float ShooterManager::attackId() const {
    ShooterWeapon* w = rWeapon();
    return w ? w->attackID : 0.0f;
}
float ShooterManager::moveSetId() const {
    ShooterWeapon* w = rWeapon();
    return w ? w->moveSetID : 0.0f;
}
float ShooterManager::upperBodyId() const {
    ShooterWeapon* w = rWeapon();
    return w ? w->upperBodyID : 0.0f;
}

AnimationController* ShooterManager::animator() const {
    return entity().getComponentInChildren<AnimationController>();
}

int ShooterManager::reserve(int ammoID) const {
    if (Inventory* inv = inventory_.get()) return inv->ammo(ammoID);
    auto it = ownReserve_.find(ammoID);
    return it == ownReserve_.end() ? 0 : it->second;
}

void ShooterManager::addReserve(int ammoID, int count) {
    if (count <= 0) return;
    if (Inventory* inv = inventory_.get())
        inv->addAmmo(ammoID, count);
    else
        ownReserve_[ammoID] += count;
}

void ShooterManager::Shoot(const Vec3& aimPosition) {
    ShooterWeapon* w = rWeapon();
    if (!w || isShooting() || isReloading()) return;
    // Set before the clip is checked, so empty clicks are paced like shots. The small floor keeps
    // isShooting true until the next frame even for a frequency of 0, which limits such a weapon
    // to one shot a frame.
    shotWait_ = std::max(w->shootFrequency, 1e-4f);
    if (!w->HasAmmo()) {
        w->EmptyClipEffect();
        return;
    }
    w->ShootEffect(aimPosition, &entity());
    if (applyRecoilToCamera) kickCamera(*w);
    if (AnimationController* a = animator(); a && a->hasParameter("Shoot")) a->setTrigger("Shoot");
}

void ShooterManager::kickCamera(const ShooterWeapon& w) {
    Entity* main = engine().findWithTag("MainCamera");
    OnFootCamera* cam = main ? main->getComponent<OnFootCamera>() : nullptr;
    if (!cam) return;
    Random& r = Random::shared();
    // The two sides are sorted because the left recoil is normally negative: with -1 and 1 the
    // kick falls anywhere between one degree to either side.
    float side = r.range(std::min(w.recoilLeft, w.recoilRight), std::max(w.recoilLeft, w.recoilRight));
    float up = r.range(0.0f, std::max(w.recoilUp, 0.0f));
    cam->setAngles(cam->yaw() + side, cam->pitch() - up);  // a smaller pitch looks higher
}

void ShooterManager::ReloadWeapon() {
    ShooterWeapon* w = rWeapon();
    if (!w || isReloading() || w->ammoCount() >= w->clipSize || reserve(w->ammoID) <= 0) return;
    reloading_ = Ref<ShooterWeapon>(w);
    // The reload finishes only when the countdown passes from above zero to zero, so a reload time
    // of 0 needs this floor to finish at all.
    reloadLeft_ = std::max(reloadTime, 1e-3f);
    if (AnimationController* a = animator(); a && a->hasParameter("Reload")) a->setTrigger("Reload");
}

// Fills the clip as far as the reserve allows. With a clip of 30 holding 12 and 10 in reserve, 18
// are wanted, 10 are given and the clip ends at 22.
void ShooterManager::finishReload() {
    ShooterWeapon* w = reloading_.get();
    // Let go first, so the early return below leaves no weapon marked as reloading.
    reloading_ = {};
    if (!w || w != rWeapon()) return;  // put away mid-reload: the clip stays as it was
    int wanted = std::max(w->clipSize - w->ammoCount(), 0);
    // Counted now and not when the reload began, because the clip or the reserve may have changed
    // in the meantime.
    int given = std::min(wanted, reserve(w->ammoID));
    if (Inventory* inv = inventory_.get())
        given = inv->takeAmmo(w->ammoID, given);
    else
        ownReserve_[w->ammoID] -= given;
    w->AddAmmo(given);
    w->ReloadEffect();
}

void ShooterManager::onFrame() {
    const float dt = Time::deltaTime();
    if (shotWait_ > 0.0f) shotWait_ = std::max(shotWait_ - dt, 0.0f);
    if (reloadLeft_ > 0.0f) {
        reloadLeft_ -= dt;
        if (reloadLeft_ <= 0.0f) {
            // Brought back to exactly zero before the finish, so isReloading is already false when
            // the weapon's reload effect runs.
            reloadLeft_ = 0.0f;
            finishReload();
        }
    }
}

}  // namespace vb
