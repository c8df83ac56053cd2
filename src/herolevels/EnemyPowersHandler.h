#pragma once
// The effects of a power-using enemy, called by its attack animation's events. Its effects hide
// themselves; the enemy's animator decides when it casts.
#include "platform/core/Engine.h"
#include "platform/scene/Template.h"

namespace vb {
class AnimationController;
}

class EnemySpecialPowersHandler : public vb::Component {
public:
    static void describe(vb::TypeInfo<EnemySpecialPowersHandler>& t);

    vb::Ref<vb::AnimationController> anim;  // found on this entity
    vb::Ref<vb::Entity> RightHand, LeftHand, Body;
    vb::Asset<vb::Template> BlackGolemMain;
    vb::Ref<vb::Entity> BlackGolemSpawn;
    vb::Ref<vb::Entity> collectLightMain, collectLightLeftHand, collectLightRightHand;
    vb::Ref<vb::Entity> ContinuousParticlesMain;
    vb::Ref<vb::Entity> ContParticlesSpawn;
    vb::Ref<vb::Entity> HandParticles;
    vb::Ref<vb::Entity> HandParticlesTransform;

    void AttackReseter();
    void ActiveContinuousPartAttack();
    void ActiveBlackGolemEffect();
    void ActiveCollectLightEffect();
    void ActiveCollectHandEffect();
    void ActiveHandParticles();

    void onFirstRun() override;
    void onFrame() override;
    void onLateFrame() override;
};
