#pragma once
// Look settings shared by every camera, and where the UI font comes from.
#include <filesystem>

#include "platform/math/Color.h"

namespace vb {

struct RenderSettings {
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kFontVariable = "VELBROOK_FONT";  // overrides the default font file

    Color ambient{0.38f, 0.38f, 0.42f, 1.0f};
    std::filesystem::path fontFile = defaultFontFile();

    static std::filesystem::path defaultFontFile();
};

}  // namespace vb
