// The boot scene run end to end on the real scene files, headless.
#include <gtest/gtest.h>

#include "ads/AdsTypes.h"
#include "ads/IntegrationManager.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Time.h"
#include "platform/testing/TestWorld.h"

namespace {

using A = IntegrationManager::adRequest;

// A world with the boot scene loaded, in which each network can be told to fill or stay empty.
struct BootWorld {
    // Every network fills in a tenth of a second unless it is told to stay empty.
    BootWorld(bool kavell = true, bool appLovin = true, bool chartboost = true) {
        // The members are declared further down but are already built when this body runs, so
        // networks() can use world. The behaviours are set before the scene loads, so the first ad
        // requests already meet them.
        vb::AdNetworks& ads = networks();
        for (const char* placement : {"video", "rewardedVideo", "banner"})
            *ads.kavell().behaviour(placement) = {0.1f, !kavell};
        ads.appLovin().interstitialBehaviour = {0.1f, !appLovin};
        ads.appLovin().rewardedBehaviour = {0.1f, !appLovin};
        ads.chartboost().interstitialBehaviour = {0.1f, !chartboost};
        if (!world.loadScene(0))
            for (const std::string& line : world.log()) ADD_FAILURE() << line;
        world.scenes().sceneLoaded.add([this](int index) { loaded.push_back(index); });
    }
    vb::TestWorld world{{registerAdsTypes}};
    std::vector<int> loaded;

    vb::AdNetworks& networks() { return *world.engine().system<vb::AdNetworks>(); }
    IntegrationManager& manager() { return *IntegrationManager::Instance(); }
    std::string onScreen() { return networks().presenter().showingWhat(); }
};

// Pins the order of every row. The spans are copied into vectors because std::span has no equality
// operator.
TEST(PlacementTest, TableOrdersTheNetworksPerEventAndHasNothingOutsideIt) {
    for (EventName e : {EventName::OnLoading, EventName::OnHomeButton, EventName::OnNextButton,
                        EventName::OnReplayButton, EventName::OnGamePause, EventName::OnGameFail,
                        EventName::OnGameComplete, EventName::OnSettingsScreen}) {
        auto list = IntegrationManager::placement(e);
        EXPECT_EQ(std::vector<A>(list.begin(), list.end()),
                  (std::vector<A>{A::Kavell, A::Applovin, A::Chartboost}));
    }
    for (EventName e : {EventName::OnMoreGames, EventName::OnExitScreen}) {
        auto list = IntegrationManager::placement(e);
        EXPECT_EQ(std::vector<A>(list.begin(), list.end()),
                  (std::vector<A>{A::Chartboost, A::Applovin, A::Kavell}));
    }
    // The last event is 9, so 10 is the first value past the table, and -1 checks the lower bound.
    EXPECT_TRUE(IntegrationManager::placement(static_cast<EventName>(10)).empty());
    EXPECT_TRUE(IntegrationManager::placement(static_cast<EventName>(-1)).empty());
}

// Runs each case in a fresh world, since a show or a failed attempt changes what is loaded. With
// only AppLovin filled, OnExitScreen tries Chartboost first, gets nothing and shows AppLovin;
// event 12 has no row and shows nothing.
TEST(PlacementTest, GameEventShowsTheFirstReadyNetworkOfTheTable) {
    struct Case {
        bool kavell, appLovin, chartboost;
        int event;
        const char* shown;  // what is on screen afterwards, "" for nothing
    };
    const Case cases[] = {
        {true, true, true, int(EventName::OnExitScreen), "Chartboost interstitial"},
        {true, true, true, int(EventName::OnMoreGames), "Chartboost interstitial"},
        {true, true, true, int(EventName::OnGamePause), "Kavell \"video\""},
        {false, true, false, int(EventName::OnLoading), "AppLovin interstitial"},
        {false, true, false, int(EventName::OnExitScreen), "AppLovin interstitial"},
        {true, false, false, int(EventName::OnMoreGames), "Kavell \"video\""},
        {false, false, true, int(EventName::OnSettingsScreen), "Chartboost interstitial"},
        {false, false, false, int(EventName::OnGameComplete), ""},
        {true, true, true, 12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("event " + std::to_string(c.event));
        BootWorld boot(c.kavell, c.appLovin, c.chartboost);
        // AppLovin starts 2 s after the first run and fills 0.1 s later, so by 2.5 s each network
        // that can fill has done so, while the main menu load at 5 s is still ahead.
        boot.world.run(2.5f);
        boot.manager().GameEvent(static_cast<EventName>(c.event));
        EXPECT_EQ(boot.onScreen(), c.shown);
    }
}

TEST(PlacementTest, AShownNetworkReloadsTenSecondsLaterAndUnreadyOnesAreAskedToLoad) {
    {
        BootWorld boot(false, true, false);
        boot.world.run(2.5f);
        IntegrationManager& m = boot.manager();
        m.GameEvent(EventName::OnLoading);
        EXPECT_EQ(boot.onScreen(), "AppLovin interstitial");
        EXPECT_TRUE(m.isInvoking("LoadAppLovinInterstital"));
        // Now 5 s after the show, so the reload is not due. The main menu has been loaded
        // meanwhile; m stays usable because the manager's entity is kept across loads.
        boot.world.run(5.0f);
        EXPECT_FALSE(m.has(IntegrationManager::isAvailable::ApplovinInterstitial));
        // Now 10.2 s after the show: the reload ran at 10 s and needed 0.1 s to fill.
        boot.world.run(5.2f);
        EXPECT_TRUE(m.has(IntegrationManager::isAvailable::ApplovinInterstitial));
    }
    {
        BootWorld boot(false, false, false);
        boot.world.run(2.5f);
        IntegrationManager& m = boot.manager();
        // The load made at boot has already failed, so an interstitial found below can only come
        // from the request GameEvent makes.
        boot.networks().appLovin().interstitialBehaviour.loadFails = false;
        m.GameEvent(EventName::OnExitScreen);
        EXPECT_EQ(boot.onScreen(), "");
        boot.world.run(0.2f);
        EXPECT_TRUE(m.has(IntegrationManager::isAvailable::ApplovinInterstitial))
            << "the event asked for one";
        // The ten-second reload is scheduled only after a show, and nothing was shown here.
        EXPECT_FALSE(m.isInvoking("LoadAppLovinInterstital"));
    }
}

// Walks the four combinations of flag and readiness; only started and ready together may give
// true.
TEST(PlacementTest, HasNeedsTheStartedFlagAndTheNetworkReady) {
    using I = IntegrationManager::isAvailable;
    for (bool ready : {true, false}) {
        BootWorld boot(ready, ready, ready);
        boot.world.run(2.5f);
        IntegrationManager& m = boot.manager();
        for (bool started : {true, false}) {
            // Overwrites the flags set at boot, so the flag is tested apart from the network's own
            // state.
            m.isInitialized = {started, started, started};
            for (I request : {I::KavellRewarded, I::KavellInterstitial, I::ApplovinInterstitial,
                              I::ApplovinRewarded, I::Chartboost})
                EXPECT_EQ(m.has(request), started && ready)
                    << "request " << int(request) << " started " << started << " ready " << ready;
            EXPECT_EQ(m.HasRewardedVideo(), started && ready);
        }
        // 7 matches no case of the switch, which then falls through to false.
        EXPECT_FALSE(m.has(static_cast<I>(7)));
    }
}

}  // namespace
