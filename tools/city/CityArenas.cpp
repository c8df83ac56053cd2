/*
 * Builds five arena templates as JSON and stores them in CityFiles under their output paths. Each
 * builder function creates an ArenaWriter with a name, a seed and a floor height, adds the floor,
 * the solid pieces and the scenery, places the spawn points last and returns the finished
 * document. Random pieces draw from the writer's generator in call order, so an extra draw changes
 * the pieces drawn after it.
 */
#include <cmath>

#include "city/CityPieces.h"
#include "city/CityScene.h"

// The hero scene's arenas. Each template's root is named "Arena<Kind>" and tagged "Arena"; its enemy
// spawn points are empty entities named "EnemySpawn" and tagged "EnemySpawn", and the hero's start is
// an entity named "PlayerSpawn". Floors are navigation sources; walls and clutter cut the mesh.

namespace city {

namespace {

// Collects one arena's entities in doc. floorY is the height of the walkable top; solid pieces and
// spawn points are placed from it, while scenery takes world heights.
struct ArenaWriter {
    Doc doc;
    Rng rng;
    int next = 0;
    float floorY = 0.0f;

    ArenaWriter(const char* name, uint64_t seed, float floor) : rng(seed), floorY(floor) {
        Json& root = doc.add("arena", name);
        root["tag"] = "Arena";
        // The navigation source on this group covers the pieces parented to it, which is why
        // solid() adds none of its own.
        doc.add("solid", "Obstacles", "arena")["components"] = Json::array({navSource(0, true)});
    }
    // One counter serves all prefixes, so ids are unique but not consecutive within a kind: in
    // rooftop() the building is scenery0 and the first wall is solid1.
    std::string id(const char* what) { return std::string(what) + std::to_string(next++); }

    void floor(float w, float d, const char* color, float thickness = 0.5f) {
        // The box is centred half its thickness below floorY, which puts its top at floorY. The
        // roof, 1 thick at height 40, is centred at 39.5.
        Json& e = doc.shape("floor", "Floor", "arena", "Box", 0, floorY - thickness * 0.5f, 0, w, thickness,
                            d, material(color));
        e["layer"] = "Ground";
        e["components"].push_back({{"type", "BoxCollider"}});
        e["components"].push_back(navSource(0));
    }
    // A solid piece standing on the floor: drawn, collided with, cut out of the navigation mesh.
    void solid(const char* name, const char* mesh, float x, float z, float sx, float h, float sz, Json mat,
               float yaw = 0) {
        bool cylinder = std::string(mesh) == "Cylinder";
        // The cylinder mesh is taken as 2 units tall, so its scale is halved and its collider's
        // local height doubled. A tank 4.5 high gets scale 2.25 and a collider of 2 * 2.25 = 4.5.
        Json& e = doc.shape(id("solid"), name, "solid", mesh, x, floorY + h * 0.5f, z, sx,
                            cylinder ? h * 0.5f : h, sz, std::move(mat), yaw);
        e["components"].push_back({{"type", "BoxCollider"}, {"size", vec(1, cylinder ? 2.0f : 1.0f, 1)}});
    }
    // The y given is the centre in world height. These pieces get no collider and hang outside the
    // "solid" group.
    void scenery(const char* name, float x, float y, float z, float sx, float sy, float sz, Json mat) {
        doc.shape(id("scenery"), name, "arena", "Box", x, y, z, sx, sy, sz, std::move(mat));
    }
    void walls(float w, float d, float h, const char* color) {
        // Walls are centred on the floor's edge, so half of their 0.4 thickness stands inside: on
        // a 40 wide floor the inner face is at 19.8.
        solid("Wall", "Box", 0, d * 0.5f, w, h, 0.4f, material(color));
        solid("Wall", "Box", 0, -d * 0.5f, w, h, 0.4f, material(color));
        solid("Wall", "Box", w * 0.5f, 0, 0.4f, h, d, material(color));
        solid("Wall", "Box", -w * 0.5f, 0, 0.4f, h, d, material(color));
    }
    // Enemies come in around the edge; the hero starts in the middle of the near side.
    void spawns(float w, float d, int count) {
        for (int k = 0; k < count; ++k) {
            // Angles start at +Z, opposite the hero's side. On the 40 by 40 roof the first of the
            // six points is at z = 15.2 and the next is 60 degrees further round.
            float a = float(k) / float(count) * 6.2831853f;
            Json& e = doc.add(id("spawn"), "EnemySpawn", "arena");
            e["tag"] = "EnemySpawn";
            e["position"] = vec(std::sin(a) * w * 0.38f, floorY, std::cos(a) * d * 0.38f);
        }
        doc.add("player", "PlayerSpawn", "arena")["position"] = vec(0, floorY, -d * 0.3f);
    }
    Json file() { return doc.file(); }
};

Json rooftop() {
    ArenaWriter a("ArenaRooftop", 501, 40.0f);
    a.floor(40, 40, "#6A6865", 1.0f);
    // Centred at 19.5 and 39 high, the building ends at 39, exactly the underside of the roof
    // slab.
    a.scenery("Building", 0, 20.0f - 0.5f, 0, 39.0f, 39.0f, 39.0f,
              material("#D8CFC0", "city/facade0.png", 3.0f, 3.0f));
    a.walls(40, 40, 1.1f, "#8E8A84");
    a.solid("AirConditioner", "Box", -10, 8, 4, 2.2f, 3, material("#9DA2A6"));
    a.solid("AirConditioner", "Box", 12, -6, 3, 2.0f, 5, material("#9DA2A6"));
    a.solid("WaterTank", "Cylinder", 10, 12, 5, 4.5f, 5, material("#7B5A3C"));
    a.solid("StairHouse", "Box", -12, -12, 6, 3.2f, 5, material("#8E8A84"));
    // The towers stand one radian apart, 70 from the centre. Their tops are at 50 + 3k, so from 50
    // to 65, above the roof at 40.
    for (int k = 0; k < 6; ++k)  // neighbouring towers around the roof
        a.scenery("Tower", std::sin(float(k)) * 70.0f, 25.0f, std::cos(float(k)) * 70.0f, 24,
                  50 + float(k) * 6, 24, material("#B9C4CF", "city/facade1.png", 2.0f, 5.0f));
    a.spawns(40, 40, 6);
    return a.file();
}

Json plaza() {
    ArenaWriter a("ArenaPlaza", 502, 0.0f);
    a.floor(56, 56, "#C3B69C");
    a.solid("Fountain", "Cylinder", 0, 0, 9, 0.9f, 9, material("#9C9890"));
    // The water spans 0.91 to 0.93, just above the fountain's top at 0.9, so the two surfaces do
    // not coincide.
    a.scenery("Water", 0, 0.92f, 0, 8, 0.02f, 8, material("#4C7FA8"));
    for (int k = 0; k < 8; ++k) {
        // An eighth of a turn in radians, matching the 45 degree yaw step. Bench 2 stands at (14,
        // 0) turned by 90, its long side towards the fountain.
        float ang = float(k) * 0.785398f;
        a.solid("Bench", "Box", std::sin(ang) * 14, std::cos(ang) * 14, 1.8f, 0.5f, 0.6f, material("#7A5230"),
                float(k) * 45.0f);
    }
    for (float x : {-22.0f, 22.0f})
        for (float z : {-22.0f, 22.0f})
            a.solid("StreetLight", "Box", x, z, 0.2f, 7, 0.2f, material("#2E3033"));
    a.walls(56, 56, 0.6f, "#A8A49B");
    // Facades 0 and 1 close the X sides, 2 and 3 the Z sides. At 40 out and 16 deep, their inner
    // faces are at 32, beyond the walls at 28.
    for (int k = 0; k < 4; ++k)
        a.scenery("Facade", k < 2 ? (k == 0 ? -40.0f : 40.0f) : 0.0f, 18,
                  k >= 2 ? (k == 2 ? -40.0f : 40.0f) : 0.0f, k < 2 ? 16.0f : 70.0f, 36, k < 2 ? 70.0f : 16.0f,
                  material("#CDB59A", "city/facade2.png", 4.0f, 3.0f));
    a.spawns(56, 56, 8);
    return a.file();
}

Json dock() {
    ArenaWriter a("ArenaDock", 503, 1.5f);
    // The slab runs from 1.5 down to -1.5, so its foot is hidden below the water, whose surface is
    // at -0.1.
    a.floor(60, 34, "#8D8C86", 3.0f);
    a.scenery("Water", 0, -0.2f, 0, 200, 0.2f, 200, material("#2F5E7E"));
    const char* colors[] = {"#B23A2E", "#2E6FB2", "#3E8E4A", "#C8962E"};
    for (int k = 0; k < 7; ++k) {
        float x = -24.0f + float(k) * 8.0f, z = (k % 2 ? 9.0f : -9.0f);
        // A stack is one box, 2.6 high per level, not separate containers.
        int high = 1 + int(a.rng.range(0, 2));
        a.solid("Container", "Box", x, z, 2.5f, 2.6f * float(high), 6.1f, material(colors[k % 4]));
    }
    for (float x : {-27.0f, -9.0f, 9.0f, 27.0f})
        a.solid("Bollard", "Cylinder", x, 16.0f, 0.5f, 0.8f, 0.5f, material("#2E3033"));
    a.solid("CraneLeg", "Box", -6, -15, 1.2f, 18, 1.2f, material("#D6A21E"));
    a.solid("CraneLeg", "Box", 6, -15, 1.2f, 18, 1.2f, material("#D6A21E"));
    // The legs end at 19.5 and the beam starts at 19.4, so they overlap slightly and no gap shows.
    a.scenery("CraneBeam", 0, 1.5f + 18.5f, -15, 16, 1.2f, 1.4f, material("#D6A21E"));
    a.solid("Crate", "Box", 2, 3, 1.5f, 1.5f, 1.5f, material("#8C6A3E"));
    a.solid("Crate", "Box", -3, -2, 1.5f, 1.5f, 1.5f, material("#8C6A3E"));
    a.spawns(60, 34, 6);
    return a.file();
}

Json park() {
    ArenaWriter a("ArenaPark", 504, 0.0f);
    a.floor(60, 60, "#4F7B3B");
    a.scenery("Path", 0, 0.01f, 0, 60, 0.02f, 3, material("#C3B69C"));
    a.scenery("Path", 0, 0.01f, 0, 3, 0.02f, 60, material("#C3B69C"));
    a.solid("Pond", "Cylinder", 14, 14, 12, 0.3f, 9, material("#4C7FA8"));
    for (int k = 0; k < 28; ++k) {
        float x = a.rng.uniform(-27, 27), z = a.rng.uniform(-27, 27);
        // Skips trees on the paths or by the pond, so 28 is an upper limit. The strip kept free
        // around x = 0 also holds the hero's start at (0, -18).
        if (std::fabs(x) < 5 || std::fabs(z) < 5 || (std::fabs(x - 14) < 9 && std::fabs(z - 14) < 8))
            continue;
        float h = a.rng.uniform(2.5f, 4.0f), r = a.rng.uniform(3.0f, 4.5f);
        a.solid("Tree", "Cylinder", x, z, 0.45f, h, 0.45f, material("#5A3E2A"));
        // The crown's underside is at h - 0.1r, so it covers the trunk's end: h = 3 and r = 4 give
        // 2.6.
        a.scenery("Crown", x, h + r * 0.35f, z, r, r * 0.9f, r, material("#2F6B30"));
    }
    a.solid("Hedge", "Box", -15, -29, 28, 1.4f, 1.2f, material("#355E2A"));
    a.solid("Hedge", "Box", 15, 29, 28, 1.4f, 1.2f, material("#355E2A"));
    a.walls(60, 60, 1.0f, "#6B6B60");
    a.spawns(60, 60, 8);
    return a.file();
}

Json warehouse() {
    ArenaWriter a("ArenaWarehouse", 505, 0.0f);
    a.floor(44, 32, "#77746F");
    a.walls(44, 32, 8.0f, "#8A8F94");
    for (float x : {-11.0f, 0.0f, 11.0f})
        for (float z : {-6.0f, 6.0f}) a.solid("Pillar", "Box", x, z, 0.7f, 8, 0.7f, material("#5C5F63"));
    for (int k = 0; k < 3; ++k)
        a.solid("Rack", "Box", -14.0f + float(k) * 14.0f, 12.0f, 9, 4.5f, 1.6f, material("#3E5C8A"));
    for (int k = 0; k < 6; ++k)
        a.solid("Crate", "Box", a.rng.uniform(-18, 18), a.rng.uniform(-9, 4), 1.4f, 1.4f, 1.4f,
                material("#8C6A3E"));
    a.solid("Barrel", "Cylinder", 17, -12, 0.6f, 0.9f, 0.6f, material("#C4461E"));
    // The beam's underside is at 8.0, level with the tops of the walls and pillars.
    a.scenery("RoofBeam", 0, 8.2f, 0, 44, 0.4f, 0.5f, material("#5C5F63"));
    a.spawns(44, 32, 6);
    return a.file();
}

}  // namespace

void addArenas(CityFiles& files) {
    files.json["templates/arena_rooftop.json"] = rooftop();
    files.json["templates/arena_plaza.json"] = plaza();
    files.json["templates/arena_dock.json"] = dock();
    files.json["templates/arena_park.json"] = park();
    files.json["templates/arena_warehouse.json"] = warehouse();
}

}  // namespace city
