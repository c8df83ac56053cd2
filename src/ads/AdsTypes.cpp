/*
 * Registers the ad network types, two enumerations and the two boot components with the registry
 * it is given.
 */
#include "ads/AdsTypes.h"

#include "ads/AdIdsManager.h"
#include "ads/IntegrationManager.h"
#include "platform/adnetworks/AdNetworks.h"

void registerAdsTypes(vb::Registry& registry) {
    vb::registerAdNetworkTypes(registry);
    // These numbers repeat the enum by hand, so a value added there needs a pair here too.
    registry.enumeration<AdIdsManager::BannerPosition>("BannerPosition", {{"Top", 0}, {"Bottom", 1}});
    // The same values index the placement table, so a new event needs an entry here and a row in
    // AdPlacement.
    registry.enumeration<EventName>("EventName", {{"OnLoading", 0},
                                                  {"OnHomeButton", 1},
                                                  {"OnNextButton", 2},
                                                  {"OnReplayButton", 3},
                                                  {"OnGamePause", 4},
                                                  {"OnGameFail", 5},
                                                  {"OnGameComplete", 6},
                                                  {"OnMoreGames", 7},
                                                  {"OnExitScreen", 8},
                                                  {"OnSettingsScreen", 9}});
    registry.add<AdIdsManager>();
    registry.add<IntegrationManager>();
}
