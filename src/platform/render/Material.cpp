/*
 * Ties the material's fields to their names in scene data, so changing a string here changes which
 * data is read.
 */
#include "platform/render/Material.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void Material::describe(RecordInfo<Material>& r) {
    r.field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("mainTextureOffset", &Material::mainTextureOffset)
        .field("mainTextureScale", &Material::mainTextureScale);
}

}  // namespace vb
