#pragma once
// A notice that fades its image down when it first runs and hides itself 1.5 seconds after each time
// it is shown.
#include "platform/core/Engine.h"

class EnableDisablePanel : public vb::Component {
public:
    static void describe(vb::TypeInfo<EnableDisablePanel>& t);

    static constexpr float kFadedAlpha = 0.1f;
    static constexpr float kSeconds = 1.5f;

    void Hide() { entity().setActive(false); }

    void onFirstRun() override;
    void onActivate() override;
};
