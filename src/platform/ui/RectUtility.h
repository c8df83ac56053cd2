#pragma once
// Conversions between screen points, world points and points in a rectangle's own plane. A null camera
// means screen space: one world unit per pixel, looking along +Z.
#include "platform/ui/ScreenProjector.h"

namespace vb {

class Component;
class RectTransform;
class Transform;

class RectUtility {
public:
    static ScreenRay screenPointToRay(const Component* camera, Vec2 screen);
    static Vec2 worldToScreenPoint(const Component* camera, const Vec3& world);

    // The point under the screen point on the plane of the rectangle (its local z = 0).
    static bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                   const Component* camera, Vec2& local);
    static bool screenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                   const Component* camera, Vec3& world);
    static bool rectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Component* camera);

    static bool screenPointToLocalPoint(const Transform& plane, Vec2 screen, const Component* camera,
                                        Vec2& local);
    static bool rayHitsPlane(const ScreenRay& ray, const Vec3& point, const Vec3& normal, Vec3& hit);

private:
    static bool hitLocalPlane(const Transform& plane, const ScreenRay& ray, bool bothWays, Vec3& local);
};

}  // namespace vb
