#pragma once
// The ad networks' settings for the boot entity. The banner choices are set in the scene; the account
// ids and keys are read from assets/config/ads.json when the component is created, so none of them is
// kept in a scene or in code.
#include <string>

#include "platform/core/Engine.h"

class AdIdsManager : public vb::Component {
public:
    enum class BannerPosition { Top = 0, Bottom = 1 };

    static void describe(vb::TypeInfo<AdIdsManager>& t);

    bool TestMode = false;
    bool UsingBanner = false;
    std::string BannerPlacemenId;
    BannerPosition bannerPosition = BannerPosition::Bottom;

    std::string kavellAdsKey;
    std::string appLovinSdkKey;
    std::string appID;
    std::string appSignature;

    void onCreate() override;
};
