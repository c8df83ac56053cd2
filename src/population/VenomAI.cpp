/*
 * Runs a fighter by its distance from the player. The first run finds the agent, the player and
 * the animation controller; after that a frame either plays Idle, when one of the two dead flags
 * is up, or steers the agent and sets the animator's parameters, and then looks for the recovery
 * state. Choosing an attack lowers canAttack and the recovery state raises it again. Die ends all
 * this by disabling the component.
 */
#include "population/VenomAI.h"

#include "platform/animation/AnimationController.h"
#include "platform/character/AIEnemy.h"
#include "platform/character/Health.h"
#include "platform/character/PlayerController.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

using namespace vb;

void VenomAI::describe(TypeInfo<VenomAI>& t) {
    t.field("attack", &VenomAI::attack)
        .field("attackCode", &VenomAI::attackCode)
        .field("follow", &VenomAI::follow)
        .field("minimapMarker", &VenomAI::minimapMarker)
        .field("Dead", &VenomAI::Dead)
        .method("Die", &VenomAI::Die);
}

void VenomAI::onFirstRun() {
    canAttack = true;
    nav = getComponent<NavigationAgent>();
    player = Ref<Entity>(engine().findWithTag("Player"));
    anim = entity().getComponentInChildren<AnimationController>();
}

void VenomAI::onFrame() {
    if (player && anim) {
        if (PlayerController* controller = player->getComponent<PlayerController>()) {
            if (Dead || controller->isPlayerDead)
                anim->play("Idle");
            else
                CheckEnmy();
        }
    }
    AnimatorRestor();
}

void VenomAI::CheckEnmy() {
    if (!player || !anim || !nav) return;
    Vec3 own = transform().position();
    float distance = glm::length(player->transform().position() - own);
    if (distance >= kChaseRange) {
        anim->setBool(follow, false);
        // With its own position as the destination, the agent gives up the walk to where the
        // player last was.
        nav->destination(own);
        return;
    }
    LookAt();
    anim->setBool(follow, true);
    nav->destination(player->transform().position());
    if (distance < nav->stoppingDistance()) {
        anim->setBool(attack, true);
        if (canAttack) {
            canAttack = false;
            // The upper bound is not part of the range, so the code is 1 or 2, and 0 is left to
            // mean that nothing is chosen.
            anim->setInt(attackCode, Random::shared().range(1, 3));
        }
    } else {
        anim->setBool(attack, false);
    }
}

// The full look rotation: it pitches too when the player stands higher or lower.
void VenomAI::LookAt() {
    Vec3 toPlayer = player->transform().position() - transform().position();
    // Two equal positions give no direction to look along.
    if (glm::length(toPlayer) < math::kEpsilon) return;
    Quat look = math::lookRotation(toPlayer);
    transform().rotation(math::slerp(transform().rotation(), look, Time::deltaTime() * 5.0f));
}

// Runs after CheckEnmy in the frame, so while the tagged state lasts, a code chosen earlier in
// that frame is cleared again; a choice holds only once the state has ended.
void VenomAI::AnimatorRestor() {
    if (!anim || !anim->animator) return;
    if (anim->hasTag("RTA", 0)) {
        canAttack = true;
        anim->setInt(attackCode, 0);
    }
}

void VenomAI::Die() {
    if (anim) {
        anim->setBool(attack, false);
        anim->setBool(follow, false);
        anim->setBool("Die", true);
    }
    // Looked up anew rather than taken from nav, which is empty until the first run.
    if (NavigationAgent* agent = getComponent<NavigationAgent>()) agent->enabled(false);
    if (RigidBody* body = getComponent<RigidBody>()) engine().destroy(*body);
    if (CapsuleCollider* capsule = getComponent<CapsuleCollider>()) capsule->enabled(false);
    if (minimapMarker) minimapMarker->setActive(false);
    AIEnemy::anyDied()(entity());
    enabled(false);
}
