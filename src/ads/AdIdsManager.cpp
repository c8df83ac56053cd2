/*
 * Exposes the scene-set banner choices by name and copies the networks' ids and keys from the ad
 * accounts when the component is created.
 */
#include "ads/AdIdsManager.h"

#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/TypeInfo.h"

// BannerPlacemenId keeps its spelling on both sides; the four account fields are not registered.
void AdIdsManager::describe(vb::TypeInfo<AdIdsManager>& t) {
    t.field("TestMode", &AdIdsManager::TestMode)
        .field("UsingBanner", &AdIdsManager::UsingBanner)
        .field("BannerPlacemenId", &AdIdsManager::BannerPlacemenId)
        .field("bannerPosition", &AdIdsManager::bannerPosition);
}

void AdIdsManager::onCreate() {
    const vb::AdAccounts& accounts = vb::AdNetworks::current().accounts();
    kavellAdsKey = accounts.kavellGameId;
    appLovinSdkKey = accounts.appLovinSdkKey;
    appID = accounts.chartboostAppId;
    appSignature = accounts.chartboostAppSignature;
}
