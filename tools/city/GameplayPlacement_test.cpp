// The open-world scene against the city it stands in: where its missions were placed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <queue>

#include "city/CityLanes.h"
#include "platform/testing/TestWorld.h"
#include "platform/traffic/LaneGraph.h"

using namespace city;

namespace {

Json readJson(const std::string& path) {
    std::ifstream in(vb::TestWorld::sourceDir() / "assets" / path);
    return Json::parse(in);
}

// The scene, the city map and the lane graph, loaded afresh by each test. byId points into doc, so
// doc must not change after construction, and a copied Scene would still point into the original's
// document.
struct Scene {
    Json doc = readJson("scenes/Gameplay.json");
    Json map = readJson("city/map.json");
    std::shared_ptr<vb::LaneGraph> lanes;
    std::map<std::string, const Json*> byId;

    Scene() {
        for (const Json& e : doc["entities"]) byId[e["id"].get<std::string>()] = &e;
        std::ifstream in(vb::TestWorld::sourceDir() / "assets" / "city" / "lanes.json");
        std::string text((std::istreambuf_iterator<char>(in)), {}), error;
        lanes = vb::LaneGraph::parse(text, error);
    }
    // World position through the parent chain (the mission groups are not rotated).
    vb::Vec3 at(const std::string& id) const {
        // An unknown id throws here, so a renamed entity fails the test instead of being measured
        // from the origin.
        const Json& e = *byId.at(id);
        vb::Vec3 p(0.0f);
        if (e.contains("position"))
            p = {e["position"][0].get<float>(), e["position"][1].get<float>(), e["position"][2].get<float>()};
        // Parents are written as "#id", so the first character is dropped before the lookup.
        // Offsets are simply added up to the entity that has no parent.
        if (e.contains("parent")) p += at(e["parent"].get<std::string>().substr(1));
        return p;
    }
    // The second number of a block's min and max is z, not height. The comparisons are strict, so
    // a point exactly on the kerb line is outside the block.
    bool inBlock(vb::Vec3 p) const {
        for (const Json& b : map["blocks"])
            if (p.x > b["min"][0].get<float>() && p.x < b["max"][0].get<float>() &&
                p.z > b["min"][1].get<float>() && p.z < b["max"][1].get<float>())
                return true;
        return false;
    }
    // Each footprint is grown by 0.5 on every side, so a point 0.4 from a wall already counts as
    // inside the building.
    bool inBuilding(vb::Vec3 p) const {
        for (const Json& b : map["buildings"])
            if (p.x > b["min"][0].get<float>() - 0.5f && p.x < b["max"][0].get<float>() + 0.5f &&
                p.z > b["min"][1].get<float>() - 0.5f && p.z < b["max"][1].get<float>() + 0.5f)
                return true;
        return false;
    }
    // Shortest drive along the lanes from the point nearest a to the point nearest b.
    float roadDistance(vb::Vec3 a, vb::Vec3 b) const {
        // Dijkstra over whole lanes: a queued distance is the drive up to the start of that lane,
        // and the smallest is taken first.
        vb::LanePoint from = lanes->nearest(a), to = lanes->nearest(b);
        std::vector<float> best(lanes->lanes.size(), 1e9f);
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> todo;
        const vb::Lane& first = *lanes->lane(from.lane);
        // Lanes run one way. With the target ahead in the same lane the answer is the difference;
        // with it behind, say from 80 to 30 on a 100 long lane, the search leaves by the 20
        // remaining and must come round to the lane again.
        if (from.lane == to.lane && to.s >= from.s) return to.s - from.s;
        for (int next : first.to) todo.push({first.length() - from.s, next});
        while (!todo.empty()) {
            auto [d, lane] = todo.top();
            todo.pop();
            // A lane can be queued several times before it is taken; the later, longer entries are
            // dropped here. The starting lane has no best value yet, so a loop may enter it again.
            if (d >= best[size_t(lane)]) continue;
            best[size_t(lane)] = d;
            // The part driven inside the last lane is the same for every way in, so the first
            // arrival is the shortest.
            if (lane == to.lane) return d + to.s;
            for (int next : lanes->lane(lane)->to) todo.push({d + lanes->lane(lane)->length(), next});
        }
        // No route: the huge value breaks the tests' upper limit of 400, so an unreachable zone
        // fails them.
        return 1e9f;
    }
};

}  // namespace

TEST(GameplayPlacement, VehicleRunsCoverAProperDriveBetweenTheirZones) {
    Scene s;
    ASSERT_TRUE(s.lanes);
    for (int k : {0, 2, 3}) {
        std::string n = std::to_string(k);
        vb::Vec3 start = s.at("startZone" + n), end = s.at("endZone" + n);
        float drive = s.roadDistance(start, end);
        EXPECT_GE(drive, 150.0f) << "mission " << k;
        EXPECT_LE(drive, 400.0f) << "mission " << k;
        for (const char* onRoad : {"startZone", "endZone", "vehicle"}) {
            vb::Vec3 p = s.at(onRoad + n);
            // Both checks are needed: a point can lie outside every block and still be far from
            // the middle of a lane.
            EXPECT_FALSE(s.inBlock(p)) << onRoad << n << " is off the road";
            EXPECT_LT(s.lanes->nearest(p).distance, 2.0f) << onRoad << n << " is not in a lane";
        }
        EXPECT_TRUE(s.inBlock(s.at("drop" + n))) << "drop " << k << " is on the sidewalk";
    }
    EXPECT_LT(glm::distance(s.at("girls"), s.at("startZone3")), 12.01f);
}

TEST(GameplayPlacement, EveryBoxDeliveryRouteIsAProperDriveOnTheRoad) {
    Scene s;
    ASSERT_TRUE(s.lanes);
    for (const char* from : {"startZone2", "startZone2b"}) {
        for (const char* to : {"endZone2", "endZone2b", "endZone2c"}) {
            // Measured from start to end only; on one-way lanes the drive back may have another
            // length.
            float drive = s.roadDistance(s.at(from), s.at(to));
            EXPECT_GE(drive, 150.0f) << from << " to " << to;
            EXPECT_LE(drive, 400.0f) << from << " to " << to;
        }
    }
    // startZone2 and endZone2 are left out because the vehicle test above already checks them.
    for (const char* stop : {"startZone2b", "endZone2b", "endZone2c"})
        EXPECT_LT(s.lanes->nearest(s.at(stop)).distance, 2.0f) << stop << " is not in a lane";
    for (const char* drop : {"endZone2bDrop", "endZone2cDrop", "agent"})
        EXPECT_TRUE(s.inBlock(s.at(drop)) && !s.inBuilding(s.at(drop))) << drop << " is not on the sidewalk";
}

TEST(GameplayPlacement, CallPointsSpawnsAndGangsStandOnTheSidewalksWithTheRightKind) {
    Scene s;
    // Relies on component order: the manager's data is its first component, while a call point's
    // typeOfLevel is read from its second.
    const Json& manager = (*s.byId.at("manager"))["components"][0];
    const char* kinds[] = {"Vehicle_Steeling_Roaming", "Kill_Gangsters", "Box_Delivery",   "Agent_PickDrop",
                           "Kill_Gangsters",           "Kill_Gangsters", "Kill_Gangsters", "Kill_Gangsters"};
    // Runs parallel to kinds. A zero also tests something: a mission of another kind must have no
    // gangster points at all.
    const int gang[] = {0, 4, 0, 0, 5, 6, 5, 3};  // each kill mission's threshold
    for (int k = 0; k < 8; ++k) {
        std::string n = std::to_string(k);
        const Json& spawn = manager["SpawnPoint"][size_t(k)];
        vb::Vec3 sp(spawn[0].get<float>(), spawn[1].get<float>(), spawn[2].get<float>());
        for (vb::Vec3 p : {s.at("callPoint" + n), sp}) {
            EXPECT_TRUE(s.inBlock(p)) << "mission " << k;
            EXPECT_FALSE(s.inBuilding(p)) << "mission " << k;
        }
        EXPECT_EQ((*s.byId.at("callPoint" + n))["components"][1]["typeOfLevel"], kinds[k]) << "mission " << k;
        int points = 0;
        // Picks the points directly under this mission's start group, such as "#start4"; an entity
        // without a parent yields an empty string and is passed over.
        for (const Json& e : s.doc["entities"])
            if (e.value("parent", "") == "#start" + n && e["name"] == "GangsterPoint") {
                vb::Vec3 p = s.at(e["id"]);
                EXPECT_TRUE(s.inBlock(p) && !s.inBuilding(p)) << e["id"];
                EXPECT_GT(glm::distance(p, s.at("callPoint" + n)), 20.0f)
                    << "the gang waits away from the call";
                ++points;
            }
        EXPECT_EQ(points, gang[k]) << "mission " << k;
    }
}
