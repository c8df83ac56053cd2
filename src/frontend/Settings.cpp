/*
 * Replaces the toggle's listeners with one that passes each change to ChangeSoundSettings, then
 * sets the toggle from the stored value, any nonzero number meaning on. Without a toggle it does
 * nothing.
 */
#include "frontend/Settings.h"

#include "platform/core/TypeInfo.h"
#include "platform/ui/ToggleGroup.h"
#include "state/GameConfiguration.h"
#include "state/PrefKeys.h"

void Settings::describe(vb::TypeInfo<Settings>& t) {
    t.inherit<UIBaseScreen>().field("SoundToggle", &Settings::SoundToggle);
}

void Settings::onFirstRun() {
    vb::Toggle* toggle = SoundToggle.get();
    if (!toggle) return;
    toggle->onValueChanged.removeAllListeners();
    vb::Ref<Settings> self(this);
    toggle->onValueChanged.addListener([self](bool on) {
        if (Settings* s = self.get()) s->ChangeSoundSettings(on);
    });
    toggle->isOn(GameConfiguration::GetIntegerGameKeyValue(PrefKeys::PlaySounds) != 0);
}
