// The front-end content on the main-menu fixture (the real menu's screen service with this game's
// screens placed in it), and the headless run from the main menu into the hero scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/IntegrationManager.h"
#include "frontend/PlayerSelection.h"
#include "frontend/SceneLoading.h"
#include "frontend/Shopping.h"
#include "frontend/UILevelSelection.h"
#include "frontend/UILoading.h"
#include "frontend/UIMain.h"
#include "frontend/UIManager.h"
#include "frontend/UISetting.h"
#include "frontend/UIStore.h"
#include "frontend/UIStoreSubCategory.h"
#include "frontend/WeaponStore.h"
#include "frontend/testkit/ScreenTestKit.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiSystem.h"

using testkit::ScreenTestWorld;

namespace {

constexpr const char* kMenuFixture = "frontend_main_menu.json";

// The count is only expected, not asserted, so a duplicate is reported and the first one is still
// returned. With none at all, at(0) throws instead of handing back a bad reference.
template <class C>
C& only(vb::Engine& engine) {
    auto all = engine.findAll<C>(true);
    EXPECT_EQ(all.size(), 1u) << vb::kindNameOf<C>();
    return *all.at(0);
}

// Starts at the entity itself and climbs through its parents to the nearest UIScreen, so content
// nested at any depth counts for the screen that holds it. The MainMenu at the end is just
// something to return; the test has already been marked as failed by then.
UIScreenType screenOf(const vb::Entity& e) {
    for (const vb::Entity* p = &e; p; p = p->parent())
        if (auto* screen = p->getComponent<UIScreen>()) return screen->screenID;
    ADD_FAILURE() << e.name() << " is on no screen";
    return UIScreenType::MainMenu;
}

TEST(FrontendSceneTest, EveryScreenIsFilledWithItsContent) {
    ScreenTestWorld w(kMenuFixture);
    ASSERT_TRUE(w.sceneLoaded) << (w.world.log().empty() ? "" : w.world.log().back());
    // One frame has to run first, so that the stores and the level list have filled themselves
    // before they are inspected.
    w.world.step();
    vb::Engine& e = w.world.engine();

    EXPECT_EQ(screenOf(only<UIMain>(e).entity()), UIScreenType::MainMenu);
    EXPECT_EQ(screenOf(only<UISetting>(e).entity()), UIScreenType::Settings);
    EXPECT_EQ(screenOf(only<UILoading>(e).entity()), UIScreenType::Loading);
    EXPECT_EQ(screenOf(only<UIStore>(e).entity()), UIScreenType::Store);
    EXPECT_EQ(screenOf(only<Shopping>(e).entity()), UIScreenType::Store);

    auto& shop = only<Shopping>(e);
    ASSERT_EQ(shop.Players.size(), 3u);
    EXPECT_EQ(w.prefs().getString("Rex_Status"), "Selected");
    // Counting starts at 1 because index 0 is the starter, whose Selected status was checked just
    // above.
    for (size_t i = 1; i < shop.Players.size(); ++i)
        EXPECT_EQ(w.prefs().getString(shop.Players[i].Name + "_Status"), "Unpurchased");

    auto& weapons = only<WeaponStore>(e);
    EXPECT_EQ(screenOf(weapons.entity()), UIScreenType::WeaponSelection);
    EXPECT_GE(weapons.weapons.size(), 4u);
    EXPECT_EQ(weapons.ref_Weapons.size(), weapons.weapons.size());
    // Tells whether some weapon matches. The purchase type is ignored for a free weapon, so the
    // first call below may pass Cash and still mean any free weapon, whatever type its unused
    // price data holds.
    auto kind = [&](bool purchaseable, PurchaseType type) {
        return std::any_of(weapons.weapons.begin(), weapons.weapons.end(), [&](const Weapon& wp) {
            return wp.isWeaponPurchaseable == purchaseable &&
                   (!purchaseable || wp.purchasingAttributes.purchaseType == type);
        });
    };
    EXPECT_TRUE(kind(false, PurchaseType::Cash)) << "a free weapon";
    EXPECT_TRUE(kind(true, PurchaseType::Cash));
    EXPECT_TRUE(kind(true, PurchaseType::Gold));
    EXPECT_EQ(weapons.txt_WeaponPrice->text, "Equipped") << "the seeded weapon index is the free one";

    auto& store = only<UIStore>(e);
    EXPECT_GE(store.ref_mainCategories.size(), 2u);
    // The sub-category list runs parallel to the main categories, one entry for each, so the two
    // sizes must agree.
    EXPECT_EQ(store.ref_SubCategories.size(), store.mainCategories.size());

    auto& levels = only<UILevelSelection>(e);
    EXPECT_EQ(screenOf(levels.entity()), UIScreenType::LevelSelection);
    ASSERT_GE(levels.ref_levels.size(), 2u);
    // The list position is zero-based and the level index one-based: entry 0 must be level 1 and
    // be named "Level 1". The name doubles as the unlock key, so a different spelling would make
    // the level button look up another key.
    for (size_t i = 0; i < levels.levels.size(); ++i) {
        EXPECT_EQ(levels.levels[i].lvl_Index, int(i) + 1);
        EXPECT_EQ(levels.levels[i].lvl_name, "Level " + std::to_string(i + 1))
            << "the hero mode's unlock key";
    }
    // The menu fixture and the level button template carry this prefix in their file names, so a
    // log line that complains about one of them fails here.
    for (const std::string& line : w.world.log())
        EXPECT_EQ(line.find("frontend_"), std::string::npos) << line;
}

// Buttons that can be seen at the same time on one screen must not lie on top of each other.
TEST(FrontendSceneTest, ButtonsOfAScreenStayOnScreenAndApart) {
    ScreenTestWorld w(kMenuFixture);
    ASSERT_TRUE(w.sceneLoaded);
    w.world.step(2);
    // Layout is run by hand so that the corners read below belong to the current arrangement of
    // the widgets.
    w.world.engine().system<vb::UiSystem>()->layout();
    struct Box {
        std::string name;
        vb::Vec2 min, max;
    };
    std::map<UIScreenType, std::vector<Box>> byScreen;
    for (vb::Button* b : w.world.engine().findAll<vb::Button>()) {
        // Climbs until a UIScreen is found or the top of the hierarchy is reached; the check after
        // the loop tells the two endings apart.
        vb::Entity* root = &b->entity();
        while (root->parent() && !root->getComponent<UIScreen>()) root = root->parent();
        if (!root->getComponent<UIScreen>()) continue;  // header and popup
        auto* graphic = b->getComponent<vb::Image>();
        if (!graphic) continue;
        auto corners = graphic->screenCorners();
        // Two opposite corners are enough to describe an upright box, so corner 0 serves as the
        // minimum and corner 2 as the maximum.
        byScreen[screenOf(*root)].push_back({b->entity().name(), corners[0], corners[2]});
    }
    // Without this the loops below would pass with nothing to compare if no buttons had been
    // collected.
    ASSERT_GE(byScreen[UIScreenType::MainMenu].size(), 10u);
    for (auto& [screen, boxes] : byScreen)
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            // The limits are those of a 1280 by 720 screen with half a unit of slack for rounding:
            // a right edge at 1280.4 passes and one at 1281 fails.
            EXPECT_TRUE(a.min.x >= -0.5f && a.min.y >= -0.5f && a.max.x <= 1280.5f && a.max.y <= 720.5f)
                << screenTypeName(screen) << ": " << a.name;
            // Starting after i compares each pair once and keeps a box from being compared with
            // itself.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                // Two boxes are apart when one ends before the other begins on at least one axis,
                // with half a unit of overlap forgiven. If a ends at x 100.4 and b begins at 100,
                // they count as apart; if a ends at 101, one of the other three sides has to
                // separate them.
                bool apart = a.max.x <= b.min.x + 0.5f || b.max.x <= a.min.x + 0.5f ||
                             a.max.y <= b.min.y + 0.5f || b.max.y <= a.min.y + 0.5f;
                EXPECT_TRUE(apart) << screenTypeName(screen) << ": " << a.name << " overlaps " << b.name
                                   << " " << a.min.y << "," << a.max.y << " " << b.min.y << "," << b.max.y;
            }
        }
}

TEST(FrontendSceneTest, TheOpenWorldButtonLoadsGameplay) {
    ScreenTestWorld w(kMenuFixture);
    ASSERT_TRUE(w.sceneLoaded);
    w.world.step();
    vb::Entity* button = w.world.engine().find("OpenWorldButton");
    ASSERT_NE(button, nullptr);
    auto& loader = only<SceneLoading>(w.world.engine());
    button->getComponent<vb::Button>()->click();
    // Checked before any further frame runs, so the click itself must have raised the flag.
    EXPECT_TRUE(loader.isLoadingScene);
    w.world.step(4);
    // The open world needs the mission types; this world has only the front end's, so the load stops
    // at the file's first mission component, which shows which scene was asked for.
    EXPECT_TRUE(w.world.scenes().activeSceneName() == "Gameplay" ||
                w.world.logged("assets/scenes/Gameplay.json"));
}

// Main menu → level selection → level 1 → loading → build index 2, with the loading event first.
TEST(FrontendRunTest, MainMenuToTheHeroSceneThroughLevelSelectionAndLoading) {
    // No fixture is given here: the run starts with build index 0, and the menu fixture is loaded
    // only after the boot has reached scene 1.
    ScreenTestWorld w;
    vb::AdNetworks& ads = *w.world.engine().system<vb::AdNetworks>();
    for (const char* placement : {"video", "rewardedVideo", "banner"})
        *ads.kavell().behaviour(placement) = {0.1f, false};
    std::vector<int> loaded;
    size_t heroLoadedAtLine = 0;
    w.world.scenes().sceneLoaded.add([&](int index) {
        loaded.push_back(index);
        // Keeps the length of the log at the moment the hero scene arrives. The log is cleared
        // just before Next is clicked, so a length of 1 or more means that something was logged
        // between the click and the switch.
        if (index == 2) heroLoadedAtLine = w.world.log().size();
    });
    ASSERT_TRUE(w.world.loadScene(0));
    w.world.run(5.1f);
    ASSERT_EQ(loaded, (std::vector<int>{0, 1})) << "the boot loads the main menu";
    ASSERT_TRUE(w.load(kMenuFixture)) << "the main menu with this game's screens";
    w.world.step();
    UIManager* screens = UIManager::Instance();
    ASSERT_NE(screens, nullptr);

    w.world.engine().find("PlayButton")->getComponent<vb::Button>()->click();
    w.world.run(1.0f);
    ASSERT_EQ(screens->activeScreen->screenID, UIScreenType::LevelSelection);
    auto& levels = only<UILevelSelection>(w.world.engine());
    levels.ref_levels.at(0)->btn_Level->click();
    EXPECT_EQ(w.prefs().getInt("SelectedLevel"), 1);

    w.world.clearLog();
    levels.btn_Next->click();
    // The log was emptied right before the click, so its first line is the first thing Next
    // caused. Comparing rfind at position 0 with 0 tests that the line starts with this text.
    ASSERT_FALSE(w.world.log().empty());
    EXPECT_EQ(w.world.log().front().rfind("Advertisement: Kavell \"video\" on screen", 0), 0u)
        << "the loading event is reported at once: " << w.world.log().front();
    w.world.run(1.0f);
    EXPECT_EQ(screens->activeScreen->screenID, UIScreenType::Loading);
    EXPECT_EQ(screens->wsFade->targetAlpha, 1.0f);
    // The boot accounts for two entries and the menu fixture for the third, so a fourth would mean
    // that the hero scene loaded too early.
    EXPECT_EQ(loaded.size(), 3u) << "nothing loads during the two-second wait";

    // Together with the second already run this makes 2.5 seconds since the click, enough to pass
    // the two-second wait and finish the load.
    w.world.run(1.5f);
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded.back(), 2);
    EXPECT_GE(heroLoadedAtLine, 1u) << "the advertisement line came before the hero scene";
    EXPECT_EQ(w.world.scenes().activeSceneName(), "SuperHero");
    EXPECT_EQ(w.prefs().getInt("SelectedLevel"), 1);
}

}  // namespace

// A purchase in the category store changes a balance the header shows; the header follows at once.
TEST(FrontendSceneTest, TheHeaderShowsTheBalancesLeftAfterAStorePurchase) {
    ScreenTestWorld w("MainMenuZedirez");
    ASSERT_TRUE(w.sceneLoaded);
    w.world.step();
    // The balances are written straight to the store after the header has gone live, and no frame
    // runs between a click and its checks. The header can therefore only match if the click itself
    // refreshed it.
    w.prefs().setInt("dollars", 100000);
    w.prefs().setInt("gold", 100000);
    UIManager* header = UIManager::Instance();
    ASSERT_NE(header, nullptr);
    int bought = 0;
    for (UIStoreSubCategory* item : w.world.engine().findAll<UIStoreSubCategory>()) {
        item->btn_Category->click();
        ++bought;
        EXPECT_EQ(header->txt_CashValue->text, std::to_string(w.prefs().getInt("dollars")))
            << item->entity().name();
        EXPECT_EQ(header->txt_GoldValue->text, std::to_string(w.prefs().getInt("gold")))
            << item->entity().name();
    }
    // Guards against a scene without items, where the loop would have checked nothing. The next
    // line adds both currencies, so a purchase in either one brings the sum below the 200000 set
    // above.
    EXPECT_GE(bought, 1);
    EXPECT_LT(w.prefs().getInt("dollars") + w.prefs().getInt("gold"), 200000) << "something was bought";
}

// The carousel's preview shows one character's own humanoid look at a time, and its arrow buttons page
// through them with the character index.
TEST(FrontendSceneTest, TheCarouselArrowsPageThroughTheCharactersLooks) {
    ScreenTestWorld w("MainMenuZedirez");
    ASSERT_TRUE(w.sceneLoaded);
    w.world.step();
    PlayerSelection& pick = only<PlayerSelection>(w.world.engine());
    // The helper below indexes this list without checking its bounds, so a wrong size has to stop
    // the test here.
    ASSERT_EQ(pick.previewLooks.size(), static_cast<size_t>(PlayerSelection::kCharacterCount));
    // A missing button is reported by name and returned as null, because a fatal assertion cannot
    // be used in a lambda that returns a value. The assertion after both lookups then stops the
    // test before a null is clicked.
    auto arrow = [&](const char* name) {
        vb::Entity* e = pick.entity().findChild(name);
        vb::Button* b = e ? e->getComponent<vb::Button>() : nullptr;
        if (!b) ADD_FAILURE() << "no button \"" << name << "\" on the carousel";
        return b;
    };
    vb::Button* next = arrow("Next");
    vb::Button* previous = arrow("Previous");
    ASSERT_TRUE(next && previous);
    // Checks that the shared index and the preview agree: the look at that index is active, every
    // other one is inactive, and the active one has a humanoid rig and at least one mesh.
    auto expectShown = [&](int index, const std::string& look) {
        EXPECT_EQ(PlayerSelection::currentIndex, index);
        for (int i = 0; i < PlayerSelection::kCharacterCount; ++i) {
            const vb::Entity& e = *pick.previewLooks[static_cast<size_t>(i)];
            EXPECT_EQ(e.activeInHierarchy(), i == index)
                << e.name() << " with character " << index << " shown";
        }
        const vb::Entity& shown = *pick.previewLooks[static_cast<size_t>(index)];
        EXPECT_EQ(shown.name(), look);
        EXPECT_NE(shown.getComponent<vb::HumanoidRig>(), nullptr) << look << " is a humanoid";
        EXPECT_FALSE(shown.getComponentsInChildren<vb::MeshRenderer>().empty()) << look << " has a body";
    };
    expectShown(0, "PreviewRex");
    next->click();
    w.world.step();
    expectShown(1, "PreviewNova");
    // Two steps back from index 1 go to 0 and then wrap round to 2, so this covers paging past the
    // first character.
    previous->click();
    previous->click();
    w.world.step();
    expectShown(2, "PreviewKade");
}
