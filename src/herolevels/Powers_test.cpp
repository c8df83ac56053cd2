// The hero's power selection and effect operations, the enemy's effect operations, and the two timing
// components.
#include <gtest/gtest.h>

#include "herolevels/ActivateEffect.h"
#include "herolevels/EnemyPowersHandler.h"
#include "herolevels/GameControllerSuperHero.h"
#include "herolevels/HideEffectCustom.h"
#include "herolevels/ParticalController.h"
#include "herolevels/testkit/HeroTestKit.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/HumanoidRig.h"

namespace {

// A one-entity template written active or inactive.
vb::Asset<vb::Template> effectTemplate(bool active) {
    auto t = std::make_shared<vb::Template>();
    vb::EntitySpec root;
    root.id = "root";
    root.name = "Effect";
    root.active = active;
    t->doc.file = "effect";
    t->doc.entities.push_back(root);
    // The id maps to the entity's position in doc.entities, 0 for the only one here, so the two
    // must change together if entities are added.
    t->doc.byId["root"] = 0;
    t->doc.scopes[0]["root"] = "root";
    return vb::Asset<vb::Template>(t, "effect");
}

// A world with one hero, built afresh for each test that declares it. The world must stay the
// first member: body's initialiser creates an entity in it, and members are initialised in the
// order they are declared.
struct Hero {
    herotest::HeroWorld h;
    vb::Entity& body = h.world.create("Hero Body");
    vb::AnimationController* anim = nullptr;
    ParticalController* powers = nullptr;

    Hero() {
        // The body stays inactive until the rig, the animator asset and the powers are in place,
        // so activation finds them complete. The one step at the end gives the hero a frame before
        // a test presses anything.
        body.setActive(false);
        body.addComponent<vb::HumanoidRig>();
        anim = &body.addComponent<vb::AnimationController>();
        anim->animator = h.engine().assets().load<vb::AnimatorAsset>("animators/hero.json");
        powers = &body.addComponent<ParticalController>();
        body.setActive(true);
        h.world.step();
    }
    int attack() { return anim->getInt("Attack"); }
    // Runs until the cast is over (the animation passes its "BTN" state) or the time is up.
    bool runToCastEnd(float seconds = 4.0f) {
        // Counts simulated time, not real time: each pass advances the world by one frameTime. The
        // step comes before the check, so even a hero already in the "BTN" state moves on by one
        // frame before this returns.
        for (float t = 0; t < seconds; t += h.world.frameTime) {
            h.world.step();
            if (anim->hasTag("BTN")) return true;
        }
        return false;
    }
    // Hand glows start hidden because the power operations show them only from that state.
    vb::Entity& glow(const std::string& name) {
        vb::Entity& e = h.world.create(name);
        e.setActive(false);
        return e;
    }
    size_t named(const std::string& name) {
        size_t n = 0;
        // Destroyed entities are skipped, so a copy whose time is up does not count even if the
        // engine still lists it. Inactive ones do count.
        for (auto& e : h.engine().entities()) n += (!e->destroyed() && e->name() == name) ? 1 : 0;
        return n;
    }
};

TEST(ParticalControllerTest, TheLowestHeldKeyWinsAndAHeldKeyOutlastsTheReset) {
    Hero hero;
    hero.h.input().pressKey("5");
    // Pressed after 5 on purpose: the expected 2 then shows that the lower number decides, not the
    // order of pressing.
    hero.h.input().pressKey("2");
    hero.h.world.step();
    EXPECT_EQ(hero.attack(), 2);
    ASSERT_TRUE(hero.runToCastEnd());
    EXPECT_EQ(hero.attack(), 2) << "selected again after the reset while held";
    // With both keys up nothing can select again, so the cast still running ends with Attack back
    // at 0 instead of 2.
    hero.h.input().releaseKey("2");
    hero.h.input().releaseKey("5");
    hero.h.world.step();
    ASSERT_TRUE(hero.runToCastEnd());
    EXPECT_EQ(hero.attack(), 0);
}

TEST(ParticalControllerTest, AGamepadButtonOrAPowerButtonSelectsOnce) {
    Hero hero;
    hero.h.input().pressGamepadButton("DPadDown");
    hero.h.world.step();
    EXPECT_EQ(hero.attack(), 3);
    // Released before the cast ends; a button still held could select power 3 again at the reset,
    // as a held key does in the test above.
    hero.h.input().releaseGamepadButton("DPadDown");
    hero.h.world.step();
    ASSERT_TRUE(hero.runToCastEnd());
    while (hero.anim->hasTag("BTN")) hero.h.world.step();  // a press during the reset state is lost

    // The click sets Attack at once, so the next line checks it without a step. The 0.4 s run
    // after it gives the animator time to reach the power's state.
    hero.powers->onAttackButtonClicked(4);
    EXPECT_EQ(hero.attack(), 4);
    hero.h.world.run(0.4f);
    EXPECT_EQ(hero.anim->currentStateName(), "Stone From Up");
    ASSERT_TRUE(hero.runToCastEnd());
    hero.h.world.step();
    EXPECT_EQ(hero.attack(), 0);
}

TEST(ParticalControllerTest, InTheHeroLevelsKeysReachOnlyEarnedPowers) {
    Hero hero;
    vb::Entity& host = hero.h.world.create("GameController");
    host.setActive(false);
    auto& levels = host.addComponent<GameControllerSuperHero>();
    // Two buttons, so that power 2 has one of its own and its refusal comes from not being earned.
    // They are added while the host is inactive, before the controller's activation code runs.
    for (int i = 0; i < 2; ++i) {
        vb::Entity& button = hero.h.world.create("PowerButton");
        button.setActive(false);
        levels.PowerButtons.emplace_back(&button);
    }
    host.setActive(true);  // nothing cleared yet: the first power only
    hero.h.input().pressKey("2");
    hero.h.world.step();
    EXPECT_EQ(hero.attack(), 0) << "power 2 is not earned";
    // Key 2 is still down here, so this also shows that a refused key does not keep an earned
    // power from being selected.
    hero.h.input().pressKey("1");
    hero.h.world.step();
    EXPECT_EQ(hero.attack(), 1);
}

TEST(ParticalControllerTest, OnlyATemplateWrittenInactiveIsCopied) {
    Hero hero;
    vb::Entity& spot = hero.h.world.create("SmashSpot");
    spot.transform().position(vb::Vec3(0, 0, 2));
    hero.powers->SmashGroundPos = &spot;
    hero.powers->SmashGroundMain = effectTemplate(false);
    hero.powers->ActiveSmashGroundEffect();
    ASSERT_EQ(hero.named("Effect"), 1u);
    hero.powers->SmashGroundMain = effectTemplate(true);
    // A second copy would raise the count to 2; it stays at 1, the copy made from the inactive
    // template.
    hero.powers->ActiveSmashGroundEffect();
    EXPECT_EQ(hero.named("Effect"), 1u) << "an active template is a placed object, not an effect";
}

TEST(ParticalControllerTest, IceLeavesTurnedTheWayTheHeroFaces) {
    Hero hero;
    // The template carries no rotation of its own, so the 90 degrees found on the copy can only
    // come from the hero.
    hero.body.transform().rotation(vb::math::euler(0, 90, 0));
    hero.powers->ThrowIceMain = effectTemplate(false);
    hero.powers->ActiveThrowIceAttack();
    // Finding by name is enough because this is the only entity called "Effect", the name
    // effectTemplate gives its root.
    vb::Entity* ice = hero.h.engine().find("Effect");
    ASSERT_NE(ice, nullptr);
    EXPECT_NEAR(ice->transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST(ParticalControllerTest, StoneCopiesGoAfterSevenSeconds) {
    Hero hero;
    hero.powers->StoneFromUpMain = effectTemplate(false);
    hero.powers->ActiveStoneFromUpAttack();
    // The two runs bracket the seven seconds: the copy is still there at 6.9 s and gone at 7.1 s.
    hero.h.world.run(6.9f);
    EXPECT_EQ(hero.named("Effect"), 1u);
    hero.h.world.run(0.2f);
    EXPECT_EQ(hero.named("Effect"), 0u);
}

TEST(ParticalControllerTest, HandGlowsShowOnceAndFollowTheHandsAfterAnimation) {
    Hero hero;
    vb::Entity& left = hero.glow("Left");
    vb::Entity& right = hero.glow("Right");
    vb::Entity& hand = hero.h.world.create("RightHandBone");
    hand.transform().position(vb::Vec3(1, 2, 3));
    hero.powers->StoneFromUpLeftHand = &left;
    hero.powers->StoneFromUpRightHand = &right;
    hero.powers->RightHand = &hand;
    hero.powers->ActiveStoneFromUpHandAttack();
    EXPECT_TRUE(left.activeSelf());
    EXPECT_TRUE(right.activeSelf());
    // The glows move to the hands during a frame, not in the call that shows them, so a step is
    // needed before reading positions.
    hero.h.world.step();
    EXPECT_EQ(right.transform().position(), vb::Vec3(1, 2, 3));
    EXPECT_EQ(left.transform().position(), vb::Vec3(0)) << "no left hand set: left where it is";

    left.setActive(false);  // the right glow is the one tested: with it on, nothing happens
    hero.powers->ActiveStoneFromUpHandAttack();
    EXPECT_FALSE(left.activeSelf());
    hero.powers->DeactiveStoneFromUp();
    EXPECT_FALSE(right.activeSelf());
}

TEST(EnemySpecialPowersHandlerTest, EffectsShowOnlyWhenHiddenAndTheGolemTakesTheEnemysTurn) {
    herotest::HeroWorld h;
    vb::Entity& enemy = h.world.create("Caster");
    // As with the hero's ice, the template is unturned, so the golem's 90 degrees must come from
    // the caster.
    enemy.transform().rotation(vb::math::euler(0, 90, 0));
    auto& handler = enemy.addComponent<EnemySpecialPowersHandler>();
    vb::Entity& light = h.world.create("Light");
    light.setActive(false);
    handler.collectLightMain = &light;
    handler.BlackGolemMain = effectTemplate(false);
    handler.ActiveCollectLightEffect();
    EXPECT_TRUE(light.activeSelf());
    handler.ActiveBlackGolemEffect();
    vb::Entity* golem = h.engine().find("Effect");
    ASSERT_NE(golem, nullptr);
    EXPECT_NEAR(golem->transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST(HideEffectCustomTest, ReactivatingRestartsTheCountdown) {
    herotest::HeroWorld h;
    vb::Entity& e = h.world.create("Glow");
    e.setActive(false);
    e.addComponent<HideEffectCustom>().time = 1.0f;
    e.setActive(true);
    h.world.run(0.7f);
    // Hiding at 0.7 s must drop the first countdown. At the next check 1.4 s have passed since the
    // first activation but only 0.7 s since the second, so the glow is still on; 0.4 s later the
    // second countdown reaches 1.1 s and it goes.
    e.setActive(false);
    e.setActive(true);
    h.world.run(0.7f);
    EXPECT_TRUE(e.activeSelf()) << "the second activation waits its own full second";
    h.world.run(0.4f);
    EXPECT_FALSE(e.activeSelf());
}

TEST(ActivateEffectTest, TheDamagingPartComesLateAndGoesAtOnce) {
    herotest::HeroWorld h;
    vb::Entity& beam = h.world.create("Beam");
    beam.setActive(false);
    vb::Entity& caster = h.world.create("Caster", &beam);
    // The damaging child starts hidden, so that its appearance can only be the work of the
    // effect's delay.
    caster.setActive(false);
    auto& effect = beam.addComponent<ActivateEffect>();
    effect.Raycaster = &caster;
    effect.time = 0.5f;
    beam.setActive(true);
    h.world.run(0.4f);
    EXPECT_FALSE(caster.activeSelf());
    beam.setActive(false);
    EXPECT_FALSE(caster.activeSelf());
    // This takes the time since the first activation to 0.7 s, past the 0.5 s delay, so a pending
    // switch that had survived the hiding would show the child here.
    h.world.run(0.3f);
    EXPECT_FALSE(caster.activeSelf()) << "a hidden effect does not switch its damage back on";
    beam.setActive(true);
    // A fresh activation waits the whole delay again: 0.55 s is just past 0.5 s.
    h.world.run(0.55f);
    EXPECT_TRUE(caster.activeSelf());
}

}  // namespace
