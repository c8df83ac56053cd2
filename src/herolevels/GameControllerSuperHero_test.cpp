// The level flow: starting the chosen level, the kill target, the result panels 3 s later, unlocking,
// pausing and the five named buttons.
#include "herolevels/GameControllerSuperHero.h"

#include <gtest/gtest.h>

#include "ads/IntegrationManager.h"
#include "herolevels/LevelControllerSuperHero.h"
#include "herolevels/testkit/HeroTestKit.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"

namespace {

// Builds a whole level scene for one test and holds raw pointers into it, so each test case makes
// its own Arena and reads the controller's results through the helpers below.
struct Arena {
    herotest::HeroWorld h;
    vb::Entity* host = nullptr;
    GameControllerSuperHero* controller = nullptr;
    std::vector<LevelControllerSuperHero*> levels;
    vb::Entity* player = nullptr;

    // Three levels with 5 kills to win each, spawn points 10 m apart; five power buttons. With ads, the
    // boot scene first starts the ad networks, which are ready two and a half seconds later.
    explicit Arena(int selectedLevel, int levelsCleared = -100, bool withAds = false) {
        if (withAds) bootAds();  // loads the boot scene, which clears whatever was made before it
        host = &h.world.create("GameController");
        // The choice has to be stored before the controller wakes, since it is what decides the
        // level to start.
        h.prefs().setInt("SelectedLevel", selectedLevel);
        // -100 stands for "store nothing", which leaves -1 and 0 free to be tested as real stored
        // values.
        if (levelsCleared != -100) h.prefs().setInt("LevelsClearedCustom", levelsCleared);
        // The host stays inactive while the levels, panels and buttons are wired up, so that the
        // controller starts with its fields filled.
        host->setActive(false);
        controller = &host->addComponent<GameControllerSuperHero>();
        for (int i = 0; i < 3; ++i) {
            vb::Entity& level = h.world.create("Level" + std::to_string(i + 1));
            level.setActive(false);
            auto& settings = level.addComponent<LevelControllerSuperHero>();
            settings.EnemiesToKill = 5;
            vb::Entity& spawn = h.world.create("Spawn", &level);
            // x is ten times the level number: level 3 starts the hero at (30, 0, 3).
            spawn.transform().position(vb::Vec3(10.0f * float(i + 1), 0, 3));
            settings.SpawnPoint = &spawn;
            controller->Levels.emplace_back(&level);
            levels.push_back(&settings);
        }
        controller->LevelCompletedPanel = &hiddenPanel("Completed");
        controller->LevelFailedPanel = &hiddenPanel("Failed");
        controller->LevelPausedPanel = &hiddenPanel("Paused");
        for (int i = 0; i < 5; ++i) {
            vb::Entity& button = h.world.create("Power" + std::to_string(i + 1));
            button.setActive(false);
            controller->PowerButtons.emplace_back(&button);
        }
        player = &h.world.create("Player");
        controller->Player = player;
        // Everything is wired by now; the step after the activation gives the controller its first
        // frame before the test looks at it.
        host->setActive(true);
        h.world.step();
    }
    void bootAds() {
        EXPECT_TRUE(h.world.loadScene(0));
        h.world.step();
        // Without this the boot scene would go on to the main menu while the networks are still
        // getting ready.
        IntegrationManager::Instance()->cancelInvoke("LoadMainMenu");
        h.world.run(2.5f);
    }
    vb::AdNetworks& ads() { return *h.engine().system<vb::AdNetworks>(); }
    std::string adOnScreen() { return ads().presenter().showingWhat(); }
    // The extra 0.2 s carries the clock past the end of the ad rather than exactly onto it.
    void waitOutTheAd() { h.world.run(ads().presenter().headlessShowSeconds + 0.2f); }
    vb::Entity& hiddenPanel(const std::string& name) {
        vb::Entity& panel = h.world.create(name);
        panel.setActive(false);
        return panel;
    }
    // Takes an index from 0, so levelActive(2) asks about level 3.
    bool levelActive(int i) { return controller->Levels[size_t(i)]->activeSelf(); }
    bool completed() { return controller->LevelCompletedPanel->activeSelf(); }
    bool failed() { return controller->LevelFailedPanel->activeSelf(); }
    // Reports the kills straight to the controller; no enemy entity has to exist or die.
    void kill(int times) {
        for (int i = 0; i < times; ++i) controller->EnemyKilled();
    }
    // Gives the count alone, not which buttons are shown, so the unlock order needs its own check.
    int shownPowers() {
        int n = 0;
        for (auto& b : controller->PowerButtons) n += b->activeSelf() ? 1 : 0;
        return n;
    }
};

// Level 3 is entry 2 of Levels, and its spawn point lies at x = 10 * 3 = 30.
TEST(GameControllerSuperHeroTest, StartsOnlyTheChosenLevelAtItsSpawnPoint) {
    Arena a(3);
    EXPECT_EQ(GameControllerSuperHero::instance.get(), a.controller);
    EXPECT_FALSE(a.levelActive(0));
    EXPECT_FALSE(a.levelActive(1));
    EXPECT_TRUE(a.levelActive(2));
    EXPECT_EQ(a.player->transform().position(), vb::Vec3(30, 0, 3));
}

// 0 and -2 lie below the range and 4 just above it. Besides playing level 1, the controller must
// write 1 back over the stored choice.
TEST(GameControllerSuperHeroTest, AStoredLevelTheSceneDoesNotHoldPlaysLevelOne) {
    for (int stored : {0, -2, 4}) {
        Arena a(stored);
        EXPECT_TRUE(a.levelActive(0)) << stored;
        EXPECT_TRUE(
            a.h.world.logged("SelectedLevel " + std::to_string(stored) + " is not among its 3 levels"));
        EXPECT_EQ(a.h.prefs().getInt("SelectedLevel"), 1);
    }
}

TEST(GameControllerSuperHeroTest, TheKillTargetShowsTheCompletedPanelThreeSecondsLaterAndUnlocks) {
    Arena a(3);
    a.kill(4);
    // Longer than the 3 s wait, so a sequence started too early by the fourth kill would have
    // shown its panel by now.
    a.h.world.run(4.0f);
    EXPECT_FALSE(a.completed()) << "four of five kills";
    a.kill(1);
    // 2.9 s after the fifth kill the panel is still due; the 0.2 s run below brings the total to
    // 3.1 s, just past the wait.
    a.h.world.run(2.9f);
    EXPECT_FALSE(a.completed());
    // The unlock belongs to the end of the wait, not to the winning kill itself.
    EXPECT_FALSE(a.h.prefs().hasKey("Level 4"));
    a.h.world.run(0.2f);
    EXPECT_TRUE(a.completed());
    // The key carries the level number from 1, while LevelsClearedCustom holds the index from 0:
    // after level 3 they are "Level 4" and 3.
    EXPECT_EQ(a.h.prefs().getInt("Level 4"), 1);
    EXPECT_EQ(a.h.prefs().getInt("LevelsClearedCustom"), 3) << "the next level's and power's index";

    // Hidden by hand, so that only a second run of the sequence can show it again.
    a.controller->LevelCompletedPanel->setActive(false);
    a.kill(1);  // a sixth kill runs the sequence once more
    a.h.world.run(3.1f);
    EXPECT_TRUE(a.completed());
    EXPECT_EQ(a.controller->enemiesDead, 6);
}

// The two waits run side by side and neither cancels the other. Death at 0 s is due at 3 s and the
// win at 1 s is due at 4 s, so at 3.1 s only the failed panel is up and at 4.1 s both are.
TEST(GameControllerSuperHeroTest, DeathAndAWinningKillInOneRunShowBothPanels) {
    Arena a(1);
    a.controller->PlayerDead();
    EXPECT_TRUE(a.h.world.logged("GameOver"));
    a.h.world.run(1.0f);
    a.kill(5);
    a.h.world.run(2.1f);
    EXPECT_TRUE(a.failed());
    EXPECT_FALSE(a.completed());
    a.h.world.run(1.0f);
    EXPECT_TRUE(a.completed());
}

// The wait counts scaled time: 1 s passes before the pause, the 5 s spent at time scale 0 add
// nothing, and 2.1 s after resuming make 3.1 s.
TEST(GameControllerSuperHeroTest, PauseHaltsThePendingResultAndResumeLetsItFinish) {
    Arena a(2);
    a.controller->PlayerDead();
    a.h.world.run(1.0f);
    a.controller->OnButtonClicked("Pause");
    EXPECT_TRUE(a.controller->LevelPausedPanel->activeSelf());
    EXPECT_EQ(vb::Time::timeScale(), 0.0f);
    a.h.world.run(5.0f);
    EXPECT_FALSE(a.failed());
    a.controller->OnButtonClicked("Resume");
    EXPECT_FALSE(a.controller->LevelPausedPanel->activeSelf());
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
    a.h.world.run(2.1f);
    EXPECT_TRUE(a.failed());
    a.controller->OnButtonClicked("Jump");  // not a button word: nothing
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
}

TEST(GameControllerSuperHeroTest, PauseFailureAndWinReportTheirAdEventsAndResumeNone) {
    Arena a(1, -100, true);
    // The later checks only mean something if no ad from the boot is still on the screen, so the
    // test stops here otherwise.
    ASSERT_EQ(a.adOnScreen(), "");
    a.controller->OnButtonClicked("Pause");
    EXPECT_NE(a.adOnScreen(), "") << "pausing may show an interstitial";
    // This first Resume takes back the pause while the ad is up. The second one below comes when
    // the screen is empty, so an ad seen after it could only be its own.
    a.controller->OnButtonClicked("Resume");
    a.waitOutTheAd();
    a.controller->OnButtonClicked("Resume");
    EXPECT_EQ(a.adOnScreen(), "") << "resuming reports nothing";
    a.controller->PlayerDead();
    // Runs past the 3 s wait, because the event goes out with the panel and not with the death.
    a.h.world.run(3.1f);
    EXPECT_NE(a.adOnScreen(), "") << "the failed panel reports its event";
    a.waitOutTheAd();
    a.kill(5);
    a.h.world.run(3.1f);
    EXPECT_NE(a.adOnScreen(), "") << "the completed panel reports its event";
}

// Escape opens the pause and the gamepad's Start closes it, so both devices act on one pause
// state.
TEST(GameControllerSuperHeroTest, ThePauseKeyPausesAndResumes) {
    Arena a(1);
    a.h.input().tapKey("Escape");
    a.h.world.step(2);
    EXPECT_TRUE(a.controller->LevelPausedPanel->activeSelf());
    EXPECT_EQ(vb::Time::timeScale(), 0.0f);
    a.h.input().pressGamepadButton("Start");
    // Frames still run at time scale 0; the controller must read its controls in them, or a paused
    // game could not be resumed by key.
    a.h.world.step();
    EXPECT_FALSE(a.controller->LevelPausedPanel->activeSelf());
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
}

// The stored value is the index of the last earned power, so value + 1 buttons show, held between
// 0 and 5: -1 gives 0, 2 gives 3 and 9 gives 5. With nothing stored (-100) one button shows, the
// same as for 0.
TEST(GameControllerSuperHeroTest, PowerButtonsShowUpToTheClearedIndex) {
    struct Case {
        int cleared;
        int shown;
    };
    for (Case c : {Case{-100, 1}, Case{-1, 0}, Case{0, 1}, Case{2, 3}, Case{9, 5}}) {
        Arena a(1, c.cleared);
        EXPECT_EQ(a.shownPowers(), c.shown) << "cleared " << c.cleared;
        if (c.shown > 0) {
            EXPECT_TRUE(a.controller->PowerButtons[0]->activeSelf()) << "unlocked in order";
        }
    }
}

TEST(GameControllerSuperHeroTest, TheDeveloperKeyCUnlocksTheNextLevelWithoutWinning) {
    Arena a(2);
    a.controller->developerShortcuts = true;
    a.h.input().tapKey("C");
    a.h.world.step(2);
    EXPECT_EQ(a.h.prefs().getInt("Level 3"), 1);
    EXPECT_FALSE(a.completed());

    // A second world with its own stored values: the first has already written "Level 3", which
    // would spoil the check below.
    Arena player(2);
    player.controller->developerShortcuts = false;  // C crouches in play
    player.h.input().tapKey("C");
    player.h.world.step(2);
    EXPECT_FALSE(player.h.prefs().hasKey("Level 3"));
}

TEST(GameControllerSuperHeroTest, LeavingThroughAButtonRestoresTheClockAndLoadsTheScene) {
    struct Case {
        const char* word;
        const char* scene;
    };
    for (Case c : {Case{"Home", "MainMenuZedirez"}, Case{"Next", "MainMenuZedirez"}}) {
        Arena a(1);
        // Pausing first sets the time scale to 0, so the check for 1 below proves that leaving put
        // it back.
        a.controller->OnButtonClicked("Pause");
        a.controller->OnButtonClicked(c.word);
        EXPECT_EQ(vb::Time::timeScale(), 1.0f) << c.word;
        // The scene's name is read only after a frame has passed, while the clock is checked at
        // once.
        a.h.world.step();
        EXPECT_EQ(a.h.world.scenes().activeSceneName(), c.scene) << c.word;
    }
}

}  // namespace
