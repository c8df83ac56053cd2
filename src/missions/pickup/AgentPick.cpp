/*
 * Moves an agent towards a target each frame and seats him once he is within reach. Walk() and
 * SitInCar() only set the target; onFrame() does the moving, turning, seating and animating.
 * StandOut() clears the target, which stops all of that, and schedules his removal.
 */
#include "missions/pickup/AgentPick.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Math.h"

namespace {
constexpr float kLeaveDelay = 5.0f;
}

void AgentPick::describe(vb::TypeInfo<AgentPick>& t) {
    (void)t;  // configured by what it finds on its entity; told what to do by the car's carrier
}

void AgentPick::onFirstRun() {
    Anim = entity().getComponentInChildren<vb::AnimationController>();
    animate(false, false);
}

void AgentPick::animate(bool walk, bool sit) {
    vb::AnimationController* anim = Anim.get();
    if (!anim) return;
    // Checked one by one, so a controller that lacks either parameter still plays the other.
    if (anim->hasParameter("Walk")) anim->setBool("Walk", walk);
    if (anim->hasParameter("Sit")) anim->setBool("Sit", sit);
}

void AgentPick::Walk(vb::Entity* stopPoint, vb::Entity* sitPoint, bool w) {
    targetPoint = stopPoint;
    seat = sitPoint;
    canWalk = w;
}

// The seat is left as the last Walk() set it.
void AgentPick::SitInCar(vb::Entity* sitPoint, bool s) {
    targetPoint = sitPoint;
    canSit = s;
}

void AgentPick::StandOut(vb::Entity* standPoint) {
    // Without this, onFrame() would walk him back to the car during the delay before he is
    // removed.
    targetPoint.reset();
    canWalk = canSit = false;
    if (standPoint) {
        vb::log(standPoint->name());
        entity().transform().position(standPoint->transform().position());
        entity().transform().rotation(standPoint->transform().rotation());
        entity().setParent(standPoint, true);
    }
    animate(false, false);
    // Detached even when no stand point is given; he then leaves from where he is.
    entity().setParent(nullptr, true);
    vb::destroy(entity(), kLeaveDelay);
}

void AgentPick::onFrame() {
    vb::Entity* target = targetPoint.get();
    if (!target) return;
    vb::Transform& self = entity().transform();
    vb::Vec3 to = target->transform().position() - self.position();
    if (glm::length(to) > kReach) {
        float dt = vb::Time::deltaTime();
        // The step is capped at the remaining distance, so a long frame cannot overshoot.
        self.position(self.position() + glm::normalize(to) * std::min(kWalkSpeed * dt, glm::length(to)));
        vb::Vec3 flat(to.x, 0.0f, to.z);
        // A target straight above or below leaves no horizontal direction to normalise, so he
        // keeps his heading.
        if (glm::length(flat) > 1e-4f)
            self.rotation(vb::math::slerp(self.rotation(), vb::math::lookRotation(glm::normalize(flat)),
                                          kTurnRate * dt));
        canWalk = true;
        canSit = false;
        animate(true, false);
        return;
    }
    canWalk = false;
    canSit = true;
    animate(false, true);
    // Every frame, so the seated agent rides with the car.
    if (entity().parent() != target) entity().setParent(target, true);
    if (vb::Entity* s = seat.get()) {
        self.position(s->transform().position());
        self.rotation(s->transform().rotation());
    }
}
