// Animator assets (assets/animators/*.json): parsed and checked, or refused with a line.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    std::string error;
    vb::AnimatorAsset::parse(j, "fuzz.json", error);
    return 0;
}
