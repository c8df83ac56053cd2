#pragma once
// A full-screen overlay that fades its panel to a target opacity; fully opaque it blocks touches, fully
// clear it lets them through. The popup dimmer and the weapon-selection overlay are two of these.
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"

class FadeInOut : public vb::Component {
public:
    static void describe(vb::TypeInfo<FadeInOut>& t);

    vb::Ref<vb::CanvasGroup> canvasGroup;
    bool isFading = false;
    float currentVelocity = 0.0f;
    float timeToFade = 0.15f;
    float targetAlpha = 0.0f;
    bool useStart = false;  // start at targetAlpha without blocking touches

    void SetAlpha(float val, float tVal);

    void onCreate() override;
    void onFirstRun() override;
    void onFrame() override;
};
