#pragma once
// A value between a minimum and a maximum, set by code or by pressing and dragging along the slider.
// It drives the anchors of its fill and handle rectangles so a renderer shows the value; listeners hear
// every change of the value, whoever made it.
#include "platform/core/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace vb {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    static void describe(TypeInfo<Slider>& t);

    SceneEventT<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    float value() const { return value_; }
    void value(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;
    void normalizedValue(float n);
    float minValue() const { return min_; }
    void minValue(float v);
    float maxValue() const { return max_; }
    void maxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void wholeNumbers(bool v);

    uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kDrag; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool useDragThreshold() const override { return false; }

    void onCreate() override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    bool reversed() const;
    int axis() const;
    void showValue();
    void followPointer(const PointerEvent& e);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace vb
