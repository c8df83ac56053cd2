#pragma once
// What the game knows about itself as an installed application, from assets/config/app.json:
//
// {"productName": "Velbrook", "packageId": "com.velbrook.game",
//  "storePage": "https://.../details?id={packageId}",
//  "privacyPolicy": "https://...", "moreGames": "https://..."}
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vb {

struct AppInfo {
    static constexpr const char* kPackageIdSlot = "{packageId}";

    std::string productName;
    std::string packageId;
    std::string storePage;  // address pattern of the app store page; {packageId} stands for the id
    std::string privacyPolicy;
    std::string moreGames;

    // Reads what it can; every missing, bad or unknown entry becomes one line in errors, named by its key,
    // and leaves that entry empty.
    static AppInfo parse(const nlohmann::json& root, const std::string& shownName,
                         std::vector<std::string>& errors);
    static AppInfo load(const std::filesystem::path& file, const std::string& shownName,
                        std::vector<std::string>& errors);

    // Letters, digits, dots and underscores, dot-separated parts: nothing that could change the address
    // it is put into.
    static bool isValidPackageId(const std::string& id);
};

}  // namespace vb
