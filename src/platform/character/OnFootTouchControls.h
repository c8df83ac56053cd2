#pragma once
// Shows the on-foot on-screen controls (stick, look pad, buttons) while the input is in touch mode and
// the player is on foot, and the driving controls, when given, while the player drives (its input loop
// is locked and it no longer walks); neither shows during a cut-in or while nobody touches the screen.
// Hiding a branch lets go of every control in it.
#include "platform/core/Engine.h"

namespace vb {

class CharacterInput;

class OnFootTouchControls : public Component {
public:
    static void describe(TypeInfo<OnFootTouchControls>& t);

    Ref<Entity> controls;         // the branch that holds the on-foot controls
    Ref<Entity> drivingControls;  // the branch that holds the controls of a vehicle
    Ref<CharacterInput> player;   // the input loop they drive; the one tagged "Player" when empty

    bool shouldShow() const;  // the on-foot controls
    bool driving() const;

    void onFirstRun() override { refresh(); }
    void onFrame() override { refresh(); }

private:
    void refresh();
    CharacterInput* playerInput() const;
};

}  // namespace vb
