/*
 * Turns draw items into one flat vertex list and a list of draws that each cover a run of it, in
 * the order the items arrive. The type of an item's graphic decides how it is painted, and all the
 * ways end in triangle, which grows the last draw or opens a new one. Sprite sizes and text
 * layouts are kept between calls. A frame counter marks the layouts in use, and those not touched
 * by the end of paint are dropped.
 */
#include "platform/render/UiPainter.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

#include "platform/render/CameraImage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace vb {

namespace {

Vec4 toVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Where keepProportions puts the sprite: as large as fits, centred, in rectangle fractions.
std::pair<Vec2, Vec2> fitted(Vec2 rectPixels, Vec2 sprite) {
    // An unknown sprite size or an empty rectangle gives the whole rectangle, which also avoids
    // dividing by zero.
    if (sprite.x <= 0 || sprite.y <= 0 || rectPixels.x <= 0 || rectPixels.y <= 0) return {Vec2(0), Vec2(1)};
    float rectAspect = rectPixels.x / rectPixels.y, spriteAspect = sprite.x / sprite.y;
    // The relatively longer side fills the rectangle and the other shrinks. A square sprite in 200
    // x 100 has aspects 1 and 2, so the span is (0.5, 1) and it runs from (0.25, 0) to (0.75, 1).
    Vec2 span = spriteAspect > rectAspect ? Vec2(1.0f, rectAspect / spriteAspect)
                                          : Vec2(spriteAspect / rectAspect, 1.0f);
    Vec2 low = (Vec2(1.0f) - span) * 0.5f;
    return {low, low + span};
}

}  // namespace

void UiPainter::paint(const std::vector<UiDrawItem>& items, const std::filesystem::path& defaultFont,
                      UiList& out) {
    // Counted up before painting, so layouts used in this call differ from older ones in the sweep
    // at the end.
    ++frame_;
    out.vertices.clear();
    out.draws.clear();
    for (const UiDrawItem& item : items) {
        // An invisible text isn't laid out either, so its kept layout goes at the end of this
        // call.
        if (item.color.a <= 0.0f) continue;
        if (auto* image = dynamic_cast<const Image*>(item.graphic))
            paintImage(item, *image, out);
        else if (auto* text = dynamic_cast<const Text*>(item.graphic))
            paintText(item, *text, defaultFont, out);
        else if (auto* shape = dynamic_cast<ShapeGraphic*>(item.graphic))
            paintShape(item, *shape, out);
        else if (auto* view = dynamic_cast<const CameraImage*>(item.graphic)) {
            TextureSlot slot;
            slot.renderTarget = FramePlan::targetKey(view->targetTexture);
            // Corner 0 is bottom-left, 1 top-left and 3 bottom-right. Working with edges instead
            // of a size keeps rotated and skewed rectangles right.
            Corners c{item.corners[0], item.corners[3] - item.corners[0], item.corners[1] - item.corners[0]};
            Vec4 color = toVec4(item.color);
            UiVertex a{c.at({0, 0}), {0, 0}, color}, b{c.at({1, 0}), {1, 0}, color};
            UiVertex d{c.at({1, 1}), {1, 1}, color}, e{c.at({0, 1}), {0, 1}, color};
            triangle({a, b, d}, slot, 0, out);
            triangle({a, d, e}, slot, 0, out);
        }
    }
    // The keys are plain addresses of texts, never followed here. Sweeping also keeps the map from
    // growing with texts that are no longer drawn.
    std::erase_if(texts_, [&](const auto& entry) { return entry.second.usedInFrame != frame_; });
}

void UiPainter::triangle(const std::array<UiVertex, 3>& corners, const TextureSlot& texture, uint32_t page,
                         UiList& out) {
    // Only the last draw may grow. Joining an earlier one would change what covers what: sprite,
    // text, the same sprite again makes three draws.
    if (out.draws.empty() || out.draws.back().texture != texture || out.draws.back().fontAtlas != page)
        out.draws.push_back({texture, page, static_cast<uint32_t>(out.vertices.size()), 0});
    out.vertices.insert(out.vertices.end(), corners.begin(), corners.end());
    out.draws.back().count += 3;
}

// Reads the image's header once per path. A failure stays stored as (0, 0), so the file isn't
// tried again and fitted falls back to the whole rectangle.
Vec2 UiPainter::spriteSize(const std::filesystem::path& file) {
    auto [it, added] = spriteSizes_.try_emplace(file.string(), Vec2(0.0f));
    if (added) {
        int w = 0, h = 0, channels = 0;
        if (stbi_info(file.string().c_str(), &w, &h, &channels)) it->second = {w, h};
    }
    return it->second;
}

void UiPainter::paintImage(const UiDrawItem& item, const Image& image, UiList& out) {
    TextureSlot slot;
    // The slot gets the address of the sprite's path, so the sprite must outlive the use of the
    // list.
    if (image.sprite) slot.file = &image.sprite->file;
    // Without a sprite the shape takes its white from the font page, so it joins the text's draw.
    uint32_t page = image.sprite ? 0 : FontCache::kSolidPage;
    Vec2 solid = fonts_.solidUv();
    Corners c{item.corners[0], item.corners[3] - item.corners[0], item.corners[1] - item.corners[0]};
    Vec2 low(0.0f), high(1.0f);
    if (image.keepProportions && image.sprite)
        std::tie(low, high) =
            fitted({glm::length(c.across), glm::length(c.up)}, spriteSize(image.sprite->file));
    // Maps fractions of the image into the part chosen by fitted; without keepProportions that is
    // the whole rectangle.
    auto place = [&](Vec2 f) { return c.at(low + (high - low) * f); };
    Vec4 color = toVec4(item.color);
    std::vector<Vec2> polygon = image.imageType == ImageType::Filled
                                    ? image.fillPolygon()
                                    : std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The texture follows the same fractions as the shape, so a partly filled image shows a part
    // of its sprite, not a squeezed whole.
    auto uv = [&](Vec2 f) { return page ? solid : f; };
    // A fan around the first point: n points make n - 2 triangles, two for a plain rectangle.
    // Fewer than three points draw nothing.
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        const Vec2 &p0 = polygon[0], &p1 = polygon[i], &p2 = polygon[i + 1];
        triangle({UiVertex{place(p0), uv(p0), color}, UiVertex{place(p1), uv(p1), color},
                  UiVertex{place(p2), uv(p2), color}},
                 slot, page, out);
    }
}

void UiPainter::paintShape(const UiDrawItem& item, ShapeGraphic& shape, UiList& out) {
    Corners c{item.corners[0], item.corners[3] - item.corners[0], item.corners[1] - item.corners[0]};
    Vec2 box(glm::length(c.across), glm::length(c.up));
    // The edges are divided by these lengths below.
    if (box.x < 1e-4f || box.y < 1e-4f) return;
    // The buffer is shared by all shapes to save allocations, so the last shape's triangles must
    // go first.
    shapes_.clear();
    shape.shape(box, shapes_);
    // One-pixel steps along the edges, since shape points come in pixels of the box and not in
    // fractions.
    Vec2 across = c.across / box.x, up = c.up / box.y;
    Vec4 tint = toVec4(item.color);
    Vec2 solid = fonts_.solidUv();
    for (const ShapeTriangle& t : shapes_) {
        TextureSlot slot;
        slot.image = t.picture;
        std::array<UiVertex, 3> corners;
        for (size_t i = 0; i < 3; ++i) {
            const ShapePoint& p = t.points[i];
            // A triangle without a picture samples the white spot of the font page, so its colour
            // comes out as the point's colour times the item's.
            corners[i] = {c.origin + across * p.at.x + up * p.at.y, t.picture ? p.uv : solid,
                          toVec4(p.color) * tint};
        }
        triangle(corners, slot, t.picture ? 0 : FontCache::kSolidPage, out);
    }
}

// Lays the text out again only when something layoutText reads has changed. Sizes are compared
// exactly, so a text that is being resized is laid out each frame. The result lives in the cache:
// use it before paint sweeps, and don't keep it.
const TextBlock& UiPainter::layout(const Text& text, const FontFace& face, float pixelSize, Vec2 box) {
    CachedText& cached = texts_[&text];
    Vec2 pivot = text.alignmentPivot();
    bool same = cached.face == &face && cached.text == text.text && cached.pixelSize == pixelSize &&
                cached.lineSpacing == text.lineSpacing && cached.box == box && cached.pivot == pivot;
    if (!same) {
        cached = CachedText{text.text,
                            &face,
                            pixelSize,
                            text.lineSpacing,
                            box,
                            pivot,
                            layoutText(fonts_, face, text.text, pixelSize, text.lineSpacing, box, pivot),
                            0};
    }
    // Also needed after a fresh layout, which starts at 0 and would be swept at the end of this
    // very call.
    cached.usedInFrame = frame_;
    return cached.block;
}

void UiPainter::paintText(const UiDrawItem& item, const Text& text, const std::filesystem::path& defaultFont,
                          UiList& out) {
    if (text.text.empty() || text.fontSize <= 0) return;
    const FontFace* face = fonts_.face(text.font ? text.font->file : defaultFont);
    if (!face) return;
    Corners c{item.corners[0], item.corners[3] - item.corners[0], item.corners[1] - item.corners[0]};
    Vec2 box(glm::length(c.across), glm::length(c.up));
    // Canvas units to pixels, read off the rectangle itself so scaled and world canvases come out right.
    const RectTransform* rect = text.rectTransform();
    float units = rect ? rect->size().x : 0.0f;
    // A rectangle 200 units wide that covers 300 pixels gives 1.5, so font size 20 is laid out at
    // 30 pixels. Without a usable width the canvas's scale is taken, or 1 without a canvas.
    float pixelsPerUnit =
        units > 1e-4f ? box.x / units : (text.canvas() ? text.canvas()->scaleFactor() : 1.0f);
    const TextBlock& block = layout(text, *face, static_cast<float>(text.fontSize) * pixelsPerUnit, box);
    // A side without length has no direction, so the plain axis steps in. A width of 0 also turns
    // wrapping off, so the text runs on in one line per paragraph.
    Vec2 across = box.x > 1e-4f ? c.across / box.x : Vec2(1, 0);
    Vec2 up = box.y > 1e-4f ? c.up / box.y : Vec2(0, 1);
    auto place = [&](Vec2 local) { return c.origin + across * local.x + up * local.y; };
    Vec4 color = toVec4(item.color);
    // Stays empty: for text the page alone names the texture, so glyphs on one page share a draw.
    TextureSlot none;
    for (const GlyphQuad& q : block.quads) {
        UiVertex a{place(q.min), q.uvMin, color}, b{place({q.max.x, q.min.y}), {q.uvMax.x, q.uvMin.y}, color};
        UiVertex d{place(q.max), q.uvMax, color}, e{place({q.min.x, q.max.y}), {q.uvMin.x, q.uvMax.y}, color};
        triangle({a, b, d}, none, q.page, out);
        triangle({a, d, e}, none, q.page, out);
    }
}

}  // namespace vb
