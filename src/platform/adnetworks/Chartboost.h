#pragma once
// The simulated Chartboost network: created with an app id and signature, it caches interstitials per
// location when asked (and after each show while auto-caching is on) and reports a failed load.
#include <map>
#include <string>
#include <string_view>

#include "platform/adnetworks/AdSlot.h"
#include "platform/core/Event.h"

namespace vb {

class AdPresenter;

class Chartboost {
public:
    static inline const std::string kDefaultLocation = "Default";
    static inline const std::string kNoAdFound = "NO_AD_FOUND";

    Chartboost(AdPresenter& presenter, const AdBehaviour& interstitial);

    void createWithAppId(const std::string& appId, const std::string& appSignature);
    bool created() const { return created_; }
    void setAutoCacheAds(bool on) { autoCache_ = on; }
    bool autoCacheAds() const { return autoCache_; }
    void cacheInterstitial(const std::string& location);
    bool hasInterstitial(const std::string& location) const;
    void showInterstitial(const std::string& location);

    Event<std::string, std::string> didFailToLoadInterstitial;  // location, error

    // ---- the simulation ------------------------------------------------------------------------------
    AdBehaviour interstitialBehaviour;
    bool caching(const std::string& location) const;
    void update(double now);

private:
    AdPresenter& presenter_;
    bool created_ = false;
    bool autoCache_ = false;
    double now_ = 0.0;
    std::map<std::string, AdSlot, std::less<>> interstitials_;
};

}  // namespace vb
