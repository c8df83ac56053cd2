// The boot scene run end to end on the real scene files, headless.
#include <gtest/gtest.h>

#include "ads/AdsTypes.h"
#include "ads/IntegrationManager.h"
#include "frontend/FrontendScreenTypes.h"
#include "frontend/FrontendTypes.h"
#include "frontend/UIManager.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Time.h"
#include "platform/testing/TestWorld.h"

namespace {

using A = IntegrationManager::adRequest;

struct BootWorld {
    // Every network fills in a tenth of a second unless it is told to stay empty.
    BootWorld(bool kavell = true, bool appLovin = true, bool chartboost = true) {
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
    vb::TestWorld world{{registerAdsTypes, registerFrontendTypes, registerFrontendScreenTypes}};
    std::vector<int> loaded;

    vb::AdNetworks& networks() { return *world.engine().system<vb::AdNetworks>(); }
    IntegrationManager& manager() { return *IntegrationManager::Instance(); }
    std::string onScreen() { return networks().presenter().showingWhat(); }
};

TEST(BootRunTest, StartsTwoNetworksAtOnceTheThirdAfterTwoSecondsAndTheMenuAfterFive) {
    BootWorld boot;
    boot.world.engine().clock().timeScale = 0.5f;
    boot.world.step();  // first run
    IntegrationManager* manager = IntegrationManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
    EXPECT_TRUE(manager->config);
    EXPECT_TRUE(manager->isInitialized.KavellAds);
    EXPECT_TRUE(manager->isInitialized.ChartBoost);
    EXPECT_FALSE(manager->isInitialized.Applovin);
    EXPECT_TRUE(boot.networks().kavell().isInitialized());
    EXPECT_TRUE(boot.networks().chartboost().created());
    EXPECT_TRUE(boot.networks().kavell().testMode());

    boot.world.run(1.95f);
    EXPECT_FALSE(boot.networks().appLovin().initialized());
    boot.world.run(0.1f);
    EXPECT_TRUE(manager->isInitialized.Applovin);
    EXPECT_TRUE(boot.networks().appLovin().initialized());

    boot.world.run(2.9f);
    EXPECT_EQ(boot.world.scenes().activeSceneName(), "Boot");
    EXPECT_TRUE(boot.loaded.empty());
    boot.world.run(0.1f);
    EXPECT_EQ(boot.loaded, std::vector<int>{1});
    EXPECT_EQ(boot.world.scenes().activeSceneName(), "MainMenuZedirez");
    EXPECT_EQ(IntegrationManager::Instance(), manager) << "the boot entity survives the load";
    EXPECT_NE(boot.world.engine().find("Boot"), nullptr);
    EXPECT_EQ(boot.world.engine().find("Splash"), nullptr);
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance()->activeScreen->screenID, UIScreenType::MainMenu);
    EXPECT_EQ(UIManager::Instance()->txt_CashValue->text, "500");
}

TEST(BootRunTest, WithoutAdIdsManagerNoNetworkStartsButTheMenuStillLoads) {
    vb::TestWorld world({registerAdsTypes, registerFrontendTypes, registerFrontendScreenTypes});
    auto& manager = world.create("Boot").addComponent<IntegrationManager>();
    world.run(5.1f);
    EXPECT_FALSE(manager.isInitialized.KavellAds || manager.isInitialized.Applovin ||
                 manager.isInitialized.ChartBoost);
    EXPECT_FALSE(world.engine().system<vb::AdNetworks>()->kavell().isInitialized());
    EXPECT_FALSE(manager.HasRewardedVideo());
    manager.GameEvent(EventName::OnGamePause);
    EXPECT_FALSE(world.engine().system<vb::AdNetworks>()->presenter().showing());
    EXPECT_EQ(world.scenes().activeSceneName(), "MainMenuZedirez");
}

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
    EXPECT_TRUE(IntegrationManager::placement(static_cast<EventName>(10)).empty());
    EXPECT_TRUE(IntegrationManager::placement(static_cast<EventName>(-1)).empty());
}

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
        boot.world.run(5.0f);
        EXPECT_FALSE(m.has(IntegrationManager::isAvailable::ApplovinInterstitial));
        boot.world.run(5.2f);
        EXPECT_TRUE(m.has(IntegrationManager::isAvailable::ApplovinInterstitial));
    }
    {
        BootWorld boot(false, false, false);
        boot.world.run(2.5f);
        IntegrationManager& m = boot.manager();
        boot.networks().appLovin().interstitialBehaviour.loadFails = false;
        m.GameEvent(EventName::OnExitScreen);
        EXPECT_EQ(boot.onScreen(), "");
        boot.world.run(0.2f);
        EXPECT_TRUE(m.has(IntegrationManager::isAvailable::ApplovinInterstitial))
            << "the event asked for one";
        EXPECT_FALSE(m.isInvoking("LoadAppLovinInterstital"));
    }
}

TEST(PlacementTest, HasNeedsTheStartedFlagAndTheNetworkReady) {
    using I = IntegrationManager::isAvailable;
    for (bool ready : {true, false}) {
        BootWorld boot(ready, ready, ready);
        boot.world.run(2.5f);
        IntegrationManager& m = boot.manager();
        for (bool started : {true, false}) {
            m.isInitialized = {started, started, started};
            for (I request : {I::KavellRewarded, I::KavellInterstitial, I::ApplovinInterstitial,
                              I::ApplovinRewarded, I::Chartboost})
                EXPECT_EQ(m.has(request), started && ready)
                    << "request " << int(request) << " started " << started << " ready " << ready;
            EXPECT_EQ(m.HasRewardedVideo(), started && ready);
        }
        EXPECT_FALSE(m.has(static_cast<I>(7)));
    }
}

}  // namespace
