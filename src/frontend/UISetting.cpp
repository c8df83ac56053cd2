/*
 * Keeps the settings controls in step with the values stored in GameConfiguration. onCreate
 * connects the controls, then Init loads the stored values into them on the first run. The sound
 * state is not held here: a press writes it, and UpdateSprite reads it back to set the mute,
 * picture and label, so it has to follow every change of that value.
 */
#include "frontend/UISetting.h"

#include "frontend/FrontendWidgets.h"
#include "frontend/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"
#include "state/GameConfiguration.h"

namespace {
const std::string kPlaySoundsKey = "PlaySounds";
}  // namespace

void UISetting::describe(vb::TypeInfo<UISetting>& t) {
    t.field("btn_Sound", &UISetting::btn_Sound)
        .field("btn_Done", &UISetting::btn_Done)
        .field("slider_Sensitivity", &UISetting::slider_Sensitivity)
        .field("spr_On", &UISetting::spr_On)
        .field("spr_Off", &UISetting::spr_Off)
        .field("txt_Sound", &UISetting::txt_Sound)
        .method("UpdateSprite", &UISetting::UpdateSprite)
        .method("OnSoundToggle", &UISetting::OnSoundToggle)
        .method("OnSensitivity", &UISetting::OnSensitivity)
        .method("OnDone", &UISetting::OnDone);
}

void UISetting::onCreate() {
    frontend::onClick(btn_Sound, this, &UISetting::OnSoundToggle);
    frontend::onClick(btn_Done, this, &UISetting::OnDone);
    if (vb::Slider* slider = slider_Sensitivity.get()) {
        vb::Ref<UISetting> self(this);
        slider->onValueChanged.addListener([self](float value) {
            if (UISetting* s = self.get()) s->OnSensitivity(value);
        });
    }
}

void UISetting::Init() {
    // Setting the slider can run OnSensitivity through the listener added in onCreate, which
    // stores the value as the slider holds it.
    if (vb::Slider* slider = slider_Sensitivity.get())
        slider->value(GameConfiguration::GetFloatGameKeyValue(GameConfiguration::sensitivityKey));
    UpdateSprite();
}

void UISetting::UpdateSprite() {
    // Zero means on and anything else means off, so a stored 7 mutes just as 1 does.
    bool soundOn = GameConfiguration::GetIntegerGameKeyValue(GameConfiguration::gameSoundKey) == 0;
    vb::Entity* camera = engine().findWithTag("MainCamera");
    // With no tagged camera, or no source on it, the button and label are still updated.
    vb::AudioSource* listener = camera ? camera->getComponent<vb::AudioSource>() : nullptr;
    if (listener) listener->mute = !soundOn;
    if (vb::Button* button = btn_Sound.get())
        if (auto* image = button->getComponent<vb::Image>()) image->sprite = soundOn ? spr_On : spr_Off;
    frontend::setText(txt_Sound, soundOn ? "On" : "Off");
}

void UISetting::OnSoundToggle() {
    bool wasOn = GameConfiguration::GetIntegerGameKeyValue(GameConfiguration::gameSoundKey) == 0;
    // The two keys have opposite senses. From a stored 0 (on) this writes 1 here and 0 under
    // PlaySounds; from 1 or 7 it writes 0 here and 1 there.
    GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameSoundKey, wasOn ? 1 : 0);
    // The stat screen's "Sound effects" switch is the same setting under its own key.
    GameConfiguration::SetIntegerGameKeyValue(kPlaySoundsKey, wasOn ? 0 : 1);
    // Reads the stored value again, so it must come after the write above.
    UpdateSprite();
    GameConfiguration::PlayButtonSound();
}

void UISetting::OnSensitivity(float value) {
    GameConfiguration::SetFloatGameKeyValue(GameConfiguration::sensitivityKey, value);
}

void UISetting::OnDone() {
    if (UIManager* screens = UIManager::Instance()) screens->GoBack();
    GameConfiguration::PlayButtonSound();
}
