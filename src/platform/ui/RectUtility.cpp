/*
 * Casts a ray for a screen point and intersects it with a rectangle's plane, in that plane's own
 * coordinates. The camera is looked up as a ScreenProjector; without one the ray starts at the
 * pixel itself and runs along +Z. The rectangle functions lay the rectangle out first, then share
 * one intersection routine. On failure they return false and leave the output argument as it was.
 */
#include "platform/ui/RectUtility.h"

#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace vb {

namespace {

Vec2 screenSizeNow() {
    Engine* e = Engine::currentOrNull();
    UiSystem* ui = e ? e->system<UiSystem>() : nullptr;
    // A fixed size stands in when no engine or UI system is running, so projecting still has a
    // screen to divide by.
    return ui ? ui->screenSize() : Vec2(1280.0f, 720.0f);
}

const ScreenProjector* projectorOf(const Component* camera) {
    // The cast gives null both for a null camera and for a component that is no projector, so both
    // are treated as screen space.
    return dynamic_cast<const ScreenProjector*>(camera);
}

}  // namespace

ScreenRay RectUtility::screenPointToRay(const Component* camera, Vec2 screen) {
    if (const ScreenProjector* p = projectorOf(camera)) return p->screenPointToRay(screen, screenSizeNow());
    return {Vec3(screen, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
}

Vec2 RectUtility::worldToScreenPoint(const Component* camera, const Vec3& world) {
    if (const ScreenProjector* p = projectorOf(camera)) return p->worldToScreenPoint(world, screenSizeNow());
    return Vec2(world);
}

bool RectUtility::hitLocalPlane(const Transform& plane, const ScreenRay& ray, bool bothWays, Vec3& local) {
    glm::mat4 toWorld = plane.localToWorld();
    // For a uniform scale s the determinant is s cubed, so scales below 0.0001 count as nothing
    // and the inverse is not attempted.
    if (std::fabs(glm::determinant(toWorld)) < 1e-12f) return false;  // scaled to nothing
    glm::mat4 toLocal = glm::inverse(toWorld);
    Vec3 origin(toLocal * Vec4(ray.origin, 1.0f));
    // The w of 0 leaves out translation, as a direction needs. It is not normalised again, so t
    // means the same distance along the ray in world and local space.
    Vec3 direction(toLocal * Vec4(ray.direction, 0.0f));
    if (std::fabs(direction.z) < 1e-9f) return false;  // the ray runs along the plane
    float t = -origin.z / direction.z;
    if (t < 0.0f && !bothWays) return false;  // behind the camera
    local = origin + t * direction;
    local.z = 0.0f;
    return true;
}

bool RectUtility::screenPointToLocalPoint(const Transform& plane, Vec2 screen, const Component* camera,
                                          Vec2& local) {
    Vec3 hit;
    // Screen-space rays start at z = 0, while a tilted rectangle reaches to both sides of it, so
    // hits behind the start count there. With a projector they do not.
    if (!hitLocalPlane(plane, screenPointToRay(camera, screen), !projectorOf(camera), hit)) return false;
    local = Vec2(hit);
    return true;
}

bool RectUtility::screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                     const Component* camera, Vec2& local) {
    // The matrix used next reads the local position that layout writes.
    rect.ensureLaidOut();
    return screenPointToLocalPoint(rect.transform(), screen, camera, local);
}

bool RectUtility::screenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                     const Component* camera, Vec3& world) {
    Vec2 local;
    if (!screenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    world = rect.transform().transformPoint(Vec3(local, 0.0f));
    return true;
}

bool RectUtility::rectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen,
                                               const Component* camera) {
    Vec2 local;
    // The local point and rect() are both measured from the pivot, so they compare directly; the
    // edges count as inside.
    return screenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().contains(local);
}

bool RectUtility::rayHitsPlane(const ScreenRay& ray, const Vec3& point, const Vec3& normal, Vec3& hit) {
    float facing = glm::dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-9f) return false;
    // The normal's sign cancels out, so either face can be hit: from z = 0 along +Z, a plane at z
    // = 10 gives t = 10 both ways.
    float t = glm::dot(point - ray.origin, normal) / facing;
    if (t < 0.0f) return false;
    hit = ray.origin + t * ray.direction;
    return true;
}

}  // namespace vb
