#pragma once
// The arrow that shows the way to the current target: it turns smoothly, about the vertical only,
// towards the target seen from the arrow.
#include "platform/core/Engine.h"

class TargetLocator : public vb::Component {
public:
    static void describe(vb::TypeInfo<TargetLocator>& t);

    vb::Ref<vb::Entity> Pointer;
    float speedOfChange = 2.0f;
    vb::Ref<vb::Entity> target;
    bool canShowTarget = false;
    vb::Vec3 Offset{0.0f};

    void setTarget(vb::Entity* t, bool show);

    void onFrame() override;
};
