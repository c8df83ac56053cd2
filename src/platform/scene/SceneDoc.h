#pragma once
// A scene or template file after it has been read and checked: everything needed to build it, no
// live entities yet. Built on the main thread; read anywhere.
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/TypeDesc.h"
#include "platform/math/Math.h"

namespace vb {

struct FieldValue {
    const FieldDesc* field = nullptr;
    nlohmann::json value;
    int scope = 0;  // which id table "#id" in the value refers to
};

struct ComponentSpec {
    const TypeDesc* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
};

struct EntitySpec {
    std::string id;  // unique in the document (template parts are prefixed with their instance id)
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1;  // index into SceneDoc::entities
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    std::vector<ComponentSpec> components;
};

struct SceneDoc {
    std::string file;  // for messages
    std::vector<EntitySpec> entities;
    std::unordered_map<std::string, int> byId;
    // Scope 0 is the file itself; each template instance adds scopes mapping its own ids to document ids.
    std::vector<std::unordered_map<std::string, std::string>> scopes{1};

    int find(const std::string& scopedId) const {
        auto it = byId.find(scopedId);
        return it == byId.end() ? -1 : it->second;
    }
    // Document index of "id" as written in a value of the given scope, or -1.
    int resolve(int scope, const std::string& id) const;
};

}  // namespace vb
