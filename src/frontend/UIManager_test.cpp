/*
 * Checks screen navigation, the history and the balance header in two settings. The first loads
 * the real menu scene and drives it through buttons, keys and direct calls, letting time run so
 * that the fades can finish. The second builds a tiny root by hand to reach the cases the real
 * scene does not have: too few children and missing screens. Balances are read and written through
 * the shared preference store, and the header is compared with them.
 */
#include "frontend/UIManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "frontend/FrontendScreenTypes.h"
#include "frontend/FrontendTypes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"

namespace {

// The real front-end scene, loaded headless.
struct Menu {
    // The world is declared further down but is a member with an initializer, so it is ready
    // before this body runs. If the scene fails to load, each line of its log becomes a test
    // failure, which shows the reason.
    Menu() {
        if (!world.loadScene("MainMenuZedirez"))
            for (const std::string& line : world.log()) ADD_FAILURE() << line;
        world.step();
        manager = UIManager::Instance();
    }
    // The menu's character preview shows posed humanoids, so the scene needs the animation types too.
    vb::TestWorld world{{registerFrontendTypes, registerFrontendScreenTypes, vb::registerAnimationTypes}};
    UIManager* manager = nullptr;

    // Meant for screens that are known to exist: the Ref is dereferenced without a check, so a
    // test has to be sure of the screen first.
    UIScreen& screen(UIScreenType type) { return *manager->screenRefs.at(type).get(); }
    float alpha(UIScreenType type) { return screen(type).canvasGroup->alpha; }
    UIScreenType active() { return manager->activeScreen->screenID; }
    vb::Button& button(const char* name) { return *world.engine().find(name)->getComponent<vb::Button>(); }
};

TEST(UIManagerTest, SceneRegistersEveryScreenThePopupTheDimmerAndTheHeader) {
    Menu m;
    ASSERT_NE(m.manager, nullptr);
    for (int i = 0; i < kUIScreenTypeCount; ++i) {
        auto type = static_cast<UIScreenType>(i);
        // Asserted before the next line, which would otherwise dereference an empty Ref.
        ASSERT_TRUE(m.manager->screenRefs.at(type)) << screenTypeName(type);
        EXPECT_EQ(m.screen(type).screenID, type);
    }
    EXPECT_EQ(m.active(), UIScreenType::MainMenu);
    ASSERT_TRUE(m.manager->popup);
    ASSERT_TRUE(m.manager->fade);
    EXPECT_EQ(m.manager->fade->entity().name(), "Dimmer");
    EXPECT_EQ(m.manager->wsFade->entity().name(), "WeaponSelectionFade");
    EXPECT_EQ(m.manager->txt_CashValue->text, "500");  // first-run seeding came first
    EXPECT_EQ(m.manager->txt_GoldValue->text, "10");
}

TEST(UIManagerTest, ForwardFadesOutThenInAndBackReturnsOnceThenOnlyClicks) {
    Menu m;
    m.button("SettingsButton").click();
    // One frame is enough to see the fade-out under way while the next screen is still waiting for
    // it.
    m.world.step();
    EXPECT_TRUE(m.screen(UIScreenType::MainMenu).isFading);
    EXPECT_FALSE(m.screen(UIScreenType::Settings).isFading) << "the next screen waits for the fade-out";
    // Touches are cut off as soon as the fade starts, so a second click cannot land on a screen
    // that is leaving.
    EXPECT_FALSE(m.screen(UIScreenType::MainMenu).canvasGroup->blocksRaycasts);
    m.world.run(1.0f);
    EXPECT_EQ(m.active(), UIScreenType::Settings);
    EXPECT_EQ(m.alpha(UIScreenType::MainMenu), 0.0f);
    EXPECT_EQ(m.alpha(UIScreenType::Settings), 1.0f);
    EXPECT_TRUE(m.screen(UIScreenType::Settings).canvasGroup->blocksRaycasts);
    ASSERT_EQ(m.manager->historyStack.size(), 1u);
    EXPECT_EQ(m.manager->historyStack.top(), UIScreenType::MainMenu);

    m.manager->GoBack();
    m.world.run(1.0f);
    EXPECT_EQ(m.active(), UIScreenType::MainMenu);
    EXPECT_EQ(m.alpha(UIScreenType::MainMenu), 1.0f);
    EXPECT_TRUE(m.manager->historyStack.empty());
    // The history is empty now, so GoBack returns before hiding anything and no fade may start.
    m.manager->GoBack();
    m.world.step();
    EXPECT_FALSE(m.screen(UIScreenType::MainMenu).isFading);
    EXPECT_EQ(m.active(), UIScreenType::MainMenu);
}

TEST(UIManagerTest, HistoryStacksThroughScreensAndTheSameScreenIsPushedOnlyOnce) {
    Menu m;
    // The first trip to the same screen is pushed because the history is empty; the second finds
    // an entry and equal IDs, and adds nothing.
    m.manager->GoToScreen(UIScreenType::MainMenu);
    m.world.run(1.0f);
    m.manager->GoToScreen(UIScreenType::MainMenu);
    m.world.run(1.0f);
    EXPECT_EQ(m.manager->historyStack.size(), 1u);
    EXPECT_EQ(m.active(), UIScreenType::MainMenu);

    // Cleared so that the count below is only about the next two trips: MainMenu is pushed by the
    // first and LevelSelection by the second, which makes 2.
    m.manager->historyStack = {};
    m.manager->GoToScreen(UIScreenType::LevelSelection);
    m.world.run(1.0f);
    m.manager->GoToScreen(UIScreenType::WeaponSelection);
    m.world.run(1.0f);
    EXPECT_EQ(m.manager->historyStack.size(), 2u);
    m.screen(UIScreenType::WeaponSelection).backButton->click();
    m.world.run(1.0f);
    EXPECT_EQ(m.active(), UIScreenType::LevelSelection);
    EXPECT_FLOAT_EQ(m.manager->wsFade->targetAlpha, 0.0f);
    // The fade may still be running or be finished after this second; both are fine as long as it
    // is heading for zero.
    EXPECT_TRUE(m.manager->wsFade->isFading || m.manager->wsFade->canvasGroup->alpha == 0.0f);
    m.manager->GoBack();
    m.world.run(1.0f);
    EXPECT_EQ(m.active(), UIScreenType::MainMenu);
}

TEST(UIManagerTest, HeaderButtonsOpenTheStoreAndTheDeveloperKeysAddSaturating) {
    Menu m;
    m.manager->btn_Cash->click();
    m.world.run(1.0f);
    EXPECT_EQ(m.active(), UIScreenType::Store);
    m.manager->btn_Gold->click();  // already there: no second trip
    m.world.step();
    // A second trip would have started by fading out the store, so no fade means that the click
    // was not treated as navigation.
    EXPECT_FALSE(m.screen(UIScreenType::Store).isFading);

    vb::Input& input = *m.world.engine().system<vb::Input>();
    // A player's build: the keys do nothing and nothing is stored.
    m.manager->developerShortcuts = false;
    input.tapKey("C");
    m.world.step(2);
    EXPECT_EQ(vb::PreferenceStore::current().getInt("dollars"), 500);
    EXPECT_EQ(m.manager->txt_CashValue->text, "500");

    m.manager->developerShortcuts = true;
    input.tapKey("C");
    m.world.step(2);
    // The keys add to the first-run balances: 500 + 1000000 and 10 + 1000000.
    EXPECT_EQ(m.manager->txt_CashValue->text, "1000500");
    EXPECT_EQ(m.manager->txt_GoldValue->text, "1000010");

    // Written straight to the store, behind the manager's back, so the header is out of date until
    // the D key redraws it.
    vb::PreferenceStore::current().setInt("dollars", INT_MAX - 10);
    vb::PreferenceStore::current().setInt("gold", 7);
    input.tapKey("D");
    m.world.step(2);
    EXPECT_EQ(m.manager->txt_CashValue->text, std::to_string(INT_MAX - 10));
    input.tapKey("C");
    m.world.step(2);
    // Only 10 below the limit, a plain addition of 1000000 would overflow; the balance must stop
    // at the maximum, while gold still goes from 7 to 1000007.
    EXPECT_EQ(vb::PreferenceStore::current().getInt("dollars"), INT_MAX);
    EXPECT_EQ(m.manager->txt_CashValue->text, std::to_string(INT_MAX));
    EXPECT_EQ(m.manager->txt_GoldValue->text, "1000007");
}

// A screen root built by hand: the manager is added last, with its header text set before it starts.
struct HandBuiltRoot {
    explicit HandBuiltRoot(int children) {
        vb::Entity& root = world.create("Root");
        // Kept inactive while it is put together, because the manager's onCreate scans the
        // children and writes the header, and both must be in place by then.
        root.setActive(false);
        for (int i = 0; i < children; ++i) {
            vb::Entity& child = world.create("Child" + std::to_string(i), &root);
            // Only the first child is a screen. Further ones are plain entities that just raise
            // the child count.
            if (i == 0) {
                child.addComponent<vb::CanvasGroup>();
                child.addComponent<UIScreen>();
            }
        }
        cash = &world.create("Cash").addComponent<vb::Text>();
        // A marker text: if it survives, the header was not written. The stored balance of 5 is
        // what a written header would show.
        cash->text = "untouched";
        vb::PreferenceStore::current().setInt("dollars", 5);
        manager = &root.addComponent<UIManager>();
        manager->txt_CashValue = cash;
        root.setActive(true);
    }
    vb::TestWorld world{{registerFrontendTypes, registerFrontendScreenTypes}};
    vb::Text* cash = nullptr;
    UIManager* manager = nullptr;
};

TEST(UIManagerTest, RootWithASingleChildRegistersNoScreenNoPopupAndLeavesTheHeader) {
    HandBuiltRoot r(1);
    // The entries exist because Init runs before the child count is checked, but they are all
    // empty.
    EXPECT_EQ(r.manager->screenRefs.size(), size_t(kUIScreenTypeCount));
    EXPECT_FALSE(r.manager->screenRefs.at(UIScreenType::MainMenu));
    EXPECT_FALSE(r.manager->activeScreen);
    EXPECT_FALSE(r.manager->fade);
    EXPECT_EQ(r.cash->text, "untouched");
}

TEST(UIManagerTest, MissingScreenIsOnlyLoggedAndKeepsTheActiveOne) {
    // Two children pass the start-up check, so the one screen is registered and becomes active,
    // and the header is filled.
    HandBuiltRoot r(2);
    ASSERT_TRUE(r.manager->activeScreen);
    EXPECT_EQ(r.cash->text, "5");
    r.manager->ShowScreen(UIScreenType::Store);
    EXPECT_TRUE(r.world.logged("Store screen is missing from the UI Root"));
    EXPECT_EQ(r.manager->activeScreen->screenID, UIScreenType::MainMenu);
    r.manager->GoToScreen(UIScreenType::Settings);
    // Unlike the direct ShowScreen call above, this trip hides the active screen first, so the
    // missing screen is logged only after the fade-out.
    r.world.run(1.0f);
    EXPECT_TRUE(r.world.logged("Settings screen is missing from the UI Root"));
}

}  // namespace
