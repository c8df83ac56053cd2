#pragma once
// How a surface looks: a colour tinting an optional main texture, whose placement can be scrolled and
// scaled. Scene form: {"color": "#C0C0C0", "mainTexture": "textures/road.png", "mainTextureOffset": [0, 0.5]}
#include "platform/core/Codec.h"

namespace vb {

struct Material {
    Color color = Color::white();
    Asset<Texture> mainTexture;
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};

    static void describe(RecordInfo<Material>& r);
    bool transparent() const { return color.a < 0.999f; }
};

}  // namespace vb
