#pragma once
// A mesh read from a glTF file (.gltf or .glb): every triangle primitive of the default scene, placed
// by its node, merged into one mesh in the game's frame, with the first material's colour and texture.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Mesh.h"

namespace vb {

struct Model {
    Mesh mesh;
    Color baseColor = Color::white();
    Bitmap baseTexture;  // empty when the model has none

    // Every file a model names must be a regular file under `root` and no larger than this.
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;

    static std::shared_ptr<const Model> loadAsset(const AssetRequest& request, std::string& error);
    // Files the model names are read from `root` (by default the model's own folder) and nowhere else.
    static bool read(const std::filesystem::path& file, Model& out, std::string& error,
                     const std::filesystem::path& root = {});
};

}  // namespace vb
