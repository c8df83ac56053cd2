/*
 * Drives the menu's shared popup through the UIManager and checks what a player would notice: its
 * scale, position, opacity, touch blocking and buttons. Each test builds its own MenuPopup, which
 * loads the menu scene, runs one frame and keeps plain pointers to the manager and its popup. A
 * test then asks the manager to show or dismiss, advances the world's time, and reads the public
 * state. Requests go through the manager because it also works the dimmer behind the popup, which
 * has to fade along with it.
 */
#include "frontend/UIPopup.h"

#include <gtest/gtest.h>

#include "frontend/FrontendScreenTypes.h"
#include "frontend/FrontendTypes.h"
#include "frontend/UIManager.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/RectTransform.h"

namespace {

struct MenuPopup {
    MenuPopup() {
        // ADD_FAILURE records a failure without leaving the constructor, so the whole world log
        // reaches the test report.
        if (!world.loadScene("MainMenuZedirez"))
            for (const std::string& line : world.log()) ADD_FAILURE() << line;
        world.step();
        manager = UIManager::Instance();
        popup = manager->popup.get();
    }
    // The menu's character preview shows posed humanoids, so the scene needs the animation types too.
    vb::TestWorld world{{registerFrontendTypes, registerFrontendScreenTypes, vb::registerAnimationTypes}};
    UIManager* manager = nullptr;
    UIPopup* popup = nullptr;

    // Reads x alone and lets it stand for the popup's whole scale.
    float scale() const { return popup->transform().localScale().x; }
    vb::Vec2 position() const { return popup->getComponent<vb::RectTransform>()->anchoredPosition(); }
    // Asks about the whole chain of parents, so a button also counts as inactive when the
    // "Buttons" entity above it is switched off.
    bool active(const vb::Ref<vb::Button>& b) const { return b->entity().activeInHierarchy(); }
};

TEST(UIPopupTest, FindsItsPartsByNameAndStartsClosed) {
    MenuPopup p;
    // An assert, since the lines below go through this pointer.
    ASSERT_NE(p.popup, nullptr);
    EXPECT_TRUE(p.popup->title && p.popup->description && p.popup->buttons);
    EXPECT_TRUE(p.popup->button1 && p.popup->button2 && p.popup->button1Text && p.popup->button2Text);
    EXPECT_TRUE(p.popup->uiCom && p.popup->audioSource);
    EXPECT_FALSE(p.popup->uiCom->enabled());
    EXPECT_EQ(p.scale(), 0.0f);
    EXPECT_FALSE(p.popup->canvasGroup->blocksRaycasts);
}

TEST(UIPopupTest, ScalesInOverTheDimmerAndATwoButtonPopupAfterAOneButtonOneIsClean) {
    MenuPopup p;
    int first = 0, yes = 0, no = 0;
    p.manager->ShowPopup(UIPopupType::OneButtonPopup, "Sorry!", "Not enough cash",
                         {{"OK", [&] { ++first; }}});
    // Checked before any frame has run, so showing the popup must itself start the sound.
    EXPECT_TRUE(p.popup->audioSource->isPlaying());
    p.world.run(1.0f);
    // An exact comparison: the scaling must land on 1, not merely come close to it.
    EXPECT_EQ(p.scale(), 1.0f);
    EXPECT_EQ(p.popup->canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(p.popup->canvasGroup->blocksRaycasts);
    EXPECT_EQ(p.manager->fade->canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(p.manager->fade->canvasGroup->blocksRaycasts);
    EXPECT_EQ(p.popup->title->text, "Sorry!");
    EXPECT_EQ(p.popup->button1Text->text, "OK");
    EXPECT_FALSE(p.active(p.popup->button2));

    // The one-button popup is still open here. Showing the next one over it must bring back the
    // second button and drop the old action, or the click below would also count in first.
    p.manager->ShowPopup(UIPopupType::TwoButtonPopup, "Buy?", "For 200",
                         {{"Yes", [&] { ++yes; }}, {"No", [&] { ++no; }}});
    EXPECT_TRUE(p.active(p.popup->button1));
    EXPECT_TRUE(p.active(p.popup->button2));
    EXPECT_EQ(p.popup->button2Text->text, "No");
    p.popup->button1->click();
    p.popup->button2->click();
    EXPECT_EQ(first, 0) << "the one-button popup's action is gone";
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(p.scale(), 1.0f) << "a button press does not close the popup";

    p.manager->DismissPopup();
    p.world.run(1.0f);
    EXPECT_EQ(p.scale(), 0.0f);
    EXPECT_EQ(p.popup->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(p.manager->fade->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(p.manager->fade->canvasGroup->blocksRaycasts);
    // The counters are still alive, so an action left behind by the dismissal would show up as yes
    // == 2.
    p.popup->button1->click();
    EXPECT_EQ(yes, 1) << "closing reset the buttons";
}

TEST(UIPopupTest, LoadingPopupShowsNoButtonsAndShortRequestsHideTheMissingButton) {
    MenuPopup p;
    p.manager->ShowPopup(UIPopupType::LoadingPopup, "Please wait", "Loading", {});
    EXPECT_FALSE(p.popup->buttons->activeSelf());
    // A two-button request with one entry: index 0 fills button 1, and index 1 has no entry, so
    // button 2 is hidden and named in the log.
    p.manager->ShowPopup(UIPopupType::TwoButtonPopup, "Buy?", "For 200", {{"Yes", [] {}}});
    EXPECT_TRUE(p.popup->buttons->activeSelf());
    EXPECT_TRUE(p.active(p.popup->button1));
    EXPECT_FALSE(p.active(p.popup->button2));
    EXPECT_TRUE(p.world.logged("UIPopup: no label and action given for button 2; it is hidden"));
}

TEST(UIPopupTest, SlidesInFromTheEdgeAndADismissalShrinksItWhereItStands) {
    MenuPopup p;
    p.manager->ShowPopup(PopupInEffects::Left, UIPopupType::OneButtonPopup, "Free cash", "Watch a video",
                         {{"Watch", [] {}}});
    EXPECT_TRUE(p.popup->uiCom->enabled());
    // A slide shows the popup at full size and opacity at once; only the position is animated.
    EXPECT_EQ(p.scale(), 1.0f);
    EXPECT_EQ(p.popup->canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(p.popup->canvasGroup->blocksRaycasts);
    // The slide begins 1280 units to the left of the resting place at x = 0.
    EXPECT_FLOAT_EQ(p.position().x, -1280.0f);
    p.world.run(1.0f);
    EXPECT_NEAR(p.position().x, 0.0f, 1e-3f);

    p.manager->ShowPopup(PopupInEffects::Bottom, UIPopupType::OneButtonPopup, "Again", "", {{"OK", [] {}}});
    p.popup->uiCom->enabled(false);  // re-enabling restarts the slide
    p.popup->uiCom->enabled(true);
    EXPECT_FLOAT_EQ(p.position().y, -720.0f);
    p.world.step(3);
    vb::Vec2 midway = p.position();
    // Makes sure three frames left the slide unfinished. Had it already reached y = 0, the checks
    // that it stops midway would prove nothing.
    ASSERT_LT(midway.y, -1.0f);
    p.manager->DismissPopup();
    EXPECT_FALSE(p.popup->uiCom->enabled());
    // A few frames are enough for the shrinking to begin, and a slide still running would have
    // moved the popup by now.
    p.world.step(4);
    EXPECT_EQ(p.position(), midway) << "the slide stops where it is";
    EXPECT_LT(p.scale(), 1.0f);
    p.world.run(1.0f);
    EXPECT_EQ(p.scale(), 0.0f);
    EXPECT_EQ(p.position(), midway);
}

}  // namespace
