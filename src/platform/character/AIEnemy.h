#pragma once
// An enemy that fights the player. It notices its target within sight range and field of view when
// nothing stands between them, or when it comes within hearing range (or at once when hurt or
// alerted), chases it over the navigation mesh,
// and within reach attacks: with its fists through its MeleeManager, or, given a shooting range, with
// a gun that fires Projectiles. A blow staggers it for a moment. It dies through its Health: the body
// falls (as a ragdoll when it has one), its minimap marker goes out, the scene-wired OnDeath calls and
// the death notifications fire once, and the body is cleared away a few seconds later.
//
// It walks with the CharacterLocomotion on its entity, steered by its NavigationAgent (which follows
// the body); off the mesh it heads straight for the target.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {

class CharacterLocomotion;
class Health;
class MeleeManager;
class NavigationAgent;
struct Damage;

enum class AIEnemyState { Idle = 0, Chase = 1, Attack = 2, Stagger = 3, Dead = 4 };

class AIEnemy : public Component {
public:
    static void describe(TypeInfo<AIEnemy>& t);

    Ref<Entity> target;  // the entity tagged "Player" when empty
    float sightRange = 20.0f;
    float fieldOfView = 140.0f;  // degrees across
    float hearingRange = 8.0f;   // this close the target is noticed from any side, seen or not
    float forgetRange = 45.0f;   // a target this far away is let go
    bool alerted = false;        // hunts the target from the start, seen or not
    float callForHelp = 25.0f;   // on noticing the target, the enemies this close join in
    float attackRange = 1.3f;    // fists: from feet to feet
    float attackInterval = 1.1f;
    float shootRange = 0.0f;  // 0: no gun
    float shotInterval = 0.8f;
    float shotDamage = 6.0f;
    float shotSpeed = 80.0f;
    float shotSpread = 4.0f;  // degrees off the aim, at random
    float staggerTime = 0.45f;
    float destroyAfterDeath = 5.0f;  // seconds; negative keeps the body
    Ref<Entity> minimapMarker;       // switched off at death
    uint32_t sightBlockers = kDefaultRaycastLayers;
    SceneEvent OnDeath;

    AIEnemyState state() const { return state_; }
    bool isDead() const { return state_ == AIEnemyState::Dead; }
    bool seesTarget() const { return noticed_; }
    int shotsFired() const { return shotsFired_; }

    void ClearBody();  // the body is cleared away, a while after death

    Event<Entity&> died;
    // Every AI enemy's death, for whoever counts kills (a level's controller).
    static Event<Entity&>& anyDied();

    const char* reportKind() const override { return "enemy"; }
    void onFirstRun() override;
    void onFrame() override;
    void onDestroy() override;

private:
    Entity* targetEntity();
    bool targetAlive(Entity& t) const;
    void perceive(Entity& t, float distance);
    void notice();
    bool lineOfSight(const Vec3& from, Entity& t) const;
    void chase(Entity& t);
    void face(const Vec3& point);
    void stand();
    void attack(Entity& t, float distance);
    void shoot(Entity& t);
    void hurt(Health& health, const Damage& damage);
    void die();

    Ref<CharacterLocomotion> locomotion_;
    Ref<NavigationAgent> agent_;
    Ref<MeleeManager> melee_;
    Ref<Health> health_;
    AIEnemyState state_ = AIEnemyState::Idle;
    bool noticed_ = false;
    bool calledForHelp_ = false;
    float nextLook_ = 0.0f;  // line of sight is checked a few times a second, not every frame
    float cooldown_ = 0.0f;  // until the next blow or shot
    float staggerLeft_ = 0.0f;
    float replanLeft_ = 0.0f;
    Vec3 plannedFor_{1e9f};
    int shotsFired_ = 0;
};

}  // namespace vb
