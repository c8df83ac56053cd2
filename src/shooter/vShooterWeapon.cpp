/*
 * Carries out a gun's shot and its side effects. ShootEffect takes a round and notes who fired,
 * then HandleShotEffet plays sound, light and particles, alarms pedestrians and spawns the
 * bullets. Each bullet gets its speed a moment later from a timed sequence and reports its hit
 * back through a callback that feeds the hit and kill counts. The rounds live either in the
 * attached item's "AmmoCount" or, without an item, in the ammo field, and the methods that count
 * them choose between the two. Neither fire rate nor remaining rounds are checked here, so the
 * caller must do that before asking for a shot.
 */
#include "shooter/vShooterWeapon.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/character/Projectile.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Random.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticlePool.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneBuilder.h"
#include "population/PedestrianCrowd.h"

using namespace vb;

namespace {
// Blood where a bullet meets a body, sparks on anything else.
void impact(Projectile& shot, const RaycastHit& h) {
    Entity* e = h.entity();
    const Layers& layers = shot.engine().layers();
    // A body is recognised by a locomotion component on the entity or above it, or by its layer. A
    // hit without an entity counts as no body and gives sparks.
    const bool body = e && (e->getComponentInParent<CharacterLocomotion>() ||
                            e->layer() == layers.layer("Pedestrian") || e->layer() == layers.layer("Enemy"));
    particles::spawn(shot.engine(), body ? "blood" : "sparks", h.point, h.normal);
}
}  // namespace

// "OnEquip" and "OnUnequip" are bound to wrappers without arguments that pass null. Equipping by
// message therefore leaves item null, and the rounds are counted in ammo.
void vShooterWeapon::describe(TypeInfo<vShooterWeapon>& t) {
    t.field("automaticWeapon", &vShooterWeapon::automaticWeapon)
        .field("shootFrequency", &vShooterWeapon::shootFrequency)
        .field("clipSize", &vShooterWeapon::clipSize)
        .field("ammo", &vShooterWeapon::ammo)
        .field("ammoID", &vShooterWeapon::ammoID)
        .field("moveSetID", &vShooterWeapon::moveSetID)
        .field("upperBodyID", &vShooterWeapon::upperBodyID)
        .field("attackID", &vShooterWeapon::attackID)
        .field("reloadID", &vShooterWeapon::reloadID)
        .field("equipID", &vShooterWeapon::equipID)
        .field("alignRightHandToAim", &vShooterWeapon::alignRightHandToAim)
        .field("alignRightUpperArmToAim", &vShooterWeapon::alignRightUpperArmToAim)
        .field("raycastAimTarget", &vShooterWeapon::raycastAimTarget)
        .field("useIkOnIdle", &vShooterWeapon::useIkOnIdle)
        .field("useIkOnFree", &vShooterWeapon::useIkOnFree)
        .field("useIkOnStrafe", &vShooterWeapon::useIkOnStrafe)
        .field("useIkAttacking", &vShooterWeapon::useIkAttacking)
        .field("headTrackOffset", &vShooterWeapon::headTrackOffset)
        .field("headTrackOffsetCrouch", &vShooterWeapon::headTrackOffsetCrouch)
        .field("handIKTarget", &vShooterWeapon::handIKTarget)
        .field("projectile", &vShooterWeapon::projectile)
        .field("projectileToHide", &vShooterWeapon::projectileToHide)
        .field("projectileToHideDelay", &vShooterWeapon::projectileToHideDelay)
        .field("muzzle", &vShooterWeapon::muzzle)
        .field("aimReference", &vShooterWeapon::aimReference)
        .field("projectilesPerShot", &vShooterWeapon::projectilesPerShot)
        .field("dispersion", &vShooterWeapon::dispersion)
        .field("velocity", &vShooterWeapon::velocity)
        .field("damageByDistance", &vShooterWeapon::damageByDistance)
        .field("DropOffStart", &vShooterWeapon::DropOffStart)
        .field("DropOffEnd", &vShooterWeapon::DropOffEnd)
        .field("minDamage", &vShooterWeapon::minDamage)
        .field("maxDamage", &vShooterWeapon::maxDamage)
        .field("recoilRight", &vShooterWeapon::recoilRight)
        .field("recoilLeft", &vShooterWeapon::recoilLeft)
        .field("recoilUp", &vShooterWeapon::recoilUp)
        .field("fireClip", &vShooterWeapon::fireClip)
        .field("emptyClip", &vShooterWeapon::emptyClip)
        .field("reloadClip", &vShooterWeapon::reloadClip)
        .field("source", &vShooterWeapon::source)
        .field("lightOnShot", &vShooterWeapon::lightOnShot)
        .field("emittShurykenParticle", &vShooterWeapon::emittShurykenParticle)
        .field("useUI", &vShooterWeapon::useUI)
        .field("scopeID", &vShooterWeapon::scopeID)
        .field("scopeZoom", &vShooterWeapon::scopeZoom)
        .field("scopeTarget", &vShooterWeapon::scopeTarget)
        .field("zoomScopeCamera", &vShooterWeapon::zoomScopeCamera)
        .field("onShot", &vShooterWeapon::onShot)
        .field("onReload", &vShooterWeapon::onReload)
        .field("onEmptyClip", &vShooterWeapon::onEmptyClip)
        .field("onEnableAim", &vShooterWeapon::onEnableAim)
        .field("onDisableAim", &vShooterWeapon::onDisableAim)
        .field("onEnableScope", &vShooterWeapon::onEnableScope)
        .field("onDisableScope", &vShooterWeapon::onDisableScope)
        .field("ignoreTags", &vShooterWeapon::ignoreTags)
        .field("hitLayer", &vShooterWeapon::hitLayer)
        .field("root", &vShooterWeapon::root)
        .field("dangerRadius", &vShooterWeapon::dangerRadius)
        .method("OnEquip", &vShooterWeapon::EquipMessage)
        .method("OnUnequip", &vShooterWeapon::UnequipMessage)
        .method("StartEmitters", &vShooterWeapon::StartEmitters)
        .method("StopEmitters", &vShooterWeapon::StopEmitters)
        .method("StopSound", &vShooterWeapon::StopSound);
}

void vShooterWeapon::onCreate() {
    // The muzzle light may be set up as lit, so it is put out here and stays dark until the first
    // shot.
    if (Light* l = lightOnShot.get()) l->enabled(false);
}

void vShooterWeapon::onDestroy() {
    onDestroyEvent(entity());
}

int vShooterWeapon::ammoCount() const {
    if (item) {
        auto it = item->find("AmmoCount");
        // An item without an "AmmoCount" entry counts as an empty clip. The ammo field is not used
        // as a fallback while an item is attached.
        return it == item->end() ? 0 : it->second;
    }
    return ammo;
}

// Adds to whichever store ammoCount() reads. An item without the entry is left unchanged, and
// nothing is limited to clipSize here, so the caller passes only what fits.
void vShooterWeapon::AddAmmo(int value) {
    if (!item) {
        ammo += value;
    } else if (auto it = item->find("AmmoCount"); it != item->end()) {
        it->second += value;
    }
}

std::string vShooterWeapon::weaponName() const {
    std::string name = entity().name();
    const std::string clone = "(Clone)";
    // Every occurrence is removed, since a copy of a copy carries the suffix twice:
    // "Sniper(Clone)(Clone)" becomes "Sniper".
    for (size_t at; (at = name.find(clone)) != std::string::npos;) name.erase(at, clone.size());
    return name;
}

// Runs once for each bullet that strikes, so three pellets in one body make three hits but at most
// one kill. Death is read at this very moment, which means a killing bullet counts only if its
// damage has been dealt before the callback.
void vShooterWeapon::countHit(const RaycastHit& h) {
    Health* target = h.entity() ? h.entity()->getComponentInParent<Health>() : nullptr;
    if (!target) return;
    ++hits_;
    if (!target->isDead()) return;
    for (const Ref<Health>& k : killed_)
        if (k.get() == target) return;  // a body already down
    killed_.push_back(Ref<Health>(target));
}

void vShooterWeapon::ShootEffect(Entity* by) {
    Entity* m = muzzle.get();
    // Without a muzzle the gun's own transform gives both the origin and the direction.
    const Transform& from = m ? m->transform() : transform();
    this->sender = Ref<Entity>(by ? by : &entity());
    HandleShotEffet(from.position() + from.forward() * 100.0f);
}

// Takes one round without testing for an empty clip, so the caller must have made sure that one is
// left. The sender is stored before the effects run, because spawnBullet copies it into each
// bullet as the source of its damage.
void vShooterWeapon::ShootEffect(const Vec3& aimPosition, Entity* by) {
    if (!item) {
        --ammo;
    } else if (auto it = item->find("AmmoCount"); it != item->end()) {
        --it->second;
    }
    this->sender = Ref<Entity>(by ? by : &entity());
    HandleShotEffet(aimPosition);
}

void vShooterWeapon::playOnce(const Asset<AudioClip>& clip) {
    AudioSource* s = source.get();
    if (!s) return;
    // Shot, reload and empty click share one source, so a new sound cuts off the last one. The
    // stop comes before the clip is tested, so a missing clip still silences the source.
    s->stop();
    if (clip) s->playOneShot(clip);
}

void vShooterWeapon::HandleShotEffet(const Vec3& aimPosition) {
    ++shotsFired_;
    onShot.invoke();
    // The previous flash is stopped first. Left running, its timer could put out the new flash
    // before its own 0.037 s were over.
    stop("LightOnShoot");
    playOnce(fireClip);
    start("LightOnShoot", LightOnShoot(0.037f));
    StartEmitters();
    if (Entity* hidden = projectileToHide.get()) hidden->setActive(false);
    const Vec3 from = muzzle ? muzzle->transform().position() : transform().position();
    PedestrianCrowd::raiseDanger(from, dangerRadius);
    // Bullets fly from the muzzle to the aim point, not along the barrel, so they meet the
    // crosshair's target even when the gun is slightly off. If the two points all but coincide
    // there is no direction to take, and the forward axis stands in.
    Vec3 dir = aimPosition - from;
    if (glm::length(dir) < 1e-4f) dir = muzzle ? muzzle->transform().forward() : transform().forward();
    // Several pellets share the damage by whole-number division: 50 over 8 pellets gives 6 each,
    // 48 in all. A single bullet flies without spread and keeps the full damage. A count of zero
    // or less gives the effects with no bullet.
    if (projectilesPerShot > 1) {
        for (int i = 0; i < projectilesPerShot; ++i)
            spawnBullet(from, Dispersion(dir, DropOffEnd, dispersion), maxDamage / projectilesPerShot,
                        minDamage / projectilesPerShot);
    } else if (projectilesPerShot == 1) {
        spawnBullet(from, dir, maxDamage, minDamage);
    }
}

void vShooterWeapon::spawnBullet(const Vec3& at, const Vec3& dir, int maxDmg, int minDmg) {
    // Without a projectile template the gun still flashes, sounds and spends its round. The length
    // test keeps a zero direction out of normalize.
    if (!projectile || glm::length(dir) < 1e-6f) return;
    Entity* bullet = instantiate(projectile, at, math::lookRotation(glm::normalize(dir)));
    if (!bullet) return;
    if (auto* p = bullet->getComponent<Projectile>()) {
        // The bullet may outlive the gun, so the callback holds a Ref and looks it up on impact.
        // The blood or sparks appear either way, and only the counting needs the gun.
        Ref<vShooterWeapon> gun(this);
        p->hit.add([gun](Projectile& shot, const RaycastHit& h) {
            impact(shot, h);
            if (vShooterWeapon* w = gun.get()) w->countHit(h);
        });
        p->shooter = root ? root : Ref<Entity>(&entity());
        p->ignoreTags = ignoreTags;
        p->hitLayers = uint32_t(hitLayer);
        p->damageSender = sender;
        p->startPosition(at);
        p->maxDamage = float(maxDmg);
        p->minDamage = float(minDmg);
        // With falloff turned off, both distances are moved to 1e9, far beyond any flight, so the
        // bullet keeps its maximum damage.
        p->dropOffStart = damageByDistance ? DropOffStart : 1e9f;
        p->dropOffEnd = damageByDistance ? DropOffEnd : 1e9f;
    }
    // The running bullet number makes every name unique, so pellets of one shot do not share a
    // sequence. Two shots of two pellets give 1.1, 1.2, 2.3 and 2.4 after the prefix.
    start("ShootBullet" + std::to_string(shotsFired_) + "." + std::to_string(++bulletsSpawned_),
          ShootBullet(Ref<Entity>(bullet), dir));
}

// The bullet and the direction are taken by value because the sequence pauses, and a reference to
// the caller's variables would dangle by the time it resumes.
Sequence vShooterWeapon::ShootBullet(Ref<Entity> bullet, Vec3 dir) {
    co_await seconds(0.01f);
    Entity* b = bullet.get();
    if (!b) co_return;  // gone already (hit something at the muzzle, or destroyed)
    Vec3 push = glm::normalize(dir) * velocity;
    if (auto* body = b->getComponent<RigidBody>()) {
        // Each pellet gets its share of the mass, and the max keeps the divisor at 1 or more.
        // VelocityChange ignores mass, so the speed is the same for any pellet count.
        body->mass(body->mass() / float(std::max(projectilesPerShot, 1)));
        body->addForce(push, ForceMode::VelocityChange);
    } else if (auto* p = b->getComponent<Projectile>()) {
        p->velocity = push;
    }
}

Sequence vShooterWeapon::LightOnShoot(float time) {
    Light* light = lightOnShot.get();
    if (light) light->enabled(true);
    co_await seconds(time);
    // The light is looked up again after the pause, as it may have been destroyed in the meantime.
    if ((light = lightOnShot.get())) light->enabled(false);
}

bool vShooterWeapon::lightIsOn() const {
    Light* light = lightOnShot.get();
    return light && light->enabled();
}

Sequence vShooterWeapon::ActiveHiddenProjectile(float time) {
    co_await seconds(time);
    if (Entity* hidden = projectileToHide.get()) hidden->setActive(true);
}

// The projectile hidden by the shot, such as a round seen on the gun, comes back here. Its delay
// runs from the start of the reload effect, and no rounds are moved by this method.
void vShooterWeapon::ReloadEffect() {
    playOnce(reloadClip);
    engine().sendMessage(entity(), "Reload");
    if (projectileToHide) start("ActiveHiddenProjectile", ActiveHiddenProjectile(projectileToHideDelay));
    onReload.invoke();
}

void vShooterWeapon::EmptyClipEffect() {
    playOnce(emptyClip);
    onEmptyClip.invoke();
}

void vShooterWeapon::StopSound() {
    if (AudioSource* s = source.get()) s->stop();
}

void vShooterWeapon::StartEmitters() {
    for (auto& e : emittShurykenParticle)
        if (ParticleEmitter* p = e.get()) p->play();
}

void vShooterWeapon::StopEmitters() {
    for (auto& e : emittShurykenParticle)
        if (ParticleEmitter* p = e.get()) p->stop();
}

// Callers may repeat the same value every frame, as the events fire only on a change. The flag is
// set before the event, so a listener already sees the new state.
void vShooterWeapon::SetActiveAim(bool value) {
    if (value == isAiming) return;
    isAiming = value;
    (value ? onEnableAim : onDisableAim).invoke();
}

void vShooterWeapon::SetActiveScope(bool value) {
    if (value == usingScope) return;
    usingScope = value;
    (value ? onEnableScope : onDisableScope).invoke();
}

void vShooterWeapon::SetScopeLookTarget(const Vec3& point) {
    Camera* cam = zoomScopeCamera.get();
    if (!cam) return;
    Vec3 d = point - cam->transform().position();
    // A point within 0.1 mm of the camera gives no usable direction, so the camera keeps its
    // rotation.
    if (glm::length(d) > 1e-4f) cam->transform().rotation(math::lookRotation(glm::normalize(d)));
}

void vShooterWeapon::SetScopeZoom(float value) {
    // A higher zoom means a narrower view: 40 gives 21 degrees, and the default of 60 gives 1. The
    // clamp keeps extreme values within a usable camera angle.
    if (Camera* cam = zoomScopeCamera.get()) cam->fieldOfView = std::clamp(61.0f - value, 1.0f, 179.0f);
}

// The item is borrowed, not owned, so it must stay alive until OnUnequip drops the pointer. Its
// "Damage" entry, if present, replaces only maxDamage. minDamage keeps its own setting.
void vShooterWeapon::OnEquip(Item* equipped) {
    SetScopeZoom(scopeZoom);
    item = equipped;
    if (item)
        if (auto it = item->find("Damage"); it != item->end()) maxDamage = it->second;
}

void vShooterWeapon::OnUnequip(Item*) {
    // From here on the rounds are counted in the ammo field again.
    item = nullptr;
}

// Returns a point at the given distance along the aim, pushed sideways by at most variance. With
// 50 and 2 the push is up to 2 m at 50 m, about 2.3 degrees. The aim must not be zero, and the
// result is not of unit length, so spawnBullet normalizes it.
Vec3 vShooterWeapon::Dispersion(Vec3 aim, float distance, float variance) const {
    aim = glm::normalize(aim);
    Random& r = Random::shared();
    Vec3 p;
    do {
        p = Vec3(r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f));
    } while (glm::length(p) > 1.0f || glm::length(glm::cross(aim, p)) < 1e-4f);
    return aim * distance + glm::cross(aim, p) * r.range(0.0f, variance);
}
