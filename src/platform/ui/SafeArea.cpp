/*
 * Computes the margins a canvas must keep clear and stretches the entity's rectangle to what
 * remains. margins() merges the device's insets, the component's own minimums and the banner
 * strip; fit() turns the result into anchors, size delta and position. The component adds itself
 * to the UI system on creation and removes itself on destruction.
 */
#include "platform/ui/SafeArea.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace vb {

void SafeArea::describe(TypeInfo<SafeArea>& t) {
    t.field("insetLeft", &SafeArea::insetLeft)
        .field("insetRight", &SafeArea::insetRight)
        .field("insetTop", &SafeArea::insetTop)
        .field("insetBottom", &SafeArea::insetBottom)
        .field("bannerHeight", &SafeArea::bannerHeight)
        .field("bannerEdge", &SafeArea::bannerEdge);
}

void SafeArea::onCreate() {
    if (auto* ui = engine().system<UiSystem>()) ui->add(*this);
}

void SafeArea::onDestroy() {
    if (auto* ui = engine().system<UiSystem>()) ui->remove(*this);
}

SafeArea::Margins SafeArea::margins() const {
    ScreenInsets device;
    float scale = 1.0f;
    if (auto* ui = engine().system<UiSystem>()) device = ui->safeAreaInsets();
    // Insets are divided by this, so it is kept above zero; without a rectangle or canvas it stays
    // 1.
    if (auto* rect = entity().getComponent<RectTransform>())
        if (Canvas* canvas = rect->canvas()) scale = std::max(canvas->scaleFactor(), 1e-6f);
    // The larger wins, they do not add up: 88 pixels at scale 2 are 44 units, which beats an
    // insetTop of 20.
    Margins m{std::max(insetLeft, device.left / scale), std::max(insetRight, device.right / scale),
              std::max(insetTop, device.top / scale), std::max(insetBottom, device.bottom / scale)};
    float banner = std::max(bannerHeight, 0.0f);
    (bannerEdge == ScreenEdge::Top ? m.top : m.bottom) += banner;
    return m;
}

void SafeArea::fit() {
    auto* rect = entity().getComponent<RectTransform>();
    if (!rect) return;
    Margins m = margins();
    Vec2 size(-(m.left + m.right), -(m.top + m.bottom));
    // Uneven margins shift the centre: top 44 and bottom 50 shrink the height by 94 and raise the
    // rectangle by 3.
    Vec2 position(0.5f * (m.left - m.right), 0.5f * (m.bottom - m.top));
    // Only touch the rectangle when something moved, so a steady frame relays nothing below it.
    if (rect->anchorMin() != Vec2(0.0f) || rect->anchorMax() != Vec2(1.0f))
        rect->anchors(Vec2(0.0f), Vec2(1.0f));
    if (rect->pivot() != Vec2(0.5f)) rect->pivot(Vec2(0.5f));
    if (rect->sizeDelta() != size) rect->sizeDelta(size);
    if (rect->anchoredPosition() != position) rect->anchoredPosition(position);
}

}  // namespace vb
