// The configuration files under assets/config: the ad networks and the application's identity.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/adnetworks/AdConfig.h"
#include "platform/os/AppInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    std::vector<std::string> errors;
    vb::AdConfig::parse(j, "ads.json", errors);
    vb::AppInfo::parse(j, "app.json", errors);
    return 0;
}
