#pragma once
// Hides its own entity a set time after each activation; activating it again starts the wait afresh.
#include "platform/core/Engine.h"

class HideEffectCustom : public vb::Component {
public:
    static void describe(vb::TypeInfo<HideEffectCustom>& t);

    float time = 1.0f;

    void onActivate() override;

private:
    vb::Sequence hideLater();
};
