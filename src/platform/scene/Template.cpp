/*
 * Loads a template file into a SceneDoc and checks its shape. A template that uses others leads
 * back into loadAsset while its own file is still being read, so the list of open paths serves to
 * stop cycles and excessive nesting.
 */
#include "platform/scene/Template.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"

namespace vb {

namespace {
// The templates being read right now, outermost first, to name a cycle when one comes round again.
thread_local std::vector<std::string> reading;

// With a and b open and a asked for again, gives "a -> b -> a".
std::string chain(const std::string& again) {
    std::string text;
    for (const auto& path : reading) text += path + " -> ";
    return text + again;
}
}  // namespace

std::shared_ptr<const Template> Template::loadAsset(const AssetRequest& request, std::string& error) {
    if (std::find(reading.begin(), reading.end(), request.path) != reading.end()) {
        error = "templates include each other in a cycle: " + chain(request.path);
        return nullptr;
    }
    // With eight templates open, a ninth is refused.
    if (reading.size() >= static_cast<size_t>(SceneFile::kMaxTemplateNesting)) {
        error = "templates nest deeper than " + std::to_string(SceneFile::kMaxTemplateNesting) +
                " levels: " + chain(request.path);
        return nullptr;
    }
    reading.push_back(request.path);
    auto t = std::make_shared<Template>();
    bool ok = SceneFile::read(request.file, "assets/" + request.path, Engine::current(), t->doc, error);
    // Popped before the result is checked, so a failed read leaves no stale path behind.
    reading.pop_back();
    if (!ok) return nullptr;
    // Parents -1, 0, 0 pass; -1, -1 fail at the second entity.
    for (size_t k = 0; k < t->doc.entities.size(); ++k)
        if ((k == 0) != (t->doc.entities[k].parent < 0)) {
            error = "assets/" + request.path + ": a template has one root entity, listed first";
            return nullptr;
        }
    return t;
}

}  // namespace vb
