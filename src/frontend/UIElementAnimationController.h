#pragma once
// Slides a panel in: each time it is enabled the panel jumps to startPos and, after startWait seconds,
// moves to moveToPos over speed seconds along the easing curve. Disabling it stops the slide where it is.
#include "platform/core/Engine.h"
#include "platform/ui/Tweener.h"

class UIElementAnimationController : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIElementAnimationController>& t);

    vb::Vec3 startPos{0.0f};
    vb::Vec3 moveToPos{0.0f};
    float speed = 0.1f;  // seconds the move takes
    float startWait = 0.0f;
    vb::Ease type = vb::Ease::OutBack;

    void SetStartPos(const vb::Vec3& pos) { startPos = pos; }
    void animateElement();

    void onActivate() override;
    void onDeactivate() override;
};
