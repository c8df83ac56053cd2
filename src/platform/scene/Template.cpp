#include "platform/scene/Template.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"

namespace vb {

namespace {
thread_local int nesting = 0;
}

std::shared_ptr<const Template> Template::loadAsset(const AssetRequest& request, std::string& error) {
    if (nesting >= SceneFile::kMaxTemplateNesting) {
        error = "templates nest deeper than " + std::to_string(SceneFile::kMaxTemplateNesting) + " levels at \"" +
                request.path + "\"";
        return nullptr;
    }
    ++nesting;
    auto t = std::make_shared<Template>();
    bool ok = SceneFile::read(request.file, "assets/" + request.path, Engine::current(), t->doc, error);
    --nesting;
    if (!ok) return nullptr;
    for (size_t k = 0; k < t->doc.entities.size(); ++k)
        if ((k == 0) != (t->doc.entities[k].parent < 0)) {
            error = "assets/" + request.path + ": a template has one root entity, listed first";
            return nullptr;
        }
    return t;
}

}  // namespace vb
