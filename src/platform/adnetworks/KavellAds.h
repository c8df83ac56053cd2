#pragma once
// The simulated Kavell network: an SDK started with a game id, placements ("video", "rewardedVideo", a
// banner placement, ...) that load by themselves once it has started and again after each show, a
// placement service that hands out showable content, and a banner.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/adnetworks/AdSlot.h"

namespace vb {

class AdPresenter;
class KavellAds;

enum class KavellBannerPosition { TopCenter, BottomCenter };

struct KavellShowCallbacks {
    std::function<void()> started;
    std::function<void(AdShowResult)> finished;
};

// What the placement service hands out for a placement that is ready.
class KavellContent {
public:
    KavellContent(std::weak_ptr<KavellAds> network, std::string placementId, bool showable)
        : network_(std::move(network)), placementId_(std::move(placementId)), showable_(showable) {}

    const std::string& placementId() const { return placementId_; }
    bool showable() const { return showable_; }  // false: content of another kind, which cannot be shown

    void show(KavellShowCallbacks callbacks = {});
    void show(std::function<void(AdShowResult)> finished);

private:
    std::weak_ptr<KavellAds> network_;
    std::string placementId_;
    bool showable_;
};

class KavellAds : public std::enable_shared_from_this<KavellAds> {
public:
    KavellAds(AdPresenter& presenter, std::string defaultPlacement,
              const std::map<std::string, AdBehaviour, std::less<>>& placements);

    // ---- the SDK -----------------------------------------------------------------------------------
    void initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return sdkStarted_; }
    bool isReady(std::string_view placementId) const;
    bool isReady() const { return isReady(defaultPlacement_); }

    // ---- the placement service -----------------------------------------------------------------------
    void initializePlacements(const std::string& gameId, bool testMode);
    bool placementReady(std::string_view placementId) const;
    std::shared_ptr<KavellContent> getPlacementContent(std::string_view placementId);

    // ---- the banner ----------------------------------------------------------------------------------
    void setBannerPosition(KavellBannerPosition position) { bannerPosition_ = position; }
    void showBanner(std::string_view placementId);

    // ---- the simulation ------------------------------------------------------------------------------
    AdBehaviour* behaviour(std::string_view placementId);  // null for a placement the network lacks
    bool testMode() const { return testMode_; }
    void update(double now);

private:
    friend class KavellContent;
    struct Placement {
        AdBehaviour behaviour;
        AdSlot slot;
    };
    bool accept(const std::string& gameId, const char* what) const;
    void loadAll();
    void show(const std::string& placementId, KavellShowCallbacks callbacks);
    const Placement* find(std::string_view id) const;

    AdPresenter& presenter_;
    std::string defaultPlacement_;
    std::map<std::string, Placement, std::less<>> placements_;
    bool sdkStarted_ = false;
    bool serviceStarted_ = false;
    bool testMode_ = false;
    double now_ = 0.0;
    KavellBannerPosition bannerPosition_ = KavellBannerPosition::BottomCenter;
};

}  // namespace vb
