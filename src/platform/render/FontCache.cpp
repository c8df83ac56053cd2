/*
 * Loads TrueType fonts and rasterises glyphs on first request into shared square atlas pages. On a
 * cache miss, glyph measures the character, asks place for a free rectangle, writes the coverage
 * into that page's alpha and raises the page version, which pages passes on with the image. Faces
 * and glyphs are never dropped while the cache lives, so the face pointers and glyph references it
 * returns stay valid.
 */
#include "platform/render/FontCache.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace vb {

// info points into bytes after stbtt_InitFont, so bytes must not be changed or reallocated from
// then on. The cache holds each face through a unique_ptr, which keeps its address fixed; that
// address is also part of the glyph key.
class FontFace {
public:
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }
};

// Defined here because destroying a unique_ptr to FontFace needs the complete type, which the
// header only declares.
FontCache::FontCache() = default;
FontCache::~FontCache() = default;

const FontFace* FontCache::face(const std::filesystem::path& file) {
    if (lastFace_ && file.native() == lastFile_) return lastFace_;  // nearly every label uses one font
    std::string key = file.string();
    if (auto it = faces_.find(key); it != faces_.end()) {
        lastFile_ = key;
        lastFace_ = it->second.get();
        return lastFace_;
    }
    // A file that failed once is not read or logged again, however often a label asks for it.
    if (unusable_.count(key)) return nullptr;
    auto f = std::make_unique<FontFace>();
    std::ifstream in(file, std::ios::binary);
    f->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves bytes empty; -1 sends that case into the same failure
    // branch without giving stb an empty buffer.
    int offset = f->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->bytes.data(), offset)) {
        log("Text not drawn: " + key + (f->bytes.empty() ? " cannot be read" : " is not a TrueType font"));
        unusable_.insert(key);
        return nullptr;
    }
    return faces_.emplace(key, std::move(f)).first->second.get();
}

FontMetrics FontCache::metrics(const FontFace& face, int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    float s = face.scale(pixelSize);
    // stb reports font units; the scale turns them into pixels for this size.
    return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s, static_cast<float>(gap) * s};
}

float FontCache::kerning(const FontFace& face, uint32_t left, uint32_t right, int pixelSize) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(left), static_cast<int>(right))) *
           face.scale(pixelSize);
}

FontCache::Page& FontCache::newPage() {
    auto p = std::make_unique<Page>();
    p->image.width = p->image.height = kPageSize;
    // Colour is white everywhere and only alpha carries the shape, so filtering at a glyph's edge
    // does not pull in a dark colour.
    p->image.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 255);
    for (size_t i = 3; i < p->image.pixels.size(); i += 4) p->image.pixels[i] = 0;  // white, see-through
    if (pages_.empty()) {
        // The solid spot: 4 x 4 opaque texels in the corner, sampled at their middle.
        for (int y = 1; y <= 4; ++y)
            for (int x = 1; x <= 4; ++x)
                p->image.pixels[(static_cast<size_t>(y) * kPageSize + x) * 4 + 3] = 255;
        // The spot covers columns 1 to 4, so the first glyph starts at 6 with column 5 left empty.
        // The shelf height of 4 keeps the next row clear of it too.
        p->cursorX = 6;
        p->shelfHeight = 4;
    }
    pages_.push_back(std::move(p));
    return *pages_.back();
}

Vec2 FontCache::solidUv() {
    if (pages_.empty()) newPage();
    // Texels 1 to 4 span 1.0 to 5.0, so their middle is 3.0 and filtering there meets only opaque
    // texels.
    return Vec2(3.0f / static_cast<float>(kPageSize));
}

// Shelf packing: glyphs fill a row left to right; a full row opens the next one above it.
bool FontCache::place(int width, int height, uint32_t& page, int& x, int& y) {
    // One empty texel is kept on each side, so the largest bitmap that fits is 1022 by 1022.
    // Without the gap, filtering would bleed between neighbours.
    if (width + 2 > kPageSize || height + 2 > kPageSize) return false;
    Page* p = pages_.empty() ? nullptr : pages_.back().get();
    // At cursorX 1000 a glyph 30 wide would need 1031 columns, so it starts a new shelf at x 1,
    // one texel above the tallest glyph of the old one.
    if (p && p->cursorX + width + 1 > kPageSize) {
        p->cursorX = 1;
        p->cursorY += p->shelfHeight + 1;
        p->shelfHeight = 0;
    }
    // Only the newest page is tried; space left on earlier pages is not searched.
    if (!p || p->cursorY + height + 1 > kPageSize) {
        if (pages_.size() == kMaxPages) return false;
        p = &newPage();
    }
    x = p->cursorX;
    y = p->cursorY;
    p->cursorX += width + 1;
    p->shelfHeight = std::max(p->shelfHeight, height);
    // p is the last page at this point, so the page count is its 1-based number.
    page = static_cast<uint32_t>(pages_.size());
    return true;
}

const Glyph& FontCache::glyph(const FontFace& face, uint32_t codepoint, int pixelSize) {
    auto key = std::make_tuple(&face, codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // A glyph that gets no rectangle keeps page 0 but still has its advance, so the pen moves on.
    // It is cached as well, so a space or a glyph that found no room is not tried again.
    Glyph g;
    float s = face.scale(pixelSize);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(codepoint), &advance, &bearing);
    g.advance = static_cast<float>(advance) * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face.info, static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    uint32_t page = 0;
    int px = 0, py = 0;
    if (w > 0 && h > 0 && place(w, h, page, px, py)) {
        std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
        stbtt_MakeCodepointBitmap(&face.info, coverage.data(), w, h, w, s, s, static_cast<int>(codepoint));
        Page& p = *pages_[page - 1];
        // stb draws top row first; the page keeps rows bottom first.
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                p.image
                    .pixels[(static_cast<size_t>(py + h - 1 - r) * kPageSize + static_cast<size_t>(px + c)) *
                                4 +
                            3] = coverage[static_cast<size_t>(r) * w + c];
        // Must follow each change to the pixels, or a reader comparing versions would keep the old
        // image.
        p.version++;
        g.page = page;
        // stb's box has y pointing down from the baseline. With y0 = -12 and y1 = 3, the glyph
        // reaches from -3 to 12 with y up.
        g.min = {static_cast<float>(x0), static_cast<float>(-y1)};
        g.max = {static_cast<float>(x1), static_cast<float>(-y0)};
        float size = static_cast<float>(kPageSize);
        g.uvMin = {static_cast<float>(px) / size, static_cast<float>(py) / size};
        g.uvMax = {static_cast<float>(px + w) / size, static_cast<float>(py + h) / size};
    }
    return glyphs_.emplace(key, g).first->second;
}

const std::vector<UiPage>& FontCache::pages() {
    // The same list is refilled on each call, so an entry's version is current only as of the
    // latest call.
    pageList_.resize(pages_.size());
    for (size_t i = 0; i < pages_.size(); ++i) pageList_[i] = {&pages_[i]->image, pages_[i]->version};
    return pageList_;
}

}  // namespace vb
