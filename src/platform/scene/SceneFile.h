#pragma once
// Reads scene and template files (JSON under assets/) and checks everything before anything goes live.
//
// {"entities": [{"id": "player", "name": "Player", "tag": "Player", "layer": "Player", "active": true,
//                "parent": "#world", "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                "components": [{"type": "RigidBody", "enabled": true, "mass": 70}]},
//               {"id": "car", "template": "templates/car.json", "position": [5, 0, 0],
//                "overrides": {"body": {"RigidBody": {"mass": 900}}}}]}
//
// A bad file gives one line naming the file, the entity id, the component and the field.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/scene/SceneDoc.h"

namespace vb {

class Engine;

class SceneFile {
public:
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxTemplateNesting = 8;
    static constexpr int kMaxHierarchyDepth = 256;
    // What one file may expand to, templates included.
    static constexpr size_t kMaxEntities = 200000;

    static bool read(const std::filesystem::path& file, const std::string& displayName, Engine& engine,
                     SceneDoc& out, std::string& error);
    static bool parse(std::string_view text, const std::string& displayName, Engine& engine, SceneDoc& out,
                      std::string& error);
};

}  // namespace vb
