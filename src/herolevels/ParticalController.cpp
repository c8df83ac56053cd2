/*
 * Turns the chosen power into the animator's "Attack" number and offers the operations that show
 * the effects. Effects come in two kinds: templates, from which each call spawns a fresh copy at a
 * marker, and entities already in the scene, which are switched on and off. Each frame first
 * resets the attack and then reads the controls; the late frame moves the scene effects along with
 * the hero's hands and body.
 */
#include "herolevels/ParticalController.h"

#include <string>

#include "herolevels/EffectSpawning.h"
#include "herolevels/GameControllerSuperHero.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"

using herolevels::follow;
using herolevels::inactive;
using herolevels::setActive;

// The attack animations reach the operations through these names, so a renamed method needs its
// animations changed too. anim is not in the list, which is why onFirstRun looks it up.
void ParticalController::describe(vb::TypeInfo<ParticalController>& t) {
    t.field("RightHand", &ParticalController::RightHand)
        .field("LeftHand", &ParticalController::LeftHand)
        .field("Body", &ParticalController::Body)
        .field("SmashGroundMain", &ParticalController::SmashGroundMain)
        .field("SmashGroundPos", &ParticalController::SmashGroundPos)
        .field("HitGroundMain", &ParticalController::HitGroundMain)
        .field("HitGroundLeftHand", &ParticalController::HitGroundLeftHand)
        .field("HitGroundRightHand", &ParticalController::HitGroundRightHand)
        .field("HitGroundPos", &ParticalController::HitGroundPos)
        .field("ThrowRayMain", &ParticalController::ThrowRayMain)
        .field("ThrowRayLeftHand", &ParticalController::ThrowRayLeftHand)
        .field("ThrowRayRightHand", &ParticalController::ThrowRayRightHand)
        .field("StoneFromUpMain", &ParticalController::StoneFromUpMain)
        .field("StoneFromUpLeftHand", &ParticalController::StoneFromUpLeftHand)
        .field("StoneFromUpRightHand", &ParticalController::StoneFromUpRightHand)
        .field("StoneFromUpPosition", &ParticalController::StoneFromUpPosition)
        .field("ThrowIceMain", &ParticalController::ThrowIceMain)
        .field("throwIcePos", &ParticalController::throwIcePos)
        .field("ParticlesFromHandRightHand", &ParticalController::ParticlesFromHandRightHand)
        .method("onAttackButtonClicked", &ParticalController::onAttackButtonClicked)
        .method("AttackReseter", &ParticalController::AttackReseter)
        .method("ActiveSmashGroundEffect", &ParticalController::ActiveSmashGroundEffect)
        .method("DeActiveSmashGroundAttack", &ParticalController::DeActiveSmashGroundAttack)
        .method("ActiveHitGroundEffect", &ParticalController::ActiveHitGroundEffect)
        .method("ActiveHitGroundHandEffect", &ParticalController::ActiveHitGroundHandEffect)
        .method("DeActiveHitGroundAttack", &ParticalController::DeActiveHitGroundAttack)
        .method("ActiveThrowRayAttack", &ParticalController::ActiveThrowRayAttack)
        .method("ActiveThrowRayHandAttack", &ParticalController::ActiveThrowRayHandAttack)
        .method("ActiveStoneFromUpAttack", &ParticalController::ActiveStoneFromUpAttack)
        .method("ActiveStoneFromUpHandAttack", &ParticalController::ActiveStoneFromUpHandAttack)
        .method("DeactiveStoneFromUp", &ParticalController::DeactiveStoneFromUp)
        .method("ActiveThrowIceAttack", &ParticalController::ActiveThrowIceAttack)
        .method("DeactiveThrowIce", &ParticalController::DeactiveThrowIce)
        .method("ActiveHandParticlesAttack", &ParticalController::ActiveHandParticlesAttack)
        .method("DeactiveHandParticles", &ParticalController::DeactiveHandParticles);
}

// Of the three calls only the middle one changes anything: it hides the hit-ground effects on both
// hands, so they do not show from the start. The template effects have nothing in the scene to
// hide.
void ParticalController::onActivate() {
    DeActiveSmashGroundAttack();
    DeActiveHitGroundAttack();
    DeactiveThrowIce();
}

void ParticalController::onFirstRun() {
    // A controller assigned beforehand is kept; the lookup only fills an empty reference.
    if (!anim) anim = getComponent<vb::AnimationController>();
}

void ParticalController::onFrame() {
    // The reset has to come before the selection. In the other order it could wipe out the power
    // chosen in this same frame before the animator acts on it.
    AttackReseter();
    selectPowerFromControls();
}

void ParticalController::AttackReseter() {
    herolevels::resetAttackAtButtonState(anim.get());
}

// Held controls select again every frame, so a held key outlasts the reset at the end of each cast;
// the lowest held power wins. In the hero levels the keys and the gamepad reach only the powers whose
// buttons have been earned, as a finger on the screen does.
void ParticalController::selectPowerFromControls() {
    const vb::Input* input = engine().system<vb::Input>();
    if (!input) return;
    const vb::InputBindings& bindings = vb::InputBindings::standard();
    const GameControllerSuperHero* levels = GameControllerSuperHero::instance.get();
    // A held power that is not yet earned is skipped and does not end the search: with 2 and 4
    // held and only 2 unearned, 4 is selected. Without a level controller in the scene every power
    // counts as earned.
    for (int power = 1; power <= kPowerCount; ++power)
        if (bindings.held("Power" + std::to_string(power), *input) &&
            (!levels || levels->PowerEarned(power))) {
            setAttack(power);
            // Stops at the first match, since a later setAttack would overwrite it with a higher
            // power.
            return;
        }
}

// Passes the number on without checking whether the power is earned; in the hero levels that is
// settled by which buttons are shown.
void ParticalController::onAttackButtonClicked(int index) {
    setAttack(index);
}

void ParticalController::setAttack(int value) {
    // Every selection by button or control ends here; without an animator it has no effect.
    if (vb::AnimationController* a = anim.get()) a->setInt("Attack", value);
}

// Spawned at SmashGroundPos, with the hero's own position handed over as the fallback, and turned
// the way the hero faces.
void ParticalController::ActiveSmashGroundEffect() {
    if (herolevels::templateInactive(SmashGroundMain))
        herolevels::spawnCopy(SmashGroundMain, herolevels::positionOf(SmashGroundPos, transform().position()),
                              transform().rotation());
}

void ParticalController::DeActiveSmashGroundAttack() {
    // The template is a file and stays as written; its copies hide themselves.
}

// Unlike the smash, the copy gets a fixed rotation, so it looks the same whichever way the hero
// faces.
void ParticalController::ActiveHitGroundEffect() {
    if (herolevels::templateInactive(HitGroundMain))
        herolevels::spawnCopy(HitGroundMain, herolevels::positionOf(HitGroundPos, transform().position()),
                              vb::Quat(1, 0, 0, 0));
}

void ParticalController::ActiveHitGroundHandEffect() {
    // The left effect stands for the pair: if it is already showing, neither hand is touched. The
    // two are therefore meant to be switched together.
    if (!inactive(HitGroundLeftHand)) return;
    setActive(HitGroundLeftHand, true);
    setActive(HitGroundRightHand, true);
}

// Needs no check of the present state, as it also runs on each activation of the component.
void ParticalController::DeActiveHitGroundAttack() {
    setActive(HitGroundLeftHand, false);
    setActive(HitGroundRightHand, false);
}

void ParticalController::ActiveThrowRayAttack() {
    // Does nothing while the ray is already showing. This class has no operation that hides the
    // ray or its hand effects, so that happens elsewhere.
    if (inactive(ThrowRayMain)) setActive(ThrowRayMain, true);
}

void ParticalController::ActiveThrowRayHandAttack() {
    if (!inactive(ThrowRayLeftHand)) return;
    setActive(ThrowRayLeftHand, true);
    setActive(ThrowRayRightHand, true);
}

void ParticalController::ActiveStoneFromUpAttack() {
    if (!herolevels::templateInactive(StoneFromUpMain)) return;
    vb::Entity* copy = herolevels::spawnCopy(
        StoneFromUpMain, herolevels::positionOf(StoneFromUpPosition, transform().position()),
        vb::Quat(1, 0, 0, 0));
    // This copy is removed by the clock, 7 s after it was spawned. The check covers a spawn that
    // returned nothing.
    if (copy) vb::destroy(*copy, kStoneLifetime);
}

void ParticalController::ActiveStoneFromUpHandAttack() {
    // Here the right hand stands for the pair, not the left as in the other hand effects.
    if (!inactive(StoneFromUpRightHand)) return;
    setActive(StoneFromUpRightHand, true);
    setActive(StoneFromUpLeftHand, true);
}

// Ends the hand effects only; a stone already spawned lives out its own 7 s.
void ParticalController::DeactiveStoneFromUp() {
    setActive(StoneFromUpRightHand, false);
    setActive(StoneFromUpLeftHand, false);
}

// The ice flies along its own forward, so it leaves turned the way the hero faces; unturned it would
// always fly north whatever the hero aims at.
void ParticalController::ActiveThrowIceAttack() {
    if (herolevels::templateInactive(ThrowIceMain))
        herolevels::spawnCopy(ThrowIceMain, herolevels::positionOf(throwIcePos, transform().position()),
                              transform().rotation());
}

void ParticalController::DeactiveThrowIce() {
    // As with the smash: nothing in the scene to switch off.
}

void ParticalController::ActiveHandParticlesAttack() {
    if (inactive(ParticlesFromHandRightHand)) setActive(ParticlesFromHandRightHand, true);
}

void ParticalController::DeactiveHandParticles() {
    setActive(ParticlesFromHandRightHand, false);
}

// Done in the late frame so that the effects take the place the hands and body have reached in
// this frame. The ray follows the body, the others the hand they belong to.
void ParticalController::onLateFrame() {
    follow(HitGroundLeftHand, LeftHand);
    follow(HitGroundRightHand, RightHand);
    follow(ThrowRayMain, Body);
    follow(StoneFromUpLeftHand, LeftHand);
    follow(StoneFromUpRightHand, RightHand);
    follow(ParticlesFromHandRightHand, RightHand);
}
