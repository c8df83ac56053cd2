/*
 * Shows an enemy's power effects when its attack events call the Active methods, and keeps those
 * effects at their anchors. Most effects are single scene entities that are switched on again for
 * each cast, while the golem is copied from a template. Separately, each frame clears the attack
 * number once the animator reaches its button state.
 */
#include "herolevels/EnemyPowersHandler.h"

#include "herolevels/EffectSpawning.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/TypeInfo.h"

using herolevels::follow;
using herolevels::inactive;
using herolevels::setActive;

void EnemySpecialPowersHandler::describe(vb::TypeInfo<EnemySpecialPowersHandler>& t) {
    t.field("RightHand", &EnemySpecialPowersHandler::RightHand)
        .field("LeftHand", &EnemySpecialPowersHandler::LeftHand)
        .field("Body", &EnemySpecialPowersHandler::Body)
        .field("BlackGolemMain", &EnemySpecialPowersHandler::BlackGolemMain)
        .field("BlackGolemSpawn", &EnemySpecialPowersHandler::BlackGolemSpawn)
        .field("collectLightMain", &EnemySpecialPowersHandler::collectLightMain)
        .field("collectLightLeftHand", &EnemySpecialPowersHandler::collectLightLeftHand)
        .field("collectLightRightHand", &EnemySpecialPowersHandler::collectLightRightHand)
        .field("ContinuousParticlesMain", &EnemySpecialPowersHandler::ContinuousParticlesMain)
        .field("ContParticlesSpawn", &EnemySpecialPowersHandler::ContParticlesSpawn)
        .field("HandParticles", &EnemySpecialPowersHandler::HandParticles)
        .field("HandParticlesTransform", &EnemySpecialPowersHandler::HandParticlesTransform)
        .method("AttackReseter", &EnemySpecialPowersHandler::AttackReseter)
        .method("ActiveContinuousPartAttack", &EnemySpecialPowersHandler::ActiveContinuousPartAttack)
        .method("ActiveBlackGolemEffect", &EnemySpecialPowersHandler::ActiveBlackGolemEffect)
        .method("ActiveCollectLightEffect", &EnemySpecialPowersHandler::ActiveCollectLightEffect)
        .method("ActiveCollectHandEffect", &EnemySpecialPowersHandler::ActiveCollectHandEffect)
        .method("ActiveHandParticles", &EnemySpecialPowersHandler::ActiveHandParticles);
}

void EnemySpecialPowersHandler::onFirstRun() {
    // A controller that is already set is kept. If none is found, the reference stays empty and
    // the per-frame reset does nothing.
    if (!anim) anim = getComponent<vb::AnimationController>();
}

void EnemySpecialPowersHandler::onFrame() {
    AttackReseter();
}

void EnemySpecialPowersHandler::AttackReseter() {
    herolevels::resetAttackAtButtonState(anim.get());
}

void EnemySpecialPowersHandler::ActiveContinuousPartAttack() {
    // An event that comes while the effect is still showing changes nothing; the effect must have
    // been switched off before it can be shown again.
    if (inactive(ContinuousParticlesMain)) setActive(ContinuousParticlesMain, true);
}

// Each call makes a new copy, so repeated events can leave several golems at once. The copy
// appears at the spawn anchor, or at the enemy itself when no anchor is set, and takes the enemy's
// rotation either way.
void EnemySpecialPowersHandler::ActiveBlackGolemEffect() {
    if (herolevels::templateInactive(BlackGolemMain))
        herolevels::spawnCopy(BlackGolemMain, herolevels::positionOf(BlackGolemSpawn, transform().position()),
                              transform().rotation());
}

void EnemySpecialPowersHandler::ActiveCollectLightEffect() {
    if (inactive(collectLightMain)) setActive(collectLightMain, true);
}

void EnemySpecialPowersHandler::ActiveCollectHandEffect() {
    // The left hand's effect decides for both: if it is unset or already on, the right one is not
    // switched on either.
    if (!inactive(collectLightLeftHand)) return;
    setActive(collectLightRightHand, true);
    setActive(collectLightLeftHand, true);
}

void EnemySpecialPowersHandler::ActiveHandParticles() {
    if (inactive(HandParticles)) setActive(HandParticles, true);
}

// Only the position is copied, so the effects keep their own rotation. This also runs while they
// are switched off, which keeps them near their anchors for the moment they are shown.
void EnemySpecialPowersHandler::onLateFrame() {
    follow(collectLightLeftHand, LeftHand);
    follow(collectLightRightHand, RightHand);
    follow(ContinuousParticlesMain, ContParticlesSpawn);
    follow(HandParticles, HandParticlesTransform);
}
