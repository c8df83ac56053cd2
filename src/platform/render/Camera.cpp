/*
 * Builds view and projection matrices from the transform and the lens settings, and converts
 * points between the world, the viewport and screen pixels with them. Viewport coordinates are the
 * middle step both ways: a world point is projected to 0..1 and then scaled by a pixel size, while
 * a screen point is divided by that size and unprojected into a ray. Active cameras keep
 * themselves in the render system's list, which main() searches when no tagged camera is enabled.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/TypeInfo.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace vb {

void Camera::describe(TypeInfo<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView, InRange{1, 179})
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("fog", &Camera::fog)
        .field("fogStart", &Camera::fogStart)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("targetTexture", &Camera::targetTexture)
        .field("targetWidth", &Camera::targetWidth)
        .field("targetHeight", &Camera::targetHeight);
}

Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    for (Entity* e : engine->findAllWithTag("MainCamera"))
        for (Camera* c : e->getComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    // With the tagged camera switched off (the player at a vehicle's wheel), the view on screen is the
    // topmost live camera that draws to it: what the player sees is what "in view" must mean.
    RenderSystem* render = RenderSystem::current();
    if (!render) return nullptr;
    Camera* top = nullptr;
    // The strict comparison keeps the camera listed earlier when depths are equal.
    for (Camera* c : render->cameras.items())
        if (c->isActiveAndEnabled() && !c->rendersToTexture() && (!top || c->depth > top->depth)) top = c;
    return top;
}

Vec2 Camera::pixelSize() const {
    // At least one pixel each way, because aspect() and screenPointToRay divide by this size.
    if (rendersToTexture()) return {std::max(targetWidth, 1), std::max(targetHeight, 1)};
    return {Screen::width(), Screen::height()};
}

float Camera::aspect() const {
    Vec2 size = pixelSize();
    return size.x / size.y;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    // lookAt wants a point to look at, not a direction, hence eye + forward.
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, as the projection divides by their difference.
    // With both fields at 0 the planes become 0.0001 and 0.0011.
    float nearPlane = std::max(nearClipPlane, 1e-4f), farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        // Half extents: size 5 at aspect 2 shows an area 20 wide and 10 high.
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect(), nearPlane,
                                 farPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1.0f);
    float w = std::fabs(clip.w) < 1e-9f ? 1e-9f : clip.w;
    Vec2 ndc = Vec2(clip) / w;
    // Measured along the view direction, not straight to the point, and negative behind the
    // camera.
    float distance = glm::dot(world - transform().position(), transform().forward());
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, distance};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    Vec3 v = worldToViewportPoint(world);
    Vec2 size = pixelSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

ScreenRay Camera::viewportPointToRay(const Vec2& viewport) const {
    // The inverse leads from clip space back to the world. Clip depth runs from -1 to 1 here, so
    // those two values give the points on the near and far planes under the same viewport
    // position, and the ray runs from one to the other. This serves perspective and orthographic
    // views alike.
    glm::mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
    Vec2 ndc = viewport * 2.0f - 1.0f;
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f), farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    Vec3 from = Vec3(nearPoint) / nearPoint.w, to = Vec3(farPoint) / farPoint.w;
    return {from, glm::normalize(to - from)};
}

ScreenRay Camera::screenPointToRay(const Vec2& screen) const {
    return viewportPointToRay(screen / pixelSize());
}

ScreenRay Camera::screenPointToRay(Vec2 screen, Vec2 screenSize) const {
    return viewportPointToRay(screen / glm::max(screenSize, Vec2(1.0f)));
}

Vec2 Camera::worldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    // Scales by the caller's size; the camera's own pixelSize still sets the aspect inside the
    // projection.
    return Vec2(worldToViewportPoint(world)) * screenSize;
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    ScreenRay ray = screenPointToRay(Vec2(screen));
    Vec3 eye = transform().position(), forward = transform().forward();
    // The ray starts on the near plane; walk it to the plane screen.z in front of the eye.
    float along = glm::dot(ray.direction, forward);
    // A slanted ray gains less depth per unit of length, so the remaining depth is divided by
    // along. With the start at 0.3, screen.z 7 and along 0.8, the walk is 6.7 / 0.8 = 8.375.
    float startDepth = glm::dot(ray.origin - eye, forward);
    return ray.origin +
           ray.direction * ((screen.z - startDepth) / (std::fabs(along) < 1e-9f ? 1e-9f : along));
}

void Camera::onActivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->cameras.add(this);
}

void Camera::onDeactivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->cameras.remove(this);
}

}  // namespace vb
