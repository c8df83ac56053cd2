#pragma once
// The simulated AppLovin network: an SDK started with a key, interstitials and rewarded (incentivised)
// interstitials per zone that load when asked, a banner, and event texts for each step of a show:
// "LOADEDINTER", "LOADFAILED", "DISPLAYEDINTER", "VIDEOBEGAN", "REWARDAPPROVEDINFO|<amount>",
// "VIDEOSTOPPED" and "HIDDENINTER". An empty zone id is the default zone.
#include <map>
#include <string>
#include <string_view>

#include "platform/adnetworks/AdSlot.h"
#include "platform/core/Event.h"

namespace vb {

class AdPresenter;

class AppLovin {
public:
    // Banner position values: a coordinate of -10000 centres, -40000 is the top edge, -50000 the bottom.
    static constexpr float kCenter = -10000.0f;
    static constexpr float kTop = -40000.0f;
    static constexpr float kBottom = -50000.0f;

    AppLovin(AdPresenter& presenter, const AdBehaviour& interstitial, const AdBehaviour& rewarded,
             float rewardAmount);

    void setSdkKey(const std::string& key) { sdkKey_ = key; }
    void initializeSdk();
    bool initialized() const { return started_; }

    void preloadInterstitial(std::string_view zoneId = {});
    bool hasPreloadedInterstitial(std::string_view zoneId = {}) const;
    void showInterstitial(std::string_view zoneId = {});

    void loadRewardedInterstitial(std::string_view zoneId = {});
    bool isRewardedInterstitialReady(std::string_view zoneId = {}) const;
    void showRewardedInterstitial(std::string_view zoneId = {});

    void showBanner();
    void setBannerPosition(float x, float y);

    Event<std::string> eventMessages;  // the texts above, delivered as they happen

    // ---- the simulation ------------------------------------------------------------------------------
    AdBehaviour interstitialBehaviour;
    AdBehaviour rewardedBehaviour;
    float rewardAmount;
    bool bannerAtTop() const { return bannerY_ == kTop; }
    bool bannerCentered() const { return bannerX_ == kCenter; }
    void update(double now);

private:
    bool usable(const char* what) const;
    void say(const std::string& text) { eventMessages.invoke(text); }
    void show(std::map<std::string, AdSlot, std::less<>>& slots, std::string_view zoneId, bool rewarded);
    void updateSlots(std::map<std::string, AdSlot, std::less<>>& slots, double now);

    AdPresenter& presenter_;
    std::string sdkKey_;
    bool started_ = false;
    double now_ = 0.0;
    std::map<std::string, AdSlot, std::less<>> interstitials_;
    std::map<std::string, AdSlot, std::less<>> rewarded_;
    float bannerX_ = kCenter;
    float bannerY_ = kBottom;
};

}  // namespace vb
