#pragma once
// Draws a built-in mesh, or a glTF model when one is set, with its material. Disabling the component
// hides it; so does a camera whose culling mask leaves out the entity's layer.
#include "platform/core/Engine.h"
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

    const Mesh& shape() const { return model ? model->mesh : primitiveMesh(mesh); }
    // Whether the model's own texture applies (the material names none of its own).
    const Bitmap* modelTexture() const;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace vb
