#pragma once
// The full street pedestrian: it wanders at a walk, and when hurt it pleads, bleeds, stands still for a
// moment, turns to the player and runs for a while. Run over, struck or shot below zero health it dies:
// a death cry, a ragdoll body thrown away from the harm in place of the living model, one pedestrian
// fewer in the population manager's count, and the entity gone after 5 seconds.
//
// Harm reaches it three ways: a car touching its hit volume faster than 5 m/s, a collider tagged
// "Ignore Ragdoll" entering that volume (a blow), and hits handed to its Health (fists count as blows,
// bullets go through OnBulletEffect, blasts and the rest take their damage the same way). Its Health only
// passes hits on and stays full: this pedestrian's own rules decide when it dies.
#include <vector>

#include "platform/character/Damage.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Template.h"
#include "population/PedestrianWandering.h"

namespace vb {
class CharacterMotor;
class Health;
}  // namespace vb

class AICharacterControl : public PedestrianWandering {
public:
    static void describe(vb::TypeInfo<AICharacterControl>& t);

    vb::Ref<vb::CharacterMotor> character;
    std::vector<vb::Ref<vb::MeshRenderer>> SkinParts;
    float totalHealth = 100.0f;
    float currentHealth = 0.0f;
    float blockTime = 2.0f;
    vb::Asset<vb::Template> bloodParticle;
    std::vector<vb::Asset<vb::AudioClip>> DontKillMe;
    bool isHitted = false;
    vb::Asset<vb::Template> DeadBody;
    float ragdollForce = 50.0f;
    float coolTime = 5.0f;
    float coolCounter = 0.0f;
    bool isCooled = false;

    void DeadRagdoll(vb::Vec3 dir);
    void OnBulletEffect(int dmg, vb::Vec3 dir);
    vb::Sequence startBlocking(float time);
    void lookAtDelay();
    // A blow from something at `from` (the body-hit path).
    void BodyHit(const vb::Vec3& from);
    // A car touching the pedestrian at `speed`, its body at `from`.
    void VehicleHit(float speed, const vb::Vec3& from);
    void Flee(const vb::Vec3& from) override;
    bool isDead() const { return dead_; }

    void onFirstRun() override;
    void onFrame() override;
    void onTriggerEnter(vb::Collider& other) override;
    void onCollisionEnter(const vb::Collision& collision) override;
    void onDestroy() override;

protected:
    float pace() const override;

private:
    void move(const vb::Vec3& velocity);
    void takeHarm(float amount, const vb::Vec3& dir);
    void hurt(bool bodyHit);
    void hitReaction();
    void die(const vb::Vec3& dir);
    void onDamaged(vb::Health& health, const vb::Damage& damage);
    vb::Vec3 directionFrom(const vb::Damage& damage) const;

    vb::Ref<vb::Health> health_;
    bool dead_ = false;
};
