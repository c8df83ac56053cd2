#pragma once
// Runs the gun in a character's right hand: the weapon is the active ShooterWeapon under the
// character (the inventory shows only the equipped one). It paces the shots by the weapon's
// frequency, plays the empty click when the clip is out, kicks the camera by the weapon's recoil,
// and reloads from the character's ammunition reserve (the Inventory's when there is one) over the
// reload time. It also holds the aim settings the shooter input reads: the left-hand grip offsets,
// what blocks the aim, how far the hand may turn and the layers an aim ray looks for.
#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {

class AnimationController;
class Inventory;
class ShooterWeapon;

struct AmmoReserve {
    int ammoID = 0;
    int count = 0;

    static void describe(RecordInfo<AmmoReserve>& r);
};

class ShooterManager : public Component {
public:
    static void describe(TypeInfo<ShooterManager>& t);

    bool useLeftIK = true;
    Vec3 ikPositionOffset{0.0f};  // x right, y up, z forward, along the grip's own axes
    Vec3 ikRotationOffset{0.0f};  // Euler degrees
    int blockAimLayers = 1 << 0;  // what stands between the arm and the aim (walls)
    float checkAimRadius = 0.1f;
    float minDistanceToAim = 0.8f;  // length of the check in front of the arm
    float maxHandAngle = 60.0f;     // degrees off the camera axis the hand still follows
    float smoothHandRotation = 30.0f;
    // Where the right hand holds the gun while aiming: this far from the shoulder along the aim and
    // this far in toward the chest, the elbow bent, so the left hand reaches the grip. 0: the arm
    // turns straight onto the aim.
    float aimHoldDistance = 0.4f;
    float aimHoldInward = 0.12f;
    bool raycastAimTarget = true;
    int aimTargetLayers = int(kDefaultRaycastLayers & ~(1u << 8) & ~(1u << 14));  // not the player
    bool lockOnWithWeapon = false;
    bool lockOnMeleeOnly = true;
    bool alwaysAiming = false;
    bool applyRecoilToCamera = true;
    float reloadTime = 1.6f;  // seconds the reload takes (the length of the reload clip)
    std::vector<AmmoReserve> startAmmo;

    ShooterWeapon* rWeapon() const;
    bool isShooting() const { return shotWait_ > 0.0f; }
    bool isReloading() const { return reloadLeft_ > 0.0f; }
    float attackId() const;
    float moveSetId() const;
    float upperBodyId() const;

    // Fires at the point when no shot is under way: a shot while the clip has ammunition, the empty
    // click when not. Either way the next shot waits the weapon's frequency.
    void Shoot(const Vec3& aimPosition);
    // Starts a reload when the clip is not full and the reserve has ammunition of its kind.
    void ReloadWeapon();
    int reserve(int ammoID) const;
    void addReserve(int ammoID, int count);

    void onCreate() override;
    void onFrame() override;

private:
    AnimationController* animator() const;
    void finishReload();
    void kickCamera(const ShooterWeapon& w);

    mutable Ref<Inventory> inventory_;
    std::map<int, int> ownReserve_;
    float shotWait_ = 0.0f;
    float reloadLeft_ = 0.0f;
    Ref<ShooterWeapon> reloading_;
};

}  // namespace vb
