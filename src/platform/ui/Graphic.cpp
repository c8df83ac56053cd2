/*
 * Works out where a canvas widget appears on screen, how opaque it is and whether a point hits it.
 * crossFadeAlpha() records a fade and registers the graphic with UiSystem; advanceFade() then
 * moves canvasAlpha_ until the target is reached. finalAlpha() reads that value, so a fade changes
 * opacity without touching color.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/TypeInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectUtility.h"
#include "platform/ui/UiSystem.h"

namespace vb {

void Graphic::describe(TypeInfo<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    Canvas* outer = nullptr;
    // The walk goes on to the root instead of stopping at the first match, so with nested canvases
    // the outermost wins; null if there is none.
    for (Entity* e = &entity(); e; e = e->parent())
        if (auto* c = e->getComponent<Canvas>()) outer = c;
    return outer;
}

void Graphic::setCanvasAlpha(float alpha) {
    fade_.reset();
    canvasAlpha_ = math::clamp01(alpha);
}

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    alpha = math::clamp01(alpha);
    if (duration <= 0.0f) {
        setCanvasAlpha(alpha);
        return;
    }
    if (fade_ && fade_->to == alpha && fade_->duration == duration && fade_->realTime == ignoreTimeScale)
        return;
    if (!fade_ && canvasAlpha_ == alpha) return;
    // Starts from the current alpha, so redirecting a fade causes no jump: one from 1 to 0 over 2
    // s, redirected after 0.5 s, goes on from 0.75.
    fade_ = Fade{canvasAlpha_, alpha, duration, 0.0f, ignoreTimeScale};
    if (auto* ui = engine().system<UiSystem>()) ui->trackFade(*this);
}

void Graphic::advanceFade(float scaledDelta, float realDelta) {
    if (!fade_) return;
    Fade& f = *fade_;
    f.elapsed += f.realTime ? realDelta : scaledDelta;
    if (f.elapsed >= f.duration - kTimeSlack) {
        // f refers into fade_, so its target must be read before the reset.
        canvasAlpha_ = f.to;
        fade_.reset();
        return;
    }
    canvasAlpha_ = math::lerp(f.from, f.to, f.elapsed / f.duration);
}

float Graphic::finalAlpha() const {
    return math::clamp01(color.a) * canvasAlpha_ * CanvasGroup::combinedFor(entity()).alpha;
}

std::array<Vec2, 4> Graphic::screenCorners() const {
    std::array<Vec2, 4> out{};
    RectTransform* rect = rectTransform();
    // Without a RectTransform the corners keep their initial zeros.
    if (!rect) return out;
    Canvas* root = canvas();
    const Component* camera = root ? root->eventCamera() : nullptr;
    auto corners = rect->worldCorners();
    for (size_t i = 0; i < 4; ++i) out[i] = RectUtility::worldToScreenPoint(camera, corners[i]);
    return out;
}

bool Graphic::hitBy(Vec2 screen, const Component* camera) const {
    RectTransform* rect = rectTransform();
    return rect && RectUtility::rectangleContainsScreenPoint(*rect, screen, camera);
}

}  // namespace vb
