#pragma once
// TrueType faces (through stb_truetype) and their glyphs, drawn on demand at the pixel sizes the
// interface asks for into atlas pages that the GPU side uploads when their version changes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/render/FramePlan.h"

namespace vb {

class FontFace;

struct Glyph {
    uint32_t page = 0;  // 1-based; 0: nothing to draw (a space, or no room left)
    Vec2 min{0.0f};     // the bitmap's corners from the pen on the baseline, pixels, y up
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    float advance = 0.0f;
};

struct FontMetrics {
    float ascent = 0.0f;   // above the baseline, pixels
    float descent = 0.0f;  // below it (negative)
    float lineGap = 0.0f;
};

class FontCache {
public:
    static constexpr int kPageSize = 1024;
    static constexpr size_t kMaxPages = 8;

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Loaded once; null when the file is not a usable font, said once in the log.
    const FontFace* face(const std::filesystem::path& file);
    const Glyph& glyph(const FontFace& face, uint32_t codepoint, int pixelSize);
    float kerning(const FontFace& face, uint32_t left, uint32_t right, int pixelSize) const;
    FontMetrics metrics(const FontFace& face, int pixelSize) const;

    const std::vector<UiPage>& pages();  // current images and versions

    // A spot of solid white on the first page, so plain shapes share a draw with the text around them.
    static constexpr uint32_t kSolidPage = 1;
    Vec2 solidUv();

private:
    struct Page;
    Page& newPage();
    bool place(int width, int height, uint32_t& page, int& x, int& y);

    std::map<std::string, std::unique_ptr<FontFace>> faces_;
    std::set<std::string> unusable_;
    std::map<std::tuple<const FontFace*, uint32_t, int>, Glyph> glyphs_;
    struct Page {
        Bitmap image;
        uint64_t version = 1;
        int cursorX = 1, cursorY = 1, shelfHeight = 0;
    };
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<UiPage> pageList_;
    std::string lastFile_;
    const FontFace* lastFace_ = nullptr;
};

}  // namespace vb
