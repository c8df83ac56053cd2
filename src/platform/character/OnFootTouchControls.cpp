/*
 * Re-evaluates the player's state every frame and switches two branches of on-screen controls to
 * match; the on-foot branch needs unlocked input and the driving branch locked input, so the two
 * are never wanted together.
 */
#include "platform/character/OnFootTouchControls.h"

#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/OnFootCamera.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"

namespace vb {

void OnFootTouchControls::describe(TypeInfo<OnFootTouchControls>& t) {
    t.field("controls", &OnFootTouchControls::controls)
        .field("drivingControls", &OnFootTouchControls::drivingControls)
        .field("player", &OnFootTouchControls::player);
}

CharacterInput* OnFootTouchControls::playerInput() const {
    if (CharacterInput* p = player.get()) return p;
    Entity* tagged = engine().findWithTag("Player");
    return tagged ? tagged->getComponent<CharacterInput>() : nullptr;
}

bool OnFootTouchControls::shouldShow() const {
    if (!Input::current().touchMode()) return false;
    CharacterInput* p = playerInput();
    return p && p->isActiveAndEnabled() && !p->lockInput;
}

// Locked input alone is not driving, since a cut-in locks it as well; the walking component must
// also be present and disabled.
bool OnFootTouchControls::driving() const {
    CharacterInput* p = playerInput();
    CharacterLocomotion* walk = p ? p->locomotion() : nullptr;
    return p && p->lockInput && walk && !walk->enabled();
}

void OnFootTouchControls::refresh() {
    auto show = [](Entity* branch, bool on) {
        // Runs each frame, so it acts only on a change; a branch left unset is skipped.
        if (branch && branch->activeSelf() != on) branch->setActive(on);
    };
    show(controls.get(), shouldShow());
    show(drivingControls.get(), Input::current().touchMode() && driving());
}

}  // namespace vb
