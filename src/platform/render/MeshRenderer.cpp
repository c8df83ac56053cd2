#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderSystem.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("model", &MeshRenderer::model)
        .field("material", &MeshRenderer::material);
}

const Bitmap* MeshRenderer::modelTexture() const {
    if (!model || material.mainTexture || model->baseTexture.empty()) return nullptr;
    return &model->baseTexture;
}

void MeshRenderer::onActivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->renderers.add(this);
}

void MeshRenderer::onDeactivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->renderers.remove(this);
}

}  // namespace vb
