/*
 * Turns a renderer's mesh, model and material into the batch key and instance data used for
 * drawing, and enlists the component with the render system. An opaque static renderer goes to the
 * static batches, any other to the list of moving ones.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/TypeInfo.h"
#include "platform/render/RenderSystem.h"

namespace vb {

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("model", &MeshRenderer::model)
        .field("material", &MeshRenderer::material)
        .field("isStatic", &MeshRenderer::isStatic_);
}

// Leaving and rejoining moves a live renderer to the other list, since onActivate() chooses by the
// flag.
void MeshRenderer::isStatic(bool on) {
    if (on == isStatic_) return;
    bool live = isActiveAndEnabled();
    if (live) onDeactivate();
    isStatic_ = on;
    if (live) onActivate();
}

const Bitmap* MeshRenderer::modelTexture() const {
    if (!model || material.mainTexture || model->baseTexture.empty()) return nullptr;
    return &model->baseTexture;
}

Color MeshRenderer::tint() const {
    if (!model) return material.color;
    const Color &a = material.color, &b = model->baseColor;
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// At most one texture source is set, as modelTexture() yields null once the material has a
// texture. The key points into the material and the model and must not outlive them.
BatchKey MeshRenderer::batchKey() const {
    BatchKey key{shape().id(), {}, tint().a < 0.999f};
    if (material.mainTexture) key.texture.file = &material.mainTexture->file;
    if (const Bitmap* own = modelTexture()) key.texture.image = own;
    return key;
}

// Scale comes before offset, matching iUv.xy and iUv.zw in the mesh vertex shader.
MeshInstance MeshRenderer::instanceAt(const glm::mat4& world) const {
    Color c = tint();
    const Material& m = material;
    return {world,
            {c.r, c.g, c.b, c.a},
            {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y}};
}

void MeshRenderer::onActivate() {
    RenderSystem* r = engine().system<RenderSystem>();
    if (!r) return;
    if (isStatic_ && !batchKey().transparent)
        r->statics.add(*this);
    else
        r->renderers.add(this);
}

// Tries both places, because the colour that decided between them may have changed since
// activation.
void MeshRenderer::onDeactivate() {
    RenderSystem* r = engine().system<RenderSystem>();
    if (!r) return;
    r->renderers.remove(this);
    r->statics.remove(*this);
}

}  // namespace vb
