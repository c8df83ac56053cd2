#pragma once
// Anything drawn on a canvas: a colour, whether pointers can hit it, and the renderer's own opacity for
// it, which cross-fades move over a duration in scaled or real time. The renderer draws it with
// finalAlpha() inside screenCorners(); this model draws nothing itself.
#include <array>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"

namespace vb {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    static void describe(TypeInfo<Graphic>& t);
    // Frame times add up with rounding; a fade this close to its end has ended.
    static constexpr float kTimeSlack = 1e-5f;

    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the root canvas it draws on

    float canvasAlpha() const { return canvasAlpha_; }
    void setCanvasAlpha(float alpha);  // at once; stops a running cross-fade
    // A repeated call towards the same target keeps the running fade, so calling it every frame still
    // takes the given duration.
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isCrossFading() const { return fade_.has_value(); }
    void advanceFade(float scaledDelta, float realDelta);  // once a frame, by the UI system

    float finalAlpha() const;                   // colour alpha × canvas alpha × the canvas groups above
    std::array<Vec2, 4> screenCorners() const;  // bottom-left, top-left, top-right, bottom-right; pixels
    bool hitBy(Vec2 screen, const Component* camera) const;

protected:
    Graphic() = default;

private:
    struct Fade {
        float from, to, duration, elapsed;
        bool realTime;
    };
    float canvasAlpha_ = 1.0f;
    std::optional<Fade> fade_;
};

}  // namespace vb
