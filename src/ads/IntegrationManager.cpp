/*
 * Starts the ad networks from the boot entity, moves on to the main menu and afterwards shows
 * interstitials and rewarded videos on request. The first run starts Kavell and Chartboost at once
 * and schedules AppLovin and the menu as delayed calls. Polling sequences store Kavell content in
 * Interstital and RewardedAd, which the show methods later use. A game event walks its row of the
 * placement table until one network shows something, and a network with nothing ready is asked to
 * load. For rewarded videos the success action waits in rewardCallBack until the network reports
 * the result.
 */
#include "ads/IntegrationManager.h"

#include <cstdlib>

#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneManager.h"

namespace {
constexpr int kMainMenuBuildIndex = 1;
constexpr float kMainMenuDelay = 5.0f;
// Counted in seconds from the first run, like the menu delay.
constexpr float kAppLovinDelay = 2.0f;
constexpr float kReloadDelay = 10.0f;
constexpr float kInterstitialPoll = 0.25f;
constexpr float kBannerPoll = 0.5f;
constexpr int kBannerPollsBeforeFallback = 40;
}  // namespace

// The strings passed to invoke() must match the names registered here, including the spellings
// IntializeApplovin and LoadAppLovinInterstital. GameEvent and SetEvent are bound to wrappers that
// take an int and a string by value.
void IntegrationManager::describe(vb::TypeInfo<IntegrationManager>& t) {
    t.method("LoadMainMenu", &IntegrationManager::LoadMainMenu)
        .method("IntializeApplovin", &IntegrationManager::IntializeApplovin)
        .method("LoadKavellInterstitial", &IntegrationManager::LoadKavellInterstitial)
        .method("LoadAppLovinInterstital", &IntegrationManager::LoadAppLovinInterstital)
        .method("LoadKavellRewarded", &IntegrationManager::LoadKavellRewarded)
        .method("GameEvent", &IntegrationManager::gameEventByValue)
        .method("SetEvent", &IntegrationManager::setEventByValue);
}

vb::AdNetworks& IntegrationManager::networks() const {
    return vb::AdNetworks::current();
}

// ---- boot -------------------------------------------------------------------------------------------

void IntegrationManager::onCreate() {
    // May be empty; InitializeAds then skips the networks and only the main menu load remains.
    config = getComponent<AdIdsManager>();
    // LoadMainMenu replaces the scene this entity came from, and the pending reloads and network
    // listeners have to outlive that.
    engine().keepAcrossLoads(entity());
    instance_ = this;
}

void IntegrationManager::onFirstRun() {
    isInitialized = InitializeStatus{};
    InitializeAds();
}

// Zero means "not subscribed": the start methods test the ids against it before adding a listener,
// so they are cleared once the listeners are removed.
void IntegrationManager::onDestroy() {
    vb::AdNetworks& ads = networks();
    if (appLovinListener_) ads.appLovin().eventMessages.remove(appLovinListener_);
    if (chartboostListener_) ads.chartboost().didFailToLoadInterstitial.remove(chartboostListener_);
    appLovinListener_ = chartboostListener_ = 0;
}

void IntegrationManager::InitializeAds() {
    vb::Time::setTimeScale(1.0f);
    // Scheduled before the config check, so the game still reaches the menu when there are no ad
    // settings.
    invoke("LoadMainMenu", kMainMenuDelay);
    if (!config) return;
    initializeKavellAds();
    initializeChartBoost();
    invoke("IntializeApplovin", kAppLovinDelay);
}

void IntegrationManager::LoadMainMenu() {
    vb::SceneManager::current().loadScene(kMainMenuBuildIndex);
}

void IntegrationManager::initializeKavellAds() {
    AdIdsManager* cfg = config.get();
    if (!cfg) return;
    vb::KavellAds& kavell = networks().kavell();
    kavell.initialize(cfg->kavellAdsKey, cfg->TestMode);
    kavell.initializePlacements(cfg->kavellAdsKey, cfg->TestMode);
    // Takes the network's own answer, whereas the other two flags are set to true once their start
    // calls have been made.
    isInitialized.KavellAds = kavell.isInitialized();
    start("ShowAdWhenReady", ShowAdWhenReady());
    start("LoadRewardedAd", LoadRewardedAd());
    if (cfg->UsingBanner) start("ShowBannerWhenReady", ShowBannerWhenReady());
}

void IntegrationManager::initializeChartBoost() {
    AdIdsManager* cfg = config.get();
    if (!cfg) return;
    vb::Chartboost& chartboost = networks().chartboost();
    chartboost.createWithAppId(cfg->appID, cfg->appSignature);
    chartboost.setAutoCacheAds(true);
    chartboost.cacheInterstitial(vb::Chartboost::kDefaultLocation);
    // The id check keeps a second call from adding a second listener. The callback holds a Ref and
    // tests it, so a late failure does nothing if the manager is gone.
    if (!chartboostListener_) {
        vb::Ref<IntegrationManager> self(this);
        chartboostListener_ =
            chartboost.didFailToLoadInterstitial.add([self](std::string location, std::string error) {
                if (IntegrationManager* m = self.get()) m->FailInterstitialLoad(location, error);
            });
    }
    isInitialized.ChartBoost = true;
}

// Runs by name two seconds after the first run. The listener is added before the SDK starts so
// that events raised during the start are heard, and both loads come after the key and the start
// call.
void IntegrationManager::IntializeApplovin() {
    AdIdsManager* cfg = config.get();
    if (!cfg) return;
    vb::AppLovin& appLovin = networks().appLovin();
    if (!appLovinListener_) {
        vb::Ref<IntegrationManager> self(this);
        appLovinListener_ = appLovin.eventMessages.add([self](std::string ev) {
            if (IntegrationManager* m = self.get()) m->onAppLovinEventReceived(ev);
        });
    }
    appLovin.setSdkKey(cfg->appLovinSdkKey);
    appLovin.initializeSdk();
    isInitialized.Applovin = true;
    LoadAppLovinInterstital();
    LoadAppLovinRewarded();
}

// ---- loaders ----------------------------------------------------------------------------------------

vb::Sequence IntegrationManager::ShowAdWhenReady() {
    // Shows nothing itself: it checks every 0.25 s until the placement has showable content and
    // leaves that in Interstital for ShowKavellSkippable.
    vb::KavellAds& kavell = networks().kavell();
    for (;;) {
        if (kavell.placementReady(kInterstitialPlacement)) {
            Interstital = kavell.getPlacementContent(kInterstitialPlacement);
            if (Interstital && Interstital->showable()) co_return;
        }
        // Content that cannot be shown is asked for again after the same pause, never within the frame.
        co_await vb::seconds(kInterstitialPoll);
    }
}

// Tests once per frame with no time limit, so it goes on waiting while the placement stays empty.
// RewardedAd keeps its earlier content until new content replaces it.
vb::Sequence IntegrationManager::LoadRewardedAd() {
    vb::KavellAds& kavell = networks().kavell();
    while (!kavell.placementReady(kRewardedPlacement)) co_await vb::nextFrame();
    RewardedAd = kavell.getPlacementContent(kRewardedPlacement);
}

vb::Sequence IntegrationManager::ShowBannerWhenReady() {
    vb::KavellAds& kavell = networks().kavell();
    for (;;) {
        // Read again on every pass, because the component may have gone during the wait.
        AdIdsManager* cfg = config.get();
        if (!cfg) co_return;
        if (kavell.isReady(cfg->BannerPlacemenId)) {
            // Once AppLovin has been asked for the banner, Kavell must not put up a second one.
            if (!requestedApplovinBanner) {
                kavell.setBannerPosition(cfg->bannerPosition == AdIdsManager::BannerPosition::Bottom
                                             ? vb::KavellBannerPosition::BottomCenter
                                             : vb::KavellBannerPosition::TopCenter);
                kavell.showBanner(cfg->BannerPlacemenId);
            }
            co_return;
        }
        // count goes up once per failed test, so the first test sees 0 and the 42nd sees 41, the
        // first value above 40. At half a second a test, the fallback comes about 20.5 s after the
        // first one.
        if (count > kBannerPollsBeforeFallback) {
            RequestApplovinBanner();
            requestedApplovinBanner = true;
            co_return;
        }
        ++count;
        co_await vb::seconds(kBannerPoll);
    }
}

void IntegrationManager::LoadKavellInterstitial() {
    start("ShowAdWhenReady", ShowAdWhenReady());
}

void IntegrationManager::LoadKavellRewarded() {
    start("LoadRewardedAd", LoadRewardedAd());
}

// Called at the start, ten seconds after a show, and whenever a show finds nothing preloaded.
void IntegrationManager::LoadAppLovinInterstital() {
    vb::AppLovin& appLovin = networks().appLovin();
    appLovin.preloadInterstitial();
    (void)appLovin.hasPreloadedInterstitial();
}

void IntegrationManager::LoadAppLovinRewarded() {
    networks().appLovin().loadRewardedInterstitial();
}

void IntegrationManager::RequestApplovinBanner() {
    AdIdsManager* cfg = config.get();
    // Without a config the banner goes to the bottom, the same as the field's default.
    bool bottom = !cfg || cfg->bannerPosition == AdIdsManager::BannerPosition::Bottom;
    vb::AppLovin& appLovin = networks().appLovin();
    appLovin.setBannerPosition(vb::AppLovin::kCenter, bottom ? vb::AppLovin::kBottom : vb::AppLovin::kTop);
    appLovin.showBanner();
}

// Returns false in every case, meaning "nothing shown"; ShowChartboost passes that on so that
// GameEvent tries the next network. An interstitial already cached is not requested again.
bool IntegrationManager::RequestChartboostAd() {
    vb::Chartboost& chartboost = networks().chartboost();
    if (!chartboost.hasInterstitial(vb::Chartboost::kDefaultLocation))
        chartboost.cacheInterstitial(vb::Chartboost::kDefaultLocation);
    return false;
}

// Asks for the default location again, whichever location failed.
void IntegrationManager::FailInterstitialLoad(const std::string&, const std::string&) {
    RequestChartboostAd();
}

// ---- interstitials ----------------------------------------------------------------------------------

const std::vector<std::vector<IntegrationManager::adRequest>>& IntegrationManager::AdPlacement() {
    using A = adRequest;
    // Built on the first call and kept for the whole run, which is why placement() can hand out
    // spans into it.
    static const std::vector<std::vector<A>> table = [] {
        const std::vector<A> kavellFirst{A::Kavell, A::Applovin, A::Chartboost};
        const std::vector<A> chartboostFirst{A::Chartboost, A::Applovin, A::Kavell};
        const std::pair<EventName, const std::vector<A>*> rows[] = {
            {EventName::OnLoading, &kavellFirst},        {EventName::OnHomeButton, &kavellFirst},
            {EventName::OnNextButton, &kavellFirst},     {EventName::OnReplayButton, &kavellFirst},
            {EventName::OnGamePause, &kavellFirst},      {EventName::OnGameFail, &kavellFirst},
            {EventName::OnGameComplete, &kavellFirst},   {EventName::OnMoreGames, &chartboostFirst},
            {EventName::OnExitScreen, &chartboostFirst}, {EventName::OnSettingsScreen, &kavellFirst},
        };
        // Indexed by event value; an event without a row has an empty list.
        std::vector<std::vector<A>> t;
        for (const auto& [event, networks] : rows) {
            size_t index = static_cast<size_t>(event);
            // Grows the table to fit the highest event seen, so rows may be listed in any order.
            // OnSettingsScreen, value 9, brings it to ten entries.
            if (t.size() <= index) t.resize(index + 1);
            t[index] = *networks;
        }
        return t;
    }();
    return table;
}

std::span<const IntegrationManager::adRequest> IntegrationManager::placement(EventName request) {
    // Compared as a signed int so that -1 is caught by the lower bound; converted to size_t first,
    // it would become a huge index.
    int index = static_cast<int>(request);
    const auto& table = AdPlacement();
    if (index < 0 || index >= static_cast<int>(table.size())) return {};
    return table[static_cast<size_t>(index)];
}

// Stops at the first network that shows. For OnGamePause with only AppLovin ready, Kavell returns
// false and restarts its loader, AppLovin shows, and Chartboost is not tried. An event outside the
// table does nothing.
void IntegrationManager::GameEvent(EventName request) {
    for (adRequest network : placement(request))
        if (showAd(network)) return;
}

bool IntegrationManager::showAd(adRequest request) {
    switch (request) {
        case adRequest::Chartboost:
            return ShowChartboost();
        case adRequest::Applovin:
            return ShowApplovinInterstial();
        case adRequest::Kavell:
            return ShowKavellSkippable();
    }
    return false;
}

// Needs both our started flag and the network's readiness. KavellInterstitial asks isReady()
// without naming a placement, so ShowKavellSkippable checks the stored content as well.
bool IntegrationManager::has(isAvailable request) {
    vb::AdNetworks& ads = networks();
    switch (request) {
        case isAvailable::KavellRewarded:
            return isInitialized.KavellAds && ads.kavell().isReady(kRewardedPlacement);
        case isAvailable::KavellInterstitial:
            return isInitialized.KavellAds && ads.kavell().isReady();
        case isAvailable::ApplovinInterstitial:
            return isInitialized.Applovin && ads.appLovin().hasPreloadedInterstitial();
        case isAvailable::ApplovinRewarded:
            return isInitialized.Applovin && ads.appLovin().isRewardedInterstitialReady();
        case isAvailable::Chartboost:
            return isInitialized.ChartBoost &&
                   ads.chartboost().hasInterstitial(vb::Chartboost::kDefaultLocation);
    }
    return false;
}

bool IntegrationManager::ShowChartboost() {
    if (!has(isAvailable::Chartboost)) return RequestChartboostAd();
    ShowChartboostAd();
    return true;
}

void IntegrationManager::ShowChartboostAd() {
    networks().chartboost().showInterstitial(vb::Chartboost::kDefaultLocation);
}

// True means an interstitial was put on screen. On false a load has been requested, so a later
// event may find one.
bool IntegrationManager::ShowApplovinInterstial() {
    if (!has(isAvailable::ApplovinInterstitial)) {
        LoadAppLovinInterstital();
        return false;
    }
    networks().appLovin().showInterstitial();
    invoke("LoadAppLovinInterstital", kReloadDelay);
    return true;
}

bool IntegrationManager::ShowKavellSkippable() {
    // Readiness alone is not enough: the loader must also have stored content that can still be
    // shown. If any test fails, the loader is started again.
    if (!has(isAvailable::KavellInterstitial) || !Interstital || !Interstital->showable()) {
        start("ShowAdWhenReady", ShowAdWhenReady());
        return false;
    }
    Interstital->show(vb::KavellShowCallbacks{});
    invoke("LoadKavellInterstitial", kReloadDelay);
    return true;
}

// ---- rewarded videos --------------------------------------------------------------------------------

bool IntegrationManager::HasRewardedVideo() {
    return has(isAvailable::KavellRewarded) || has(isAvailable::ApplovinRewarded);
}

// Prefers Kavell, then AppLovin. With neither ready it asks both to load and drops the action, so
// callers should check HasRewardedVideo() first; the action is not kept for a later video.
void IntegrationManager::ShowRewardedVideo(Action successCallBack) {
    if (has(isAvailable::KavellRewarded) && RewardedAd) {
        ShowKavellAd_RewardedVideo(std::move(successCallBack));
    } else if (has(isAvailable::ApplovinRewarded)) {
        // Kavell had no usable video, so its loader is started again while AppLovin's plays.
        start("LoadRewardedAd", LoadRewardedAd());
        ShowApplovinRewarded(std::move(successCallBack));
    } else {
        LoadAppLovinRewarded();
        start("LoadRewardedAd", LoadRewardedAd());
    }
}

void IntegrationManager::ShowApplovinRewarded(Action successCallBack) {
    // Stored before the show, because the approval comes back through onAppLovinEventReceived,
    // which carries no action of its own.
    rewardCallBack = std::move(successCallBack);
    networks().appLovin().showRewardedInterstitial();
}

// Needs a non-null RewardedAd, which ShowRewardedVideo has tested. The result callback goes
// through a Ref, so it is ignored if the manager is gone.
void IntegrationManager::ShowKavellAd_RewardedVideo(Action action) {
    rewardCallBack = std::move(action);
    vb::Ref<IntegrationManager> self(this);
    RewardedAd->show([self](vb::AdShowResult result) {
        if (IntegrationManager* m = self.get()) m->AdFinished(result);
    });
}

// Only a finished video pays; a skipped or failed one pays nothing. Each result starts the loader
// for the next video.
void IntegrationManager::AdFinished(vb::AdShowResult result) {
    if (result == vb::AdShowResult::Finished && rewardCallBack) rewardCallBack();
    start("LoadRewardedAd", LoadRewardedAd());
}

// Logs each event but acts only on reward approvals, whose amount stands between the first bar and
// the next one or the end of the text.
void IntegrationManager::onAppLovinEventReceived(const std::string& ev) {
    vb::log(ev);
    if (ev.find("REWARDAPPROVEDINFO") == std::string::npos) return;
    size_t bar = ev.find('|');
    // For "REWARDAPPROVEDINFO|10.0" the bar is at 18 and there is no second one, so substr takes
    // the rest, "10.0". A second bar at 21 would give a length of 21 - 18 - 1 = 2.
    std::string amount =
        bar == std::string::npos ? std::string() : ev.substr(bar + 1, ev.find('|', bar + 1) - bar - 1);
    char* end = nullptr;
    std::strtod(amount.c_str(), &end);
    // strtod must consume the whole text, so "10x" is refused. Empty text needs its own test,
    // since there the end pointer equals the start and would pass. The number only has to be
    // readable; its value is not used.
    if (amount.empty() || end != amount.c_str() + amount.size()) {
        vb::log("AppLovin reward approval without a readable amount; nothing paid: " + ev);
        return;
    }
    if (rewardCallBack) rewardCallBack();
}

void IntegrationManager::SetEvent(const std::string& eventName) {
    networks().analytics().customEvent(eventName);
}
