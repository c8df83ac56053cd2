// Level selection and the scene loaders: the loading screen, the percentage loader, the self-removing
// loader and the timed loader.
#include <gtest/gtest.h>

#include "frontend/LoadNewSceneStart.h"
#include "frontend/Loading.h"
#include "frontend/SceneLoading.h"
#include "frontend/UILevelSelection.h"
#include "frontend/UILoading.h"
#include "frontend/testkit/ScreenTestKit.h"

using testkit::ScreenTestWorld;

namespace {

// Builds a level selection with levels numbered from 1 but leaves it pending, so a test can still
// change the stored values or the list. Calling open brings it live and runs one frame; the
// helpers below it need that, as they read the buttons made for the levels. Their index is
// zero-based, so level(2) is "Level 3".
struct Levels {
    ScreenTestWorld w;
    // Has to stay below w: members are initialised in the order of their declaration, and this one
    // is created inside that world.
    UILevelSelection& selection = w.pending<UILevelSelection>("LevelSelection");

    explicit Levels(int count = 4) {
        for (int i = 1; i <= count; ++i) selection.levels.push_back({"Level " + std::to_string(i), {}, i});
        selection.item_Level =
            w.world.engine().assets().load<vb::Template>("templates/frontend_level_item.json");
        selection.pnl_LevelShowCase = &w.panel("ShowCase");
        selection.btn_Next = &w.button("Next");
    }
    void open() {
        w.goLive(selection);
        w.world.step();
    }
    ItemGameLevel& level(size_t i) { return *selection.ref_levels.at(i); }
    bool marked(size_t i) { return level(i).img_Selected->entity().activeSelf(); }
    bool usable(size_t i) { return level(i).btn_Level->interactable(); }
};

TEST(LevelSelectionTest, FirstVisitOpensAndMarksOnlyLevelOne) {
    Levels l;
    l.w.prefs().setInt("SelectedLevel", 3);  // every visit starts again from level 1
    l.open();
    ASSERT_EQ(l.selection.ref_levels.size(), 4u);
    EXPECT_EQ(l.w.prefs().getInt("SelectedLevel"), 1);
    EXPECT_EQ(l.w.prefs().getInt("Level 1"), 1);
    EXPECT_TRUE(l.usable(0));
    EXPECT_TRUE(l.marked(0));
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(l.usable(i)) << i;
        EXPECT_FALSE(l.marked(i)) << i;
    }
    EXPECT_EQ(l.level(2).txt_LevelName->text, "Level 3");
    EXPECT_EQ(l.level(2).entity().parent(), l.selection.pnl_LevelShowCase.get());
}

TEST(LevelSelectionTest, ChoosingLevelThreeStoresItAndMovesTheMark) {
    Levels l;
    // Only level 1 opens by itself, so the unlock for level 3 has to be stored before open reads
    // it.
    l.w.prefs().setInt("Level 3", 1);
    l.open();
    EXPECT_TRUE(l.usable(2));
    l.level(2).btn_Level->click();
    EXPECT_EQ(l.w.prefs().getInt("SelectedLevel"), 3);
    EXPECT_TRUE(l.marked(2));
    EXPECT_FALSE(l.marked(0));
    EXPECT_EQ(l.w.world.log().back(), "3");
}

TEST(LevelSelectionTest, AListWithoutLevelOneStaysLocked) {
    Levels l(0);
    // Level 2 takes the first place here, which shows that the automatic unlock goes by the
    // level's index and not by its position. The last check makes sure that building the buttons
    // stored no unlock for it either.
    l.selection.levels = {{"Level 2", {}, 2}, {"Level 3", {}, 3}};
    l.open();
    EXPECT_FALSE(l.usable(0));
    EXPECT_FALSE(l.usable(1));
    EXPECT_FALSE(l.w.prefs().hasKey("Level 2"));
}

// A loader on an entity kept across loads, with its widgets under it, so it can be watched after the
// scene it loads has gone live.
template <class L>
struct KeptLoader {
    ScreenTestWorld w;
    vb::Entity& root = w.world.create("Loader");
    L& loader = root.addComponent<L>();
    vb::Image& bar = w.image("Bar", &root);
    vb::Text& label = w.text("Label", &root);
    std::vector<int> loaded;

    KeptLoader() {
        w.world.engine().keepAcrossLoads(root);
        // An empty bar at the start means that a fill of 0.9 seen later was put there by the
        // loader.
        bar.fillAmount(0.0f);
        w.world.scenes().sceneLoaded.add([this](int index) { loaded.push_back(index); });
    }
};

TEST(UILoadingTest, WaitsTwoSecondsThenLoadsBuildIndexTwoWithTheBarFollowing) {
    KeptLoader<UILoading> s;
    s.loader.img_Loading = &s.bar;
    s.loader.Init();
    // Stops just short of the two-second wait, and the steps after it cross the limit. Both loops
    // have an upper bound, so a loader that never starts fails the test instead of hanging it.
    s.w.world.run(1.9f);
    EXPECT_FALSE(s.loader.syn);
    for (int i = 0; i < 12 && !s.loader.syn; ++i) s.w.world.step();
    ASSERT_TRUE(s.loader.syn);
    // The load has been asked for but has not finished, so no scene may have been reported yet.
    EXPECT_TRUE(s.loaded.empty());
    for (int i = 0; i < 5 && s.loaded.empty(); ++i) s.w.world.step();
    EXPECT_EQ(s.loaded, std::vector<int>{2});
    EXPECT_FLOAT_EQ(s.bar.fillAmount(), 0.9f) << "the bar showed the progress of the frame before the switch";
    s.w.world.step();
    EXPECT_FLOAT_EQ(s.bar.fillAmount(), 1.0f);
    EXPECT_EQ(s.w.world.scenes().activeSceneIndex(), 2);
}

TEST(UILoadingTest, NextOnTheLevelSelectionStartsTheLoadingScreen) {
    Levels l;
    auto& loading = l.w.panel("Loading").addComponent<UILoading>();
    l.open();
    l.selection.btn_Next->click();
    // Seeing the call pending is enough here; the wait and the load have their own test above.
    EXPECT_TRUE(loading.isInvoking("LoadScene"));
}

TEST(UILoadingTest, WithoutALoadingScreenNextSaysSo) {
    Levels l;
    l.open();
    l.selection.OnNext();
    EXPECT_TRUE(l.w.world.logged("No active UILoading in the scene"));
}

TEST(SceneLoadingTest, PercentTextIsRoundedWithAtLeastTwoDigits) {
    // 45.6 rounds up to 46, while 9.4 rounds down to 9 and is padded to "09". Two digits are a
    // minimum and not a limit, so 100 keeps all three.
    const std::pair<float, const char*> cases[] = {{0.0f, "00%"}, {5.0f, "05%"},  {45.6f, "46%"},
                                                   {9.4f, "09%"}, {90.0f, "90%"}, {100.0f, "100%"}};
    for (auto [percent, shown] : cases) EXPECT_EQ(SceneLoading::PercentText(percent), shown) << percent;
}

TEST(SceneLoadingTest, ActivationResetsTheDisplayAndUnpauses) {
    ScreenTestWorld w;
    // The clock is stopped and the label given an old value before the loader goes live, so the
    // checks show that activation changed both.
    w.world.engine().clock().timeScale = 0.0f;
    auto& loader = w.pending<SceneLoading>("Loader");
    loader.PercentageTxt = &w.text("Percent");
    loader.BarFiller = &w.image("Bar");
    loader.PercentageTxt->text = "77%";
    w.goLive(loader);
    EXPECT_EQ(w.world.engine().clock().timeScale, 1.0f);
    EXPECT_EQ(loader.PercentageTxt->text, "00%");
    EXPECT_EQ(loader.BarFiller->fillAmount(), 0.0f);
}

TEST(SceneLoadingTest, OpenSceneByNameOrIndexShowsTheProgress) {
    // Build index 2 is the SuperHero scene, so both ways of asking must end with the same scene
    // and the same display.
    for (bool byName : {true, false}) {
        KeptLoader<SceneLoading> s;
        s.loader.PercentageTxt = &s.label;
        s.loader.BarFiller = &s.bar;
        if (byName)
            s.loader.OpenScene("SuperHero");
        else
            s.loader.OpenScene(2);
        EXPECT_TRUE(s.loader.isLoadingScene);
        for (int i = 0; i < 5 && s.loaded.empty(); ++i) s.w.world.step();
        EXPECT_EQ(s.loaded, std::vector<int>{2});
        EXPECT_EQ(s.label.text, "90%");
        EXPECT_FLOAT_EQ(s.bar.fillAmount(), 0.9f);
        EXPECT_TRUE(s.loader.AsyncLoading->isDone);
        s.w.world.step();
        EXPECT_EQ(s.label.text, "90%") << "a finished load is no longer followed";
    }
}

TEST(LoadingTest, FollowsTheLoadAndRemovesItselfWhenDone) {
    KeptLoader<Loading> s;
    s.loader.bar = &s.bar;
    // The reference turns empty once the entity is destroyed, so it can end the loop and be tested
    // afterwards, when s.root must no longer be used.
    vb::Ref<vb::Entity> self(&s.root);
    s.loader.levelName("SuperHero");
    for (int i = 0; i < 6 && self; ++i) s.w.world.step();
    EXPECT_EQ(s.w.world.scenes().activeSceneName(), "SuperHero");
    EXPECT_FALSE(self) << "the loader's entity is gone once the load is over";
}

TEST(LoadingTest, AFailedLoadAlsoRemovesTheLoader) {
    KeptLoader<Loading> s;
    vb::Ref<vb::Entity> self(&s.root);
    s.loader.levelName(42);  // not in the build list: the load ends at once, failed
    s.w.world.step(2);
    EXPECT_FALSE(self);
    EXPECT_TRUE(s.w.world.logged("Scene 42 is not in assets/scenes/build.json"));
}

TEST(LoadNewSceneStartTest, LoadsItsSceneTwoSecondsAfterItFirstRuns) {
    ScreenTestWorld w;
    auto& start = w.pending<LoadNewSceneStart>("Start");
    start.SceneName = "SuperHero";
    w.goLive(start);
    // The scene must not have changed after 1.9 seconds and must have changed after 2.1, which
    // places the load around the two-second mark.
    w.world.run(1.9f);
    EXPECT_NE(w.world.scenes().activeSceneName(), "SuperHero");
    w.world.run(0.2f);
    EXPECT_EQ(w.world.scenes().activeSceneName(), "SuperHero");
}

}  // namespace
