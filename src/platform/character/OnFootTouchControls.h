#pragma once
// Shows the on-foot on-screen controls (stick, look pad, buttons) while the input is in touch mode and
// the player is on foot, and hides them while the player's input loop is off or locked (driving, a
// cut-in) or nobody is touching the screen. Hiding lets go of every control it holds.
#include "platform/core/Engine.h"

namespace vb {

class CharacterInput;

class OnFootTouchControls : public Component {
public:
    static void describe(TypeInfo<OnFootTouchControls>& t);

    Ref<Entity> controls;        // the branch that holds the controls
    Ref<CharacterInput> player;  // the input loop they drive; the one tagged "Player" when empty

    bool shouldShow() const;

    void onFirstRun() override { refresh(); }
    void onFrame() override { refresh(); }

private:
    void refresh();
    CharacterInput* playerInput() const;
};

}  // namespace vb
