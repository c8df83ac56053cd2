#pragma once
// A template file: a small scene that can be instantiated many times or placed inside scenes.
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/scene/SceneDoc.h"

namespace vb {

struct Template {
    SceneDoc doc;
    static std::shared_ptr<const Template> loadAsset(const AssetRequest& request, std::string& error);
};

}  // namespace vb
