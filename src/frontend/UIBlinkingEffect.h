#pragma once
// A placeholder for a blinking alert; it names the object to blink and does nothing yet.
#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

class UIBlinkingEffect : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIBlinkingEffect>& t) {
        t.field("AlertObj", &UIBlinkingEffect::AlertObj);
    }

    vb::Ref<vb::Entity> AlertObj;
};
