// Rewarded videos and the banner, on the real boot scene.
#include "ads/IntegrationManager.h"

#include <gtest/gtest.h>

#include "ads/AdsTypes.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/testing/TestWorld.h"

namespace {

// Prepares a world in which every network fills in 0.1 s. Loading the scene is left to start(), so
// a test can change a network's behaviour before the first request.
struct Boot {
    Boot() {
        vb::AdNetworks& ads = networks();
        for (const char* placement : {"video", "rewardedVideo", "banner"})
            *ads.kavell().behaviour(placement) = {0.1f};
        ads.appLovin().interstitialBehaviour = {0.1f};
        ads.appLovin().rewardedBehaviour = {0.1f};
        ads.chartboost().interstitialBehaviour = {0.1f};
    }
    void start() {
        if (!world.loadScene(0))
            for (const std::string& line : world.log()) ADD_FAILURE() << line;
        // One frame, so that the manager's first run has started the networks.
        world.step();
    }
    vb::TestWorld world{{registerAdsTypes}};
    vb::AdNetworks& networks() { return *world.engine().system<vb::AdNetworks>(); }
    vb::AdBehaviour& kavellRewarded() { return *networks().kavell().behaviour("rewardedVideo"); }
    IntegrationManager& manager() { return *IntegrationManager::Instance(); }
    std::string onScreen() { return networks().presenter().showingWhat(); }
    // Runs slightly past the length of a headless show, so its result has been delivered on
    // return.
    void closeShow() { world.run(networks().presenter().headlessShowSeconds + 0.05f); }
};

TEST(RewardedVideoTest, OnlyAppLovinReadyStoresTheActionAndTheApprovalTextRunsIt) {
    Boot boot;
    // With no Kavell video, ShowRewardedVideo has to take its AppLovin branch.
    boot.kavellRewarded().loadFails = true;
    boot.start();
    boot.world.run(2.5f);
    IntegrationManager& m = boot.manager();
    ASSERT_TRUE(m.HasRewardedVideo());
    int paid = 0;
    m.ShowRewardedVideo([&] { ++paid; });
    EXPECT_EQ(boot.onScreen(), "AppLovin rewarded video");
    EXPECT_TRUE(m.rewardCallBack);
    EXPECT_EQ(paid, 0);
    // Handed straight to the handler while the video is still on screen, so this payment comes
    // from the text alone.
    m.onAppLovinEventReceived("REWARDAPPROVEDINFO|10.0");
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(boot.world.logged("REWARDAPPROVEDINFO|10.0"));

    boot.closeShow();  // the network's own approval at the end of the video pays again through the same
                       // action
    EXPECT_EQ(paid, 2);
    // Neither text pays: the first is not an approval, and the second has no bar and therefore no
    // amount, which is logged.
    m.onAppLovinEventReceived("VIDEOSTOPPED");
    m.onAppLovinEventReceived("REWARDAPPROVEDINFO");
    EXPECT_EQ(paid, 2);
    EXPECT_TRUE(boot.world.logged("AppLovin reward approval without a readable amount; nothing paid"));
}

// Repeats the same show with each result in a fresh world; all three must load again, but only
// Finished pays.
TEST(RewardedVideoTest, KavellFinishedPaysSkippedPaysNothingAndBothReload) {
    for (vb::AdShowResult result :
         {vb::AdShowResult::Finished, vb::AdShowResult::Skipped, vb::AdShowResult::Failed}) {
        SCOPED_TRACE(vb::adShowResultName(result));
        Boot boot;
        boot.kavellRewarded().result = result;
        boot.start();
        // Enough for Kavell's 0.1 s fill but short of AppLovin's start at 2 s, so Kavell is the
        // only network with a video.
        boot.world.run(0.5f);
        IntegrationManager& m = boot.manager();
        ASSERT_TRUE(m.RewardedAd);
        // Holding the old content keeps its address from being reused, so the pointer comparison
        // at the end really tells new content from old.
        auto shown = m.RewardedAd;
        int paid = 0;
        m.ShowRewardedVideo([&] { ++paid; });
        EXPECT_EQ(boot.onScreen(), "Kavell \"rewardedVideo\"");
        boot.closeShow();
        EXPECT_EQ(paid, result == vb::AdShowResult::Finished ? 1 : 0);
        boot.world.run(0.2f);
        EXPECT_TRUE(m.has(IntegrationManager::isAvailable::KavellRewarded)) << "loaded again after the show";
        EXPECT_TRUE(m.RewardedAd && m.RewardedAd != shown) << "the rewarded loader ran again";
    }
}

TEST(RewardedVideoTest, NothingReadyAsksForOneAndForgetsTheAction) {
    Boot boot;
    boot.kavellRewarded().loadFails = true;
    // Both networks fail at boot; AppLovin is allowed to fill again only after that, so the later
    // success must come from the load ShowRewardedVideo requested.
    boot.networks().appLovin().rewardedBehaviour = {0.1f, true};
    boot.start();
    boot.world.run(2.5f);
    IntegrationManager& m = boot.manager();
    boot.networks().appLovin().rewardedBehaviour = {0.1f, false};
    int paid = 0;
    m.ShowRewardedVideo([&] { ++paid; });
    EXPECT_EQ(boot.onScreen(), "");
    EXPECT_FALSE(m.rewardCallBack);
    boot.world.run(0.2f);
    EXPECT_TRUE(m.has(IntegrationManager::isAvailable::ApplovinRewarded));
    // A valid approval, yet nothing is paid, because the action was not stored when no video was
    // ready.
    m.onAppLovinEventReceived("REWARDAPPROVEDINFO|10.0");
    EXPECT_EQ(paid, 0);
}

TEST(BannerTest, FallsBackToAppLovinAtTheFortySecondTestWhenKavellNeverFills) {
    Boot boot;
    boot.networks().kavell().behaviour("banner")->loadFails = true;
    boot.start();  // the first test ran in this frame
    // Tests run every 0.5 s from the first frame. The 41st, at 20.0 s, leaves count at 41; the
    // 42nd, at 20.5 s, falls back. So 20.4 s is just before the switch and the next 0.2 s passes
    // it.
    boot.world.run(20.4f);
    IntegrationManager& m = boot.manager();
    EXPECT_FALSE(m.requestedApplovinBanner);
    EXPECT_EQ(m.count, 41);
    EXPECT_FALSE(boot.networks().presenter().bannerShown());
    boot.world.run(0.2f);
    EXPECT_TRUE(m.requestedApplovinBanner);
    EXPECT_EQ(m.count, 41);
    EXPECT_EQ(boot.networks().presenter().bannerNetwork(), "AppLovin");
    EXPECT_FALSE(boot.networks().presenter().bannerAtTop());
    EXPECT_TRUE(boot.networks().appLovin().bannerCentered());
    // Time for four more tests, had the sequence still been running.
    boot.world.run(2.0f);
    EXPECT_EQ(m.count, 41) << "the banner sequence ended";
}

TEST(BannerTest, KavellBannerShowsOnceReadyAndNoBannerRunsWhenTheSceneTurnsItOff) {
    Boot boot;
    // Ready at 1.2 s, so the test at 1.0 s misses it and the one at 1.5 s shows the banner, just
    // before the check at 1.6 s.
    boot.networks().kavell().behaviour("banner")->loadSeconds = 1.2f;
    boot.start();
    boot.world.run(1.6f);
    EXPECT_EQ(boot.networks().presenter().bannerNetwork(), "Kavell");
    EXPECT_FALSE(boot.manager().requestedApplovinBanner);

    Boot off;
    ASSERT_TRUE(off.world.loadScene(0));
    // Changed between loading and the first frame, because the manager reads UsingBanner in its
    // first run; start() would already have stepped past that.
    off.world.engine().find("Boot")->getComponent<AdIdsManager>()->UsingBanner = false;
    off.world.step();
    // Well beyond the 20.5 s fallback, so a running banner sequence would have shown itself by
    // now. A count of 0 means it was not started.
    off.world.run(25.0f);
    EXPECT_EQ(off.manager().count, 0);
    EXPECT_FALSE(off.networks().presenter().bannerShown());
}

// The account values must equal those the networks hold, while the banner placement still comes
// from the scene. The last loop checks that the SDK key does not appear in the log.
TEST(AdIdsManagerTest, AccountsComeFromTheAdsConfigurationNotTheScene) {
    Boot boot;
    boot.start();
    const AdIdsManager& ids = *boot.manager().config;
    const vb::AdAccounts& accounts = boot.networks().accounts();
    EXPECT_EQ(ids.kavellAdsKey, accounts.kavellGameId);
    EXPECT_EQ(ids.appLovinSdkKey, accounts.appLovinSdkKey);
    EXPECT_EQ(ids.appID, accounts.chartboostAppId);
    EXPECT_EQ(ids.appSignature, accounts.chartboostAppSignature);
    EXPECT_EQ(ids.BannerPlacemenId, "banner");
    for (const std::string& line : boot.world.log())
        EXPECT_EQ(line.find(accounts.appLovinSdkKey), std::string::npos);
}

}  // namespace
