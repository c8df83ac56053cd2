/*
 * Sets up the ad service from its config file and drives it once a frame. The public constructor
 * reads the config and hands it to the private one, which distributes it among the members.
 */
#include "platform/adnetworks/AdNetworks.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UiSystem.h"

namespace vb {

namespace {
AdConfig readConfig(Engine& engine) {
    std::vector<std::string> errors;
    AdConfig config = AdConfig::load(engine.options().assetsDir / AdNetworks::kConfigFile,
                                     std::string("assets/") + AdNetworks::kConfigFile, errors);
    // Problems in the file are only logged; start-up goes on with whatever settings could be read.
    for (const std::string& line : errors) log(line);
    return config;
}
}  // namespace

AdNetworks::AdNetworks(Engine& engine) : AdNetworks(engine, readConfig(engine)) {}

// Only the accounts are moved out of config, so the initialisers after it can still read the other
// settings.
AdNetworks::AdNetworks(Engine& engine, AdConfig config)
    : System(engine),
      accounts_(std::move(config.accounts)),
      presenter_(engine),
      kavell_(
          std::make_shared<KavellAds>(presenter_, config.kavellDefaultPlacement, config.kavellPlacements)),
      appLovin_(presenter_, config.appLovinInterstitial, config.appLovinRewarded,
                config.appLovinRewardAmount),
      chartboost_(presenter_, config.chartboostInterstitial) {
    presenter_.headlessShowSeconds = config.headlessShowSeconds;
}

AdNetworks::~AdNetworks() = default;

AdNetworks& AdNetworks::current() {
    AdNetworks* ads = Engine::current().system<AdNetworks>();
    if (!ads) throw std::logic_error("ad networks used in an engine made without registerAdNetworkTypes");
    return *ads;
}

void AdNetworks::beginFrame() {
    // Read once, so the networks and the presenter all work with the same time within a frame.
    double now = engine().clock().unscaledTime;
    kavell_->update(now);
    appLovin_.update(now);
    chartboost_.update(now);
    presenter_.update(now);
}

void registerAdNetworkTypes(Registry& registry) {
    registerUiTypes(registry);  // the panels shown in a window are interface entities
    registry.system<AdNetworks>();
}

}  // namespace vb
