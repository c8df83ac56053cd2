/*
 * Polls the health on its own entity each frame; the flag set at the first death keeps frames
 * before the delayed removal from reporting the kill again.
 */
#include "herolevels/EnemyKillReporter.h"

#include "herolevels/GameControllerSuperHero.h"
#include "platform/character/Health.h"
#include "platform/core/TypeInfo.h"

void EnemyKillReporter::describe(vb::TypeInfo<EnemyKillReporter>&) {}

void EnemyKillReporter::onFrame() {
    const auto* health = getComponent<vb::Health>();
    if (dead_ || !health || health->currentHealth() > 0.0f) return;
    dead_ = true;
    if (GameControllerSuperHero* controller = GameControllerSuperHero::instance.get())
        controller->EnemyKilled();
    vb::destroy(entity(), kRemoveAfter);
}
