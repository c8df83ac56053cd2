/*
 * Drives the slide with a delayed call followed by a tween. Activation places the panel and
 * schedules animateElement, which starts the move; deactivation has to undo both stages, since
 * either may be pending.
 */
#include "frontend/UIElementAnimationController.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

void UIElementAnimationController::describe(vb::TypeInfo<UIElementAnimationController>& t) {
    t.field("startPos", &UIElementAnimationController::startPos)
        .field("moveToPos", &UIElementAnimationController::moveToPos)
        .field("speed", &UIElementAnimationController::speed)
        .field("startWait", &UIElementAnimationController::startWait)
        .field("easeType", &UIElementAnimationController::type)  // "type" names the component in scene files
        .method("animateElement", &UIElementAnimationController::animateElement);
}

void UIElementAnimationController::onActivate() {
    vb::RectTransform* rect = getComponent<vb::RectTransform>();
    if (!rect) {
        vb::log("UIElementAnimationController on \"" + entity().name() + "\" has no RectTransform to move");
        return;
    }
    // A move still running from an earlier start would go on changing the position set on the next
    // line.
    vb::UiSystem::current().tweens().cancel(*rect);
    rect->anchoredPosition({startPos.x, startPos.y});
    // The delayed call is made by name, the same string that describe registers and onDeactivate
    // cancels.
    invoke("animateElement", startWait);
}

void UIElementAnimationController::onDeactivate() {
    // Without this, a panel disabled during startWait would still start its move.
    cancelInvoke("animateElement");
    if (vb::RectTransform* rect = getComponent<vb::RectTransform>())
        vb::UiSystem::current().tweens().cancel(*rect);
}

void UIElementAnimationController::animateElement() {
    vb::RectTransform* rect = getComponent<vb::RectTransform>();
    if (!rect) return;
    vb::UiSystem::current().tweens().moveAnchored(*rect, {moveToPos.x, moveToPos.y}, speed, type);
}
