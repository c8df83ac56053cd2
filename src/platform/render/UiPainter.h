#pragma once
// Turns the user interface's draw list into triangles: images (whole, or the visible part of a filled
// one), camera images and text, back to front, with consecutive pieces that share a texture drawn together.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/FontCache.h"
#include "platform/render/FramePlan.h"
#include "platform/render/ShapeGraphic.h"
#include "platform/render/TextLayout.h"

namespace vb {

struct UiDrawItem;
class Image;
class ShapeGraphic;
struct ShapeTriangle;
class Text;

class UiPainter {
public:
    explicit UiPainter(FontCache& fonts) : fonts_(fonts) {}
    void paint(const std::vector<UiDrawItem>& items, const std::filesystem::path& defaultFont, UiList& out);

private:
    struct Corners {
        Vec2 origin, across, up;  // bottom-left, and the edges to bottom-right and top-left
        Vec2 at(Vec2 fraction) const { return origin + across * fraction.x + up * fraction.y; }
    };
    struct CachedText {
        std::string text;
        const FontFace* face = nullptr;
        float pixelSize = 0.0f, lineSpacing = 0.0f;
        Vec2 box{0.0f}, pivot{0.0f};
        TextBlock block;
        uint64_t usedInFrame = 0;
    };

    void paintImage(const UiDrawItem& item, const Image& image, UiList& out);
    void paintShape(const UiDrawItem& item, ShapeGraphic& shape, UiList& out);
    void paintText(const UiDrawItem& item, const Text& text, const std::filesystem::path& defaultFont,
                   UiList& out);
    const TextBlock& layout(const Text& text, const FontFace& face, float pixelSize, Vec2 box);
    void triangle(const std::array<UiVertex, 3>& corners, const TextureSlot& texture, uint32_t page,
                  UiList& out);
    Vec2 spriteSize(const std::filesystem::path& file);

    FontCache& fonts_;
    std::unordered_map<const Text*, CachedText> texts_;
    std::map<std::string, Vec2> spriteSizes_;
    std::vector<ShapeTriangle> shapes_;
    uint64_t frame_ = 0;
};

}  // namespace vb
