/*
 * Turns a UTF-8 string into placed glyph quads. The text is decoded to code points, split into
 * paragraphs at newlines, and each paragraph is wrapped into lines measured through the font
 * cache; a last pass then walks the lines from the top down and emits quads. Measuring and placing
 * use the same raster size, kerning and scale, which keeps a line within the width it was wrapped
 * to.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace vb {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
// Glyphs are drawn at most this big and scaled beyond; big titles stay sharp enough and the atlas small.
constexpr int kLargestRaster = 160;

struct Line {
    std::vector<uint32_t> text;
    float width = 0.0f;
};

class Measurer {
public:
    Measurer(FontCache& fonts, const FontFace& face, int raster, float scale)
        : fonts_(fonts), face_(face), raster_(raster), scale_(scale) {}
    // A previous of 0 means the start of a line, where there is nothing to kern against. Font
    // values are in raster pixels, so the sum is scaled to the wanted size.
    float advance(uint32_t c, uint32_t previous) {
        float kern = previous ? fonts_.kerning(face_, previous, c, raster_) : 0.0f;
        return (fonts_.glyph(face_, c, raster_).advance + kern) * scale_;
    }
    float width(const std::vector<uint32_t>& text) {
        float w = 0.0f;
        for (size_t i = 0; i < text.size(); ++i) w += advance(text[i], i ? text[i - 1] : 0);
        return w;
    }

private:
    FontCache& fonts_;
    const FontFace& face_;
    int raster_;
    float scale_;
};

std::vector<uint32_t> withoutTrailingSpaces(std::vector<uint32_t> text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Greedy wrapping of one paragraph: whole words while they fit, letters when a word alone is too wide.
// A paragraph always makes at least one line, so empty lines keep their place.
void wrap(const std::vector<uint32_t>& paragraph, float limit, Measurer& m, std::vector<Line>& out) {
    // A limit of zero or less turns wrapping off. Trailing spaces don't count, so a space at the
    // end of a line can't push its word to the next.
    auto fits = [&](const std::vector<uint32_t>& t) {
        return limit <= 0.0f || m.width(withoutTrailingSpaces(t)) <= limit;
    };
    auto from = [&](size_t a, size_t b) {
        return std::vector<uint32_t>(paragraph.begin() + static_cast<std::ptrdiff_t>(a),
                                     paragraph.begin() + static_cast<std::ptrdiff_t>(b));
    };
    Line line;
    bool emitted = false;
    // The width is measured after trimming, so alignment ignores the dropped spaces.
    auto flush = [&] {
        line.text = withoutTrailingSpaces(std::move(line.text));
        line.width = m.width(line.text);
        out.push_back(std::move(line));
        line = Line{};
        emitted = true;
    };
    size_t i = 0;
    // Each turn either takes text or flushes a line that isn't empty. After such a flush i stays
    // put, and the same word is tried again on an empty line.
    while (i < paragraph.size()) {
        size_t end = i;
        while (end < paragraph.size() && paragraph[end] != ' ') ++end;
        while (end < paragraph.size() && paragraph[end] == ' ') ++end;  // a word takes its spaces along
        std::vector<uint32_t> tried = line.text;
        for (size_t k = i; k < end; ++k) tried.push_back(paragraph[k]);
        if (fits(tried)) {
            line.text = std::move(tried);
            i = end;
        } else if (!line.text.empty()) {
            flush();  // the word starts the next line
        } else {
            // Takes one letter even if it is wider than the limit; otherwise i would never move
            // on.
            size_t fit = i + 1;
            while (fit < end && fits(from(i, fit + 1))) ++fit;
            line.text = from(i, fit);
            i = fit;
            flush();
        }
    }
    if (!line.text.empty() || !emitted) flush();
}

}  // namespace

// A bad sequence costs one byte only, and decoding resumes at the next: E2 28 A1 gives U+FFFD,
// '(', U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char b = byte(i);
        // The top bits of the first byte tell how many bytes follow. A continuation byte in first
        // place gives -1, as does F8 or above.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte. For C3 A9, C3 & 1F is 3, then 3 << 6 | 29
        // gives E9.
        uint32_t c = extra == 0 ? b : b & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = byte(i + static_cast<size_t>(k));
            ok = ok && (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3Fu);
        }
        out.push_back(ok ? c : kReplacement);
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

TextBlock layoutText(FontCache& fonts, const FontFace& face, std::string_view text, float pixelSize,
                     float lineSpacing, Vec2 box, Vec2 pivot) {
    TextBlock block;
    if (pixelSize < 1.0f || text.empty()) return block;
    // Size 20.4 is drawn at 20 and scaled by 1.02; size 400 is drawn at 160 and scaled by 2.5.
    int raster = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestRaster);
    float scale = pixelSize / static_cast<float>(raster);
    Measurer measure(fonts, face, raster, scale);

    std::vector<Line> lines;
    std::vector<uint32_t> paragraph;
    for (uint32_t c : decodeUtf8(text)) {
        // Dropping "\r" makes "\r\n" a single break.
        if (c == '\r') continue;
        if (c != '\n') {
            paragraph.push_back(c == '\t' ? ' ' : c);
            continue;
        }
        wrap(paragraph, box.x, measure, lines);
        paragraph.clear();
    }
    // The last paragraph has no newline to close it. Text that ends in "\n" gets an empty last
    // line here.
    wrap(paragraph, box.x, measure, lines);

    FontMetrics m = fonts.metrics(face, raster);
    float ascent = m.ascent * scale, descent = m.descent * scale;
    // Descent is subtracted because it is negative below the baseline. With ascent 18, descent -4,
    // gap 1 and spacing 1 the step is 23, and three lines are 22 + 2 * 23 = 68 high.
    float step = (ascent - descent + m.lineGap * scale) * lineSpacing;
    block.lines = static_cast<int>(lines.size());
    block.height = ascent - descent + step * static_cast<float>(lines.size() - 1);
    // The pivot shares out the slack. A block 68 high in a box of 100 with pivot y 1 has its
    // bottom at 32 and its first baseline at 82, so its ascent touches the top. Slack below zero
    // makes the text overrun the box.
    float bottom = (box.y - block.height) * pivot.y;
    float baseline = bottom + block.height - ascent;
    for (const Line& line : lines) {
        block.width = std::max(block.width, line.width);
        float pen = (box.x - line.width) * pivot.x;
        for (size_t i = 0; i < line.text.size(); ++i) {
            uint32_t c = line.text[i];
            if (i) pen += fonts.kerning(face, line.text[i - 1], c, raster) * scale;
            const Glyph& g = fonts.glyph(face, c, raster);
            // Page 0 means there is nothing to draw, as for a space, but the pen still moves on.
            if (g.page)
                block.quads.push_back({Vec2(pen, baseline) + g.min * scale,
                                       Vec2(pen, baseline) + g.max * scale, g.uvMin, g.uvMax, g.page});
            pen += g.advance * scale;
        }
        baseline -= step;
    }
    return block;
}

}  // namespace vb
