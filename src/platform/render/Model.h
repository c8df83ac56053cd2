#pragma once
// A mesh read from a glTF file (.gltf or .glb): every triangle primitive of the default scene, placed
// by its node, merged into one mesh in the game's frame, with the first material's colour and texture.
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

    static std::shared_ptr<const Model> loadAsset(const AssetRequest& request, std::string& error);
    static bool read(const std::filesystem::path& file, Model& out, std::string& error);
};

}  // namespace vb
