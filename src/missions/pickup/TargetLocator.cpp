/*
 * Keeps the arrow turning towards a target that others choose through setTarget(). That call sets
 * the target, the flag and the arrow's visibility together, and onFrame() does nothing unless all
 * of them are in place.
 */
#include "missions/pickup/TargetLocator.h"

#include "platform/core/TypeInfo.h"
#include "platform/math/Math.h"

void TargetLocator::describe(vb::TypeInfo<TargetLocator>& t) {
    t.field("Pointer", &TargetLocator::Pointer)
        .field("speedOfChange", &TargetLocator::speedOfChange)
        .field("Offset", &TargetLocator::Offset);
}

void TargetLocator::setTarget(vb::Entity* t, bool show) {
    target = t;
    canShowTarget = show;
    if (vb::Entity* arrow = Pointer.get()) arrow->setActive(show);
}

void TargetLocator::onFrame() {
    vb::Entity* goal = target.get();
    vb::Entity* arrow = Pointer.get();
    if (!canShowTarget || !goal || !arrow) return;
    vb::Vec3 aim = goal->transform().position() - arrow->transform().position() + Offset;
    aim.y = 0.0f;
    // A target straight above or below leaves no direction to normalize, so the arrow keeps its
    // heading.
    if (glm::length(aim) < 1e-4f) return;
    vb::Quat look = vb::math::lookRotation(glm::normalize(aim));
    // The factor is a share of the angle still left, so the turn slows down as the arrow closes
    // in.
    arrow->transform().rotation(
        vb::math::slerp(arrow->transform().rotation(), look, vb::Time::deltaTime() * speedOfChange));
}
