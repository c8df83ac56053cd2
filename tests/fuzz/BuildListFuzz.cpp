// The scene list (assets/scenes/build.json) and the layer names (assets/config/layers.json): a line
// or a list, never a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<vb::SceneEntry> scenes;
    std::string error;
    vb::SceneManager::parseBuildList(text, "build.json", scenes, error);
    vb::Layers layers;
    if (layers.parse(text, "layers.json", error)) layers.layer("UI");
    return 0;
}
