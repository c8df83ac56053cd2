/*
 * Places a camera behind a moving target or at one of its fixed viewpoints. Each physics step
 * stores the target's pose, and the late frame blends from it to the current pose, derives a
 * wanted position, shortens it where something blocks the way, then smooths position and rotation
 * towards the result. Activation clears the placement state, so the first chase frame jumps
 * straight to its position.
 */
#include "platform/traffic/VehicleChaseCamera.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace vb {

void VehicleChaseCamera::describe(TypeInfo<VehicleChaseCamera>& t) {
    t.field("target", &VehicleChaseCamera::target)
        .field("distance", &VehicleChaseCamera::distance)
        .field("height", &VehicleChaseCamera::height)
        .field("Angle", &VehicleChaseCamera::Angle)
        .field("cameraViews", &VehicleChaseCamera::cameraViews)
        .field("vehicleType", &VehicleChaseCamera::vehicleType)
        .field("changeView", &VehicleChaseCamera::changeView)
        .field("positionSmoothing", &VehicleChaseCamera::positionSmoothing)
        .field("rotationSharpness", &VehicleChaseCamera::rotationSharpness)
        .field("collisionRadius", &VehicleChaseCamera::collisionRadius)
        .field("collisionLayers", &VehicleChaseCamera::collisionLayers)
        .method("NextView", &VehicleChaseCamera::NextView);
}

void VehicleChaseCamera::NextView() {
    int count = int(cameraViews.size());
    // With two views the index runs -1, 0, 1, -1; with none it stays at -1.
    view_ = view_ + 1 >= count ? -1 : view_ + 1;
}

// A camera on the same entity shows the chase view only while the chase camera is on.
void VehicleChaseCamera::onActivate() {
    // Forgets the old placement and sample, so the camera does not glide in from where it was last
    // switched off.
    placed_ = false;
    sampled_ = nullptr;
    if (auto* c = entity().getComponent<Camera>()) c->enabled(true);
}

void VehicleChaseCamera::onDeactivate() {
    if (auto* c = entity().getComponent<Camera>()) c->enabled(false);
}

void VehicleChaseCamera::sampleTarget(Entity& t) {
    sampled_ = &t;
    stepPos_ = t.transform().position();
    stepRot_ = t.transform().rotation();
}

// Sampled before each world step: the pose the body had one step before the clock's fixed time. The
// camera renders the target between that pose and its current one, at the frame's share of the step.
void VehicleChaseCamera::onPhysicsStep() {
    if (Entity* t = target.get()) sampleTarget(*t);
}

Vec3 VehicleChaseCamera::desiredPosition(const Vec3& p, const Quat& r) const {
    // Only the heading counts, so pitch and roll do not swing the camera. A target at the origin
    // facing +z puts it at (0, 1, -5) with the default height and distance; one pointing straight
    // up falls back to +z.
    Vec3 fwd = r * Vec3(0, 0, 1);
    fwd.y = 0.0f;
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : Vec3(0, 0, 1);
    return p + Vec3(0, height, 0) - fwd * distance;
}

// Sweeps a sphere from the pivot out to the wanted position and stops at the first hit, but no
// closer than 0.5 m to the pivot.
Vec3 VehicleChaseCamera::avoidCollision(const Vec3& pivot, const Vec3& wanted) const {
    PhysicsWorld* world = PhysicsWorld::of(engine());
    if (!world) return wanted;
    Vec3 d = wanted - pivot;
    float len = glm::length(d);
    if (len < 1e-3f) return wanted;
    auto hit = world->sphereCast(pivot, collisionRadius, d / len, len, uint32_t(collisionLayers),
                                 QueryTriggers::Ignore);
    return hit ? pivot + d / len * std::max(0.5f, hit->distance) : wanted;
}

void VehicleChaseCamera::onLateFrame() {
    Entity* t = target.get();
    if (!t) return;
    // A new target has no stored step yet. Sampling it now makes both ends of the blend equal,
    // instead of blending from the previous vehicle's pose.
    if (sampled_ != t) sampleTarget(*t);
    // The list may have shrunk since the view was chosen. A view whose entity is gone falls
    // through to the chase below.
    if (view_ >= int(cameraViews.size())) view_ = -1;
    if (view_ >= 0) {
        if (Entity* v = cameraViews[size_t(view_)].get()) {
            transform().setPositionAndRotation(v->transform().position(), v->transform().rotation());
            return;
        }
    }
    const Clock& c = engine().clock();
    // How far the frame lies into the current step: 0.012 s past the fixed time with a 0.02 s step
    // gives 0.6. The clamp prevents extrapolation, and the lower bound a division by zero.
    float share = math::clamp01(float((c.time - c.fixedTime) / std::max(1e-4f, c.fixedDeltaTime)));
    Vec3 pos = glm::mix(stepPos_, t->transform().position(), share);
    Quat rot = math::slerp(stepRot_, t->transform().rotation(), share);
    Vec3 pivot = pos + Vec3(0, height, 0);
    Vec3 wanted = avoidCollision(pivot, desiredPosition(pos, rot));
    float dt = c.deltaTime;
    Vec3 at = placed_ && dt > 0.0f
                  ? math::smoothDamp(transform().position(), wanted, velocity_, positionSmoothing, dt)
                  : wanted;
    // Speed left over from an earlier chase would otherwise carry into the next smoothing step.
    if (!placed_) velocity_ = Vec3(0.0f);
    placed_ = true;
    Vec3 look = pivot - at;
    Quat want = math::lookRotation(glm::length(look) > 1e-3f ? glm::normalize(look) : Vec3(0, 0, 1));
    // Tilt down by the configured angle on top of looking at the vehicle's roof.
    want = want * math::euler(Angle * 0.5f, 0.0f, 0.0f);
    // The exponential makes turning independent of frame rate: at sharpness 8, one 1/30 s frame
    // covers about 23% of the remaining turn, and so do two 1/60 s frames of about 12.5% each.
    float k = dt > 0.0f ? 1.0f - std::exp(-rotationSharpness * dt) : 1.0f;
    transform().setPositionAndRotation(at, math::slerp(transform().rotation(), want, k));
    if (changeView.wentDown()) NextView();
}

}  // namespace vb
