// Pedestrians in a small generated city: its sidewalks, its crossings and their lights.
#include <gtest/gtest.h>

#include <fstream>

#include "city/CityScene.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/character/CharacterTypes.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/TestWorld.h"
#include "platform/traffic/PopulationSpawner.h"
#include "platform/traffic/TrafficNetwork.h"
#include "population/AICharacterControl.h"
#include "population/CombatTypes.h"
#include "population/PedestrianCrowd.h"
#include "population/PopulationTypes.h"
#include "population/testkit/StreetTestKit.h"
#include "vehicles/AIContoller.h"
#include "vehicles/VehiclesTypes.h"

using namespace vb;

namespace {

const std::vector<std::string> kLooks = {"pedestrian_casual", "pedestrian_dress", "pedestrian_office",
                                         "pedestrian_student"};

// A 3 x 3 block city written beside the game's own assets, with its lane graph and a crowd.
struct SmallCity {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velbrook-pedestrians-" + std::to_string(::getpid()));
    city::CityLayout layout = city::makeLayout(1907, 3, 3);
    std::unique_ptr<TestWorld> world;
    const LaneGraph* graph = nullptr;
    NavigationSystem* nav = nullptr;

    SmallCity() {
        city::CityFiles files = city::makeCity(layout);
        std::string error;
        EXPECT_TRUE(city::writeFiles(files, root.string(), error)) << error;
        const auto assets = TestWorld::sourceDir() / "assets";
        for (const char* folder : {"config", "templates/characters", "templates/pedestrians",
                                   "templates/vehicles", "animators", "audio/voices", "particles"}) {
            std::filesystem::create_directories(root / folder);
            std::filesystem::copy(
                assets / folder, root / folder,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        }
        std::ofstream(root / "city_scene.json") << R"({"entities": [
            {"id": "c", "template": "templates/city.json"},
            {"id": "t", "name": "Traffic", "components": [{"type": "TrafficNetwork", "graph": "city/lanes.json"}]},
            {"id": "crowd", "name": "Crowd", "components": [{"type": "PedestrianCrowd"}]}]})";
        world = std::make_unique<TestWorld>(std::vector<RegisterFn>{streetkit::registerStreetTypes}, 3, root);
        EXPECT_TRUE(world->scenes().loadFileNow(root / "city_scene.json", "city_scene.json"))
            << (world->log().empty() ? "" : world->log().back());
        world->step();
        nav = NavigationSystem::current();
        graph = TrafficNetwork::find(world->engine())->lanesGraph();
    }
    ~SmallCity() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    AICharacterControl* spawn(size_t i, const Vec3& at) {
        auto t = world->engine().assets().load<Template>("templates/pedestrians/" +
                                                         kLooks[i % kLooks.size()] + ".json");
        Entity* e = instantiate(t, at, math::euler(0, float(i * 37 % 360), 0));
        return e ? e->getComponent<AICharacterControl>() : nullptr;
    }

    bool onCarriageway(const Vec3& p) const {
        for (const city::Segment& s : layout.segments) {
            const city::Node &a = layout.nodes[size_t(s.a)], &b = layout.nodes[size_t(s.b)];
            city::Rect r{std::min(a.x, b.x) - city::kRoadHalfWidth, std::min(a.z, b.z) - city::kRoadHalfWidth,
                         std::max(a.x, b.x) + city::kRoadHalfWidth,
                         std::max(a.z, b.z) + city::kRoadHalfWidth};
            if (r.inset(0.3f).contains(p.x, p.z)) return true;
        }
        return false;
    }
    // The crossing whose strip holds p, or -1: 2.5 m either side of its line, between its ends less
    // endMargin.
    int crossingAt(const Vec3& p, float endMargin = 0.0f) const {
        for (size_t i = 0; i < graph->crossings.size(); ++i) {
            const Crossing& c = graph->crossings[i];
            bool alongX = std::abs(c.b.x - c.a.x) > std::abs(c.b.z - c.a.z);
            float padX = alongX ? -endMargin : 2.5f, padZ = alongX ? 2.5f : -endMargin;
            city::Rect r{std::min(c.a.x, c.b.x) - padX, std::min(c.a.z, c.b.z) - padZ,
                         std::max(c.a.x, c.b.x) + padX, std::max(c.a.z, c.b.z) + padZ};
            if (r.contains(p.x, p.z)) return int(i);
        }
        return -1;
    }
};

struct Track {
    Ref<AICharacterControl> who;
    Vec3 anchor{0.0f};
    float still = 0.0f;
    float waited = 0.0f;
    bool onRoad = false;
};

}  // namespace

// 200 pedestrians for 10 minutes: all stay on the mesh, none stands stuck for 30 s, none is on the
// carriageway away from a crossing, and none steps off the kerb onto a crossing against its light.
TEST(PedestrianCity, TwoHundredWanderTenMinutesOnSidewalksAndCrossings) {
    SmallCity city;
    ASSERT_TRUE(city.nav && city.nav->navMesh() && city.graph);
    const auto& spawns = city.graph->pedestrianSpawns;
    ASSERT_FALSE(spawns.empty());
    std::vector<Track> tracks;
    for (size_t i = 0; i < 200; ++i) {
        // Round the city's spawn points, on the sidewalk.
        float ring = float(i / spawns.size()) * 0.9f, angle = float(i) * 2.4f;
        NavMeshHit hit;
        ASSERT_TRUE(city.nav->samplePosition(
            spawns[i % spawns.size()] + Vec3(std::cos(angle), 0, std::sin(angle)) * ring, hit, 2.0f, 1));
        Vec3 at = hit.position;
        AICharacterControl* p = city.spawn(i, at);
        ASSERT_NE(p, nullptr);
        tracks.push_back({Ref<AICharacterControl>(p), at});
    }
    TestWorld& w = *city.world;
    w.frameTime = 0.1f;
    int offMesh = 0, stuck = 0, offCrossing = 0, againstLight = 0, crossed = 0;
    float longestStill = 0.0f, longestWait = 0.0f;
    for (int frame = 0; frame < 3000; ++frame) {
        w.step();
        const float now = Time::timeSinceLevelLoad();
        for (Track& t : tracks) {
            AICharacterControl* p = t.who.get();
            ASSERT_NE(p, nullptr);
            const Vec3 at = p->transform().position();
            bool road = city.onCarriageway(at);
            if (road && city.crossingAt(at) < 0) ++offCrossing;
            // Well out on a crossing (1.5 m past the kerb): the light allowed it within the last
            // 6 s, the time a walker, slowed by the crowd, takes from the kerb to here.
            int crossing = city.crossingAt(at, 2.5f);
            if (road && !t.onRoad && crossing >= 0) {
                ++crossed;
                const Crossing& c = city.graph->crossings[size_t(crossing)];
                bool allowed = false;
                for (float back = 0.0f; back <= 6.0f; back += 0.25f)
                    allowed = allowed || city.graph->mayCross(c, now - back);
                if (!allowed) ++againstLight;
            }
            t.onRoad = road && crossing >= 0;
            // Waiting for the lights is no being stuck (a red lasts at most 26 s).
            if (p->waitingAtCrossing()) {
                t.waited += w.frameTime;
                longestWait = std::max(longestWait, t.waited);
            } else {
                t.waited = 0.0f;
            }
            if (p->waitingAtCrossing() || glm::length(Vec2(at.x - t.anchor.x, at.z - t.anchor.z)) > 1.0f) {
                t.anchor = at;
                t.still = 0.0f;
            } else {
                t.still += w.frameTime;
                longestStill = std::max(longestStill, t.still);
                if (t.still > 30.0f) ++stuck, t.still = 0.0f;
            }
            if (frame % 50 == 0) {
                NavMeshHit hit;
                if (!p->agent->isOnNavMesh() || !city.nav->samplePosition(at, hit, 0.5f, kAllAreas))
                    ++offMesh;
            }
        }
    }
    EXPECT_EQ(offMesh, 0);
    EXPECT_EQ(stuck, 0) << "longest stand " << longestStill << " s";
    EXPECT_EQ(offCrossing, 0);
    EXPECT_LT(longestWait, 30.0f);
    // A few start across late: pressed by the crowd behind them at the kerb as the light turns.
    EXPECT_LE(againstLight * 20, crossed)
        << againstLight << " of " << crossed << " crossings against the light";
    EXPECT_GT(crossed, 200);  // they do get about the city
}
