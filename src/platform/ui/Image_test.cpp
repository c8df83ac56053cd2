/*
 * Checks fill clamping and the polygons Image returns, on one bar whose settings change from step
 * to step. Points are fractions of the rectangle, so the bar's 300 by 20 size has no effect and
 * area() compares directly with the expected share. Settings carry over between steps, so their
 * order matters.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include "platform/ui/testkit/UiTestKit.h"

using namespace vb;
using testkit::UiTestWorld;

namespace {

// Shoelace formula; the absolute value is needed because clockwise and counter-clockwise fills
// give opposite signs.
float area(const std::vector<Vec2>& polygon) {
    float twice = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

}  // namespace

TEST(Image, FillAmountIsClampedAndShapesTheVisiblePart) {
    UiTestWorld w;
    auto& bar = w.rect("Bar", {0, 0}, {300, 20}).entity().addComponent<Image>();
    bar.fillAmount(5.0f / 3.0f);  // a gauge asked to go past full stops at full
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
    bar.fillAmount(-1.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
    EXPECT_EQ(bar.fillPolygon().size(), 4u);  // not a filled image: all of it shows
    bar.imageType = ImageType::Filled;
    EXPECT_TRUE(bar.fillPolygon().empty());

    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount, area;
    };
    // The Radial360 amounts are multiples of 0.125, where area equals the amount by symmetry.
    // Elsewhere it can differ: 0.1 sweeps 36 degrees and covers about 0.091.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, 0.3f},     {FillMethod::Horizontal, 1, true, 0.3f, 0.3f},
        {FillMethod::Vertical, 0, true, 0.6f, 0.6f},       {FillMethod::Radial360, 2, true, 0.125f, 0.125f},
        {FillMethod::Radial360, 0, false, 0.375f, 0.375f}, {FillMethod::Radial360, 3, true, 0.75f, 0.75f},
        {FillMethod::Radial360, 1, true, 1.0f, 1.0f},      {FillMethod::Radial180, 0, true, 0.5f, 0.5f},
        {FillMethod::Radial180, 2, false, 1.0f, 1.0f},     {FillMethod::Radial90, 0, true, 0.5f, 0.5f},
        {FillMethod::Radial90, 2, false, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.fillClockwise = c.clockwise;
        bar.fillAmount(c.amount);
        EXPECT_NEAR(area(bar.fillPolygon()), c.area, 1e-4f) << int(c.method) << " origin " << c.origin;
    }

    // A quarter clockwise from the top covers the top-right quarter of the rectangle.
    bar.fillMethod = FillMethod::Radial360;
    bar.fillOrigin = 2;
    bar.fillClockwise = true;
    bar.fillAmount(0.25f);
    auto p = bar.fillPolygon();
    // Stops the test on a wrong size, since the lines below index four points.
    ASSERT_EQ(p.size(), 4u);
    // The centre and the corner are copied unchanged, so they compare exactly; exit points come
    // from sine and cosine and need a tolerance.
    EXPECT_EQ(p[0], Vec2(0.5f, 0.5f));
    EXPECT_NEAR(p[1].x, 0.5f, 1e-5f);
    EXPECT_NEAR(p[1].y, 1.0f, 1e-5f);
    EXPECT_EQ(p[2], Vec2(1.0f, 1.0f));
    EXPECT_NEAR(p[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(p[3].y, 0.5f, 1e-5f);
    // From the right edge's side the horizontal bar grows leftwards.
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillOrigin = 1;
    // The fill amount is still 0.25, so the bar's left edge is 1 - 0.25.
    EXPECT_FLOAT_EQ(bar.fillPolygon()[0].x, 0.75f);
}
