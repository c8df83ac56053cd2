#pragma once
// The settings screen: a sound button that mutes the main camera's sound source ("sound": 0 = on),
// a look-sensitivity slider ("Sensitivity") and a done button that goes back.
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class UISetting : public vb::Component {
public:
    static void describe(vb::TypeInfo<UISetting>& t);

    vb::Ref<vb::Button> btn_Sound;  // its image shows the sound state
    vb::Ref<vb::Button> btn_Done;
    vb::Ref<vb::Slider> slider_Sensitivity;
    vb::Asset<vb::Sprite> spr_On;
    vb::Asset<vb::Sprite> spr_Off;
    vb::Ref<vb::Text> txt_Sound;  // says "On" or "Off" on the sound button

    void Init();
    void UpdateSprite();
    void OnSoundToggle();
    void OnSensitivity(float value);
    void OnDone();

    void onCreate() override;
    void onFirstRun() override { Init(); }
};
