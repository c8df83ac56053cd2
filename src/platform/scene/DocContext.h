/*
 * Lets the same field readers serve checking and building: ids become document indexes through
 * SceneDoc::resolve, and built decides whether an index also yields an entity.
 */
#pragma once
// Resolves "#id" references of one document while it is checked (no entities) or built.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/scene/SceneDoc.h"

namespace vb {

class DocContext : public LoadContext {
public:
    DocContext(Engine& engine, const SceneDoc& doc, const std::vector<Entity*>* built = nullptr)
        : LoadContext(engine.registry(), engine.assets()), doc(doc), built(built) {}

    bool hasEntity(std::string_view id) const override { return doc.resolve(scope, std::string(id)) >= 0; }
    std::vector<const TypeDesc*> componentTypes(std::string_view id) const override {
        std::vector<const TypeDesc*> out;
        int i = doc.resolve(scope, std::string(id));
        if (i >= 0)
            for (const auto& c : doc.entities[i].components) out.push_back(c.type);
        return out;
    }
    // Null while checking and for an unknown id.
    Entity* entity(std::string_view id) const override {
        if (!built) return nullptr;
        int i = doc.resolve(scope, std::string(id));
        return i < 0 ? nullptr : (*built)[i];
    }

    const SceneDoc& doc;
    // In step with doc.entities, so one index serves both.
    const std::vector<Entity*>* built;
    // Callers change it to the value's own scope before reading a component field.
    int scope = 0;
};

}  // namespace vb
