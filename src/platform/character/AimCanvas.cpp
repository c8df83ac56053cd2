/*
 * Switches the aiming widgets on and off and moves and tints the current crosshair. Callers pick a
 * crosshair by id, then position it through the centre or world-point method; both end in place(),
 * which also records the position and validity that the getters report. The scope is separate: it
 * is switched on and off by one call and its camera is posed by another. Unset references are
 * skipped.
 */
#include "platform/character/AimCanvas.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vb {

void AimCanvas::describe(TypeInfo<AimCanvas>& t) {
    t.field("aimRoot", &AimCanvas::aimRoot)
        .field("crosshairs", &AimCanvas::crosshairs)
        .field("scopeView", &AimCanvas::scopeView)
        .field("scopeOverlay", &AimCanvas::scopeOverlay)
        .field("scopeCamera", &AimCanvas::scopeCamera)
        .field("validColor", &AimCanvas::validColor)
        .field("invalidColor", &AimCanvas::invalidColor);
}

void AimCanvas::onCreate() {
    if (Entity* e = aimRoot.get()) e->setActive(false);
    SetActiveScopeCamera(false);
    SetAimCanvasID(0);
}

void AimCanvas::SetActiveAim(bool value) {
    aimActive_ = value;
    if (Entity* e = aimRoot.get()) e->setActive(value);
}

void AimCanvas::SetActiveScopeCamera(bool value, bool useUI) {
    // Without a scope camera the scope stays off even when asked for, so the view and overlay
    // never show without a picture behind them.
    scopeActive_ = value && scopeCamera;
    if (Camera* cam = scopeCamera.get()) cam->entity().setActive(scopeActive_);
    if (Entity* e = scopeView.get()) e->setActive(scopeActive_);
    if (Entity* e = scopeOverlay.get()) e->setActive(scopeActive_ && useUI);
}

Entity* AimCanvas::crosshair() const {
    return current_ >= 0 && current_ < int(crosshairs.size()) ? crosshairs[size_t(current_)].get() : nullptr;
}

// Only visibility changes here: a newly shown crosshair keeps its old position and colour until
// the next place().
void AimCanvas::SetAimCanvasID(int id) {
    // An id without a crosshair of its own uses the first one.
    current_ = id >= 0 && id < int(crosshairs.size()) ? id : 0;
    for (size_t i = 0; i < crosshairs.size(); ++i)
        if (Entity* e = crosshairs[i].get()) e->setActive(int(i) == current_);
}

void AimCanvas::place(Vec2 canvasPoint, bool valid) {
    position_ = canvasPoint;
    valid_ = valid;
    Entity* e = crosshair();
    if (!e) return;
    if (auto* rect = e->getComponent<RectTransform>()) rect->anchoredPosition(canvasPoint);
    if (auto* image = e->getComponent<Image>()) image->color = valid ? validColor : invalidColor;
}

void AimCanvas::SetAimToCenter(bool valid) {
    place(Vec2(0.0f), valid);
}

void AimCanvas::SetWordPositionAim(const Vec3& world, bool valid) {
    Camera* cam = Camera::main();
    auto* rect = getComponent<RectTransform>();
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!cam || !canvas) return SetAimToCenter(valid);
    Vec3 viewport = cam->worldToViewportPoint(world);
    // A point behind the camera still projects to some x and y, so depth has to be tested before
    // they are used.
    if (viewport.z <= 0.0f) return SetAimToCenter(valid);
    Vec2 size = rect->rect().size;
    // Viewport coordinates run from 0 to 1, so subtracting 0.5 measures from the centre. On a 1920
    // by 1080 rect, (0.75, 0.5) becomes (480, 0).
    place((Vec2(viewport) - Vec2(0.5f)) * size, valid);
}

void AimCanvas::UpdateScopeCamera(const Vec3& position, const Vec3& lookPoint, float zoom) {
    Camera* cam = scopeCamera.get();
    if (!cam) return;
    Transform& t = cam->transform();
    t.position(position);
    // Normalizing a zero-length direction would give NaNs, so a look point on top of the camera
    // keeps the previous rotation.
    if (glm::length(lookPoint - position) > 1e-4f)
        t.rotation(math::lookRotation(glm::normalize(lookPoint - position), Vec3(0, 1, 0)));
    // More zoom narrows the view: a zoom of 40 gives 21 degrees, and 60 or more stops at 1.
    cam->fieldOfView = std::clamp(61.0f - zoom, 1.0f, 179.0f);
}

}  // namespace vb
