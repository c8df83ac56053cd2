#include "platform/character/OnFootTouchControls.h"

#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/OnFootCamera.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"

namespace vb {

void OnFootTouchControls::describe(TypeInfo<OnFootTouchControls>& t) {
    t.field("controls", &OnFootTouchControls::controls).field("player", &OnFootTouchControls::player);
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

void OnFootTouchControls::refresh() {
    Entity* branch = controls.get();
    if (!branch) return;
    bool show = shouldShow();
    if (branch->activeSelf() != show) branch->setActive(show);
}

}  // namespace vb
