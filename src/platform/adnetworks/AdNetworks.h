#pragma once
// The engine service that holds the three simulated ad networks, their on-screen presenter and the
// accounts, all set up from assets/config/ads.json. Networks measure their load times in real time, so a
// paused game still fills; in headless runs that clock is the fixed frame clock, so runs repeat.
#include <memory>

#include "platform/adnetworks/AdConfig.h"
#include "platform/adnetworks/AdPresenter.h"
#include "platform/adnetworks/Analytics.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/Chartboost.h"
#include "platform/adnetworks/KavellAds.h"
#include "platform/core/System.h"

namespace vb {

class Registry;

class AdNetworks : public System {
public:
    static constexpr const char* kConfigFile = "config/ads.json";

    explicit AdNetworks(Engine& engine);
    ~AdNetworks() override;
    static AdNetworks& current();  // the running engine's; registerAdNetworkTypes must have run

    const AdAccounts& accounts() const { return accounts_; }
    AdPresenter& presenter() { return presenter_; }
    KavellAds& kavell() { return *kavell_; }
    AppLovin& appLovin() { return appLovin_; }
    Chartboost& chartboost() { return chartboost_; }
    Analytics& analytics() { return analytics_; }

    void beginFrame() override;

private:
    AdNetworks(Engine& engine, AdConfig config);
    AdAccounts accounts_;
    AdPresenter presenter_;  // first in, last out: the networks hand it their close actions
    std::shared_ptr<KavellAds> kavell_;
    AppLovin appLovin_;
    Chartboost chartboost_;
    Analytics analytics_;
};

void registerAdNetworkTypes(Registry& registry);

}  // namespace vb
