/*
 * Checks UTF-8 decoding, line breaking and alignment, and that unusable font files are refused.
 * The layout checks take their limits from a block measured first or from the box and font size,
 * with a little tolerance, so they don't depend on exact glyph widths. Edges are read off the
 * quads, which is where ink really lands, while the block's width comes from the advances.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/SourceTree.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextLayout.h"

using namespace vb;

namespace {

// The cache comes first because face is loaded from it. The face is null when the font can't be
// loaded, and a test must check that before using it.
struct Fonts {
    FontCache cache;
    const FontFace* face = cache.face(RenderSettings::kDefaultFont);
};

float right(const TextBlock& b) {
    float x = 0;
    for (const auto& q : b.quads) x = std::max(x, q.max.x);
    return x;
}
// Needs a block with at least one quad; without any it returns its huge starting value.
float left(const TextBlock& b) {
    float x = 1e9f;
    for (const auto& q : b.quads) x = std::min(x, q.min.x);
    return x;
}

}  // namespace

TEST(TextLayout, Utf8DecodesAndBadBytesBecomeReplacements) {
    struct Case {
        std::string text;
        std::vector<uint32_t> code;
    };
    // The last three are broken: a first byte with nothing after it, a byte that can't start a
    // sequence, and a sequence cut short by '('. Only the offending byte is replaced, so 'x' and
    // '(' survive.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},
        {"\xFFx", {0xFFFD, 'x'}},
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.code) << c.text;
}

TEST(TextLayout, LinesBreakWrapAndAlign) {
    Fonts f;
    if (!f.face) GTEST_SKIP() << "DejaVu Sans is not installed";
    const float size = 20.0f;
    TextBlock one = layoutText(f.cache, *f.face, "Mission complete", size, 1.0f, {1000, 100}, {0, 1});
    EXPECT_EQ(one.lines, 1);
    // At 70% of the full width the two words no longer fit side by side, but each fits alone.
    TextBlock wrapped =
        layoutText(f.cache, *f.face, "Mission complete", size, 1.0f, {one.width * 0.7f, 100}, {0, 1});
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_LE(right(wrapped), one.width * 0.7f + 1.0f);
    // The box is wide enough for both parts, so the newline alone makes the second line.
    EXPECT_EQ(
        layoutText(f.cache, *f.face, "AD is not available! \nPlease check", size, 1.0f, {1000, 100}, {0, 1})
            .lines,
        2);
    // The empty paragraph in the middle keeps its line.
    EXPECT_EQ(layoutText(f.cache, *f.face, "a\n\nb", size, 1.0f, {1000, 100}, {0, 1}).lines, 3);
    TextBlock narrow = layoutText(f.cache, *f.face, "WWWWWWWW", size, 1.0f, {30, 100}, {0, 1});
    EXPECT_GT(narrow.lines, 2);  // a word wider than the box breaks between letters
    EXPECT_LE(right(narrow), 31.0f);

    // Alignment: left starts at the edge, centre splits the slack, right ends at the edge; upper text
    // hangs from the top, lower text stands on the bottom.
    Vec2 box(400, 100);
    TextBlock l = layoutText(f.cache, *f.face, "Play", size, 1.0f, box, {0, 1});
    TextBlock c = layoutText(f.cache, *f.face, "Play", size, 1.0f, box, {0.5f, 0.5f});
    TextBlock r = layoutText(f.cache, *f.face, "Play", size, 1.0f, box, {1, 0});
    EXPECT_LT(left(l), 3.0f);
    EXPECT_NEAR(left(c) - left(l), (box.x - l.width) / 2, 1.0f);
    EXPECT_NEAR(right(r), box.x, 3.0f);
    // The first letter's top must lie above 100 - 30 = 70; in the lower alignment its bottom must
    // lie below 20.
    EXPECT_GT(l.quads[0].max.y, box.y - size * 1.5f);
    EXPECT_LT(r.quads[0].min.y, size);
    EXPECT_TRUE(layoutText(f.cache, *f.face, "", size, 1.0f, box, {0, 1}).quads.empty());
    EXPECT_EQ(layoutText(f.cache, *f.face, "a b", size, 1.0f, box, {0, 1}).quads.size(),
              2u);  // spaces draw nothing
}

TEST(TextLayout, UnusableFontsAreRefusedOnce) {
    // Messages from earlier tests would spoil the count below.
    Log::clear();
    FontCache cache;
    auto notFont = vb::sourceTree() / "assets/textures/checker.png";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cache.face("/no/such/font.ttf"), nullptr);
        EXPECT_EQ(cache.face(notFont), nullptr);
    }
    // Four requests leave two messages: a refused file is remembered and not reported again. The
    // assertion also guards the two indexed reads that follow.
    ASSERT_EQ(Log::captured().size(), 2u);
    EXPECT_NE(Log::captured()[0].find("/no/such/font.ttf cannot be read"), std::string::npos);
    EXPECT_NE(Log::captured()[1].find("is not a TrueType font"), std::string::npos);
}
