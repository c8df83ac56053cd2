#pragma once
// The hero's six special powers. A power button, a held key (1 to 6) or a gamepad button sets the
// animator's "Attack" to the power's number; the attack animation then calls the effect operations
// below at its frames, which spawn, show and hide the power's effects.
#include "platform/core/Engine.h"
#include "platform/scene/Template.h"

namespace vb {
class AnimationController;
}

class ParticalController : public vb::Component {
public:
    static void describe(vb::TypeInfo<ParticalController>& t);

    vb::Ref<vb::AnimationController> anim;  // found on this entity when left empty
    vb::Ref<vb::Entity> RightHand, LeftHand, Body;

    vb::Asset<vb::Template> SmashGroundMain;
    vb::Ref<vb::Entity> SmashGroundPos;
    vb::Asset<vb::Template> HitGroundMain;
    vb::Ref<vb::Entity> HitGroundLeftHand, HitGroundRightHand;
    vb::Ref<vb::Entity> HitGroundPos;
    vb::Ref<vb::Entity> ThrowRayMain;
    vb::Ref<vb::Entity> ThrowRayLeftHand, ThrowRayRightHand;
    vb::Asset<vb::Template> StoneFromUpMain;
    vb::Ref<vb::Entity> StoneFromUpLeftHand, StoneFromUpRightHand;
    vb::Ref<vb::Entity> StoneFromUpPosition;
    vb::Asset<vb::Template> ThrowIceMain;
    vb::Ref<vb::Entity> throwIcePos;
    vb::Ref<vb::Entity> ParticlesFromHandRightHand;

    static constexpr int kPowerCount = 6;
    static constexpr float kStoneLifetime = 7.0f;

    void onAttackButtonClicked(int index);
    void AttackReseter();

    void ActiveSmashGroundEffect();
    void DeActiveSmashGroundAttack();
    void ActiveHitGroundEffect();
    void ActiveHitGroundHandEffect();
    void DeActiveHitGroundAttack();
    void ActiveThrowRayAttack();
    void ActiveThrowRayHandAttack();
    void ActiveStoneFromUpAttack();
    void ActiveStoneFromUpHandAttack();
    void DeactiveStoneFromUp();
    void ActiveThrowIceAttack();
    void DeactiveThrowIce();
    void ActiveHandParticlesAttack();
    void DeactiveHandParticles();

    void onActivate() override;
    void onFirstRun() override;
    void onFrame() override;
    void onLateFrame() override;

private:
    void selectPowerFromControls();
    void setAttack(int value);
};
