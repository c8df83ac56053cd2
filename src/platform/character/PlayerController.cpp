/*
 * Turns a drop in health to zero into a single death announcement. Damage dealt here, the Health's
 * own died event and a look at the health each frame all lead to checkDeath, which sets the flag
 * and then tells the log, OnDeath and died in that order. Without a Health on the entity the
 * operations do nothing and the health reads as 0.
 */
#include "platform/character/PlayerController.h"

#include "platform/character/Health.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/particles/ParticlePool.h"

namespace vb {

void PlayerController::describe(TypeInfo<PlayerController>& t) {
    t.field("OnDeath", &PlayerController::OnDeath).method("TakeDamage", &PlayerController::TakeDamage);
}

Health* PlayerController::health() const {
    return getComponent<Health>();
}

void PlayerController::onFirstRun() {
    Health* h = health();
    if (!h) return;
    h->died.add([this](Entity&) { checkDeath(); });
    h->damaged.add([this](Health&, const Damage& d) {
        particles::spawn(engine(), "blood",
                         d.point == Vec3(0.0f) ? transform().position() + Vec3(0, 1.3f, 0) : d.point);
    });
}

float PlayerController::currentHealth() const {
    Health* h = health();
    return h ? h->currentHealth() : 0.0f;
}

void PlayerController::currentHealth(float value) {
    if (Health* h = health()) h->currentHealth(value);
}

void PlayerController::TakeDamage(float amount) {
    Health* h = health();
    // Written this way round, the test refuses a NaN amount as well.
    if (!h || !(amount > 0.0f)) return;
    Damage damage;
    damage.amount = amount;
    damage.point = transform().position();
    h->applyDamage(damage);
    checkDeath();
}

void PlayerController::onFrame() {
    checkDeath();
}

void PlayerController::checkDeath() {
    Health* h = health();
    if (isPlayerDead || !h || h->currentHealth() > 0.0f) return;
    // Set before anyone is told, so a listener that deals more damage cannot start a second death.
    isPlayerDead = true;
    Log::line("PlayerDead");
    OnDeath.invoke();
    died(entity());
}

}  // namespace vb
