#pragma once
// A gun in the player's right hand: its clip, its shot (sound, muzzle light, muzzle particles, one or
// more bullets with spread), its reload and empty-click effects, its aim and scope notifications, and
// the settings the shooter input reads to pose the arms and place the aim. The shooter manager paces
// it and keeps the ammunition reserve.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/Health.h"
#include "platform/character/ShooterWeapon.h"
#include "platform/core/Event.h"
#include "platform/core/SceneEvent.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/Template.h"

class vShooterWeapon : public vb::ShooterWeapon {
public:
    // The attributes of the inventory entry the weapon belongs to while equipped.
    using Item = std::map<std::string, int>;

    static void describe(vb::TypeInfo<vShooterWeapon>& t);

    int ammo = 0;  // in the clip, when no inventory item is attached
    bool alignRightHandToAim = true;
    bool alignRightUpperArmToAim = true;
    bool raycastAimTarget = true;
    bool useIkOnIdle = true, useIkOnFree = true, useIkOnStrafe = true;
    bool useIkAttacking = false;
    vb::Vec2 headTrackOffset{0.0f}, headTrackOffsetCrouch{0.0f};
    vb::Ref<vb::Entity> handIKTarget;
    vb::Asset<vb::Template> projectile;
    vb::Ref<vb::Entity> projectileToHide;
    float projectileToHideDelay = 0.0f;
    vb::Ref<vb::Entity> muzzle;
    vb::Ref<vb::Entity> aimReference;
    int projectilesPerShot = 1;
    float dispersion = 2.0f;
    float velocity = 380.0f;
    bool damageByDistance = true;
    float DropOffStart = 8.0f, DropOffEnd = 50.0f;
    int minDamage = 0, maxDamage = 0;
    vb::Asset<vb::AudioClip> fireClip, emptyClip, reloadClip;
    vb::Ref<vb::AudioSource> source;
    vb::Ref<vb::Light> lightOnShot;
    std::vector<vb::Ref<vb::ParticleEmitter>> emittShurykenParticle;
    bool useUI = false;
    int scopeID = 0;
    float scopeZoom = 60.0f;
    vb::Ref<vb::Entity> scopeTarget;
    vb::Ref<vb::Camera> zoomScopeCamera;
    vb::Ref<vb::Entity> sender;  // who fired the last shot
    vb::Event<vb::Entity&> onDestroyEvent;
    bool isAiming = false, usingScope = false;
    vb::SceneEvent onShot, onReload, onEmptyClip, onEnableAim, onDisableAim, onEnableScope, onDisableScope;
    std::vector<std::string> ignoreTags;
    int hitLayer = ~((1 << 2) | (1 << 8) | (1 << 14));  // all but ignore-raycast, the player, bullets
    vb::Ref<vb::Entity> root;
    Item* item = nullptr;
    float dangerRadius = 30.0f;  // pedestrians this close to a shot run from it

    int ammoCount() const override;
    void AddAmmo(int value) override;
    void ShootEffect(vb::Entity* sender);  // straight ahead, ammunition untouched
    void ShootEffect(const vb::Vec3& aimPosition, vb::Entity* sender) override;
    void ReloadEffect() override;
    void EmptyClipEffect() override;
    void StopSound();
    void StartEmitters();
    void StopEmitters();
    void SetActiveAim(bool value);
    void SetActiveScope(bool value);
    void SetScopeLookTarget(const vb::Vec3& point);
    void SetScopeZoom(float value);
    void OnEquip(Item* equipped);
    void OnUnequip(Item* equipped);
    std::string weaponName() const;
    vb::Vec3 Dispersion(vb::Vec3 aim, float distance, float variance) const;

    bool lightIsOn() const;
    int shotsFired() const { return shotsFired_; }
    int hits() const { return hits_; }  // bullets that struck something with hit points
    int kills() const { return int(killed_.size()); }

    void onCreate() override;
    void onDestroy() override;

protected:
    virtual void HandleShotEffet(const vb::Vec3& aimPosition);
    virtual vb::Sequence ShootBullet(vb::Ref<vb::Entity> bullet, vb::Vec3 dir);
    virtual vb::Sequence LightOnShoot(float time);
    virtual vb::Sequence ActiveHiddenProjectile(float time);

private:
    void spawnBullet(const vb::Vec3& at, const vb::Vec3& dir, int maxDmg, int minDmg);
    void playOnce(const vb::Asset<vb::AudioClip>& clip);
    void countHit(const vb::RaycastHit& h);
    void EquipMessage() { OnEquip(nullptr); }
    void UnequipMessage() { OnUnequip(nullptr); }

    int shotsFired_ = 0;
    int bulletsSpawned_ = 0;
    int hits_ = 0;
    std::vector<vb::Ref<vb::Health>> killed_;
};
