// The navigation main menu on the front-end fixture scene: its popups, the rate-us reminder, the free
// cash reward and the game events it reports.
#include <gtest/gtest.h>

#include "ads/IntegrationManager.h"
#include "frontend/UIMain.h"
#include "frontend/UIManager.h"
#include "frontend/testkit/ScreenTestKit.h"
#include "platform/adnetworks/AdNetworks.h"

using testkit::ScreenTestWorld;

namespace {

constexpr const char* kMenuFixture = "frontend_main_menu.json";

// The front-end fixture in a headless test world, with plain pointers to the menu and the screen
// service. Both pointers belong to the loaded scene, so open fetches them again after each load.
struct Menu {
    ScreenTestWorld w;
    UIMain* main = nullptr;
    UIManager* screens = nullptr;

    // With ads, the boot scene starts the networks first (each filling in a tenth of a second) and the
    // menu is then loaded in place of the real one.
    explicit Menu(bool withAds = false, bool adsFill = true) {
        if (withAds) boot(adsFill);
        open();
    }
    // Also called a second time by tests that imitate a later visit: the world and its stored
    // preferences stay, while the scene is loaded again. The ASSERT macros leave the enclosing
    // function with a bare return, so they need a void function like this one and could not stand
    // in the constructor. They end open only, not the test that called it.
    void open() {
        EXPECT_TRUE(w.load(kMenuFixture));
        w.world.step();
        main = w.world.engine().findFirst<UIMain>();
        screens = UIManager::Instance();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(screens && screens->popup);
    }
    void boot(bool fill) {
        // The fill behaviour of each network is set before the boot scene loads, so that it
        // already holds when the networks make their first requests.
        vb::AdNetworks& ads = networks();
        for (const char* placement : {"video", "rewardedVideo", "banner"})
            *ads.kavell().behaviour(placement) = {0.1f, !fill};
        ads.appLovin().interstitialBehaviour = {0.1f, !fill};
        ads.appLovin().rewardedBehaviour = {0.1f, !fill};
        ads.chartboost().interstitialBehaviour = {0.1f, !fill};
        EXPECT_TRUE(w.world.loadScene(0));
        w.world.step();
        // The boot scene would go on to the real menu during the wait below. With that call
        // cancelled, open decides which scene comes next.
        IntegrationManager::Instance()->cancelInvoke("LoadMainMenu");
        // Half a second past that start leaves room for the 0.1 s fill.
        w.world.run(2.5f);  // AppLovin starts after two seconds
    }
    vb::AdNetworks& networks() { return *w.world.engine().system<vb::AdNetworks>(); }
    std::string onScreen() { return networks().presenter().showingWhat(); }
    // The extra 0.2 s carries the run past the end of the ad, so its closing callbacks have been
    // handled too.
    void waitOutTheAd() { w.world.run(networks().presenter().headlessShowSeconds + 0.2f); }

    UIPopup& popup() { return *screens->popup; }
    // Needs both the goal and the present size: a popup that has only begun to grow does not
    // count, and neither does a dismissed one that is still large.
    bool popupOpen() { return popup().targetScale == 1.0f && popup().transform().localScale().x > 0.5f; }
    // Dismiss sets the goal to zero at once, so this holds right after the click, before any frame
    // has run.
    bool popupClosing() { return popup().targetScale == 0.0f; }
    vb::Vec3 slideStart() { return popup().uiCom->startPos; }
    std::string title() { return popup().title->text; }
    std::string description() { return popup().description->text; }
    void yes() { popup().button1->click(); }
    void no() { popup().button2->click(); }
};

TEST(UIMainTest, FirstVisitRemembersItAndTheNextVisitAsksForARating) {
    Menu m;
    EXPECT_EQ(m.w.prefs().getInt("FirstTimeDailyBonus"), 1);
    EXPECT_FALSE(m.main->welcomeNotice->activeSelf()) << "nobody is welcomed back on a first run";
    // Each visit gets 1.1 s before its outcome is checked, so that both the popup and its absence
    // mean something.
    m.w.world.run(1.1f);
    EXPECT_EQ(m.w.prefs().getInt(UIMain::isPlayedOnce), 1);
    EXPECT_FALSE(m.popupOpen());
    EXPECT_EQ(m.title(), "");

    // Same world, so the played-once mark stored above is found and this counts as a return visit.
    m.open();
    EXPECT_TRUE(m.main->welcomeNotice->activeSelf());
    m.w.world.run(1.1f);
    EXPECT_TRUE(m.popupOpen());
    EXPECT_EQ(m.title(), "Rate Us");
    EXPECT_EQ(m.description(), "Please take a moment to rate Velbrook game?");
    // A slide from the right starts one canvas width away, and the fixture's canvas is 1280 wide.
    EXPECT_EQ(m.slideStart(), vb::Vec3(1280, 0, 0)) << "slides in from the right";

    m.yes();  // off to the store page to rate
    EXPECT_EQ(m.w.prefs().getInt(UIMain::isRated), 1);
    m.open();
    m.w.world.run(1.1f);
    EXPECT_FALSE(m.popupOpen()) << "a rated game is not asked again";
}

TEST(UIMainTest, EachPopupSlidesFromItsSideAndYesDoesItsJob) {
    // One row for each popup: the menu method that opens it, where the slide starts and what it
    // must say. A null address marks the row where yes quits instead of opening a page.
    struct Case {
        void (UIMain::*open)();
        vb::Vec3 from;
        const char* title;
        const char* description;
        const char* opens;  // the address handed to the browser, if any
    };
    const Case cases[] = {
        {&UIMain::OnPrivacyPolicy,
         {0, 720, 0},
         "Confirmation",
         "Do you want to review our privacy policy?",
         "https://velbrook.example/privacy-policy"},
        {&UIMain::OnMoreGame,
         {0, -720, 0},
         "Confirmation",
         "Do you want to play more games from our store?",
         "https://velbrook.example/games"},
        {&UIMain::OnRateUs,
         {1280, 0, 0},
         "Rate Us",
         "Please take a moment to rate Velbrook game?",
         "https://apps.velbrook.example/details?id=com.velbrook.game"},
        {&UIMain::OnExit, {-1280, 0, 0}, "Confirmation", "Do you want to exit from game?", nullptr},
    };
    for (const Case& c : cases) {
        // A new world for each row keeps the launched commands and the quit request of one popup
        // out of the next one's checks.
        Menu m;
        (m.main->*c.open)();
        m.w.world.run(0.5f);
        EXPECT_TRUE(m.popupOpen()) << c.description;
        EXPECT_EQ(m.slideStart(), c.from) << c.description;
        EXPECT_EQ(m.title(), c.title);
        EXPECT_EQ(m.description(), c.description);
        EXPECT_EQ(m.popup().button1Text->text, "Yes");
        EXPECT_EQ(m.popup().button2Text->text, "No");
        m.yes();
        if (c.opens) {
            // The size is asserted, not just expected, because the next line reads element 0.
            ASSERT_EQ(m.w.launched.size(), 1u) << c.description;
            EXPECT_EQ(m.w.launched[0], (std::vector<std::string>{"xdg-open", c.opens}));
            EXPECT_TRUE(m.popupClosing());
            // Yes clears the dimmer along with the popup, as DismissPopup does, so the menu is not
            // left darkened after the browser opens.
            EXPECT_EQ(m.screens->fade->targetAlpha, 0.0f);
            EXPECT_FALSE(m.w.world.engine().quitting());
        } else {
            EXPECT_TRUE(m.w.launched.empty());
            EXPECT_TRUE(m.w.world.engine().quitting()) << "yes on exit ends the run";
        }
    }
}

TEST(UIMainTest, NoClosesThePopupAndChangesNothing) {
    Menu m;
    m.main->OnPrivacyPolicy();
    m.w.world.run(0.5f);
    m.no();
    EXPECT_TRUE(m.popupClosing());
    m.w.world.run(0.5f);
    // By now the popup has shrunk to zero or almost so; the small bound leaves room for the tail
    // of the smoothing.
    EXPECT_LT(m.popup().transform().localScale().x, 0.02f);
    EXPECT_TRUE(m.w.launched.empty());
}

TEST(UIMainTest, PlayAndSettingsGoToTheirScreens) {
    Menu m;
    m.main->btn_Play->click();
    m.w.world.run(1.0f);
    EXPECT_EQ(m.screens->activeScreen->screenID, UIScreenType::LevelSelection);
    // Going back first makes the main menu the active screen again, so the settings trip starts
    // from where a player would start it.
    m.screens->GoBack();
    m.w.world.run(1.0f);
    m.main->btn_Setting->click();
    m.w.world.run(1.0f);
    EXPECT_EQ(m.screens->activeScreen->screenID, UIScreenType::Settings);
}

TEST(UIMainTest, ExitMoreGamesAndSettingsReportTheirGameEvents) {
    Menu m(true);
    m.main->OnExit();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with that network's name; anything else gives npos.
    EXPECT_EQ(m.onScreen().rfind("Chartboost", 0), 0u) << m.onScreen() << ": exit tries Chartboost first";
    EXPECT_TRUE(m.popupOpen() || m.popup().targetScale == 1.0f) << "the popup opens behind the ad";
    m.no();
    // The ad must be gone before the next step, or the empty-screen check below would still see
    // it.
    m.waitOutTheAd();

    m.main->OnMoreGame();
    EXPECT_EQ(m.onScreen(), "") << "more games reports its event only when declined";
    m.no();
    EXPECT_EQ(m.onScreen().rfind("Chartboost", 0), 0u) << m.onScreen();
    m.waitOutTheAd();

    m.main->OnSetting();
    EXPECT_EQ(m.onScreen().rfind("Kavell", 0), 0u) << m.onScreen() << ": settings tries Kavell first";
}

TEST(UIMainTest, AWatchedVideoPaysOneHundredDollarsAndRedrawsTheHeader) {
    Menu m(true);
    // The balance is compared with this starting value, so the test does not depend on how much
    // cash a first run is given.
    int before = m.w.prefs().getInt("dollars");
    m.main->btn_FreeCash->click();
    EXPECT_EQ(m.title(), "Confirmation");
    EXPECT_EQ(m.description(), "Would you like to watch AD to get free cash?");
    EXPECT_EQ(m.slideStart(), vb::Vec3(-1280, 0, 0));
    m.yes();
    EXPECT_TRUE(m.popupClosing());
    // The popup is already closing while the video shows; the reward waits for the video and not
    // for the click.
    EXPECT_NE(m.onScreen().find("rewardedVideo"), std::string::npos) << m.onScreen();
    EXPECT_EQ(m.w.prefs().getInt("dollars"), before) << "nothing is paid before the video ends";
    m.waitOutTheAd();
    EXPECT_EQ(m.w.prefs().getInt("dollars"), before + 100);
    // The header does not follow the balance by itself, so this fails if the cash is paid without
    // UpdateValues being called afterwards.
    EXPECT_EQ(m.screens->txt_CashValue->text, std::to_string(before + 100));
}

TEST(UIMainTest, WithoutAVideoTheFreeCashButtonSaysSorry) {
    // Covers two ways to have no video: networks that were never started, and started networks
    // whose requests all fail to fill.
    for (bool withAds : {false, true}) {
        Menu m(withAds, false);
        m.main->OnFreeCash();
        EXPECT_EQ(m.title(), "Sorry");
        EXPECT_EQ(m.description(), "AD is not available! \nPlease check your internet connection.");
        EXPECT_EQ(m.popup().button1Text->text, "OK");
        // A one-button popup hides the second button, so the yes helper presses OK here.
        EXPECT_FALSE(m.popup().button2->entity().activeSelf());
        m.yes();
        EXPECT_TRUE(m.popupClosing());
    }
}

TEST(UIMainTest, TheReminderHookAsksAfterItsIntervalUntilTheGameIsRated) {
    Menu m;
    m.w.world.run(1.1f);  // first visit: no popup
    // The first three calls only raise the count, to 3; the fourth one asks and sets it back to 0.
    for (int i = 0; i < 3; ++i) m.main->CheckRateUS();
    EXPECT_FALSE(m.popupOpen());
    EXPECT_EQ(m.main->rateUScount, 3);
    m.main->CheckRateUS();
    EXPECT_EQ(m.main->rateUScount, 0);
    EXPECT_EQ(m.title(), "Rate Us");

    m.main->SetGameAsRated();
    // Ten calls are well past the interval. The count staying at 0 shows that a rated game is not
    // even counted, rather than asked less often.
    for (int i = 0; i < 10; ++i) m.main->CheckRateUS();
    EXPECT_EQ(m.main->rateUScount, 0);
}

TEST(UIMainTest, SavedGameHooksStoreTheChoiceAndANewGameForgetsTheHelicopterMission) {
    Menu m;
    m.main->OnLoadSaveGame();
    EXPECT_EQ(m.w.prefs().getString("isSavedGame"), "LoadGame");
    // Stored first so that there is something to delete; otherwise the missing key would prove
    // nothing.
    m.w.prefs().setInt("heali", 1);
    m.main->OnNewGameDeleteSaveData();
    EXPECT_FALSE(m.w.prefs().hasKey("heali"));
    EXPECT_EQ(m.w.prefs().getString("isSavedGame"), "NewGame");
    // Puts LoadGame back, so that the NewGame read below must come from OnNewGame and not from the
    // earlier delete call.
    m.main->OnLoadSaveGame();
    m.main->OnNewGame();
    EXPECT_EQ(m.w.prefs().getString("isSavedGame"), "NewGame");
}

}  // namespace
