/*
 * Keeps hit points between damage, healing and death. Both applyDamage and a directly set health
 * end in checkDeath, which raises died once and then stays silent until revive. Reactions go to a
 * ragdoll or an animator where the entity has one.
 */
#include "platform/character/Health.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationController.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/RigidBody.h"

namespace vb {

void Health::describe(TypeInfo<Health>& t) {
    t.field("maxHealth", &Health::maxHealth_)
        .field("startFull", &Health::startFull_)
        .field("currentHealth", &Health::current_)
        .field("ragdollOnDeath", &Health::ragdollOnDeath);
}

void Health::onCreate() {
    maxHealth(maxHealth_);
    if (startFull_) current_ = maxHealth_;
}

void Health::maxHealth(float value) {
    // A value of -5 becomes 1, and NaN or infinity becomes 100, so the limit is a usable positive
    // number.
    maxHealth_ = std::isfinite(value) ? std::max(value, 1.0f) : 100.0f;
    current_ = std::min(current_, maxHealth_);
}

void Health::currentHealth(float value) {
    if (!std::isfinite(value)) return;
    current_ = std::min(value, maxHealth_);
    checkDeath();
}

void Health::applyDamage(const Damage& damage) {
    // Written as a negated comparison so that NaN is rejected too.
    if (dead_ || !(damage.amount > 0.0f)) return;
    current_ -= damage.amount;
    lastDamageTime_ = Time::time();
    if (RigidBody* body = getComponent<RigidBody>();
        body && !body->isKinematic() && glm::length(damage.impulse) > 0.0f)
        body->addForceAtPosition(damage.impulse, damage.point, ForceMode::Impulse);
    if (current_ > 0.0f) animate("Hit");
    // Listeners run before death is decided, so one that heals here can still keep the character
    // alive.
    damaged(*this, damage);
    lastImpulse_ = damage.impulse;
    checkDeath();
}

void Health::heal(float amount) {
    if (dead_ || !(amount > 0.0f)) return;
    current_ = std::min(current_ + amount, maxHealth_);
}

void Health::revive() {
    dead_ = false;
    current_ = maxHealth_;
}

void Health::checkDeath() {
    if (dead_ || current_ > 0.0f) return;
    // Set before the reactions and the event, so damage dealt by a died listener is ignored and
    // cannot cause a second death.
    dead_ = true;
    // Without a ragdoll, or with ragdollOnDeath off, the "Dead" trigger is used instead.
    if (Ragdoll* ragdoll = ragdollOnDeath ? entity().getComponentInChildren<Ragdoll>() : nullptr) {
        ragdoll->enableRagdoll();
        ragdoll->addImpulse(HumanBone::Chest, lastImpulse_);  // the killing blow throws the body
    } else {
        animate("Dead");
    }
    died(entity());
}

}  // namespace vb

namespace vb {

// The hit and death reactions of a character whose animator knows them.
void Health::animate(const char* trigger) {
    AnimationController* anim = entity().getComponentInChildren<AnimationController>();
    if (anim && anim->animator && anim->hasParameter(trigger)) anim->setTrigger(trigger);
}

}  // namespace vb
