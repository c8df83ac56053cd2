#pragma once
// What the shooter manager needs of a gun in the right hand: its pacing, clip and ammunition kind, its
// recoil and animation set ids, and the effects it plays when a shot, an empty click or a reload
// happens. The game's gun derives from it and fills in the effects; the manager owns the pacing and
// the ammunition reserve.
#include "platform/core/Engine.h"

namespace vb {

class ShooterWeapon : public Component {
public:
    bool automaticWeapon = false;
    float shootFrequency = 0.0f;
    int clipSize = 0;
    int ammoID = 0;
    float moveSetID = 0.0f, upperBodyID = 0.0f, attackID = 0.0f;
    int reloadID = 0, equipID = 0;
    float recoilRight = 1.0f, recoilLeft = -1.0f, recoilUp = 1.0f;

    virtual int ammoCount() const = 0;
    bool HasAmmo() const { return ammoCount() > 0; }
    virtual void AddAmmo(int value) = 0;
    virtual void ShootEffect(const Vec3& aimPosition, Entity* sender) = 0;
    virtual void EmptyClipEffect() = 0;
    virtual void ReloadEffect() = 0;
};

}  // namespace vb
