/*
 * Starts the fade once, on the first run, but schedules the hide on every activation, so a notice
 * that is shown again is hidden again without a second fade.
 */
#include "frontend/EnableDisablePanel.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"

void EnableDisablePanel::describe(vb::TypeInfo<EnableDisablePanel>& t) {
    t.method("Hide", &EnableDisablePanel::Hide);
}

void EnableDisablePanel::onFirstRun() {
    if (vb::Image* image = getComponent<vb::Image>())
        image->crossFadeAlpha(kFadedAlpha, kSeconds, false);
    else
        vb::log("EnableDisablePanel on \"" + entity().name() + "\" needs an Image on its entity to fade");
}

void EnableDisablePanel::onActivate() {
    invoke("Hide", kSeconds);
}
