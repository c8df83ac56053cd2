#pragma once
// The ad networks' settings, from assets/config/ads.json: the game's accounts with each network (ids and
// keys live only in that file) and how each simulated network behaves.
//
// {"accounts": {"kavell": {"gameId": "..."}, "appLovin": {"sdkKey": "..."},
//               "chartboost": {"appId": "...", "appSignature": "..."}},
//  "show": {"headlessSeconds": 3},
//  "kavell": {"defaultPlacement": "video",
//             "placements": {"video": {"loadSeconds": 1.5}, "rewardedVideo": {"result": "Finished"}}},
//  "appLovin": {"interstitial": {...}, "rewarded": {...}, "rewardAmount": 10},
//  "chartboost": {"interstitial": {"loadSeconds": 2, "loadFails": false}}}
//
// A behaviour holds loadSeconds (>= 0), loadFails, result ("Failed", "Skipped", "Finished") and showable.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/adnetworks/AdSlot.h"

namespace vb {

struct AdAccounts {
    std::string kavellGameId;
    std::string appLovinSdkKey;
    std::string chartboostAppId;
    std::string chartboostAppSignature;
};

struct AdConfig {
    AdAccounts accounts;
    float headlessShowSeconds = 3.0f;  // a show without a window ends by itself after this long
    std::string kavellDefaultPlacement = "video";
    std::map<std::string, AdBehaviour, std::less<>> kavellPlacements;
    AdBehaviour appLovinInterstitial;
    AdBehaviour appLovinRewarded;
    float appLovinRewardAmount = 10.0f;
    AdBehaviour chartboostInterstitial;

    // Reads what it can; every bad or unknown entry becomes one line in errors (named by its path) and
    // leaves that setting at its default.
    static AdConfig parse(const nlohmann::json& root, const std::string& shownName,
                          std::vector<std::string>& errors);
    static AdConfig load(const std::filesystem::path& file, const std::string& shownName,
                         std::vector<std::string>& errors);
};

}  // namespace vb
