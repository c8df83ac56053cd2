#pragma once
// The boot and ad placement manager. It lives on the boot entity with its AdIdsManager, survives every
// scene load, starts the three ad networks, loads the main menu five seconds after its first run, shows
// the interstitial the placement table picks for a game event, and pays rewarded videos through the
// success action it is given.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ads/AdIdsManager.h"
#include "ads/EventName.h"
#include "platform/adnetworks/AdSlot.h"
#include "platform/core/Engine.h"

namespace vb {
class KavellContent;
class AdNetworks;
}  // namespace vb

class IntegrationManager : public vb::Component {
public:
    enum class adRequest { Chartboost = 0, Applovin = 1, Kavell = 2 };
    enum class isAvailable {
        KavellRewarded = 0,
        KavellInterstitial = 1,
        ApplovinInterstitial = 2,
        ApplovinRewarded = 3,
        Chartboost = 4,
    };
    struct InitializeStatus {
        bool KavellAds = false;
        bool Applovin = false;
        bool ChartBoost = false;
    };
    using Action = std::function<void()>;

    static inline const std::string kInterstitialPlacement = "video";
    static inline const std::string kRewardedPlacement = "rewardedVideo";

    static void describe(vb::TypeInfo<IntegrationManager>& t);

    static IntegrationManager* Instance() { return instance_.get(); }

    vb::Ref<AdIdsManager> config;
    InitializeStatus isInitialized;
    Action rewardCallBack;
    std::shared_ptr<vb::KavellContent> RewardedAd;
    std::shared_ptr<vb::KavellContent> Interstital;
    int count = 0;
    bool requestedApplovinBanner = false;

    // Per event, the networks to try in order.
    static const std::vector<std::vector<adRequest>>& AdPlacement();

    void GameEvent(EventName request);
    bool HasRewardedVideo();
    void ShowRewardedVideo(Action successCallBack);
    static std::span<const adRequest> placement(EventName request);  // empty outside the table
    bool showAd(adRequest request);
    bool has(isAvailable request);
    void SetEvent(const std::string& eventName);

    // Delayed calls, by these names.
    void LoadMainMenu();
    void IntializeApplovin();
    void LoadKavellInterstitial();
    void LoadAppLovinInterstital();

    void InitializeAds();
    void initializeKavellAds();
    void initializeChartBoost();
    void LoadAppLovinRewarded();
    void LoadKavellRewarded();
    void RequestApplovinBanner();
    bool RequestChartboostAd();
    bool ShowChartboost();
    void ShowChartboostAd();
    bool ShowApplovinInterstial();
    void ShowApplovinRewarded(Action successCallBack);
    bool ShowKavellSkippable();
    void ShowKavellAd_RewardedVideo(Action action);

    void AdFinished(vb::AdShowResult result);
    void FailInterstitialLoad(const std::string& location, const std::string& error);
    void onAppLovinEventReceived(const std::string& ev);

    vb::Sequence ShowAdWhenReady();
    vb::Sequence LoadRewardedAd();
    vb::Sequence ShowBannerWhenReady();

    void onCreate() override;
    void onFirstRun() override;
    void onDestroy() override;

private:
    static inline vb::Ref<IntegrationManager> instance_;
    vb::AdNetworks& networks() const;
    void gameEventByValue(int request) { GameEvent(static_cast<EventName>(request)); }
    void setEventByValue(std::string eventName) { SetEvent(eventName); }

    int appLovinListener_ = 0;
    int chartboostListener_ = 0;
};
