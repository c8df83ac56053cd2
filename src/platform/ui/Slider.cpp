/*
 * Keeps a value within a range, shows it by moving the anchors of a fill and a handle, and sets it
 * from the pointer. Pointer positions become a 0..1 fraction of an area, then a value, which set()
 * clamps, stores, shows and announces. Both display and input flip the fraction for reversed
 * directions, so they must stay in step.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/TypeInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectUtility.h"

namespace vb {

void Slider::describe(TypeInfo<Slider>& t) {
    t.inherit<Selectable>()
        .field("minValue", &Slider::min_)
        .field("maxValue", &Slider::max_)
        .field("wholeNumbers", &Slider::whole_)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged);
}

void Slider::onCreate() {
    Selectable::onCreate();
    // Assigned directly rather than through set(), so creation invokes no listeners, and
    // showValue() runs even if the value was already in range.
    value_ = clampValue(value_);
    showValue();
}

float Slider::clampValue(float v) const {
    // std::clamp would let NaN through, since its comparisons are all false.
    if (std::isnan(v)) v = min_;
    // The ends may be given in either order, but std::clamp needs the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    float next = clampValue(v);
    if (next == value_) return;
    value_ = next;
    showValue();
    if (notify) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would otherwise divide by zero.
    if (min_ == max_) return 0.0f;
    return math::inverseLerp(min_, max_, value_);
}

void Slider::normalizedValue(float n) {
    value(math::lerp(min_, max_, math::clamp01(n)));
}

void Slider::minValue(float v) {
    min_ = v;
    set(value_, true);
    // set() returns early when the value is unchanged, yet its fraction still moves: 5 in 0..10 is
    // 0.5, in 0..20 it is 0.25.
    showValue();
}
void Slider::maxValue(float v) {
    max_ = v;
    set(value_, true);
    showValue();
}
void Slider::wholeNumbers(bool v) {
    whole_ = v;
    set(value_, true);
    showValue();
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}
int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::showValue() {
    float n = normalizedValue();
    // A fraction of 0.3 from right to left gives 0.7, so the fill spans 0.7 to 1.
    float along = reversed() ? 1.0f - n : n;
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo(0.0f), hi(1.0f);
        if (reversed())
            lo[axis()] = along;
        else
            hi[axis()] = along;
        fill->anchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo(0.0f), hi(1.0f);
        // Both anchors meet on this axis, so the handle's length along it comes from its sizeDelta
        // alone.
        lo[axis()] = hi[axis()] = along;
        handle->anchors(lo, hi);
    }
}

// The area the pointer moves over: what the handle or the fill lives in, else the slider itself.
void Slider::followPointer(const PointerEvent& e) {
    const RectTransform* area = nullptr;
    // The handle's parent is preferred, then the fill's; a part whose parent has no rectangle is
    // passed over.
    for (const Ref<RectTransform>* part : {&handleRect, &fillRect})
        if (RectTransform* r = part->get(); r && !area && r->entity().parent())
            area = r->entity().parent()->getComponent<RectTransform>();
    if (!area) area = getComponent<RectTransform>();
    Vec2 local;
    if (!area ||
        !RectUtility::screenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera.get(), local))
        return;
    UiRect r = area->rect();
    if (r.size[axis()] <= 0.0f) return;
    // The local point is measured from the pivot, so r.min is taken off first: 50 in an area from
    // -100 to 100 gives 0.75.
    float n = math::clamp01((local[axis()] - r.min[axis()]) / r.size[axis()]);
    normalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::onPointerDown(const PointerEvent& e) {
    // Records the press, so the slider shows as pressed while it follows the pointer.
    Selectable::onPointerDown(e);
    if (isActiveAndEnabled() && isInteractable()) followPointer(e);
}

void Slider::onDrag(const PointerEvent& e) {
    // Checked on each drag event, so disabling the slider midway stops it from following.
    if (isActiveAndEnabled() && isInteractable()) followPointer(e);
}

}  // namespace vb
