/*
 * Checks rectangle layout, canvas scaling and the conversions between screen and rectangle points
 * against figures worked out by hand. The layout tests read positions back through the transform,
 * so they cover both the arithmetic and the moment at which layout is brought up to date. Expected
 * values on the shared test world place the canvas centre at (640, 360), with one world unit per
 * pixel. The last test builds its own world, with a pinhole camera in place of screen space.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/ui/RectUtility.h"
#include "platform/ui/testkit/UiTestKit.h"

using namespace vb;
using testkit::UiTestWorld;

namespace {

// The tolerance absorbs rounding from the matrix products; the text names the failing case when
// several share a loop.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// A pinhole camera looking along its +Z, for canvases that take their rays from a camera.
class PinholeCamera : public Component, public ScreenProjector {
public:
    float verticalFov = 60.0f;
    ScreenRay screenPointToRay(Vec2 p, Vec2 size) const override {
        // Half the view's height at distance 1, about 0.577 for 60 degrees. The width follows from
        // the aspect ratio, so pixels come out square.
        float h = std::tan(glm::radians(verticalFov) * 0.5f);
        // Maps pixels to -1..1 with the screen's centre at 0: x = 840 of 1280 gives 0.3125.
        Vec2 ndc = (p / size) * 2.0f - 1.0f;
        Vec3 local(ndc.x * h * size.x / size.y, ndc.y * h, 1.0f);
        return {transform().position(), glm::normalize(transform().rotation() * local)};
    }
    Vec2 worldToScreenPoint(const Vec3& w, Vec2 size) const override {
        Vec3 local = transform().inverseTransformPoint(w);
        float h = std::tan(glm::radians(verticalFov) * 0.5f);
        // The inverse of screenPointToRay: dividing by depth brings the point back to the plane at
        // distance 1 before the half extents are taken out.
        Vec2 ndc(local.x / (local.z * h * size.x / size.y), local.y / (local.z * h));
        return (ndc + 1.0f) * 0.5f * size;
    }
};

}  // namespace

TEST(RectTransform, AnchorsPivotAndPositionPlaceTheRectangle) {
    UiTestWorld w;
    // Centred on (640, 360), the panel covers 440..840 by 260..460 pixels; the corners below are
    // measured from that.
    RectTransform& panel = w.rect("Panel", {0, 0}, {400, 200});
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec2 bottomLeft, topRight;  // in screen pixels
    };
    // In the second case the pivot sits on the panel's corner (840, 460), less 10 each way, so the
    // top right is (830, 450). In the third, 400x200 shrinks by 20 to 380x180, leaving 10 on each
    // side. In the last, the strip takes the full 400 width and starts 5 above the bottom edge.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335}, {690, 385}},
        {"top-right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {730, 400},
         {830, 450}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {450, 270}, {830, 450}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {440, 265}, {840, 295}},
    };
    for (const Case& c : cases) {
        RectTransform& r = w.rect(c.what, {0, 0}, {0, 0}, &panel.entity());
        r.anchors(c.anchorMin, c.anchorMax);
        r.pivot(c.pivot);
        r.sizeDelta(c.size);
        r.anchoredPosition(c.position);
        auto corners = r.worldCorners();
        expectNear(corners[0], Vec3(c.bottomLeft, 0), c.what);
        expectNear(corners[2], Vec3(c.topRight, 0), c.what);
        // Compared exactly: reading the position back must not mistake the layout's own write for
        // a move of the transform.
        EXPECT_EQ(r.anchoredPosition(), c.position) << c.what;
    }
}

TEST(RectTransform, ChildrenFollowTheirParentsSize) {
    UiTestWorld w;
    RectTransform& panel = w.rect("Panel", {0, 0}, {400, 200});
    RectTransform& corner = w.rect("Corner", {-5, -5}, {10, 10}, &panel.entity());
    corner.anchors({1, 1}, {1, 1});
    // Half the panel is (200, 100), and the corner sits 5 inside it on both axes.
    EXPECT_EQ(Vec2(corner.transform().localPosition()), Vec2(195, 95));
    panel.sizeDelta({600, 300});
    // The position is read straight from the child's transform, so this holds only if resizing the
    // parent has already laid out its children. Half of 600x300 less 5 gives (295, 145).
    EXPECT_EQ(Vec2(corner.transform().localPosition()), Vec2(295, 145));
    EXPECT_EQ(corner.anchoredPosition(), Vec2(-5, -5));
    panel.setSize({100, 100});
    EXPECT_EQ(panel.size(), Vec2(100, 100));
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
    UiTestWorld w;
    RectTransform& base = w.rect("Base", {-400, -200}, {200, 200});
    RectTransform& stick = w.rect("Stick", {0, 0}, {80, 80}, &base.entity());
    // Put the stick at a world point, as a joystick does, then read where that is in layout terms.
    stick.transform().position(Vec3(300, 200, 0));
    // The base's pivot is at world (240, 160), so (300, 200) is (60, 40) from it.
    EXPECT_EQ(stick.anchoredPosition(), Vec2(60, 40));
    base.anchoredPosition({-300, -200});  // the base moves; the stick keeps its place on it
    EXPECT_EQ(stick.anchoredPosition(), Vec2(60, 40));
    // The base has moved 100 to the right, to (340, 160), and carries the stick along.
    expectNear(stick.transform().position(), Vec3(400, 200, 0), "follows the base");

    RectTransform& other = w.rect("Other", {100, 100}, {50, 50});
    stick.entity().setParent(&other.entity(), /*keepWorldPose=*/true);
    expectNear(stick.transform().position(), Vec3(400, 200, 0), "kept world pose");
    // The new parent's pivot is at (740, 460), and (400, 200) less that is (-340, -260).
    EXPECT_EQ(stick.anchoredPosition(), Vec2(-340, -260));
    stick.entity().setParent(&base.entity(), /*keepWorldPose=*/false);
    // Without the kept pose the local position has not changed, so sync() sees a new parent but no
    // move.
    EXPECT_EQ(stick.anchoredPosition(), Vec2(-340, -260));  // kept its layout instead
}

TEST(Canvas, ScalesTheReferenceResolutionToTheScreen) {
    UiTestWorld w;
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // Width 1920 is 1.5 times the 1280 reference and height 720 is exactly 1 times. Match 0 takes
    // the width's ratio, 1 the height's, and 0.5 their geometric mean, the square root of 1.5.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f},           {{1920, 720}, 0.0f, 1.5f},
        {{1920, 720}, 1.0f, 1.0f}, {{1920, 720}, 0.5f, std::sqrt(1.5f)},
    };
    for (const Case& c : cases) {
        w.canvas.matchWidthOrHeight = c.match;
        w.ui.setScreenSize(c.screen);
        EXPECT_NEAR(w.canvas.scaleFactor(), c.scale, 1e-4f) << c.screen.x << " match " << c.match;
        EXPECT_NEAR(w.canvas.size().x * c.scale, c.screen.x, 1e-2f);
        expectNear(w.canvasEntity.transform().position(), Vec3(c.screen * 0.5f, 0), "centred");
    }
    // Widgets sit in canvas units: the top-right corner anchor stays at the screen's corner.
    RectTransform& badge = w.rect("Badge", {0, 0}, {0, 0});
    badge.anchors({1, 1}, {1, 1});
    // Both ratios are 2 here, so the match value left by the last case makes no difference.
    w.ui.setScreenSize({2560, 1440});
    expectNear(badge.transform().position(), Vec3(2560, 1440, 0), "corner");
    Vec2 canvasPoint;
    // 200 pixels right of the centre at scale 2 is 100 canvas units; the conversion back gives
    // 1280 + 200 = 1480.
    ASSERT_TRUE(w.canvas.screenToCanvasPoint({1280 + 200, 720}, canvasPoint));
    EXPECT_NEAR(canvasPoint.x, 100.0f, 1e-3f);
    EXPECT_NEAR(w.canvas.canvasToScreenPoint({100, 0}).x, 1480.0f, 1e-3f);
}

TEST(RectUtility, ScreenPointsLandOnTheRectanglesPlane) {
    UiTestWorld w;
    RectTransform& tilted = w.rect("Tilted", {100, 0}, {200, 100});
    tilted.transform().localEulerAngles({0, 60, 0});
    Vec3 world;
    // The rectangle's centre is at (740, 360). The point is 20 to its right, which at a 60 degree
    // turn is 20 / cos 60 = 40 along the rectangle, within its half width of 100.
    ASSERT_TRUE(RectUtility::screenPointToWorldPointInRectangle(tilted, {760, 380}, nullptr, world));
    EXPECT_NEAR(world.x, 760.0f, 1e-3f);
    EXPECT_NEAR(world.y, 380.0f, 1e-3f);
    Vec3 local = tilted.transform().inverseTransformPoint(world);
    EXPECT_NEAR(local.z, 0.0f, 1e-3f);  // on the plane, however far along z that is
    EXPECT_TRUE(RectUtility::rectangleContainsScreenPoint(tilted, {760, 380}, nullptr));
    // 70 above the centre, past the half height of 50.
    EXPECT_FALSE(RectUtility::rectangleContainsScreenPoint(tilted, {760, 430}, nullptr));

    tilted.localScale(Vec3(0.0f));  // a popup shrunk to nothing has no plane
    EXPECT_FALSE(RectUtility::screenPointToWorldPointInRectangle(tilted, {760, 380}, nullptr, world));
}

TEST(RectUtility, CameraCanvasesTakeRaysFromTheirCamera) {
    TestWorld world({registerUiTypes, [](Registry& r) { r.add<PinholeCamera>(); }});
    Entity& eye = world.create("Camera");
    auto& camera = eye.addComponent<PinholeCamera>();
    Entity& root = world.create("Canvas");
    auto& canvas = root.addComponent<Canvas>();
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 10.0f;
    root.addComponent<RectTransform>();
    Entity& button = world.create("Button", &root);
    auto& rect = button.addComponent<RectTransform>();
    rect.sizeDelta({100, 100});
    rect.anchoredPosition({200, 100});
    world.step();

    // The camera canvas fills the view at its distance, so canvas units still map onto pixels.
    EXPECT_NEAR(root.transform().position().z, 10.0f, 1e-3f);
    Vec3 hit;
    // The button is (200, 100) from the centre, so its pivot shows at pixel (840, 460) and the
    // local hit should be the origin.
    ASSERT_TRUE(RectUtility::screenPointToWorldPointInRectangle(rect, {840, 460}, &camera, hit));
    Vec2 local;
    ASSERT_TRUE(RectUtility::screenPointToLocalPointInRectangle(rect, {840, 460}, &camera, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-2f);
    EXPECT_NEAR(local.y, 0.0f, 1e-2f);
    // Projecting the hit back through the same camera must return the starting pixel, which ties
    // the two conversions together.
    Vec2 back = RectUtility::worldToScreenPoint(&camera, hit);
    EXPECT_NEAR(back.x, 840.0f, 1e-2f);
    EXPECT_NEAR(back.y, 460.0f, 1e-2f);
    auto hits = world.engine().system<UiSystem>()->raycastAll({840, 460});
    EXPECT_TRUE(hits.empty());  // no graphic there, only a rectangle
}
