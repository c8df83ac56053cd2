/*
 * Drives the simulated ad networks inside a test world, from reading their configuration through
 * loads and shows to the callbacks at the end. The network cases set short load times, start a
 * network, move the clock on with run() and compare what the callbacks collected, in exact order.
 * Run lengths sit just above the durations they wait for, so changing a duration means changing
 * the matching run. Load settings have to be in place before the load is requested, because a slot
 * fixes its due time and its outcome at that moment.
 */
#include "platform/adnetworks/AdNetworks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vb {
namespace {

struct AdWorld {
    TestWorld world{{registerAdNetworkTypes}};
    // Has to stay below world: members are initialised in declaration order, and this reference is
    // taken from the engine that world builds.
    AdNetworks& ads = *world.engine().system<AdNetworks>();
};

TEST(AdConfigTest, ShippedFileHasAccountsForEveryNetwork) {
    AdWorld w;
    EXPECT_FALSE(w.world.logged("assets/config/ads.json"));
    EXPECT_FALSE(w.ads.accounts().kavellGameId.empty());
    EXPECT_FALSE(w.ads.accounts().appLovinSdkKey.empty());
    EXPECT_FALSE(w.ads.accounts().chartboostAppId.empty());
    EXPECT_FALSE(w.ads.accounts().chartboostAppSignature.empty());
    // behaviour() gives null for an id that was not configured, so these two lines require both
    // placements to be present.
    ASSERT_NE(w.ads.kavell().behaviour("video"), nullptr);
    ASSERT_NE(w.ads.kavell().behaviour("rewardedVideo"), nullptr);
}

// Each case holds one fault and has to yield exactly one message, made of the source name, the
// dotted path of the entry and the reason.
TEST(AdConfigTest, BadEntriesAreNamedAndLeaveTheRestRead) {
    struct Case {
        const char* json;
        const char* line;
    };
    const Case cases[] = {
        {R"({"kavell": {"placements": {"video": {"loadSeconds": -1}}}})",
         "ads.json: kavell.placements.video.loadSeconds: expected a number of seconds from 0"},
        {R"({"appLovin": {"rewarded": {"result": "Paid"}}})",
         "ads.json: appLovin.rewarded.result: expected \"Failed\", \"Skipped\" or \"Finished\""},
        {R"({"chartboost": {"interstitial": {"loadFail": true}}})",
         "ads.json: chartboost.interstitial.loadFail: unknown setting"},
        {R"({"accounts": {"kavell": {"gameId": 42}}})",
         "ads.json: accounts.kavell.gameId: expected a string"},
        {R"([1, 2])", "ads.json: expected an object"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        AdConfig::parse(nlohmann::json::parse(c.json), "ads.json", errors);
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_EQ(errors[0], c.line);
    }
    // One document with a bad and a good entry: the text "x" is rejected and headlessSeconds keeps
    // its default of 3, while the loadSeconds of 4 next to it is still read.
    std::vector<std::string> errors;
    AdConfig config = AdConfig::parse(
        nlohmann::json::parse(
            R"({"show": {"headlessSeconds": "x"}, "chartboost": {"interstitial": {"loadSeconds": 4}}})"),
        "ads.json", errors);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FLOAT_EQ(config.headlessShowSeconds, 3.0f);
    EXPECT_FLOAT_EQ(config.chartboostInterstitial.loadSeconds, 4.0f);
}

TEST(KavellTest, PlacementsLoadAfterStartAndAShowReportsTheConfiguredResult) {
    AdWorld w;
    KavellAds& kavell = w.ads.kavell();
    // Set before initialize(), which requests the loads at once; a later change of loadSeconds
    // would miss the first load.
    kavell.behaviour("rewardedVideo")->loadSeconds = 0.5f;
    kavell.behaviour("rewardedVideo")->result = AdShowResult::Skipped;
    w.ads.presenter().headlessShowSeconds = 1.0f;

    // An empty game id is refused without marking the network as started, so the call with a real
    // id below still takes effect.
    kavell.initialize("", false);
    EXPECT_FALSE(kavell.isInitialized());
    EXPECT_TRUE(w.world.logged("Kavell: initialise refused: no game id"));
    kavell.initialize(w.ads.accounts().kavellGameId, true);
    // Both starts are needed: isReady() depends on the first, placementReady() and
    // getPlacementContent() on the second. The loads already running from the first are not
    // restarted.
    kavell.initializePlacements(w.ads.accounts().kavellGameId, true);
    EXPECT_TRUE(kavell.isInitialized());
    EXPECT_FALSE(kavell.placementReady("rewardedVideo"));
    EXPECT_EQ(kavell.getPlacementContent("rewardedVideo"), nullptr);
    // 0.55 s passes the 0.5 s load with a small margin for the frame steps.
    w.world.run(0.55f);
    ASSERT_TRUE(kavell.isReady("rewardedVideo"));
    EXPECT_FALSE(kavell.isReady("nonsense"));

    auto content = kavell.getPlacementContent("rewardedVideo");
    ASSERT_TRUE(content && content->showable());
    std::vector<AdShowResult> results;
    content->show([&](AdShowResult r) { results.push_back(r); });
    EXPECT_TRUE(w.ads.presenter().showing());
    EXPECT_FALSE(kavell.isReady("rewardedVideo"));  // spent by the show
    // The slot is already showing, so this call reports Failed before it returns. That is why
    // Failed stands ahead of the Skipped of the first show, which arrives only when that show
    // closes.
    content->show([&](AdShowResult r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Failed});  // nothing ready for a second one
    w.world.run(1.05f);
    EXPECT_EQ(results, (std::vector<AdShowResult>{AdShowResult::Failed, AdShowResult::Skipped}));
    EXPECT_FALSE(w.ads.presenter().showing());
    // The reload was requested as the show closed, so another 0.55 s covers its 0.5 s.
    w.world.run(0.55f);
    EXPECT_TRUE(kavell.isReady("rewardedVideo")) << "a placement loads again after its show";
}

TEST(AppLovinTest, RewardedShowSpeaksEachStepAndTheRewardWithItsAmount) {
    AdWorld w;
    AppLovin& appLovin = w.ads.appLovin();
    std::vector<std::string> heard;
    appLovin.eventMessages.add([&](std::string ev) { heard.push_back(ev); });
    appLovin.rewardedBehaviour.loadSeconds = 0.2f;
    // Sets loadSeconds to 0.1 and loadFails to true; the remaining fields take their defaults.
    appLovin.interstitialBehaviour = {0.1f, true};

    // Refused before the start and leaves no slot behind, so the same load has to be asked for
    // again after initializeSdk().
    appLovin.loadRewardedInterstitial();
    EXPECT_TRUE(w.world.logged("AppLovin: rewarded load ignored: the SDK has not started"));
    appLovin.setSdkKey(w.ads.accounts().appLovinSdkKey);
    appLovin.initializeSdk();
    appLovin.loadRewardedInterstitial();
    appLovin.preloadInterstitial();
    // Within 0.25 s the interstitial fails at about 0.1 s and the rewarded ad is ready at about
    // 0.2 s, which gives LOADFAILED before LOADEDINTER in the list below.
    w.world.run(0.25f);
    EXPECT_TRUE(appLovin.isRewardedInterstitialReady());
    EXPECT_FALSE(appLovin.hasPreloadedInterstitial());
    appLovin.showRewardedInterstitial();
    w.world.run(3.05f);
    EXPECT_EQ(heard, (std::vector<std::string>{"LOADFAILED", "LOADEDINTER", "DISPLAYEDINTER", "VIDEOBEGAN",
                                               "REWARDAPPROVEDINFO|10.0", "VIDEOSTOPPED", "HIDDENINTER"}));
}

TEST(ChartboostTest, FailedCacheIsReportedAndAutoCacheRefillsAfterAShow) {
    AdWorld w;
    Chartboost& chartboost = w.ads.chartboost();
    std::vector<std::string> failures;
    chartboost.didFailToLoadInterstitial.add(
        [&](std::string location, std::string error) { failures.push_back(location + " " + error); });
    chartboost.createWithAppId(w.ads.accounts().chartboostAppId, w.ads.accounts().chartboostAppSignature);
    chartboost.interstitialBehaviour = {0.1f, true};
    chartboost.cacheInterstitial(Chartboost::kDefaultLocation);
    w.world.run(0.15f);
    EXPECT_EQ(failures, std::vector<std::string>{"Default NO_AD_FOUND"});

    // Only the failure is switched off, the 0.1 s load time stays. A failed slot accepts a new
    // request, so the same location can be cached again.
    chartboost.interstitialBehaviour.loadFails = false;
    chartboost.setAutoCacheAds(true);
    chartboost.cacheInterstitial(Chartboost::kDefaultLocation);
    w.world.run(0.15f);
    ASSERT_TRUE(chartboost.hasInterstitial(Chartboost::kDefaultLocation));
    chartboost.showInterstitial(Chartboost::kDefaultLocation);
    EXPECT_FALSE(chartboost.hasInterstitial(Chartboost::kDefaultLocation));
    w.world.run(3.05f);
    // With a show of 3 s the refill is requested at about 3.0 s and due at about 3.1 s, so after
    // 3.05 s it is still loading. A longer run would find it ready and caching() false.
    EXPECT_TRUE(chartboost.caching(Chartboost::kDefaultLocation));
}

TEST(AdPresenterTest, WindowedShowIsAFullScreenPanelThatItsCloseButtonEnds) {
    AdWorld w;
    AdPresenter& presenter = w.ads.presenter();
    // Forces the panel even in a run without a window, so that its entities can be inspected.
    presenter.useOverlay = true;
    int closed = 0;
    ASSERT_TRUE(presenter.present("Kavell", "\"video\"", [&] { ++closed; }));
    // The refused show must drop its callback: had it been kept, closed would end up at 100 or
    // more instead of 1.
    EXPECT_FALSE(presenter.present("AppLovin", "interstitial", [&] { closed += 100; }));
    Entity* overlay = presenter.overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->keptAcrossLoads());
    Entity* title = overlay->findDescendant("Title");
    ASSERT_TRUE(title && title->getComponent<Text>());
    EXPECT_EQ(title->getComponent<Text>()->text, "Advertisement");

    w.world.run(10.0f);  // a panel waits for the player
    EXPECT_EQ(closed, 0);
    Entity* close = overlay->findDescendant("Close");
    ASSERT_TRUE(close && close->getComponent<Button>());
    close->getComponent<Button>()->click();
    w.world.step();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(presenter.showing());
    EXPECT_EQ(presenter.overlay(), nullptr);
    EXPECT_EQ(w.world.engine().find("Advertisement"), nullptr);
}

}  // namespace
}  // namespace vb
