#pragma once
// Switches on the damaging part of an effect a set time after the effect appears, and off with it.
#include "platform/core/Engine.h"

class ActivateEffect : public vb::Component {
public:
    static void describe(vb::TypeInfo<ActivateEffect>& t);

    vb::Ref<vb::Entity> Raycaster;
    float time = 0.0f;

    void EnableRaycaster();

    void onActivate() override;
    void onDeactivate() override;
};
