/*
 * Ties the player's Health to the death screen. onFrame finds the tagged player and subscribes to
 * his death, PlayerDied opens the screen, and a later frame that finds it inactive revives him and
 * ends the ragdoll.
 */
#include "missions/hud/PlayerDeathWatch.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"
#include "platform/physics/Ragdoll.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"

void PlayerDeathWatch::describe(vb::TypeInfo<PlayerDeathWatch>& t) {
    t.field("Hud", &PlayerDeathWatch::Hud)
        .field("Fee", &PlayerDeathWatch::Fee)
        .field("RecoverMessage", &PlayerDeathWatch::RecoverMessage);
}

void PlayerDeathWatch::watch(vb::Health& health) {
    watched_ = &health;
    token_ = health.died.add([this](vb::Entity&) { PlayerDied(); });
}

void PlayerDeathWatch::onDestroy() {
    if (vb::Health* h = watched_.get()) h->died.remove(token_);
}

void PlayerDeathWatch::onFrame() {
    if (!watched_) {
        if (vb::Entity* player = engine().findWithTag("Player"))
            if (auto* health = player->getComponent<vb::Health>()) watch(*health);
    }
    UIPlayerDie* screen = Hud ? Hud->playerDeadUI.get() : nullptr;
    // screenOpen_ tells a screen that has been closed from one that was never opened, so the
    // revival runs once per death.
    if (!screenOpen_ || !screen || screen->entity().activeSelf()) return;
    // The fee is paid: up again.
    screenOpen_ = false;
    vb::Health* health = watched_.get();
    if (!health) return;
    health->revive();
    if (auto* ragdoll = health->entity().getComponentInChildren<vb::Ragdoll>();
        ragdoll && ragdoll->isRagdolled())
        ragdoll->disableRagdoll();
}

void PlayerDeathWatch::PlayerDied() {
    UIPlayerDie* screen = Hud ? Hud->playerDeadUI.get() : nullptr;
    if (!screen) return;
    int cash = vb::PreferenceStore::current().getInt(PrefKeys::TotalCash, 0);
    screen->entity().setActive(true);
    // With Fee at 100, a balance of 40 asks for 40, 1500 asks for 100, and a negative balance asks
    // for 0.
    screen->SetAttributes(RecoverMessage, std::clamp(cash, 0, Fee));
    screenOpen_ = true;
}
