#pragma once
// What a camera offers the user interface: the ray through a screen point and the screen point of a world
// point. The renderer's camera component implements it. Where no camera is given (screen-overlay
// canvases), world units are screen pixels and rays run straight along +Z.
#include "platform/math/Math.h"

namespace vb {

struct ScreenRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

class ScreenProjector {
public:
    virtual ~ScreenProjector() = default;
    virtual ScreenRay screenPointToRay(Vec2 screen, Vec2 screenSize) const = 0;
    virtual Vec2 worldToScreenPoint(const Vec3& world, Vec2 screenSize) const = 0;
};

}  // namespace vb
