/*
 * Checks the city plan all the way from its JSON text to triangles on the screen: parsing,
 * painting into a bitmap, the world-to-map transform and the drawn list. The minimap tests build a
 * MapScene and move its player, camera or markers. They then ask the minimap for map points
 * directly, or step the world through painted() and pick vertices out of the UI list by colour or
 * texture. With a radius of 100 m and a rim 100 pixels from the middle, a metre is a pixel, so
 * screen offsets can be read off world distances.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/testkit/UiTestKit.h"

using namespace vb;
using testkit::UiTestWorld;

namespace {

const std::filesystem::path kFixtures = TestWorld::sourceDir() / "tests" / "fixtures";

Asset<CityMap> fixtureMap() {
    // Static, so the cache outlives the scenes that hold a map from it.
    static AssetCache cache(kFixtures);
    std::string error;
    Asset<CityMap> map = cache.load<CityMap>("minimap_city.json", error);
    EXPECT_TRUE(map) << error;
    return map;
}

// A 200 x 200 minimap in the middle of a 1280 x 720 screen, showing 100 m around the player.
struct MapScene {
    // Must stay the first member: the references below are initialised from its world, in
    // declaration order.
    UiTestWorld ui{{registerRenderTypes, registerMinimapTypes}};
    Entity& player = ui.world.create("Player");
    Entity& eye = ui.world.create("Camera");
    Minimap& minimap = ui.rect("Minimap", {0, 0}, {200, 200}).entity().addComponent<Minimap>();

    MapScene() {
        player.tag("Player");
        // Off the origin and with x and z different, so a forgotten offset or swapped axes would
        // show.
        player.transform().position({10, 0, 20});
        eye.tag("MainCamera");
        eye.addComponent<Camera>();
        minimap.map = fixtureMap();
        minimap.radius = 100;
    }
    void look(Vec3 euler) { eye.transform().eulerAngles(euler); }
    MinimapMarker& marker(Vec3 at, Color color) {
        Entity& e = ui.world.create("Marked");
        e.transform().position(at);
        auto& m = e.addComponent<MinimapMarker>();
        m.color = color;
        return m;
    }
    // Steps the world once and returns the UI list by reference. The tests finish reading one
    // result before they call this again.
    const UiList& painted() {
        ui.world.step();
        return ui.world.engine().system<RenderSystem>()->plan().ui;
    }
};

// Finds a shape by its colour, alpha included, so whatever a test looks for needs a colour nothing
// else on the map uses.
std::vector<Vec2> verticesIn(const UiList& list, Color color) {
    std::vector<Vec2> found;
    for (const UiVertex& v : list.vertices)
        if (glm::length(v.color - Vec4(color.r, color.g, color.b, color.a)) < 1e-4f)
            found.push_back(v.position);
    return found;
}

// The middle of the box around the points: where a symmetric icon is centred.
Vec2 middleOf(const std::vector<Vec2>& points) {
    // The box starts inside out, so the first point sets both corners. With no points the two
    // limits cancel to (0, 0), far from the screen positions the tests expect.
    Vec2 lo(1e9f), hi(-1e9f);
    for (Vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

constexpr Vec2 kScreenMiddle{640, 360};

}  // namespace

TEST(CityMap, TheGeneratorsFormatLoadsAndEveryFaultNamesTheFileAndKey) {
    Asset<CityMap> map = fixtureMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->boundsMax, Vec2(100, 100));
    EXPECT_EQ(map->roads.size(), 3u);
    ASSERT_EQ(map->blocks.size(), 4u);
    EXPECT_EQ(map->blocks[1].kind, BlockKind::Park);
    EXPECT_FLOAT_EQ(map->buildings[1].height, 120.0f);

    struct Case {
        const char* text;
        const char* mentions;
    };
    // Each text must be refused with a message containing the fragment beside it. In the building
    // from [5, 5] to [1, 9] only x is reversed, and that is enough.
    const Case cases[] = {
        {"{\"roads\": []}", "\"bounds\""},
        {"{\"bounds\": [0, 0, 10]}", "\"bounds\""},
        {"{\"bounds\": [0, 0, -10, 10]}", "\"bounds\""},
        {"{\"bounds\": [0, 0, 10, 10], \"roads\": [{\"a\": [0, 0], \"b\": [5, 0], \"width\": \"wide\"}]}",
         "roads[0].width"},
        {"{\"bounds\": [0, 0, 10, 10], \"roads\": [{\"a\": [0, 0], \"width\": 3}]}", "roads[0] has no \"b\""},
        {"{\"bounds\": [0, 0, 10, 10], \"blocks\": [{\"min\": [0, 0], \"max\": [5, 5], \"kind\": \"lake\"}]}",
         "blocks[0].kind"},
        {"{\"bounds\": [0, 0, 10, 10], \"buildings\": [{\"min\": [5, 5], \"max\": [1, 9], \"height\": 3}]}",
         "buildings[0] has its max below its min"},
        {"{\"bounds\": [0, 0, 10, 10], \"buildings\": [{\"min\": [0], \"max\": [1, 1], \"height\": 3}]}",
         "buildings[0].min"},
        {"{\"bounds\": [0, 0, 10, 10], \"blocks\": {}}", "\"blocks\" must be a list"},
        {"[1, 2", "not valid JSON"},
    };
    for (const Case& c : cases) {
        CityMap out;
        std::string error;
        EXPECT_FALSE(CityMap::parse(c.text, "city/map.json", out, error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the file name.
        EXPECT_EQ(error.rfind("city/map.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(MapRaster, RoadsBlocksAndBuildingsAreWhereThePlanPutsThem) {
    Asset<CityMap> map = fixtureMap();
    MapStyle style;
    Bitmap picture = MapRaster::paint(*map, style, 1.0f);
    ASSERT_EQ(picture.width, 200);
    ASSERT_EQ(picture.height, 200);
    // Goes through uvOf, so the test need not know how the picture is laid out. A uv of exactly 1
    // would give pixel 200, one past the last, so the points tested lie inside the plan.
    auto colourAt = [&](Vec2 plan) {
        Vec2 uv = MapRaster::uvOf(*map, plan);
        return picture.at(int(uv.x * 200), int(uv.y * 200));
    };
    // Red goes in the top byte and alpha in the lowest, each channel rounded: 0.5 becomes 127.5
    // and then 128.
    auto packed = [](const Color& c) {
        auto byte = [](float v) { return uint32_t(std::lround(v * 255)); };
        return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
    };
    EXPECT_EQ(colourAt({50, 2}), packed(style.road));
    EXPECT_EQ(colourAt({-2, -50}), packed(style.road));
    EXPECT_EQ(colourAt({-50, 50}), packed(style.park));
    EXPECT_EQ(colourAt({-50, -50}), packed(style.plaza));
    EXPECT_EQ(colourAt({80, 20}), packed(style.buildingsBlock));
    EXPECT_EQ(colourAt({70, 70}), packed(style.tallBuilding));
    EXPECT_EQ(colourAt({-97, 50}), packed(style.ground));
    // Bigger than a phone wants: the picture is capped, the plan still fills it.
    CityMap huge = *map;
    // Ten kilometres at one pixel per metre would ask for 10000 pixels a side.
    huge.boundsMin = {-5000, -5000};
    huge.boundsMax = {5000, 5000};
    EXPECT_EQ(MapRaster::paint(huge, style, 1.0f).width, MapRaster::kMaxSide);
}

TEST(Minimap, TheMapTurnsWithTheCameraAroundThePlayer) {
    MapScene s;
    const Vec3 north(10, 0, 70), east(60, 0, 20);  // 50 m from the player each way
    struct Case {
        Vec3 look;
        bool turning;
        Vec2 north, east;
    };
    // At a radius of 100 m, 50 m is half way to the rim. Looking east, the east point is straight
    // ahead at (0, 0.5). The 10 degree pitch must not shorten anything, as only the direction
    // along the ground counts.
    const Case cases[] = {
        {{10, 0, 0}, true, {0, 0.5f}, {0.5f, 0}},
        {{10, 90, 0}, true, {-0.5f, 0}, {0, 0.5f}},  // looking east: north is on the left
        {{0, 180, 0}, true, {0, -0.5f}, {-0.5f, 0}},
        {{0, -90, 0}, true, {0.5f, 0}, {0, -0.5f}},
        {{90, 90, 0}, true, {-0.5f, 0}, {0, 0.5f}},  // straight down: the top of the view leads
        {{10, 90, 0}, false, {0, 0.5f}, {0.5f, 0}},  // north up when it does not turn
    };
    for (const Case& c : cases) {
        s.look(c.look);
        s.minimap.rotateWithCamera = c.turning;
        Vec2 n = s.minimap.worldToMap(north), e = s.minimap.worldToMap(east);
        EXPECT_NEAR(glm::distance(n, c.north), 0.0f, 1e-4f) << c.look.y << " " << n.x << "," << n.y;
        EXPECT_NEAR(glm::distance(e, c.east), 0.0f, 1e-4f) << c.look.y << " " << e.x << "," << e.y;
    }
    // The map is about the player, wherever the camera stands.
    s.eye.transform().position({500, 80, -300});
    // This point is 5 m above the player and still lands in the middle: height plays no part.
    EXPECT_EQ(s.minimap.worldToMap({10, 5, 20}), Vec2(0, 0));
    s.player.transform().position({60, 0, 20});
    EXPECT_EQ(s.minimap.worldToMap(east), Vec2(0, 0));
}

TEST(Minimap, OnlyShownMarkersInRangeAreDrawnAndPinnedOnesWaitAtTheRim) {
    MapScene s;
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    MinimapMarker& callPoint = s.marker({10, 0, 70}, red);  // 50 m ahead: half way up
    MinimapMarker& enemy = s.marker({40, 0, 20}, green);
    MinimapMarker& farTarget = s.marker({10, 0, 420}, blue);
    // It is 400 m ahead, four times the radius, so pinning brings it back to length 1 in the same
    // direction: (0, 1).
    farTarget.keepInView = true;
    // 410 m to the left and not pinned, so it has no place on the map.
    MinimapMarker& beyond = s.marker({-400, 0, 20}, grey);

    EXPECT_EQ(s.minimap.markerPlace(callPoint), Vec2(0, 0.5f));
    ASSERT_TRUE(s.minimap.markerPlace(farTarget));
    EXPECT_NEAR(glm::distance(*s.minimap.markerPlace(farTarget), Vec2(0, 1)), 0.0f, 1e-5f);
    EXPECT_FALSE(s.minimap.markerPlace(beyond));

    const UiList& list = s.painted();
    Vec2 onScreen = middleOf(verticesIn(list, red));
    EXPECT_NEAR(onScreen.x, kScreenMiddle.x, 0.5f);
    EXPECT_NEAR(onScreen.y, kScreenMiddle.y + 50.0f, 0.5f);  // half the 100-pixel rim radius up
    // The rim is at 100 pixels; the looser bound of 90 lets an icon sit slightly inside it.
    EXPECT_GT(middleOf(verticesIn(list, blue)).y, kScreenMiddle.y + 90.0f);
    EXPECT_TRUE(verticesIn(list, grey).empty());

    // Hidden, switched off or gone: not drawn. Shown again: back.
    callPoint.hide();
    enemy.enabled(false);
    // The component goes with its entity, so farTarget is not used after this.
    s.ui.world.engine().destroy(farTarget.entity());
    const UiList& after = s.painted();
    EXPECT_TRUE(verticesIn(after, red).empty());
    EXPECT_TRUE(verticesIn(after, green).empty());
    EXPECT_TRUE(verticesIn(after, blue).empty());
    // hide() only set a flag and left the marker in the system's list, so clearing the flag is
    // enough to bring it back.
    callPoint.show();
    EXPECT_FALSE(verticesIn(s.painted(), red).empty());
}

TEST(Minimap, ThePlanIsCroppedToTheCityAndTheArrowPointsTheWayThePlayerFaces) {
    MapScene s;
    s.minimap.arrowColor = {1, 0, 1, 1};
    s.player.transform().position({95, 0, 0});     // on the city's east edge: half the window shows nothing
    s.player.transform().eulerAngles({0, 90, 0});  // facing east, the camera looking north
    const UiList& list = s.painted();
    // The minimap hands out a reference to the bitmap it keeps, so the address tells the plan's
    // draws from the others in the list.
    const Bitmap* picture = &s.minimap.picture();
    size_t textured = 0;
    float mostEast = 0;
    for (const UiDraw& d : list.draws) {
        if (d.texture.image != picture) continue;
        for (uint32_t i = d.first; i < d.first + d.count; ++i) {
            ++textured;
            const UiVertex& v = list.vertices[i];
            EXPECT_GE(v.uv.x, -1e-5f);
            EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
            mostEast = std::max(mostEast, v.position.x);
        }
    }
    // Without this, the checks in the loop would pass when no plan was drawn at all.
    ASSERT_GT(textured, 0u);
    EXPECT_NEAR(mostEast, kScreenMiddle.x + 5.0f, 0.5f);  // 5 m of city east of the player, at 1 px a metre
    std::vector<Vec2> arrow = verticesIn(list, s.minimap.arrowColor);
    ASSERT_FALSE(arrow.empty());
    // With north up and the player facing east the arrow points right, so its tip is the vertex
    // with the largest x. The list must not be empty here, or the end iterator would be
    // dereferenced.
    auto tip = *std::max_element(arrow.begin(), arrow.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    EXPECT_NEAR(tip.y, kScreenMiddle.y, 0.5f);
    EXPECT_GT(tip.x, kScreenMiddle.x + 5.0f);
}
