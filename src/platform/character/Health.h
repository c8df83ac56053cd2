#pragma once
// Hit points of anything that can be hurt. All damage goes through applyDamage, which pushes the body
// by the hit's impulse, plays "Hit" (or "Dead") on the animator and tells the listeners of each hit
// and, once, of the death.
#include "platform/character/Damage.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace vb {

class Health : public Component {
public:
    static void describe(TypeInfo<Health>& t);

    bool ragdollOnDeath = true;  // falls as a ragdoll, when the character has one, instead of "Dead"

    float maxHealth() const { return maxHealth_; }
    void maxHealth(float value);  // at least 1; the current health is kept within it
    float currentHealth() const { return current_; }
    void currentHealth(float value);  // set directly; a drop to 0 or less kills
    bool isDead() const { return dead_; }
    float lastDamageTime() const { return lastDamageTime_; }

    // Ignored once dead or for amounts that are not positive.
    void applyDamage(const Damage& damage);
    void heal(float amount);
    void revive();  // full health, alive again

    Event<Health&, const Damage&> damaged;
    Event<Entity&> died;

    void onCreate() override;

private:
    void checkDeath();
    void animate(const char* trigger);

    float maxHealth_ = 100.0f;
    float current_ = 100.0f;
    bool startFull_ = true;
    bool dead_ = false;
    float lastDamageTime_ = -1.0f;
    Vec3 lastImpulse_{0.0f};
};

}  // namespace vb
