// The boot scene run end to end on the real scene files, headless.
#include <gtest/gtest.h>

#include "ads/AdsTypes.h"
#include "ads/IntegrationManager.h"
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
    vb::TestWorld world{{registerAdsTypes}};
    std::vector<int> loaded;

    vb::AdNetworks& networks() { return *world.engine().system<vb::AdNetworks>(); }
    IntegrationManager& manager() { return *IntegrationManager::Instance(); }
    std::string onScreen() { return networks().presenter().showingWhat(); }
};

// The placement table as the game defines it, written out: per event, the networks tried in order.
const std::pair<EventName, std::vector<A>> kPlacement[] = {
    {EventName::OnLoading, {A::Kavell, A::Applovin, A::Chartboost}},
    {EventName::OnHomeButton, {A::Kavell, A::Applovin, A::Chartboost}},
    {EventName::OnNextButton, {A::Kavell, A::Applovin, A::Chartboost}},
    {EventName::OnReplayButton, {A::Kavell, A::Applovin, A::Chartboost}},
    {EventName::OnGamePause, {A::Kavell, A::Applovin, A::Chartboost}},
    {EventName::OnGameFail, {A::Kavell, A::Applovin, A::Chartboost}},
    {EventName::OnGameComplete, {A::Kavell, A::Applovin, A::Chartboost}},
    {EventName::OnMoreGames, {A::Chartboost, A::Applovin, A::Kavell}},
    {EventName::OnExitScreen, {A::Chartboost, A::Applovin, A::Kavell}},
    {EventName::OnSettingsScreen, {A::Kavell, A::Applovin, A::Chartboost}},
};

const char* shownBy(A network) {
    switch (network) {
        case A::Kavell:
            return "Kavell \"video\"";
        case A::Applovin:
            return "AppLovin interstitial";
        case A::Chartboost:
            return "Chartboost interstitial";
    }
    return "";
}

TEST(PlacementTest, TableOrdersTheNetworksPerEventAndHasNothingOutsideIt) {
    for (const auto& [event, networks] : kPlacement) {
        auto list = IntegrationManager::placement(event);
        EXPECT_EQ(std::vector<A>(list.begin(), list.end()), networks) << "event " << int(event);
    }
    for (int outside : {-1, 10, 12})
        EXPECT_TRUE(IntegrationManager::placement(static_cast<EventName>(outside)).empty()) << outside;
}

TEST(PlacementTest, GameEventShowsTheFirstReadyNetworkOfTheTable) {
    struct Readiness {
        bool kavell, appLovin, chartboost;
        bool ready(A network) const {
            return network == A::Kavell ? kavell : network == A::Applovin ? appLovin : chartboost;
        }
    };
    const Readiness readiness[] = {{true, true, true},   {false, true, true},  {true, false, false},
                                   {false, true, false}, {false, false, true}, {false, false, false}};
    for (const Readiness& r : readiness) {
        BootWorld boot(r.kavell, r.appLovin, r.chartboost);
        boot.world.run(2.5f);
        for (const auto& [event, networks] : kPlacement) {
            std::string expected;
            for (A network : networks)
                if (r.ready(network)) {
                    expected = shownBy(network);
                    break;
                }
            boot.manager().GameEvent(event);
            EXPECT_EQ(boot.onScreen(), expected)
                << "event " << int(event) << " ready " << r.kavell << r.appLovin << r.chartboost;
            boot.world.run(boot.networks().presenter().headlessShowSeconds + 0.05f);
            boot.world.run(10.5f);  // the shown network has reloaded
        }
        boot.manager().GameEvent(static_cast<EventName>(12));
        EXPECT_EQ(boot.onScreen(), "");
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
