/*
 * Runs navigation inside whole test engines: a scene comes from a fixture or is put together in
 * code, and the navigation system is then asked for samples, triangles and paths. The expected
 * numbers follow from the scene's sizes and an agent radius of 0.5, with slack because the mesh is
 * built from cells. The parameterized tests run on two fixtures of the same layout, so colliders
 * and marker boxes have to give the same answers. The cache test starts several engines one after
 * another on a single data folder.
 */
#include "platform/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

void registerForTest(Registry& r) {
    registerPhysicsTypes(r);
    registerNavigationTypes(r);
}

NavigationSystem& navigation(TestWorld& world) {
    return *world.engine().system<NavigationSystem>();
}

}  // namespace

// The same plane, crate and island, once as physics colliders and once as the markers' own boxes.
class NavMeshFixture : public testing::TestWithParam<const char*> {};

TEST_P(NavMeshFixture, SamplesInsideOutsideAndAcrossTheObstacle) {
    TestWorld world({registerForTest});
    ASSERT_TRUE(world.loadFixture(GetParam()));
    NavigationSystem& nav = navigation(world);
    ASSERT_TRUE(nav.navMesh());

    struct Case {
        const char* what;
        Vec3 source;
        float radius;
        int mask;
        bool found;
    };
    // The crate reaches 2 from the centre and the agent radius adds 0.5, so from (0, 1, 0) the
    // nearest ground is about sqrt(2.5² + 1²) = 2.7 away: out of reach for radius 1, within reach
    // for radius 4.
    const Case cases[] = {
        {"on open ground", {5, 0.5f, 5}, 2.0f, 1, true},
        {"off the plane", {30, 0, 30}, 2.0f, kAllAreas, false},
        {"inside the crate, small radius", {0, 1, 0}, 1.0f, kAllAreas, false},
        {"inside the crate, radius past its side", {0, 1, 0}, 4.0f, 1, true},
        {"on ground but only area 1 allowed", {5, 0, 5}, 2.0f, 1 << kNotWalkableArea, false},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(nav.samplePosition(c.source, hit, c.radius, c.mask), c.found) << c.what;
        EXPECT_EQ(hit.hit, c.found) << c.what;
        if (!c.found) {
            // A miss has to report an infinite position, so that it cannot pass for a real point
            // at the origin.
            EXPECT_TRUE(std::isinf(hit.position.x)) << c.what;
            continue;
        }
        EXPECT_EQ(hit.mask, 1) << c.what;  // the walkable area
        EXPECT_NEAR(hit.position.y, 0.0f, 0.1f) << c.what;
        EXPECT_NEAR(hit.distance, glm::length(hit.position - c.source), 1e-4f) << c.what;
        EXPECT_LE(hit.distance, c.radius) << c.what;
    }
    // Across the crate the nearest ground is beyond its side plus the agent radius kept clear of it.
    NavMeshHit hit;
    // Starting off centre makes the +x side the nearest. The larger of |x| and |z| is the distance
    // from the centre measured in squares, and 2.4 is 2 + 0.5 less a tenth of slack.
    ASSERT_TRUE(nav.samplePosition({0.5f, 1, 0}, hit, 4.0f, 1));
    EXPECT_GE(std::max(std::fabs(hit.position.x), std::fabs(hit.position.z)), 2.4f);
}

TEST_P(NavMeshFixture, VertexListBoundsCoverTheWalkableGround) {
    TestWorld world({registerForTest});
    ASSERT_TRUE(world.loadFixture(GetParam()));
    const NavMeshTriangulation& tri = navigation(world).triangulation();
    ASSERT_FALSE(tri.vertices.empty());
    ASSERT_EQ(tri.indices.size(), tri.areas.size() * 3);
    // Starts inside out, so the first vertex sets both corners.
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& v : tri.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The plane spans -20..20 and the island 35..45, less the agent radius kept from their edges.
    EXPECT_NEAR(lo.x, -19.5f, 0.3f);
    EXPECT_NEAR(lo.z, -19.5f, 0.3f);
    // The largest x comes from the island, 45 - 0.5, while the largest z comes from the plane, 20
    // - 0.5.
    EXPECT_NEAR(hi.x, 44.5f, 0.3f);
    EXPECT_NEAR(hi.z, 19.5f, 0.3f);
    EXPECT_NEAR(lo.y, 0.0f, 0.1f);
    EXPECT_NEAR(hi.y, 0.0f, 0.1f);
    for (int index : tri.indices) ASSERT_LT(index, static_cast<int>(tri.vertices.size()));
    // No triangle lies on the crate's footprint.
    for (size_t t = 0; t < tri.areas.size(); ++t) {
        // Tests the middle of each triangle, because corners may rightly lie on the rim around the
        // crate.
        Vec3 centre = (tri.vertices[tri.indices[t * 3]] + tri.vertices[tri.indices[t * 3 + 1]] +
                       tri.vertices[tri.indices[t * 3 + 2]]) /
                      3.0f;
        EXPECT_FALSE(std::fabs(centre.x) < 2.0f && std::fabs(centre.z) < 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Navigation, NavMeshFixture,
                         testing::Values("nav_plane_box.json", "nav_plane_box_markers.json"));

TEST(NavMesh, PathsGoAroundTheCrateAndEndNearUnreachableTargets) {
    TestWorld world({registerForTest});
    ASSERT_TRUE(world.loadFixture("nav_plane_box.json"));
    NavigationSystem& nav = navigation(world);
    NavMeshPath path;
    // The straight line between these points runs along x = 0, right through the crate.
    ASSERT_TRUE(nav.calculatePath({0, 0, -8}, {0, 0, 8}, kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);  // it has to turn around the crate
    EXPECT_NEAR(path.corners.back().z, 8.0f, 0.1f);
    for (const Vec3& c : path.corners) EXPECT_FALSE(std::fabs(c.x) < 2.4f && std::fabs(c.z) < 2.4f);

    // A target that cannot be reached still counts as success; only the status tells the two
    // apart. The path then ends at the plane's edge nearest the island, x = 20 - 0.5.
    ASSERT_TRUE(nav.calculatePath({0, 0, -8}, {40, 0, 0}, kAllAreas, path));  // the island is cut off
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_NEAR(path.corners.back().x, 19.5f, 0.3f);
}

TEST(NavMesh, BuildsFromMeshCollidersAndSkipsTriggers) {
    TestWorld world({registerForTest});
    Entity& floor = world.create("Floor");
    std::string error;
    // The winding makes both triangles face up: for the first, (20, 0, 20) × (20, 0, 0) = (0, 400,
    // 0).
    auto mesh = CollisionMesh::make({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                    {0, 2, 1, 0, 3, 2}, error);
    ASSERT_TRUE(mesh) << error;
    floor.addComponent<MeshCollider>().mesh(Asset<CollisionMesh>(mesh, "code"));
    floor.addComponent<NavMeshSource>();
    // As a child without its own marker, the zone falls under the floor's includeChildren, so only
    // its being a trigger keeps it out.
    Entity& zone = world.create("Zone", &floor);  // a trigger volume is not ground
    zone.transform().position({0, 3, 0});
    auto& trigger = zone.addComponent<BoxCollider>();
    trigger.size({30, 0.2f, 30});
    trigger.isTrigger(true);
    world.step();

    NavMeshHit hit;
    EXPECT_TRUE(navigation(world).samplePosition({3, 0, 3}, hit, 1.0f, 1));
    // z = 14 lies beyond the floor's edge at 10 but over the zone, which reaches 15, so a hit here
    // could come only from the trigger.
    EXPECT_FALSE(navigation(world).samplePosition({0, 3, 14}, hit, 1.0f, kAllAreas));
}

TEST(NavMesh, CacheLoadsTheSameMeshAndRebuildsADamagedOne) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("velbrook-navcache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    // ASSERT_TRUE leaves with a plain return, so the lambda has to return void and hand its
    // results back by reference. Each call makes a new Engine, so only the files on disk carry
    // over.
    auto load = [&](bool& fromCache, size_t& vertices) {
        EngineOptions options;
        options.dataDir = dataDir;
        Engine engine(options, {registerSceneTypes, registerForTest});
        ASSERT_TRUE(engine.system<SceneManager>()->loadFileNow(
            TestWorld::sourceDir() / "tests/fixtures/nav_plane_box.json", "nav_plane_box.json"));
        fromCache = engine.system<NavigationSystem>()->loadedFromCache();
        vertices = engine.system<NavigationSystem>()->triangulation().vertices.size();
    };
    // Starts as the opposite of what the first load should report.
    bool fromCache = true;
    size_t built = 0, loaded = 0;
    load(fromCache, built);
    EXPECT_FALSE(fromCache);
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dataDir / "navmesh"), {}), 1);
    load(fromCache, loaded);
    EXPECT_TRUE(fromCache);
    EXPECT_EQ(loaded, built);

    // Flip a byte in the middle: the checksum catches it, the mesh is built again and saved whole.
    auto file = std::filesystem::directory_iterator(dataDir / "navmesh")->path();
    {
        // Opening for both reading and writing keeps the contents, and the block closes the file
        // before the next load.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
        f.put('\x5a');
    }
    Log::clear();
    load(fromCache, loaded);
    EXPECT_FALSE(fromCache);
    EXPECT_TRUE(
        Log::contains("Navigation cache " + file.string() + " fails its checksum; building the mesh again"));
    EXPECT_EQ(loaded, built);
    // Loading from the cache again shows that the rebuilt mesh took the place of the damaged file.
    load(fromCache, loaded);
    EXPECT_TRUE(fromCache);
    std::filesystem::remove_all(dataDir);
}

TEST(NavMesh, AreasHaveTheirOwnMaskBits) {
    TestWorld world({registerForTest});
    // Without colliders the marker's own box counts. Its middle at -0.1 and height of 0.2 put the
    // top at y = 0, and with a width of 10 the three boxes meet at x = 0 and x = 10.
    auto ground = [&](const char* name, float x, int area) {
        Entity& e = world.create(name);
        e.transform().position({x, -0.1f, 0});
        auto& source = e.addComponent<NavMeshSource>();
        source.size = Vec3(10, 0.2f, 10);
        source.area = area;
    };
    ground("Pavement", -5, kWalkableArea);
    ground("Road", 5, 3);
    ground("Lava", 15, 40);  // no such area: logged, taken as walkable
    world.step();
    NavigationSystem& nav = navigation(world);
    EXPECT_TRUE(world.logged("NavMeshSource on \"Lava\": area 40 is not 0 to 15; using 0"));
    NavMeshHit hit;
    // Mask 1 admits area 0 alone, and the nearest such ground is 5 away, past the radius of 1.
    EXPECT_FALSE(nav.samplePosition({5, 0, 0}, hit, 1.0f, 1));
    ASSERT_TRUE(nav.samplePosition({5, 0, 0}, hit, 1.0f, 1 << 3));
    EXPECT_EQ(hit.mask, 1 << 3);
    ASSERT_TRUE(nav.samplePosition({5, 0, 0}, hit, 1.0f, kAllAreas));
    EXPECT_NEAR(hit.position.x, 5.0f, 1e-3f);
    const auto& tri = nav.triangulation();
    EXPECT_TRUE(std::count(tri.areas.begin(), tri.areas.end(), 3) > 0);
    EXPECT_TRUE(std::count(tri.areas.begin(), tri.areas.end(), kWalkableArea) > 0);
}
