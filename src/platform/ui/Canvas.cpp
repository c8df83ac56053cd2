/*
 * Works out how large a canvas is, how many pixels one of its units covers and where it stands,
 * and converts points between screen and canvas. A nested canvas takes its scale from the
 * outermost one, and only a root screen canvas moves its own transform. Nothing is cached: scale
 * and size follow from the fields and the screen size at each call. Both conversions call place()
 * first, so they work with the current screen and camera.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectUtility.h"
#include "platform/ui/UiSystem.h"

namespace vb {

void Canvas::describe(TypeInfo<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

void Canvas::onCreate() {
    if (auto* ui = engine().system<UiSystem>()) ui->add(*this);
}

void Canvas::onDestroy() {
    if (auto* ui = engine().system<UiSystem>()) ui->remove(*this);
}

bool Canvas::isRootCanvas() const {
    for (Entity* e = entity().parent(); e; e = e->parent())
        if (e->getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Each canvas found further up replaces the one before, so the outermost wins; with none
    // above, the result is this entity's own canvas.
    Canvas* outer = entity().getComponent<Canvas>();
    for (Entity* e = entity().parent(); e; e = e->parent())
        if (auto* c = e->getComponent<Canvas>()) outer = c;
    return outer;
}

bool Canvas::drivesItsRectangle() const {
    return renderMode != RenderMode::WorldSpace && isRootCanvas();
}

bool Canvas::isOverlay() const {
    // A camera canvas whose worldCamera is unset or is no ScreenProjector counts as an overlay,
    // which matches place() laying it out in pixels in that case.
    return renderMode == RenderMode::ScreenSpaceOverlay ||
           (renderMode == RenderMode::ScreenSpaceCamera && !projector());
}

Vec2 Canvas::screenSize() const {
    auto* ui = engine().system<UiSystem>();
    // Without a UI system the size equals the default reference resolution, which gives a scale of
    // 1.
    return ui ? ui->screenSize() : Vec2(1280.0f, 720.0f);
}

float Canvas::scaleFactor() const {
    // The recursion goes one level deep, because the outermost canvas has no canvas above it.
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    Vec2 screen = screenSize();
    // A zero size would lead to a division by zero or the logarithm of zero below. The fallback of
    // 1 also keeps size() from dividing by zero.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    float byWidth = screen.x / referenceResolution.x;
    float byHeight = screen.y / referenceResolution.y;
    // For a 1280x720 reference on a 1280x1440 screen the ratios are 1 and 2. Expand takes 1 and
    // gives a canvas of 1280x1440 units; Shrink takes 2 and gives 640x720.
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(byWidth, byHeight);
    // Blending the logarithms lets opposite ratios cancel out: at a match of 0.5, ratios of 2 and
    // 0.5 give 1, where a plain average would give 1.25.
    return std::exp2(math::lerp(std::log2(byWidth), std::log2(byHeight), math::clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
    if (drivesItsRectangle()) return screenSize() / scaleFactor();
    if (auto* rect = entity().getComponent<RectTransform>()) return rect->size();
    return referenceResolution;
}

const ScreenProjector* Canvas::projector() const {
    return dynamic_cast<const ScreenProjector*>(worldCamera.get());
}

Component* Canvas::eventCamera() const {
    if (isOverlay()) return nullptr;
    // A world canvas without a usable camera also yields null, so null alone does not mean an
    // overlay.
    return projector() ? worldCamera.get() : nullptr;
}

void Canvas::place() const {
    if (!drivesItsRectangle()) return;
    Transform& tr = transform();
    float scale = scaleFactor();
    Vec2 screen = screenSize();
    const ScreenProjector* camera = renderMode == RenderMode::ScreenSpaceCamera ? projector() : nullptr;
    if (!camera) {
        // One world unit is one pixel here, so on a 1920x1080 screen the canvas centre goes to
        // (960, 540).
        tr.position(Vec3(screen * 0.5f, 0.0f));
        tr.rotation(Quat(1, 0, 0, 0));
        tr.localScale(Vec3(scale));
        return;
    }
    // Stand planeDistance in front of the camera, sized so the canvas fills the view at that distance.
    const Transform& eye = worldCamera->transform();
    Vec3 normal = eye.forward();
    Vec3 planePoint = eye.position() + normal * planeDistance;
    Vec2 middle = screen * 0.5f;
    Vec3 centre, above;
    // Two rays one pixel apart meet the canvas plane, and the distance between the hits is the
    // world length of a pixel there. Multiplied by the pixels per canvas unit it gives the world
    // size of a unit: 0.1 at a scale of 1.5 makes 0.15. If either ray misses, the transform keeps
    // its previous values.
    if (!RectUtility::rayHitsPlane(camera->screenPointToRay(middle, screen), planePoint, normal, centre) ||
        !RectUtility::rayHitsPlane(camera->screenPointToRay(middle + Vec2(0, 1), screen), planePoint, normal,
                                   above))
        return;
    tr.position(centre);
    tr.rotation(eye.rotation());
    tr.localScale(Vec3(scale * glm::length(above - centre)));
}

bool Canvas::screenToCanvasPoint(Vec2 screen, Vec2& canvasPoint) const {
    place();
    return RectUtility::screenPointToLocalPoint(transform(), screen, eventCamera(), canvasPoint);
}

Vec2 Canvas::canvasToScreenPoint(Vec2 canvasPoint) const {
    place();
    Vec3 world = transform().transformPoint(Vec3(canvasPoint, 0.0f));
    return RectUtility::worldToScreenPoint(eventCamera(), world);
}

}  // namespace vb
