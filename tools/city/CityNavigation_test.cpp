/*
 * Checks that characters can walk where they should, and nowhere else, in a small generated city
 * and in the hero scene's arenas. The city tests share SmallCity, which writes a generated layout
 * to a temporary folder, loads it as a scene and steps the world once before the navigation mesh
 * is queried. Its layout and lane graph then act as the yardstick: points on the mesh are compared
 * with the road and crossing rectangles they give. The arena test loads a full scene instead and
 * asks for a complete path from each enemy spawn to its arena's hero spawn.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "app/Registrations.h"
#include "city/CityScene.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/testing/TestWorld.h"
#include "platform/traffic/LaneGraph.h"
#include "platform/traffic/TrafficTypes.h"
#include "population/CombatTypes.h"

using namespace city;

namespace {

void registerForTest(vb::Registry& r) {
    vb::registerPhysicsTypes(r);
    vb::registerNavigationTypes(r);
    vb::registerRenderTypes(r);
    vb::registerTrafficTypes(r);
    registerCombatTypes(r);  // the props that break
}

// A small city written to its own assets folder and loaded as a scene, mesh built from its sources.
struct SmallCity {
    // The files and the copied config must be on disk before the world is made, since the world
    // takes this folder as its root. Failures are EXPECTs because gtest's ASSERT macros return
    // from the function and cannot be used in a constructor; the tests therefore assert nav and
    // graph themselves before using them.
    SmallCity() : layout(makeLayout(1907, 3, 3)), files(makeCity(layout)) {
        std::string error;
        EXPECT_TRUE(writeFiles(files, root.string(), error)) << error;
        std::filesystem::copy(vb::TestWorld::sourceDir() / "assets" / "config", root / "config",
                              std::filesystem::copy_options::recursive);
        std::ofstream(root / "city_scene.json")
            << R"({"entities": [{"id": "c", "template": "templates/city.json"}]})";
        world = std::make_unique<vb::TestWorld>(std::vector<vb::RegisterFn>{registerForTest}, 1, root);
        EXPECT_TRUE(world->scenes().loadFileNow(root / "city_scene.json", "city_scene.json"));
        world->step();
        nav = vb::NavigationSystem::current();
        std::string why;
        graph = vb::LaneGraph::parse(files.json.at("city/lanes.json").dump(), why);
    }
    ~SmallCity() {
        // The world goes first so that nothing in it still uses the folder when it is deleted. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // The process id keeps test processes that run side by side out of each other's folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velbrook-city-" + std::to_string(::getpid()));
    CityLayout layout;
    CityFiles files;
    std::unique_ptr<vb::TestWorld> world;
    vb::NavigationSystem* nav = nullptr;
    std::shared_ptr<vb::LaneGraph> graph;

    // Widens each segment's centre line by the half width in every direction, so the rectangle
    // also covers the junction squares at both ends. A positive margin shrinks it: with 1.0, a
    // point less than 1 m inside the road's edge does not count as on the road.
    bool onCarriageway(float x, float z, float margin) const {
        for (const Segment& s : layout.segments) {
            const Node &a = layout.nodes[size_t(s.a)], &b = layout.nodes[size_t(s.b)];
            Rect r{std::min(a.x, b.x) - kRoadHalfWidth, std::min(a.z, b.z) - kRoadHalfWidth,
                   std::max(a.x, b.x) + kRoadHalfWidth, std::max(a.z, b.z) + kRoadHalfWidth};
            if (r.inset(margin).contains(x, z)) return true;
        }
        return false;
    }
    // Here a positive margin grows the rectangle, the opposite of onCarriageway, so both margins
    // make the tests more lenient. The 1.5 m padding is half the 3 m depth of the drawn zebra.
    bool onCrossing(float x, float z, float margin) const {
        for (const vb::Crossing& c : graph->crossings) {
            Rect r{std::min(c.a.x, c.b.x) - 1.5f, std::min(c.a.z, c.b.z) - 1.5f,
                   std::max(c.a.x, c.b.x) + 1.5f, std::max(c.a.z, c.b.z) + 1.5f};
            if (r.inset(-margin).contains(x, z)) return true;
        }
        return false;
    }
};

}  // namespace

TEST(CityNavigation, PedestriansReachEverySidewalkPointWithoutWalkingOnTheRoad) {
    SmallCity city;
    ASSERT_TRUE(city.nav && city.nav->navMesh());
    ASSERT_TRUE(city.graph);
    const std::vector<vb::Vec3>& spawns = city.graph->pedestrianSpawns;
    ASSERT_GT(spawns.size(), 40u);
    vb::NavMeshHit start;
    // All paths start from this one point, so a single sidewalk cut off from the rest shows up as
    // an incomplete path.
    ASSERT_TRUE(city.nav->samplePosition(spawns[0], start, 1.0f, vb::kPedestrianAreas));
    for (size_t i = 1; i < spawns.size(); ++i) {
        vb::NavMeshHit end;
        ASSERT_TRUE(city.nav->samplePosition(spawns[i], end, 1.0f, vb::kPedestrianAreas)) << "spawn " << i;
        vb::NavMeshPath path;
        city.nav->calculatePath(start.position, end.position, vb::kPedestrianAreas, path);
        EXPECT_EQ(path.status, vb::NavMeshPathStatus::Complete) << "spawn " << i;
        // The way never leaves the pedestrian areas, so every straight leg stays off the carriageway
        // except where it runs over a crossing.
        for (size_t k = 1; k < path.corners.size(); ++k)
            for (int t = 1; t < 10; ++t) {
                // Samples the leg at nine inner points, from 0.1 to 0.9 of its length; the corners
                // themselves are not tested.
                vb::Vec3 p = glm::mix(path.corners[k - 1], path.corners[k], float(t) / 10.0f);
                EXPECT_FALSE(city.onCarriageway(p.x, p.z, 1.0f) && !city.onCrossing(p.x, p.z, 1.0f))
                    << "spawn " << i << " walks the road at " << p.x << ", " << p.z;
            }
    }
}

TEST(CityNavigation, NoWalkablePolygonLiesOnTheRoadButAtCrossings) {
    SmallCity city;
    ASSERT_TRUE(city.nav && city.nav->navMesh());
    const vb::NavMeshTriangulation& mesh = city.nav->triangulation();
    int road = 0, crossing = 0;
    // Three indices make one triangle and areas holds one entry per triangle, so indices 6 to 8
    // belong to areas[2]. The triangle is judged by its centroid alone.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        vb::Vec3 c = (mesh.vertices[size_t(mesh.indices[t])] + mesh.vertices[size_t(mesh.indices[t + 1])] +
                      mesh.vertices[size_t(mesh.indices[t + 2])]) /
                     3.0f;
        int area = mesh.areas[t / 3];
        road += area == vb::kRoadArea;
        crossing += area == vb::kCrossingArea;
        // Road polygons are meant to lie on the carriageway, so they are counted and then left out
        // of the position checks.
        if (area == vb::kRoadArea) continue;
        EXPECT_FALSE(city.onCarriageway(c.x, c.z, 1.0f) && !city.onCrossing(c.x, c.z, 0.5f))
            << "area " << area << " polygon on the road at " << c.x << ", " << c.z;
        if (area == vb::kCrossingArea) {
            EXPECT_TRUE(city.onCrossing(c.x, c.z, 0.5f)) << c.x << ", " << c.z;
        }
    }
    // Without these counts the test would also pass on a mesh that has no road or crossing areas.
    EXPECT_GT(road, 0) << "roads are marked";
    EXPECT_GT(crossing, 0) << "crossings are marked";
}

TEST(ArenaNavigation, EveryArenasEnemySpawnsCanReachTheHero) {
    vb::TestWorld world(vb::allRegistrations());  // the hero scene holds the whole hero mode
    ASSERT_TRUE(world.loadScene("SuperHero"));
    world.step();
    vb::NavigationSystem* nav = vb::NavigationSystem::current();
    ASSERT_TRUE(nav && nav->navMesh());
    std::set<std::string> kinds;
    for (vb::Entity* arena : world.engine().findAllWithTag("Arena")) {
        kinds.insert(arena->name());
        vb::Entity* hero = arena->findDescendant("PlayerSpawn");
        ASSERT_TRUE(hero) << arena->name();
        vb::NavMeshHit from;
        ASSERT_TRUE(nav->samplePosition(hero->transform().position(), from, 0.5f, vb::kAllAreas))
            << arena->name();
        int spawns = 0;
        for (vb::Entity* child : arena->children()) {
            if (child->tag() != "EnemySpawn") continue;
            ++spawns;
            vb::NavMeshHit at;
            ASSERT_TRUE(nav->samplePosition(child->transform().position(), at, 0.5f, vb::kAllAreas))
                << arena->name();
            vb::NavMeshPath path;
            // The path runs from the enemy to the hero, the direction the enemies have to walk.
            nav->calculatePath(at.position, from.position, vb::kAllAreas, path);
            EXPECT_EQ(path.status, vb::NavMeshPathStatus::Complete) << arena->name() << " spawn " << spawns;
        }
        EXPECT_GE(spawns, 6) << arena->name();
    }
    // Comparing the whole set catches a missing arena as well as an unexpected one, and fails if
    // the tag search found nothing and the loop never ran.
    EXPECT_EQ(kinds, (std::set<std::string>{"ArenaRooftop", "ArenaPlaza", "ArenaDock", "ArenaPark",
                                            "ArenaWarehouse"}));
}
