/*
 * Moves a pedestrian along its navigation path each frame and turns contacts and health events
 * into a hurt reaction or a death. Triggers, collisions and onDamaged feed VehicleHit, BodyHit,
 * OnBulletEffect or takeHarm, which end in hurt or die. The harm side steers onFrame through
 * isHitted and isCooled, which choose between running and walking, and dead_, which stops it.
 * onFirstRun has to come before any hit, because currentHealth is 0 until it copies totalHealth.
 */
#include "population/AICharacterControl.h"

#include <cmath>

#include "platform/animation/AnimationController.h"
#include "platform/character/CharacterMotor.h"
#include "platform/character/Health.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/traffic/PopulationSpawner.h"
#include "vehicles/AIContoller.h"

using namespace vb;

namespace {
constexpr float kRunOverSpeed = 5.0f;  // m/s; slower cars only nudge
constexpr float kBlowDamage = 10.0f;
constexpr float kEffectSeconds = 1.0f;
constexpr float kBodySeconds = 5.0f;

bool tagged(const Collider& c, std::string_view tag) {
    return c.entity().tag() == tag;
}
}  // namespace

void AICharacterControl::describe(TypeInfo<AICharacterControl>& t) {
    describeWandering(t);
    t.field("character", &AICharacterControl::character)
        .field("SkinParts", &AICharacterControl::SkinParts)
        .field("totalHealth", &AICharacterControl::totalHealth)
        .field("blockTime", &AICharacterControl::blockTime)
        .field("bloodParticle", &AICharacterControl::bloodParticle)
        .field("DontKillMe", &AICharacterControl::DontKillMe)
        .field("DeadBody", &AICharacterControl::DeadBody)
        .field("ragdollForce", &AICharacterControl::ragdollForce)
        .field("coolTime", &AICharacterControl::coolTime)
        .method("lookAtDelay", &AICharacterControl::lookAtDelay);
}

void AICharacterControl::onFirstRun() {
    findAgent();
    character = getComponent<CharacterMotor>();
    currentHealth = totalHealth;
    if (Health* health = getComponent<Health>()) {
        health_ = health;
        health->damaged.add(this, &AICharacterControl::onDamaged);
    }
}

void AICharacterControl::onDestroy() {
    if (Health* health = health_.get()) health->damaged.remove(this, &AICharacterControl::onDamaged);
}

void AICharacterControl::move(const Vec3& velocity) {
    if (CharacterMotor* motor = character.get()) motor->move(velocity, false, false);
}

// Walking pace is half the motor's run speed, so a runSpeed of 4 gives 2; with no motor the base
// class decides.
float AICharacterControl::pace() const {
    const CharacterMotor* motor = character.get();
    return motor ? motor->runSpeed * 0.5f : PedestrianWandering::pace();
}

// ---- every frame -------------------------------------------------------------------------------

void AICharacterControl::onFrame() {
    NavigationAgent* a = agent.get();
    if (dead_ || !a || !a->isActiveAndEnabled()) return;
    if (checkWay()) {  // at the kerb, waiting for the light
        move(Vec3(0.0f));
        return;
    }
    if (a->pathPending()) return;
    MuckAbout();
    if (a->remainingDistance() <= a->stoppingDistance()) {
        move(Vec3(0.0f));
        return;
    }
    if (!isHitted || isCooled) {
        move(a->desiredVelocity() / 2.0f);
        return;
    }
    // Only frames that get this far count, so waiting at the kerb, standing blocked or having
    // arrived does not use up the run. With blockTime 2 and coolTime 5, an uninterrupted run ends
    // about 7 seconds after the hit.
    coolCounter += Time::deltaTime();
    if (coolTime <= coolCounter) {
        isHitted = false;
        isCooled = true;
        coolCounter = 0.0f;
    }
    move(a->desiredVelocity());
}

// ---- harm --------------------------------------------------------------------------------------

void AICharacterControl::onTriggerEnter(Collider& other) {
    if (dead_) return;
    if (tagged(other, "Ignore Ragdoll")) {
        BodyHit(other.transform().position());
    } else if (tagged(other, "Vehicle")) {
        RigidBody* body = other.attachedRigidbody();
        if (body) VehicleHit(glm::length(body->velocity()), body->transform().position());
    }
}

// A solid contact, for scenes where the body itself meets cars.
void AICharacterControl::onCollisionEnter(const Collision& collision) {
    const Collider* other = collision.collider.get();
    RigidBody* body = collision.rigidbody.get();
    if (!dead_ && other && body && tagged(*other, "Vehicle"))
        VehicleHit(glm::length(collision.velocity), body->transform().position());
}

void AICharacterControl::VehicleHit(float speed, const Vec3& from) {
    if (dead_ || !(speed > kRunOverSpeed)) return;
    die(transform().position() - from);
}

void AICharacterControl::BodyHit(const Vec3& from) {
    if (dead_) return;
    // A blow costs a flat 10. From 100, ten blows leave 0, which is still alive; the eleventh
    // gives -10 and kills.
    currentHealth -= kBlowDamage;
    if (currentHealth < 0.0f) {
        isHitted = false;
        die(transform().position() - from);
        return;
    }
    hurt(true);
}

void AICharacterControl::OnBulletEffect(int dmg, Vec3 dir) {
    if (dead_) return;
    log("Bullet DMG: " + std::to_string(dmg));
    takeHarm(float(dmg), dir);
}

// Does not look at dead_ itself, so callers must, or a second die would lower the population count
// again. Death needs a value below zero: a bullet of 100 against 100 leaves 0 and only hurts.
void AICharacterControl::takeHarm(float amount, const Vec3& dir) {
    currentHealth -= amount;
    if (currentHealth < 0.0f) {
        die(dir);
        isHitted = false;
        return;
    }
    hurt(false);
}

// The plea after a hit it survives; a blow also makes it look round at the player a second later.
void AICharacterControl::hurt(bool bodyHit) {
    isCooled = false;
    isHitted = true;
    playRandom(DontKillMe);
    if (bodyHit) {
        // Dropping the pending call first means blows at 0 and 0.5 seconds give a single turn, at
        // 1.5 seconds.
        cancelInvoke("lookAtDelay");
        invoke("lookAtDelay", 1.0f);
    } else if (auto* anim = entity().getComponentInChildren<AnimationController>()) {
        anim->setBool("Hitted", true);
    }
    hitReaction();
}

void AICharacterControl::hitReaction() {
    if (bloodParticle) {
        if (Entity* blood =
                instantiate(bloodParticle, transform().position() + Vec3(0, 1, 0), Quat(1, 0, 0, 0)))
            destroy(*blood, kEffectSeconds);
    }
    // An earlier block has to be stopped, or it would switch the agent back on too soon: with
    // blockTime 2, hits at 0 and 1.5 seconds hold it until 3.5, not 2.
    stopAll();
    start("startBlocking", startBlocking(blockTime));
}

Sequence AICharacterControl::startBlocking(float time) {
    if (NavigationAgent* a = agent.get()) a->enabled(false);
    co_await seconds(time);
    // Fetched again after the wait, because the agent may have been destroyed in between, as die
    // does.
    if (NavigationAgent* a = agent.get()) a->enabled(true);
}

void AICharacterControl::lookAtDelay() {
    if (Entity* player = engine().findWithTag("Player")) {
        Vec3 to = player->transform().position() - transform().position();
        // Dropping the height keeps the pedestrian upright, and the length test avoids normalizing
        // a zero vector when the player stands on the same spot.
        to.y = 0.0f;
        if (glm::length(to) > 1e-4f) transform().rotation(math::lookRotation(glm::normalize(to)));
    }
    if (auto* anim = entity().getComponentInChildren<AnimationController>()) anim->setTrigger("Hitted");
}

// Sets the same flags as a hit but costs no health and does not block the agent. During a block no
// route is chosen here, yet the run still follows once the agent is back.
void AICharacterControl::Flee(const Vec3& from) {
    if (dead_) return;
    isHitted = true;
    isCooled = false;
    NavigationAgent* a = agent.get();
    if (a && a->isActiveAndEnabled()) runFrom(from);
}

void AICharacterControl::onDamaged(Health& health, const Damage& damage) {
    health.heal(damage.amount);  // stays full; the rules here decide
    switch (damage.kind) {
        case DamageKind::Melee:
            // BodyHit wants a position, so one is made a unit back along the push; subtracting it
            // from the pedestrian's position gives the direction again. The fist's own amount is
            // not used.
            BodyHit(transform().position() - directionFrom(damage));
            break;
        case DamageKind::Bullet:
            OnBulletEffect(int(std::lround(damage.amount)), directionFrom(damage));
            break;
        case DamageKind::Vehicle:  // cars are felt through the hit volume
            break;
        default:
            if (!dead_) takeHarm(damage.amount, directionFrom(damage));
            break;
    }
}

// Which way the hit pushes: along its impulse, else away from whoever dealt it, else backwards.
Vec3 AICharacterControl::directionFrom(const Damage& damage) const {
    // An impulse of (0, 0, 5) gives (0, 0, 1) and keeps any vertical part; the fallback is
    // flattened. A source at x 10 and a pedestrian at x 0 give (-1, 0, 0).
    if (glm::length(damage.impulse) > 1e-4f) return glm::normalize(damage.impulse);
    Vec3 away = transform().position() - damage.point;
    if (const Entity* source = damage.source.get())
        away = transform().position() - source->transform().position();
    away.y = 0.0f;
    return glm::length(away) > 1e-4f ? glm::normalize(away) : -transform().forward();
}

// ---- death -------------------------------------------------------------------------------------

void AICharacterControl::die(const Vec3& dir) {
    dead_ = true;
    if (CharacterMotor* motor = character.get()) motor->enabled(false);
    // The lines below still use members, so they rely on the component staying alive until die and
    // its caller return.
    destroy(*this);
    if (RigidBody* body = getComponent<RigidBody>()) body->isKinematic(true);
    // As triggers the colliders no longer block, so a car drives on through instead of stopping
    // against the body.
    for (Collider* c : entity().getComponents<Collider>()) c->isTrigger(true);
    if (auto* anim = entity().getComponentInChildren<AnimationController>()) anim->setTrigger("Dead");
    if (NavigationAgent* a = agent.get()) destroy(*a);
    playRandom(deathSoundClips);
    if (AIContoller* manager = AIContoller::manager) manager->currentHumans -= 1;
    // Counted out here, so the spawner must not count it out again when it clears the body away.
    if (PopulationSpawner* spawner = engine().findFirst<PopulationSpawner>()) spawner->release(entity());
    DeadRagdoll(dir);
    destroy(entity(), kBodySeconds);
}

void AICharacterControl::DeadRagdoll(Vec3 dir) {
    for (const Ref<MeshRenderer>& part : SkinParts)
        if (MeshRenderer* r = part.get()) r->enabled(false);
    if (!DeadBody) return;
    Entity* body = instantiate(DeadBody, transform().position(), transform().rotation());
    if (!body) return;
    if (Ragdoll* ragdoll = body->getComponentInChildren<Ragdoll>()) ragdoll->enableRagdoll();
    // Only the direction of the harm counts: (3, 0, 0) and (12, 0, 0) both give an impulse of 50
    // along x with the default force. A zero direction gives no push.
    Vec3 push = glm::length(dir) > 1e-4f ? glm::normalize(dir) * ragdollForce : Vec3(0.0f);
    for (RigidBody* part : body->getComponentsInChildren<RigidBody>())
        part->addForce(push, ForceMode::Impulse);
    destroy(*body, kBodySeconds);
}
