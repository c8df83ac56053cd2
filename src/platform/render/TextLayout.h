#pragma once
// Lays a UTF-8 string out in a box: lines break at "\n" and wrap at word boundaries to the box width
// (a word wider than the box breaks between letters), and the block sits in the box by the alignment
// pivot ((0,0) bottom-left .. (1,1) top-right). Text taller than the box runs over its edge.
#include <string_view>
#include <vector>

#include "platform/render/FontCache.h"

namespace vb {

struct GlyphQuad {
    Vec2 min, max;  // pixels from the box's bottom-left corner
    Vec2 uvMin, uvMax;
    uint32_t page;
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    int lines = 0;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // from the first line's ascent to the last one's descent
};

std::vector<uint32_t> decodeUtf8(std::string_view text);  // a bad byte reads as U+FFFD

TextBlock layoutText(FontCache& fonts, const FontFace& face, std::string_view text, float pixelSize,
                     float lineSpacing, Vec2 box, Vec2 alignmentPivot);

}  // namespace vb
