/*
 * Brings three causes, a rolling player, a fast collision and damage, together in breakOnce, which
 * lets the first through and starts the sequence that swaps the object. The sequence takes the
 * physics parts away, waits for the end of the frame, frees the broken version, and destroys the
 * entity last. The damage listener added in the first run is removed in onDestroy.
 */
#include "population/vBreakableObject.h"

#include "platform/character/Health.h"
#include "platform/character/PlayerController.h"
#include "platform/core/TypeInfo.h"
#include "platform/particles/ParticlePool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

using namespace vb;

void vBreakableObject::describe(TypeInfo<vBreakableObject>& t) {
    t.field("brokenObject", &vBreakableObject::brokenObject)
        .field("breakOnPlayerRoll", &vBreakableObject::breakOnPlayerRoll)
        .field("breakOnCollision", &vBreakableObject::breakOnCollision)
        .field("maxVelocityToBreak", &vBreakableObject::maxVelocityToBreak)
        .field("OnBroken", &vBreakableObject::OnBroken);
}

// Weapons reach it through a Health on the same entity, if it has one: fists, bullets and blasts.
void vBreakableObject::onFirstRun() {
    collider_ = getComponent<Collider>();
    rigidBody_ = getComponent<RigidBody>();
    if (Health* health = getComponent<Health>()) health->damaged.add(this, &vBreakableObject::hit);
}

void vBreakableObject::onDestroy() {
    if (Health* health = getComponent<Health>()) health->damaged.remove(this, &vBreakableObject::hit);
}

void vBreakableObject::hit(Health&, const Damage& damage) {
    TakeDamage(damage, false);
}

// Checked for as long as the player is inside, so a roll that begins within the trigger counts
// too.
void vBreakableObject::onTriggerStay(Collider& other) {
    if (!breakOnPlayerRoll || !other.entity().compareTag("Player")) return;
    PlayerController* controller = other.entity().getComponent<PlayerController>();
    if (controller && controller->isRolling) breakOnce();
}

void vBreakableObject::onCollisionEnter(const Collision&) {
    // The limit itself does not break it: with the default of 5, a speed of 5 holds and 7 breaks.
    // Without a body there is no speed to judge, so a collision does nothing.
    if (breakOnCollision && rigidBody_ && glm::length(rigidBody_->velocity()) > maxVelocityToBreak)
        breakOnce();
}

void vBreakableObject::TakeDamage(const Damage&, bool) {
    breakOnce();
}

void vBreakableObject::breakOnce() {
    if (isBroken) return;
    // Raised before the sequence starts, so a second cause in the same frame already finds it set.
    isBroken = true;
    start("BreakObjet", BreakObjet());
}

Sequence vBreakableObject::BreakObjet() {
    if (rigidBody_) engine().destroy(*rigidBody_);
    if (collider_) engine().destroy(*collider_);
    co_await endOfFrame();
    if (brokenObject) {
        // Freed from its parent first, or it would be destroyed along with the entity below.
        brokenObject->setParent(nullptr, true);
        brokenObject->setActive(true);
    }
    particles::spawn(engine(), "debris", transform().position() + Vec3(0, 0.5f, 0));
    // Invoked before the entity is destroyed, so listeners still find it.
    OnBroken.invoke();
    engine().destroy(entity());
}
