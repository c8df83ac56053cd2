/*
 * Blends two colors channel by channel, alpha included, with t held to 0..1.
 */
#include "platform/math/Color.h"

#include <algorithm>

namespace vb {

Color Color::lerp(const Color& x, const Color& y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace vb
