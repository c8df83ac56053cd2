// glTF models, text and binary: read through the asset rules, or refused with a line.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/Model.h"

namespace {

const std::filesystem::path& folder() {
    static const auto dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("velbrook-model-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A binary container starts with "glTF"; anything else is read as text.
    bool binary = size >= 4 && std::string_view(reinterpret_cast<const char*>(data), 4) == "glTF";
    auto file = folder() / (binary ? "model.glb" : "model.gltf");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    vb::Model model;
    std::string error;
    vb::Model::read(file, model, error);
    return 0;
}
