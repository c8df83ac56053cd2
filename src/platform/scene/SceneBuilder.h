#pragma once
// Turns a checked document into live entities: all are created and configured first, then they go
// live together (creation and activation steps in document order).
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneDoc.h"
#include "platform/scene/Template.h"

namespace vb {

class Engine;
class Entity;

class SceneBuilder {
public:
    // Returns the created entities in document order.
    static std::vector<Entity*> build(Engine& engine, const SceneDoc& doc, Entity* parent = nullptr,
                                      const Vec3* position = nullptr, const Quat* rotation = nullptr);
};

// Creates a copy of a template at a world pose, optionally under a parent; returns its root.
Entity* instantiate(const Asset<Template>& original, const Vec3& position, const Quat& rotation,
                    Entity* parent = nullptr);
Entity* instantiate(const Asset<Template>& original, Entity* parent = nullptr);

}  // namespace vb
