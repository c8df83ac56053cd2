#pragma once
// The stat screens' sound switch: on when "PlaySounds" is set, and flipping it stores the choice.
#include "frontend/UIBaseScreen.h"
#include "platform/ui/Toggle.h"

class Settings : public UIBaseScreen {
public:
    static void describe(vb::TypeInfo<Settings>& t);

    vb::Ref<vb::Toggle> SoundToggle;

    void onFirstRun() override;
};
