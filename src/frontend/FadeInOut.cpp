/*
 * Fades a CanvasGroup over several frames: SetAlpha only records the target and the duration and
 * raises isFading, and onFrame does the stepping until fadeStep reports the end.
 */
#include "frontend/FadeInOut.h"

#include "frontend/Approach.h"
#include "platform/core/TypeInfo.h"

void FadeInOut::describe(vb::TypeInfo<FadeInOut>& t) {
    t.field("timeToFade", &FadeInOut::timeToFade)
        .field("targetAlpha", &FadeInOut::targetAlpha)
        .field("useStart", &FadeInOut::useStart);
}

void FadeInOut::onCreate() {
    canvasGroup = getComponent<vb::CanvasGroup>();
}

void FadeInOut::onFirstRun() {
    vb::CanvasGroup* group = canvasGroup.get();
    if (!useStart || !group) return;
    group->alpha = targetAlpha;
    group->blocksRaycasts = false;
}

void FadeInOut::SetAlpha(float val, float tVal) {
    targetAlpha = val;
    timeToFade = tVal;
    isFading = true;
}

// Touch blocking changes only when a fade has ended, and only for a target of exactly 1 or 0; a
// fade to 0.5 leaves blocksRaycasts as it was.
void FadeInOut::onFrame() {
    vb::CanvasGroup* group = canvasGroup.get();
    if (!isFading || !group) return;
    if (!frontend::fadeStep(*group, targetAlpha, currentVelocity, timeToFade)) return;
    isFading = false;
    if (targetAlpha == 1.0f)
        group->blocksRaycasts = true;
    else if (targetAlpha == 0.0f)
        group->blocksRaycasts = false;
}
