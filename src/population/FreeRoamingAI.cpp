/*
 * Walks a pedestrian by turning its navigation agent's wishes into motor moves, frame by frame,
 * once the inherited check of the way ahead lets it go on. Vehicle contacts arrive as triggers or
 * collisions and meet in one speed test. Passing it sets the limp flag, which from then on stops
 * steering, fleeing and further hits.
 */
#include "population/FreeRoamingAI.h"

#include "platform/animation/AnimationController.h"
#include "platform/character/CharacterMotor.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "population/AICharacterControl.h"

using namespace vb;

namespace {
constexpr float kRunOverSpeed = 10.0f;
constexpr float kBodySeconds = 10.0f;
}  // namespace

void FreeRoamingAI::describe(TypeInfo<FreeRoamingAI>& t) {
    describeWandering(t);
}

void FreeRoamingAI::onFirstRun() {
    findAgent();
    character = getComponent<CharacterMotor>();
}

void FreeRoamingAI::onFrame() {
    NavigationAgent* a = agent.get();
    if (limp_ || !a || !a->isActiveAndEnabled()) return;
    CharacterMotor* motor = character.get();
    // True means the walker is held at a crossing, so the motor gets a zero move and no new target
    // is picked.
    if (checkWay()) {
        if (motor) motor->move(Vec3(0.0f));
        return;
    }
    // MuckAbout picks a new target whenever the desired velocity is near zero, so a path still
    // being worked out must not reach it.
    if (a->pathPending()) return;
    MuckAbout();
    // Nothing else steers this body here, so its motor walks where the agent leads.
    if (motor)
        motor->move(a->remainingDistance() <= a->stoppingDistance() ? Vec3(0.0f)
                                                                    : a->desiredVelocity() / 2.0f);
}

void FreeRoamingAI::onTriggerEnter(Collider& other) {
    if (other.entity().tag() != "Vehicle") return;
    if (RigidBody* body = other.attachedRigidbody()) VehicleHit(glm::length(body->velocity()));
}

void FreeRoamingAI::onCollisionEnter(const Collision& collision) {
    const Collider* other = collision.collider.get();
    if (other && other->entity().tag() == "Vehicle") VehicleHit(glm::length(collision.velocity));
}

void FreeRoamingAI::VehicleHit(float speed) {
    // Exactly 10 does not count, 10.1 does, and the negated test also turns away a NaN speed.
    if (limp_ || !(speed > kRunOverSpeed)) return;
    goLimp();
}

void FreeRoamingAI::goLimp() {
    limp_ = true;
    if (auto* full = getComponent<AICharacterControl>()) destroy(*full);
    if (RigidBody* body = getComponent<RigidBody>()) body->isKinematic(true);
    for (Collider* c : entity().getComponents<Collider>()) c->isTrigger(true);
    if (auto* anim = entity().getComponentInChildren<AnimationController>()) anim->enabled(false);
    if (NavigationAgent* a = agent.get()) destroy(*a);
    if (CharacterMotor* motor = getComponent<CharacterMotor>()) motor->enabled(false);
    // Despite the name, true turns the ragdoll on: bodies under playerRoot stop being kinematic
    // and their colliders are enabled. It runs after the animation is disabled and the entity's
    // own body is made kinematic.
    DisableRagdoll(true);
    playRandom(deathSoundClips);
    destroy(entity(), kBodySeconds);
}

void FreeRoamingAI::Flee(const Vec3& from) {
    NavigationAgent* a = agent.get();
    if (!limp_ && a && a->isActiveAndEnabled()) runFrom(from);
}
