/*
 * Turns an id into an index: scope 0 asks byId directly, others translate to a document id first.
 */
#include "platform/scene/SceneDoc.h"

namespace vb {

int SceneDoc::resolve(int scope, const std::string& id) const {
    if (scope == 0) return find(id);
    if (scope < 0 || scope >= static_cast<int>(scopes.size())) return -1;
    auto it = scopes[scope].find(id);
    return it == scopes[scope].end() ? -1 : find(it->second);
}

}  // namespace vb
