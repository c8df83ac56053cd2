/*
 * Creates a document's entities in three passes: make entities and components, then link parents
 * and set poses, then read field values. The passes are kept apart because a value may refer to an
 * entity or component listed later. Only after all of them does goLive take the whole group. The
 * instantiate overloads run this on a template and return its first entity.
 */
#include "platform/scene/SceneBuilder.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/DocContext.h"

namespace vb {

std::vector<Entity*> SceneBuilder::build(Engine& engine, const SceneDoc& doc, Entity* parent,
                                         const Vec3* position, const Quat* rotation) {
    // Every entity is made first and parented afterwards, in file order, so a child may be listed
    // before its parent and siblings keep the order the file gives them.
    std::vector<Entity*> built(doc.entities.size(), nullptr);
    // Indexed like the document, components[i][k] being the live one for entity i's k-th spec.
    std::vector<std::vector<Component*>> components(doc.entities.size());
    for (size_t i = 0; i < doc.entities.size(); ++i) {
        const EntitySpec& spec = doc.entities[i];
        Entity& e = engine.createEntity(spec.name, spec.parent >= 0 ? nullptr : parent, true);
        e.tag(spec.tag);
        e.layer(spec.layer);
        e.setActive(spec.active);
        for (const ComponentSpec& cs : spec.components) {
            Component& c = e.addComponent(cs.type->create());
            c.enabled(cs.enabled);
            components[i].push_back(&c);
        }
        built[i] = &e;
    }
    for (size_t i = 0; i < doc.entities.size(); ++i) {
        const EntitySpec& spec = doc.entities[i];
        // Parented before the pose is written, since the local values are relative to the parent.
        if (spec.parent >= 0) built[i]->setParent(built[spec.parent], false);
        Transform& t = built[i]->transform();
        t.localPosition(spec.position);
        t.localRotation(spec.rotation);
        t.localScale(spec.scale);
        // The caller's world pose replaces the file's position and rotation on parentless
        // entities; the file's scale stays.
        if (spec.parent < 0) {
            if (position) t.position(*position);
            if (rotation) t.rotation(*rotation);
        }
    }
    DocContext ctx(engine, doc, &built);
    for (size_t i = 0; i < doc.entities.size(); ++i) {
        const EntitySpec& spec = doc.entities[i];
        for (size_t k = 0; k < spec.components.size(); ++k)
            for (const FieldValue& f : spec.components[k].fields) {
                ctx.scope = f.scope;
                // A value that cannot be read is logged, and the build goes on with the next.
                if (!f.field->read(f.value, ctx, components[i][k]))
                    log(doc.file + ": entity \"" + spec.id + "\", component \"" +
                        spec.components[k].type->name + "\", field \"" + f.field->name + "\": " + ctx.error);
            }
    }
    engine.goLive(built);
    return built;
}

Entity* instantiate(const Asset<Template>& original, const Vec3& position, const Quat& rotation,
                    Entity* parent) {
    // Without this check front() would be called on an empty list.
    if (!original || original->doc.entities.empty()) return nullptr;
    auto built = SceneBuilder::build(Engine::current(), original->doc, parent, &position, &rotation);
    return built.front();
}

Entity* instantiate(const Asset<Template>& original, Entity* parent) {
    if (!original || original->doc.entities.empty()) return nullptr;
    auto built = SceneBuilder::build(Engine::current(), original->doc, parent);
    return built.front();
}

}  // namespace vb
