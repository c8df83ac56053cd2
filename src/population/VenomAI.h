#pragma once
// The melee enemy of the hero arenas: it chases the player within 50 units, attacks within its agent's
// stopping distance with one of two attacks chosen at random (a new one only after the animation has
// passed a state tagged "RTA"), and on death stops, falls and reports the kill to every listener of
// the AI enemies' deaths (the level's controller counts them).
#include <string>

#include "platform/core/Engine.h"

namespace vb {
class AnimationController;
class NavigationAgent;
}  // namespace vb

class VenomAI : public vb::Component {
public:
    static void describe(vb::TypeInfo<VenomAI>& t);

    static constexpr float kChaseRange = 50.0f;

    std::string attack = "Attack";
    std::string attackCode = "_AttackCode";
    std::string follow = "Follow";
    vb::Ref<vb::NavigationAgent> nav;
    vb::Ref<vb::Entity> player;
    vb::Ref<vb::AnimationController> anim;
    vb::Ref<vb::Entity> minimapMarker;  // the enemy's marker, switched off at death
    bool Dead = false;
    bool canAttack = false;

    void Die();
    void CheckEnmy();
    void LookAt();
    void AnimatorRestor();

    const char* reportKind() const override { return "enemy"; }
    void onFirstRun() override;
    void onFrame() override;
};
