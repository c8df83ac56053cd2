/*
 * Checks the list of vertices and draws that the interface painter puts in the frame plan, without
 * looking at pixels. Each test builds a small world through Painted, sets up widgets, and calls
 * list(), which steps the world once and returns the interface part of the plan. Positions are in
 * screen pixels around a centre of (640, 360), so the expected edges follow from a widget's size.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/CameraImage.h"
#include "platform/render/FontCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/testkit/UiTestKit.h"

using namespace vb;
using testkit::UiTestWorld;

namespace {

// ui comes first because render is looked up in its engine while the members are initialised in
// order.
struct Painted {
    UiTestWorld ui{{registerRenderTypes}};
    RenderSystem& render = *ui.world.engine().system<RenderSystem>();

    Image& image(const char* name, Vec2 position, Vec2 size, Entity* parent = nullptr) {
        return ui.rect(name, position, size, parent).entity().addComponent<Image>();
    }
    // Middle-centre alignment is what lets a test expect the letters to straddle the rectangle's
    // centre.
    Text& text(const char* name, const char* words, Vec2 size) {
        auto& t = ui.rect(name, {0, 0}, size).entity().addComponent<Text>();
        t.text = words;
        t.fontSize = 24;
        t.alignment = TextAnchor::MiddleCenter;
        return t;
    }
    // The reference points into the plan, so read what is needed before calling this again.
    const UiList& list() {
        ui.world.step();
        return render.plan().ui;
    }
};

struct Span {
    Vec2 low{1e9f}, high{-1e9f};
};
// With no vertices in range the result keeps low above high. Comparing i - from with count, not i
// with from + count, lets the default count mean "to the end" without overflowing.
Span spanOf(const UiList& l, size_t from = 0, size_t count = size_t(-1)) {
    Span s;
    for (size_t i = from; i < l.vertices.size() && i - from < count; ++i) {
        s.low = glm::min(s.low, l.vertices[i].position);
        s.high = glm::max(s.high, l.vertices[i].position);
    }
    return s;
}

}  // namespace

TEST(UiPainter, ImagesFillTheirRectangleOrTheVisiblePartOfIt) {
    Painted p;
    Image& bar = p.image("Bar", {0, 0}, {200, 100});
    bar.color = {1, 0, 0, 1};
    const UiList& whole = p.list();
    ASSERT_EQ(whole.draws.size(), 1u);
    EXPECT_EQ(whole.draws[0].count, 6u);
    EXPECT_TRUE(whole.draws[0].texture.none());
    Span s = spanOf(whole);
    // 200 by 100 about (640, 360): x from 540 to 740, y from 310 to 410.
    EXPECT_EQ(s.low, Vec2(540, 310));
    EXPECT_EQ(s.high, Vec2(740, 410));
    EXPECT_EQ(whole.vertices[0].color, Vec4(1, 0, 0, 1));

    bar.imageType = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount(0.5f);
    // Half of 200 is 100, so the right edge moves from 740 to 640.
    EXPECT_EQ(spanOf(p.list()).high.x, 640.0f);
    bar.fillAmount(0.0f);
    EXPECT_TRUE(p.list().vertices.empty());

    bar.imageType = ImageType::Simple;
    bar.sprite = p.ui.world.engine().assets().load<Sprite>("textures/checker.png");
    bar.keepProportions = true;  // a square picture in a 2:1 rectangle
    const UiList& fitted = p.list();
    EXPECT_NE(fitted.draws[0].texture.file, nullptr);
    // The square fits the height: 100 by 100, so x runs from 590 to 690.
    EXPECT_EQ(spanOf(fitted).low, Vec2(590, 310));
    EXPECT_EQ(spanOf(fitted).high, Vec2(690, 410));
}

TEST(UiPainter, CanvasGroupsFadeAndHideWhatIsUnderThem) {
    Painted p;
    RectTransform& panel = p.ui.rect("Panel", {0, 0}, {300, 300});
    auto& group = panel.entity().addComponent<CanvasGroup>();
    p.image("Inside", {0, 0}, {100, 100}, &panel.entity());
    group.alpha = 0.5f;
    const UiList& half = p.list();
    ASSERT_FALSE(half.vertices.empty());
    EXPECT_FLOAT_EQ(half.vertices[0].color.w, 0.5f);
    group.alpha = 0.0f;
    // At zero the widgets are dropped instead of being sent as transparent vertices.
    EXPECT_TRUE(p.list().vertices.empty());
}

TEST(UiPainter, TextAndPlainShapesShareTheFontAtlasDraw) {
    Painted p;
    p.image("Back", {0, 0}, {400, 100});
    Text& label = p.text("Label", "Free cash", {400, 100});
    p.image("Picture", {0, 0}, {50, 50}).sprite =
        p.ui.world.engine().assets().load<Sprite>("textures/checker.png");
    p.image("Front", {0, 0}, {50, 50});
    const UiList& l = p.list();
    ASSERT_EQ(l.draws.size(), 3u);  // back and text together, the picture, the front shape
    EXPECT_EQ(l.draws[0].fontAtlas, FontCache::kSolidPage);
    EXPECT_EQ(l.draws[1].fontAtlas, 0u);
    EXPECT_NE(l.draws[1].texture.file, nullptr);
    EXPECT_EQ(l.draws[2].fontAtlas, FontCache::kSolidPage);
    // Six vertices are the back shape alone, so no letters were drawn.
    if (l.draws[0].count == 6) GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_EQ(l.draws[0].count, 6u + 8u * 6u);  // eight letters; the space draws nothing
    ASSERT_EQ(l.fontPages.size(), 1u);
    EXPECT_GT(l.fontPages[0].version, 1u);
    // Skips the back shape's six vertices; the 400 wide label must stay between 440 and 840.
    Span s = spanOf(l, 6, l.draws[0].count - 6);
    EXPECT_GT(s.low.x, 440.0f);
    EXPECT_LT(s.high.x, 840.0f);
    EXPECT_NEAR((s.low.x + s.high.x) / 2, 640.0f, 6.0f);  // centred
    EXPECT_NEAR((s.low.y + s.high.y) / 2, 360.0f, 12.0f);

    label.font = p.ui.world.engine().assets().load<Font>("textures/checker.png");
    EXPECT_EQ(p.list().draws[0].count, 6u);  // no usable font: the text is left out
    EXPECT_TRUE(p.ui.world.logged("is not a TrueType font"));
}

TEST(UiPainter, CameraImagesShowTheirCamerasTexture) {
    Painted p;
    auto& view = p.ui.rect("Minimap", {500, 250}, {200, 200}).entity().addComponent<CameraImage>();
    view.targetTexture = "minimap";
    const UiList& l = p.list();
    ASSERT_EQ(l.draws.size(), 1u);
    EXPECT_EQ(l.draws[0].texture.renderTarget, FramePlan::targetKey("minimap"));
}
