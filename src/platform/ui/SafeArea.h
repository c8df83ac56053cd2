#pragma once
// Fits its rectangle to the part of its canvas that a player can see and touch: the screen less the
// device's own edges (a notch, rounded corners, a home bar), a margin of our own on every side, and a
// strip along one edge kept for an advertising banner. Everything laid out inside stays clear of those.
//
// Put it on a rectangle directly under a screen canvas; it owns that rectangle's anchors, position and
// size, and sets them again whenever the interface is laid out.
#include "platform/core/Engine.h"

namespace vb {

class RectTransform;

enum class ScreenEdge { Bottom = 0, Top = 1 };

class SafeArea : public Component {
public:
    static void describe(TypeInfo<SafeArea>& t);

    // The least margin on each side, in canvas units; the device's insets win where they are larger.
    float insetLeft = 0.0f;
    float insetRight = 0.0f;
    float insetTop = 0.0f;
    float insetBottom = 0.0f;
    float bannerHeight = 0.0f;  // canvas units kept free along bannerEdge, inside the insets
    ScreenEdge bannerEdge = ScreenEdge::Bottom;

    struct Margins {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    };
    Margins margins() const;  // canvas units, the banner strip included
    void fit();

    void onCreate() override;
    void onActivate() override { fit(); }
    void onDestroy() override;
};

}  // namespace vb
