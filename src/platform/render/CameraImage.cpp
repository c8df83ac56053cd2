/*
 * Registers the texture name on top of what Graphic describes.
 */
#include "platform/render/CameraImage.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void CameraImage::describe(TypeInfo<CameraImage>& t) {
    t.inherit<Graphic>().field("targetTexture", &CameraImage::targetTexture);
}

}  // namespace vb
