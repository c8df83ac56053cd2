#pragma once
// Draws a built-in mesh, or a glTF model when one is set, with its material. Disabling the component
// hides it; so does a camera whose culling mask leaves out the entity's layer.
//
// A static renderer (isStatic) promises that its entity's pose and layer and its material stay as they
// are while it is live: they are taken once, when it becomes active, and it is drawn from the
// renderer's spatial batches, which cost a frame next to nothing however many there are. Switch it off
// and on again after moving it. See-through static renderers are drawn as moving ones.
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/render/FramePlan.h"
#include "platform/render/LiveList.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/Primitives.h"

namespace vb {

class MeshRenderer : public Component, public Listed {
public:
    static void describe(TypeInfo<MeshRenderer>& t);

    PrimitiveType mesh = PrimitiveType::Box;
    Asset<Model> model;
    Material material;
    bool isStatic() const { return isStatic_; }
    void isStatic(bool on);  // takes effect at once on a live renderer

    const Mesh& shape() const { return model ? model->mesh : primitiveMesh(mesh); }
    // Whether the model's own texture applies (the material names none of its own).
    const Bitmap* modelTexture() const;
    Color tint() const;  // the material's colour, times the model's own
    BatchKey batchKey() const;
    MeshInstance instanceAt(const glm::mat4& model) const;

    void onActivate() override;
    void onDeactivate() override;

    // Where the spatial batches keep it, while they do.
    static constexpr uint32_t kNoCell = UINT32_MAX;
    uint32_t staticCell_ = kNoCell;
    uint32_t staticSlot_ = 0;

private:
    bool isStatic_ = false;
};

}  // namespace vb
