/*
 * Turns a requested velocity into a heading, an animator value and a navigation speed. The agent
 * and animator are looked up once on the first run, and either may be absent. Each call to move
 * covers one frame's worth of turning and damping, so it is meant to be called every frame.
 */
#include "platform/character/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationController.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/navigation/NavigationAgent.h"

namespace vb {

namespace {
constexpr float kStill = 0.05f;  // slower than this and the body keeps its heading
}

void CharacterMotor::describe(TypeInfo<CharacterMotor>& t) {
    t.field("runSpeed", &CharacterMotor::runSpeed)
        .field("turnSpeed", &CharacterMotor::turnSpeed)
        .field("speedDamping", &CharacterMotor::speedDamping);
}

void CharacterMotor::onFirstRun() {
    agent_ = entity().getComponentInChildren<NavigationAgent>();
    animator_ = entity().getComponentInChildren<AnimationController>();
}

// The value drops to zero without damping, because move returns early while the component is
// disabled and could not ease it down.
void CharacterMotor::onDeactivate() {
    lastMove_ = Vec3(0.0f);
    if (AnimationController* anim = animator_.get(); anim && anim->hasParameter("Speed"))
        anim->setFloat("Speed", 0.0f);
}

void CharacterMotor::move(const Vec3& velocity, bool /*crouch*/, bool /*jump*/) {
    if (!isActiveAndEnabled()) return;
    Vec3 flat(velocity.x, 0.0f, velocity.z);
    float speed = glm::length(flat);
    lastMove_ = flat;
    float dt = Time::deltaTime();
    // Also keeps the division by speed below away from zero.
    if (speed > kStill) {
        Quat facing = math::lookRotation(flat / speed);
        transform().rotation(math::rotateTowards(transform().rotation(), facing, turnSpeed * dt));
    }
    if (AnimationController* anim = animator_.get(); anim && anim->hasParameter("Speed"))
        anim->setFloat("Speed", speed, speedDamping, dt);
    // The agent proposes its full pace; what the caller asks for, as a share of that, is the pace.
    if (NavigationAgent* agent = agent_.get(); agent && agent->updatePosition() && speed > kStill) {
        float proposed = glm::length(agent->desiredVelocity());
        // Asked for 1.5 m/s while the agent proposes 3, the ratio is 0.5 and pace sets 3.6 * 0.5 =
        // 1.8 m/s. The clamp keeps the agent from exceeding runSpeed.
        if (proposed > kStill) pace(std::clamp(speed / proposed, 0.0f, 1.0f));
    }
}

// Dereferences the agent unchecked, so callers must have tested it, as move does. Differences up
// to 0.01 m/s are not written.
void CharacterMotor::pace(float ratio) {
    NavigationAgent* agent = agent_.get();
    float wanted = runSpeed * ratio;
    if (std::abs(agent->speed() - wanted) > 0.01f) agent->speed(wanted);
}

}  // namespace vb
