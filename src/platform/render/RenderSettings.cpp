/*
 * Chooses the UI font: a non-empty environment variable wins over the built-in path.
 */
#include "platform/render/RenderSettings.h"

#include <cstdlib>

namespace vb {

std::filesystem::path RenderSettings::defaultFontFile() {
    if (const char* file = std::getenv(kFontVariable); file && *file) return file;
    return kDefaultFont;
}

}  // namespace vb
