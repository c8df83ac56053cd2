// The stat screens: the base screen's subscriptions and hooks, the main panel's slideshow, the
// statistics panel and the sound switch.
#include <gtest/gtest.h>

#include "frontend/MainMenu.h"
#include "frontend/Settings.h"
#include "frontend/Statististics.h"
#include "frontend/testkit/ScreenTestKit.h"
#include "platform/scene/SceneManager.h"
#include "state/EventHandlers.h"

using testkit::ScreenTestWorld;

namespace {

// Records cash broadcasts. lastCash starts at -1, a value these tests never broadcast.
struct CountingScreen : UIBaseScreen {
    int cashCalls = 0;
    int lastCash = -1;
    void PlayerCashUpdated(int cash) override {
        ++cashCalls;
        lastCash = cash;
    }
};

TEST(UIBaseScreenTest, ListensOnlyWhileActiveAndOncePerBroadcastAfterReactivation) {
    ScreenTestWorld w;
    auto& screen = w.panel("Stats").addComponent<CountingScreen>();
    // The balance opens at 600, so adding 50 broadcasts 650.
    EventHandlers::updateCash(50);
    EXPECT_EQ(screen.cashCalls, 1);
    EXPECT_EQ(screen.lastCash, 650);

    screen.entity().setActive(false);
    // The balance still grows to 660 while the inactive screen hears nothing.
    EventHandlers::updateCash(10);
    EXPECT_EQ(screen.cashCalls, 1);

    screen.entity().setActive(true);
    // A change of zero broadcasts the balance without altering it, so the screen catches up with
    // the 10 it missed. A count of 2 rather than 3 shows that reactivation did not subscribe it
    // twice.
    EventHandlers::updateCash(0);
    EXPECT_EQ(screen.cashCalls, 2);
    EXPECT_EQ(screen.lastCash, 660);
    w.world.engine().destroy(screen.entity());
    w.world.step();
    // There is no value to check: a subscription that outlived the screen would call into a
    // destroyed object here.
    EventHandlers::updateCash(0);  // nothing left listening
}

TEST(UIBaseScreenTest, ActivationSwitchesSoundAndMusicOnOnlyWhenNeverSet) {
    ScreenTestWorld w;
    // A stored 0 is a choice and must survive, while the missing PlaySounds becomes 1. No step
    // follows, so the defaults have to be written during activation itself.
    w.prefs().setInt("PlayMusics", 0);
    w.panel("Stats").addComponent<UIBaseScreen>();
    EXPECT_EQ(w.prefs().getInt("PlayMusics", -1), 0);
    EXPECT_EQ(w.prefs().getInt("PlaySounds", -1), 1);
}

TEST(UIBaseScreenTest, HooksWriteTheirLinesAndTheSwitchesStoreTheirValues) {
    ScreenTestWorld w;
    auto& screen = w.panel("Stats").addComponent<UIBaseScreen>();
    w.world.step();
    EXPECT_TRUE(w.world.logged("This is Parent"));

    // Pairs each hook with its log line through a member pointer, so one loop covers the hooks
    // that take no argument.
    struct Case {
        void (UIBaseScreen::*hook)();
        const char* line;
    };
    for (Case c :
         {Case{&UIBaseScreen::ExitGame, "Exit Game"}, Case{&UIBaseScreen::WatchVideo, "watching video"},
          Case{&UIBaseScreen::ShareGame, "sharing game"}}) {
        (screen.*c.hook)();
        EXPECT_TRUE(w.world.logged(c.line)) << c.line;
    }
    screen.AddCash(40);
    EXPECT_TRUE(w.world.logged("adding cash"));
    // The base AddCash just logs; a missing key shows that the balance was not even initialised.
    EXPECT_FALSE(w.prefs().hasKey("TotalCash"));

    // PlayGame does nothing visible until a player name has been published.
    screen.PlayGame();
    EXPECT_FALSE(w.world.logged("playing game")) << "no player selected yet";
    EventHandlers::updatePlayer("Rex");
    screen.PlayGame();
    EXPECT_TRUE(w.world.logged("playing game"));

    screen.ChangeSoundSettings(false);
    screen.ChangeMusicSettings(true);
    EXPECT_TRUE(w.world.logged("Sounds: False"));
    EXPECT_TRUE(w.world.logged("Musics: True"));
    EXPECT_EQ(w.prefs().getInt("PlaySounds", -1), 0);
    EXPECT_EQ(w.prefs().getInt("PlayMusics", -1), 1);

    screen.videoCallBack(25);
    // No balance was stored before, so the reward of 25 is added to the opening 600.
    EXPECT_EQ(w.prefs().getInt("TotalCash"), 625);
}

// Play time grows by the time spent in each scene that is left, once, however many stat screens it has.
TEST(UIBaseScreenTest, LeavingASceneAddsTheTimeSpentInItOnce) {
    ScreenTestWorld w;
    ASSERT_TRUE(w.world.loadScene("MainMenuZedirez"));  // three stat screens
    // If each of the three screens counted these five seconds, the total would be 15.
    w.world.run(5.0f);
    ASSERT_TRUE(w.world.loadScene(2));
    EXPECT_NEAR(w.prefs().getFloat("GameTime", -1.0f), 5.0f, 0.02f);
    // The line names the scene being left, 1, and not scene 2, which is being entered.
    EXPECT_TRUE(w.world.logged("Level: 1 GameTime: 05.00"));

    ASSERT_TRUE(w.world.loadScene("MainMenuZedirez"));
    w.world.run(2.0f);
    // Quitting adds the two seconds to the stored five. Scene 2 was left without running, so it
    // contributes next to nothing.
    w.world.engine().quit();
    EXPECT_NEAR(w.prefs().getFloat("GameTime", -1.0f), 7.0f, 0.04f) << "quitting counts the last stretch";
}

TEST(UIBaseScreenTest, AScreenKeptAcrossLoadsCountsEachSceneItSaw) {
    ScreenTestWorld w;
    ASSERT_TRUE(w.world.loadScene(2));
    // A root of its own: the kit's canvas went with the scene it was made in.
    auto& screen = w.world.create("Stats").addComponent<UIBaseScreen>();
    w.world.engine().keepAcrossLoads(screen.entity());
    w.world.run(1.0f);
    // Loading the scene that is already open still counts as leaving it, so the kept screen adds
    // its one second.
    ASSERT_TRUE(w.world.loadScene(2));
    EXPECT_TRUE(w.world.logged("Level: 2 GameTime: 01.00"));
    EXPECT_NEAR(w.prefs().getFloat("GameTime", -1.0f), 1.0f, 0.02f);

    w.world.engine().destroy(screen.entity());
    w.world.step();
    // Removes the earlier GameTime line, which would otherwise satisfy the search below.
    w.world.clearLog();
    ASSERT_TRUE(w.world.loadScene(2));
    EXPECT_FALSE(w.world.logged("GameTime")) << "the handler goes with the screen";
}

TEST(StatististicsTest, OneSecondInEveryLabelIsFilledOnceAndNoCounterChanges) {
    ScreenTestWorld w;
    w.prefs().setInt("TotalCash", 250);
    // 59 minutes and 59.6 seconds: the label must cut the fraction off, since rounding up would
    // show a full hour.
    w.prefs().setFloat("GameTime", 59 * 60 + 59.6f);
    w.prefs().setInt("Kills_Civilians", 3);
    w.prefs().setInt("Kills_Gangster", 4);
    w.prefs().setString("SelectedPlayer", "Rex");
    auto& stats = w.pending<Statististics>("Statistics");
    stats.SelectedPlayerNameTxt = &w.text("Name");
    stats.PlayerCashTxt = &w.text("Cash");
    stats.TotalKills_CiviliansTxt = &w.text("Civilians");
    stats.TotalKills_GangstersTxt = &w.text("Gangsters");
    stats.GameplayTimerTxt = &w.text("Time");
    w.goLive(stats);

    // Stops just before the one-second delay ends; the next 0.2 seconds carry the clock past it.
    w.world.run(0.9f);
    EXPECT_EQ(stats.PlayerCashTxt->text, "");
    w.world.run(0.2f);
    EXPECT_EQ(stats.SelectedPlayerNameTxt->text, "Rex");
    EXPECT_EQ(stats.PlayerCashTxt->text, "$ 250");
    EXPECT_EQ(stats.TotalKills_CiviliansTxt->text, "3");
    EXPECT_EQ(stats.TotalKills_GangstersTxt->text, "4");
    EXPECT_EQ(stats.GameplayTimerTxt->text, "00h 59m 59s");
    // No call may remain pending, and the stored values below must equal the seeded ones.
    EXPECT_FALSE(stats.isInvoking());
    EXPECT_EQ(w.prefs().getInt("TotalCash"), 250);
    EXPECT_FLOAT_EQ(w.prefs().getFloat("GameTime"), 59 * 60 + 59.6f);
    EXPECT_EQ(w.prefs().getInt("Kills_Civilians"), 3);
    EXPECT_EQ(w.prefs().getInt("Kills_Gangster"), 4);

    // 86400 + 3661 seconds is a day plus 1 hour, 1 minute and 1 second.
    stats.PlayerGameTime(24 * 3600 + 3661.0f);
    EXPECT_EQ(stats.GameplayTimerTxt->text, "01h 01m 01s") << "whole days are dropped";
}

// A menu with two pictures, the second empty, so each swap changes what is shown. The world comes
// first because the other members are created from it.
struct Slideshow {
    ScreenTestWorld w;
    MainMenu& menu = w.pending<MainMenu>("MainMenu");
    vb::Asset<vb::Sprite> first = w.world.engine().assets().load<vb::Sprite>("textures/checker.png");
    vb::Image& picture = w.image("Picture");

    explicit Slideshow(bool playing) {
        menu.MainScreen = &picture;
        menu.MainScreens = {first, {}};
        menu.timeToStay = 1.0f;
        menu.timeOfFade = 0.2f;
        menu._playScreens = playing;
        w.goLive(menu);
    }
};

// A stay of 1.0 and a fade of 0.2 make a swap due every 1.2 seconds. The checks at 1.25, 2.5 and
// 3.75 seconds each fall shortly after one.
TEST(MainMenuTest, SlideshowStaysFadesOutSwapsAndWrapsAround) {
    Slideshow s(true);
    // If the sprite failed to load, both pictures would be empty and the comparisons would prove
    // nothing.
    ASSERT_TRUE(s.first);
    s.w.world.run(0.9f);
    EXPECT_EQ(s.picture.canvasAlpha(), 1.0f);
    EXPECT_FALSE(s.picture.sprite) << "the scene's picture stays until the first swap";
    s.w.world.run(0.15f);
    EXPECT_LT(s.picture.canvasAlpha(), 1.0f);
    s.w.world.run(0.2f);
    EXPECT_EQ(s.picture.sprite, s.first);
    // The index names the picture to show next, so it is 1 while picture 0 is on screen.
    EXPECT_EQ(s.menu.indexOfScreen, 1);
    s.w.world.run(1.25f);
    EXPECT_FALSE(s.picture.sprite);
    EXPECT_EQ(s.menu.indexOfScreen, 0);
    s.w.world.run(1.25f);
    EXPECT_EQ(s.picture.sprite, s.first);
}

TEST(MainMenuTest, WithTheSlideshowOffThePictureNeverChanges) {
    Slideshow s(false);
    // Long enough for four swaps if the slideshow were running.
    s.w.world.run(5.0f);
    EXPECT_FALSE(s.picture.sprite);
    EXPECT_EQ(s.picture.canvasAlpha(), 1.0f);
    EXPECT_EQ(s.menu.indexOfScreen, 0);
}

TEST(MainMenuTest, ButtonsGetTheirHooksAndLabelsFollowTheStats) {
    ScreenTestWorld w;
    auto& menu = w.pending<MainMenu>("MainMenu");
    menu.PlayBtn = &w.button("Play");
    menu.exitBtn = &w.button("Exit");
    menu.cashBtn = &w.button("Cash");
    menu.PlayerCashTxt = &w.text("CashText");
    menu.SelectedPlayerNameTxt = &w.text("NameText");
    int stale = 0;
    // Added before the menu goes live, so a click that still reaches it means the menu kept old
    // listeners.
    menu.PlayBtn->onClick.addListener([&] { ++stale; });
    w.goLive(menu);
    w.world.step();

    EventHandlers::updatePlayer("Rex");
    // The zero change makes the cash label fill without altering the balance.
    EventHandlers::updateCash(0);
    EXPECT_EQ(menu.SelectedPlayerNameTxt->text, "Rex");
    EXPECT_EQ(menu.PlayerCashTxt->text, "$ 600");
    menu.PlayBtn->click();
    menu.exitBtn->click();
    menu.cashBtn->click();
    EXPECT_EQ(stale, 0) << "earlier listeners are replaced";
    EXPECT_TRUE(w.world.logged("playing game"));
    EXPECT_TRUE(w.world.logged("Exit Game"));
    // The base screen logs this line when it starts; the menu's own start does not.
    EXPECT_FALSE(w.world.logged("This is Parent"));
}

TEST(SettingsTest, SwitchShowsTheStoredSoundAndStoresEachFlip) {
    ScreenTestWorld w;
    // A stored 0 must win over the default of 1 that activation writes for a missing key.
    w.prefs().setInt("PlaySounds", 0);
    auto& settings = w.pending<Settings>("Settings");
    settings.SoundToggle = &w.control<vb::Toggle>("Sound");
    int stale = 0;
    settings.SoundToggle->onValueChanged.addListener([&](bool) { ++stale; });
    w.goLive(settings);
    w.world.step();
    EXPECT_FALSE(settings.SoundToggle->isOn());

    settings.SoundToggle->isOn(true);
    EXPECT_EQ(w.prefs().getInt("PlaySounds"), 1);
    EXPECT_TRUE(w.world.logged("Sounds: True"));
    EXPECT_EQ(stale, 0) << "earlier listeners are replaced";
}

TEST(SettingsTest, AFreshInstallShowsSoundOn) {
    ScreenTestWorld w;
    // With nothing stored, the default has to be written before the toggle is filled, or the
    // toggle would show sound as off.
    auto& settings = w.pending<Settings>("Settings");
    settings.SoundToggle = &w.control<vb::Toggle>("Sound");
    w.goLive(settings);
    w.world.step();
    EXPECT_TRUE(settings.SoundToggle->isOn()) << "the screen stores PlaySounds = 1 when it first opens";
}

}  // namespace
