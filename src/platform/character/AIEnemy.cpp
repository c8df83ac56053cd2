/*
 * Drives an enemy that notices a target, chases it, attacks by melee or shots, staggers when hit
 * and dies once. Each frame onFrame() picks one state in a fixed order: dead, staggered, no living
 * target, not noticed, in reach, else chasing. Movement goes through the locomotion component,
 * with the navigation agent only supplying a direction. Damage and death arrive as Health events
 * between frames, and they change the same timers and state that onFrame() reads.
 */
#include "platform/character/AIEnemy.h"

#include <cmath>

#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/character/MeleeManager.h"
#include "platform/character/Projectile.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/particles/ParticlePool.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"

namespace vb {

namespace {

constexpr float kEyeHeight = 1.6f;
constexpr float kChestHeight = 1.25f;
// Least time between two sight checks, so an enemy that sees nothing does not cast a ray every
// frame.
constexpr float kLookInterval = 0.2f;
constexpr float kReplanDistance = 1.0f;  // the target moved this far from the planned spot
constexpr float kReplanInterval = 0.5f;

Vec3 flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

void AIEnemy::describe(TypeInfo<AIEnemy>& t) {
    t.field("target", &AIEnemy::target)
        .field("sightRange", &AIEnemy::sightRange)
        .field("fieldOfView", &AIEnemy::fieldOfView)
        .field("hearingRange", &AIEnemy::hearingRange)
        .field("forgetRange", &AIEnemy::forgetRange)
        .field("alerted", &AIEnemy::alerted)
        .field("callForHelp", &AIEnemy::callForHelp)
        .field("attackRange", &AIEnemy::attackRange)
        .field("attackInterval", &AIEnemy::attackInterval)
        .field("shootRange", &AIEnemy::shootRange)
        .field("shotInterval", &AIEnemy::shotInterval)
        .field("shotDamage", &AIEnemy::shotDamage)
        .field("shotSpeed", &AIEnemy::shotSpeed)
        .field("shotSpread", &AIEnemy::shotSpread)
        .field("staggerTime", &AIEnemy::staggerTime)
        .field("destroyAfterDeath", &AIEnemy::destroyAfterDeath)
        .field("minimapMarker", &AIEnemy::minimapMarker)
        .field("OnDeath", &AIEnemy::OnDeath)
        .method("ClearBody", &AIEnemy::ClearBody);
}

// One event shared by all enemies, created on first use.
Event<Entity&>& AIEnemy::anyDied() {
    static Event<Entity&> event;
    return event;
}

void AIEnemy::onFirstRun() {
    locomotion_ = getComponent<CharacterLocomotion>();
    agent_ = getComponent<NavigationAgent>();
    if (agent_) agent_->updatePosition(false);  // the body walks; the agent only plans and steers
    melee_ = entity().getComponentInChildren<MeleeManager>();
    health_ = getComponent<Health>();
    if (health_) {
        health_->damaged.add(this, &AIEnemy::hurt);
        health_->died.add([this](Entity&) { die(); });
        // A Health that was dead before the handlers were added has nothing more to announce, so
        // death is handled here.
        if (health_->isDead()) die();
    }
    // With noticed_ already set, notice() sees nothing new and calls no one, so an enemy that
    // starts alerted does not summon others.
    noticed_ = alerted;
}

void AIEnemy::onDestroy() {
    if (health_) health_->damaged.remove(this, &AIEnemy::hurt);
}

// Falls back to the entity tagged Player whenever the reference is empty, and gives null if there
// is none.
Entity* AIEnemy::targetEntity() {
    if (!target) target = Ref<Entity>(engine().findWithTag("Player"));
    return target.get();
}

bool AIEnemy::targetAlive(Entity& t) const {
    if (!t.activeInHierarchy()) return false;
    const Health* h = t.getComponent<Health>();
    // A target without Health counts as alive for as long as it is active.
    return !h || !h->isDead();
}

void AIEnemy::onFrame() {
    if (state_ == AIEnemyState::Dead) return;
    float dt = Time::deltaTime();
    // Both timers run down during a stagger too, as this comes before the early return.
    cooldown_ -= dt;
    replanLeft_ -= dt;
    if (staggerLeft_ > 0.0f) {
        staggerLeft_ -= dt;
        state_ = AIEnemyState::Stagger;
        stand();
        return;
    }
    Entity* t = targetEntity();
    if (!t || !targetAlive(*t)) {
        // An alerted enemy stays on a dead target that still exists; the others must notice it
        // afresh.
        noticed_ = alerted && t;
        state_ = AIEnemyState::Idle;
        stand();
        return;
    }
    // Ranges are measured on the ground plane, so a target straight overhead is at distance 0.
    float distance = glm::length(flat(t->transform().position() - transform().position()));
    perceive(*t, distance);
    if (!noticed_) {
        state_ = AIEnemyState::Idle;
        stand();
        return;
    }
    // Melee range needs no clear view. The ray for shooting is cast only if shooting is enabled
    // and the target is within shootRange.
    bool inReach =
        distance <= attackRange || (shootRange > 0.0f && distance <= shootRange &&
                                    lineOfSight(transform().position() + Vec3(0, kEyeHeight, 0), *t));
    if (inReach) {
        state_ = AIEnemyState::Attack;
        attack(*t, distance);
    } else {
        state_ = AIEnemyState::Chase;
        chase(*t);
    }
}

void AIEnemy::perceive(Entity& t, float distance) {
    // Once noticed, the target is kept out to forgetRange even when it cannot be seen or heard.
    // Past that it has to be heard or seen again.
    if (alerted || (noticed_ && distance <= forgetRange)) {
        notice();
        return;
    }
    noticed_ = false;
    bool heard = distance <= hearingRange;
    // Hearing skips the look timer; sight has to wait for it.
    if (!heard && (distance > sightRange || Time::time() < nextLook_)) return;
    nextLook_ = Time::time() + kLookInterval;
    Vec3 toTarget = flat(t.transform().position() - transform().position());
    // fieldOfView is the full cone, so 90 allows 45 to each side. At almost no distance the
    // direction means nothing and the target counts as in view.
    bool inView =
        distance < 1e-3f || math::angle(flat(transform().forward()), toTarget) <= fieldOfView * 0.5f;
    if (heard || (inView && lineOfSight(transform().position() + Vec3(0, kEyeHeight, 0), t))) notice();
}

// The first time it notices its target it calls the others nearby, so a gang fights together.
void AIEnemy::notice() {
    bool first = !noticed_ && !calledForHelp_;
    noticed_ = true;
    if (!first || callForHelp <= 0.0f) return;
    calledForHelp_ = true;
    for (AIEnemy* other : engine().findAll<AIEnemy>()) {
        // Fields are set directly below instead of through notice(), so a call reaches only those
        // within callForHelp of the caller and does not spread from one answerer to the next. An
        // answerer that is not alerted still loses the target in its own perceive() if it is
        // beyond its forgetRange.
        if (other == this || other->isDead() || other->noticed_) continue;
        if (glm::length(other->transform().position() - transform().position()) > callForHelp) continue;
        if (other->targetEntity() != targetEntity()) continue;
        other->calledForHelp_ = true;  // it is answering, not calling
        other->noticed_ = true;
    }
}

// The first hit that is not part of this enemy decides, which relies on the hits coming nearest
// first. No hit, or no physics world, counts as a clear view.
bool AIEnemy::lineOfSight(const Vec3& from, Entity& t) const {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return true;
    Vec3 to = t.transform().position() + Vec3(0, kChestHeight, 0);
    for (const RaycastHit& hit :
         physics->raycastAll(from, to - from, glm::length(to - from), sightBlockers, QueryTriggers::Ignore)) {
        Entity* e = hit.entity();
        if (!e || e->isDescendantOf(entity()) || e == &entity()) continue;
        return e == &t || e->isDescendantOf(t);
    }
    return true;
}

void AIEnemy::chase(Entity& t) {
    Vec3 goal = t.transform().position();
    Vec3 heading = goal - transform().position();
    if (agent_ && agent_->isActiveAndEnabled() && agent_->isOnNavMesh()) {
        // Plans again every half second, or sooner if the target moved over 1 unit from the
        // planned spot.
        if (replanLeft_ <= 0.0f || glm::length(goal - plannedFor_) > kReplanDistance) {
            agent_->destination(goal);
            plannedFor_ = goal;
            replanLeft_ = kReplanInterval;
        }
        Vec3 steer = agent_->desiredVelocity();
        // While the agent offers no real direction, the heading stays straight at the target.
        if (glm::length(flat(steer)) > 0.1f) heading = steer;
    }
    heading = flat(heading);
    if (locomotion_) {
        locomotion_->strafe(false);
        // Normalizing a zero vector would give NaN, so no heading means no movement.
        locomotion_->move(glm::length(heading) > math::kEpsilon ? glm::normalize(heading) : Vec3(0.0f));
    }
}

void AIEnemy::face(const Vec3& point) {
    Vec3 to = flat(point - transform().position());
    if (!locomotion_ || glm::length(to) < 1e-3f) return;
    // The yaw is measured from +Z towards +X: a target due +X gives 90 degrees.
    locomotion_->strafe(true, glm::degrees(std::atan2(to.x, to.z)));
}

void AIEnemy::stand() {
    if (agent_ && agent_->isActiveAndEnabled() && agent_->hasPath()) agent_->resetPath();
    // A spot this far off makes the next chase() plan at once, even if the replan timer has not
    // run out.
    plannedFor_ = Vec3(1e9f);
    if (locomotion_) {
        locomotion_->move(Vec3(0.0f));
        locomotion_->strafe(false);
    }
}

void AIEnemy::attack(Entity& t, float distance) {
    // stand() switches strafing off and face() switches it back on, so this order is needed. Both
    // come before the cooldown check, so the enemy keeps turning to its target while it waits.
    stand();
    face(t.transform().position());
    if (cooldown_ > 0.0f) return;
    // An enemy without a MeleeManager shoots even at close range, if it can shoot.
    if (distance <= attackRange && melee_) {
        melee_->attack();
        cooldown_ = attackInterval;
    } else if (shootRange > 0.0f) {
        shoot(t);
        cooldown_ = shotInterval;
    }
}

void AIEnemy::shoot(Entity& t) {
    Vec3 muzzle = transform().position() + Vec3(0, kChestHeight + 0.2f, 0) + transform().forward() * 0.5f;
    Vec3 aim = t.transform().position() + Vec3(0, kChestHeight, 0) - muzzle;
    // With no direction to normalize the shot is dropped, though attack() still starts the
    // cooldown.
    if (glm::length(aim) < 1e-3f) return;
    Random& random = Random::shared();
    // Vertical spread is half the sideways spread: a shotSpread of 4 gives -4 to 4 across and -2
    // to 2 up and down.
    Quat off = math::angleAxis(random.range(-shotSpread, shotSpread), math::up()) *
               math::angleAxis(random.range(-shotSpread, shotSpread) * 0.5f, transform().right());
    Entity& bullet = engine().createEntity(entity().name() + " Bullet");
    bullet.transform().position(muzzle);
    auto& p = bullet.addComponent<Projectile>();
    p.shooter = Ref<Entity>(&entity());
    p.velocity = off * glm::normalize(aim) * shotSpeed;
    p.maxDamage = shotDamage;
    p.minDamage = shotDamage * 0.5f;
    p.lifetime = 2.0f;
    p.startPosition(muzzle);
    particles::spawn(engine(), "muzzle", muzzle, aim);
    ++shotsFired_;
}

void AIEnemy::hurt(Health&, const Damage& damage) {
    if (state_ == AIEnemyState::Dead) return;
    // Damage without an impulse throws the blood upwards.
    Vec3 away = glm::length(damage.impulse) > 0.0f ? damage.impulse : transform().up();
    particles::spawn(engine(), "blood", damage.point, away);
    notice();  // whoever hits it is hunted
    staggerLeft_ = staggerTime;
    // A hit can delay the next attack but not bring it forward: with a stagger of 0.4, a cooldown
    // of 0.1 becomes 0.4 and one of 1.2 stays.
    cooldown_ = std::max(cooldown_, staggerTime);
}

void AIEnemy::die() {
    if (state_ == AIEnemyState::Dead) return;
    // Set before the events go out, so a handler that leads back here or into hurt() does nothing.
    state_ = AIEnemyState::Dead;
    // Must come before the components are disabled, because stand() clears the path only on an
    // enabled agent.
    stand();
    if (locomotion_) locomotion_->enabled(false);
    if (agent_) agent_->enabled(false);
    if (minimapMarker) minimapMarker->setActive(false);
    OnDeath.invoke();
    died(entity());
    anyDied()(entity());
    // A negative destroyAfterDeath leaves the body in place. The string has to match the name
    // registered in describe().
    if (destroyAfterDeath >= 0.0f) vb::invoke(*this, "ClearBody", destroyAfterDeath);
}

// The ragdoll lets go of its joints while its bones still stand, then the body goes.
void AIEnemy::ClearBody() {
    if (Ragdoll* ragdoll = entity().getComponentInChildren<Ragdoll>(true)) ragdoll->disableRagdoll();
    engine().destroy(entity());
}

}  // namespace vb
