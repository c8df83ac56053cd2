#include "platform/character/PlayerController.h"

#include "platform/character/Health.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void PlayerController::describe(TypeInfo<PlayerController>& t) {
    t.field("OnDeath", &PlayerController::OnDeath).method("TakeDamage", &PlayerController::TakeDamage);
}

Health* PlayerController::health() const {
    return getComponent<Health>();
}

void PlayerController::onFirstRun() {
    if (Health* h = health()) h->died.add([this](Entity&) { checkDeath(); });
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
    isPlayerDead = true;
    Log::line("PlayerDead");
    OnDeath.invoke();
    died(entity());
}

}  // namespace vb
