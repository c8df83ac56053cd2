#pragma once
// The boarding record of a car, tank or helicopter: where the player stands to get in, the door that
// swings and the seat; how the chase camera frames it; the AI driver kept in his seat while the
// traffic drives and thrown out, talking, when the player climbs in; removal after use when so
// configured. A tank also fires missiles while its fire control is held.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/scene/Template.h"
#include "vehicles/CameraViewSetting.h"

namespace vb {
class AnimationController;
}

class CarComponents : public vb::Component {
public:
    enum class vehicleType { Tank = 0, FireBrigade = 1 };

    static void describe(vb::TypeInfo<CarComponents>& t);

    vb::Ref<vb::Entity> handleTrigger;
    vb::Ref<vb::Entity> door;
    vb::Ref<vb::Entity> sitPoint;
    vb::Ref<vb::Entity> driver;
    std::vector<vb::Asset<vb::AudioClip>> deathSoundClips;
    std::vector<vb::Asset<vb::AudioClip>> dialogue;
    CameraViewSetting cameraViewSetting;
    bool driving = true;
    bool DestroyedAfterUSe = false;
    bool isWeaponaryVehicle = false;
    vehicleType myVehicle = vehicleType::Tank;
    vb::Asset<vb::Template> Missile;
    vb::Ref<vb::Entity> MissileFirePoint;
    float fireRate = 1.5f;
    int aimTargetLayer = 1;
    std::vector<std::string> ignoreTags;

    vb::Ref<vb::AnimationController> Anim;
    float counterFire = 0.0f;
    bool canShoot = false;
    bool isDestroyed = false;

    void getOff_Die();
    void DestroyCarAfterUse();
    void getOff_Aim();
    void ResetAICar();
    bool haveWeapon() const { return isWeaponaryVehicle; }
    void Shoot(bool s) { canShoot = s; }
    void LaunchMissile();

    void onCreate() override;
    void onFirstRun() override;
    void onFrame() override;

private:
    vb::Sequence playEngineSound();
    vb::Sequence ShootBullet(vb::Ref<vb::Entity> missile, vb::Vec3 direction);
    void seatDriver();
};
