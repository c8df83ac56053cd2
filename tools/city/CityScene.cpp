/*
 * Turns a city layout into the JSON templates, map, lane data and textures that make up the
 * playable city, and writes them to disk. makeCity drives it: the lanes come first because the
 * road writer needs their crossings, then come the roads, one template per block, and a city
 * template that refers to the others by path. The writers fill a Doc, whose entities name each
 * other by "#id" strings; a reference returned by Doc::add may dangle after the next add, so an
 * entity is finished before another is added. A block's random choices come from its own seeded
 * generator, so adding or moving a draw changes the draws after it in that block.
 */
#include "city/CityScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "city/CityPieces.h"
#include "city/CityTextures.h"

namespace city {

namespace {

const char* kAsphalt = "#3B3C40";
const char* kSidewalkColor = "#A8A49B";
const char* kGrass = "#4F7B3B";
const char* kPaving = "#C3B69C";
const char* kCarPark = "#56575B";
const char* kRoof = "#5C5B59";
const char* kDark = "#2E3033";

// A lot's facade number indexes both tables, so they must keep the same length and the number must
// stay below it.
const char* kFacadeTints[] = {"#D8CFC0", "#B9C4CF", "#CDB59A"};
const char* kFacadeTextures[] = {"city/facade0.png", "city/facade1.png", "city/facade2.png"};

// ---- blocks ------------------------------------------------------------------------------------

struct BlockWriter {
    Doc doc;
    Rng rng;
    const Block& block;
    Json obstacles = Json::array();  // the block's merged static colliders
    int next = 0;

    BlockWriter(const Block& b, uint64_t seed) : rng(seed), block(b) {}

    // The counter is shared by all kinds of names, so ids are unique within the block but not
    // consecutive per kind: "building0" may be followed by "roof1".
    std::string id(const char* what) { return std::string(what) + std::to_string(next++); }

    void obstacle(float cx, float cy, float cz, float sx, float sy, float sz) {
        obstacles.push_back(box(cx, cy, cz, sx, sy, sz));
    }

    // A prop that breaks at any blow (fists, bullets, blasts): its own entity, collider and tag, and a
    // broken version waiting inside it. An explosive one goes off as it breaks.
    void prop(const char* name, const char* tag, const char* mesh, float x, float z, float sx, float sy,
              float sz, const char* color, float yaw = 0.0f) {
        // The Cylinder mesh is two units tall at scale 1 and the Box one unit, so a barrel with sy
        // 0.45 stands 0.9 m high. Half of that lifts the centre so the prop rests on the kerb's
        // surface.
        float h = std::string(mesh) == "Cylinder" ? sy * 2.0f : sy;
        std::string own = id("prop");
        Json& e =
            doc.shape(own, name, "props", mesh, x, kKerb + h * 0.5f, z, sx, sy, sz, material(color), yaw);
        e["tag"] = tag;
        // Clears the static mark on the first component, which must be the renderer. A batched
        // mesh could not vanish when the prop breaks.
        notStatic(e);
        // The collider's size is in the prop's own unscaled space, so it follows the mesh's two
        // units for a cylinder; the entity's scale then brings it to the real height.
        float unitHeight = std::string(mesh) == "Cylinder" ? 2.0f : 1.0f;
        e["components"].push_back({{"type", "BoxCollider"}, {"size", vec(1, unitHeight, 1)}});
        e["components"].push_back({{"type", "Health"}, {"maxHealth", 1}, {"ragdollOnDeath", false}});
        e["components"].push_back({{"type", "vBreakableObject"}, {"brokenObject", "#" + own + "_broken"}});
        // This adds entities and may move the array, so e must not be used after it.
        brokenVersion(own, name, unitHeight, color, std::string(tag) == "Explosive");
    }

    // Three chunks that fall apart where the prop stood.
    void brokenVersion(const std::string& own, const char* name, float unitHeight, const char* color,
                       bool explosive) {
        Json& broken = doc.add(own + "_broken", std::string(name) + " Pieces", own);
        // The pieces stay inactive until the prop breaks. An Explosive component sits here rather
        // than on the whole prop, so it too waits for the break.
        broken["active"] = false;
        if (explosive)
            broken["components"] =
                Json::array({{{"type", "Explosive"}, {"radius", 6}, {"force", 900}, {"damage", 70}}});
        // Offsets are in the prop's unscaled space. The heights are stretched by unitHeight, so
        // the top chunk at 0.25 sits at 0.5 in a cylinder.
        const float at[3][3] = {{-0.22f, -0.2f, 0.0f}, {0.22f, 0.0f, 0.1f}, {0.0f, 0.25f, -0.15f}};
        for (int k = 0; k < 3; ++k) {
            Json& piece = doc.add(own + "_piece" + std::to_string(k), "Piece", own + "_broken");
            piece["position"] = vec(at[k][0], at[k][1] * unitHeight, at[k][2]);
            piece["scale"] = vec(0.5f, 0.4f * unitHeight, 0.5f);
            // The renderer is spelled out here instead of made by renderer(), which would mark it
            // static; these chunks have rigid bodies and move.
            piece["components"] =
                Json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"material", material(color)}},
                             {{"type", "BoxCollider"}},
                             {{"type", "RigidBody"}, {"mass", 3}}});
        }
    }

    void building(const Lot& lot) {
        const Rect& f = lot.footprint;
        float height = float(lot.floors) * kFloorHeight;
        // Taller towers step back once, so the skyline is not all plain boxes.
        bool tiered = lot.floors > 14 && std::min(f.width(), f.depth()) > 16.0f;
        // A 20-floor tower that draws 0.5 gets 10 lower and 10 upper floors. The upper part takes
        // the remainder, so rounding down never loses a floor.
        int lowerFloors = tiered ? int(float(lot.floors) * rng.uniform(0.45f, 0.7f)) : lot.floors;
        float lowerHeight = float(lowerFloors) * kFloorHeight;
        // Adds one storey stack with its roof slab and collider, starting base metres above the
        // kerb. Facade bays are about 3.5 m wide and the texture repeats once per four bays and
        // four floors: a 28 by 14 m footprint averages 21 m, which is 6 bays or 1.5 repeats.
        auto body = [&](const Rect& r, float base, float h, int floors) {
            float bays = std::round((r.width() + r.depth()) * 0.5f / 3.5f);
            doc.shape(id("building"), "Building", "buildings", "Box", r.centerX(), kKerb + base + h * 0.5f,
                      r.centerZ(), r.width(), h, r.depth(),
                      material(kFacadeTints[lot.facade], kFacadeTextures[lot.facade], bays / 4.0f,
                               float(floors) / 4.0f));
            // The slab is 0.5 m thick and centred 0.15 m above the wall top, so it sinks 0.1 m
            // into the walls and rises 0.4 m above them.
            doc.shape(id("roof"), "Roof", "buildings", "Box", r.centerX(), kKerb + base + h + 0.15f,
                      r.centerZ(), r.width() + 0.4f, 0.5f, r.depth() + 0.4f, material(kRoof));
            obstacle(r.centerX(), kKerb + base + h * 0.5f, r.centerZ(), r.width(), h, r.depth());
        };
        // Service buildings take their own path and get neither a setback nor a roof plant.
        if (lot.role != LotRole::Plain) return service(lot);
        body(f, 0.0f, lowerHeight, lowerFloors);
        Rect top = f;
        if (tiered) {
            top = f.inset(std::min(f.width(), f.depth()) * rng.uniform(0.15f, 0.25f));
            body(top, lowerHeight, height - lowerHeight, lot.floors - lowerFloors);
        }
        // The plant's base is at height + 0.4, the top of the roof slab. Its size is at most 4 m
        // and 30% of the roof's shorter side, and it is moved up to 2 m off centre on each axis.
        if (rng.chance(0.6f)) {  // plant on the roof
            float s = std::min(4.0f, std::min(top.width(), top.depth()) * 0.3f);
            doc.shape(id("plant"), "RoofPlant", "buildings", "Box", top.centerX() + rng.uniform(-2, 2),
                      kKerb + height + 0.4f + s * 0.35f, top.centerZ() + rng.uniform(-2, 2), s, s * 0.7f, s,
                      material("#8A8D90"));
        }
    }

    // The police station and the hospital: low, plainly coloured, a sign over the door on the side
    // nearest the kerb, and an entrance marker on the sidewalk in front.
    void service(const Lot& lot) {
        const bool police = lot.role == LotRole::PoliceStation;
        const char* name = police ? "PoliceStation" : "Hospital";
        const Rect& f = lot.footprint;
        const float h = float(lot.floors) * kFloorHeight;
        Json& e = doc.shape(
            police ? "policeStation" : "hospital", name, "buildings", "Box", f.centerX(), kKerb + h * 0.5f,
            f.centerZ(), f.width(), h, f.depth(),
            material(police ? "#7F9CC8" : "#F4F4F0", "city/facade0.png",
                     std::round((f.width() + f.depth()) * 0.5f / 3.5f) / 4.0f, float(lot.floors) / 4.0f));
        // Set before the roof is added, because adding it may invalidate e.
        e["tag"] = name;
        doc.shape(id("roof"), "Roof", "buildings", "Box", f.centerX(), kKerb + h + 0.15f, f.centerZ(),
                  f.width() + 0.4f, 0.5f, f.depth() + 0.4f, material(kRoof));
        obstacle(f.centerX(), kKerb + h * 0.5f, f.centerZ(), f.width(), h, f.depth());
        // The kerb side nearest the building's front.
        const Rect& a = block.area;
        // The gaps are in the order -x, +x, -z, +z, and the index of the smallest picks the
        // outward normal (nx, nz). Gaps of 6, 20, 9 and 12 give side 0 and the normal (-1, 0); on
        // a tie the earlier side wins.
        float gaps[] = {f.minX - a.minX, a.maxX - f.maxX, f.minZ - a.minZ, a.maxZ - f.maxZ};
        int side = int(std::min_element(gaps, gaps + 4) - gaps);
        float nx = side == 0   ? -1.0f
                   : side == 1 ? 1.0f
                               : 0.0f,
              nz = side == 2   ? -1.0f
                   : side == 3 ? 1.0f
                               : 0.0f;
        // The middle of the chosen wall: the normal's axis takes the wall's coordinate and the
        // other axis takes the footprint's centre.
        float fx = nx < 0   ? f.minX
                   : nx > 0 ? f.maxX
                            : f.centerX(),
              fz = nz < 0   ? f.minZ
                   : nz > 0 ? f.maxZ
                            : f.centerZ();
        bool alongX = nz != 0.0f;
        // The sign is 0.4 m thick and centred 0.2 m out, so its back touches the wall. Its long
        // side runs along the wall, which is why the sizes swap with alongX.
        doc.shape(id("sign"), police ? "PoliceSign" : "HospitalSign", "buildings", "Box", fx + nx * 0.2f,
                  kKerb + 4.2f, fz + nz * 0.2f, alongX ? 8.0f : 0.4f, 1.2f, alongX ? 0.4f : 8.0f,
                  material(police ? "#1D3F8F" : "#D0202A"));
        doc.shape(id("door"), "Door", "buildings", "Box", fx + nx * 0.05f, kKerb + 1.3f, fz + nz * 0.05f,
                  alongX ? 3.0f : 0.2f, 2.6f, alongX ? 0.2f : 3.0f, material("#3A3026"));
        // The entrance marker goes halfway between the wall and the block's edge, at kerb height.
        const float gap = gaps[side];
        doc.add(police ? "policeEntrance" : "hospitalEntrance", std::string(name) + "Entrance",
                "block")["position"] = vec(fx + nx * gap * 0.5f, kKerb, fz + nz * gap * 0.5f);
    }

    void carPark(const Lot& lot) {
        const Rect& r = lot.area;
        // The slab's top is 1 cm above the kerb and the bay lines' tops are a little higher, so
        // the coplanar faces do not flicker. The same stacking is used for grass, paving and
        // paths.
        doc.shape(id("carpark"), "CarPark", "block", "Box", r.centerX(), kKerb + 0.005f, r.centerZ(),
                  r.width() - 0.5f, 0.01f, r.depth() - 0.5f, material(kCarPark));
        // Bay lines every 2.8 m along both long edges.
        const Rect in = r.inset(1.5f);
        const bool alongX = in.width() >= in.depth();
        const float length = alongX ? in.width() : in.depth();
        // Row 0 lies along the low edge and row 1 along the high one. Each line is 5 m long and
        // centred 2.5 m inwards, so it starts exactly at the edge. The 0.01 tolerance keeps the
        // last line when the repeated addition drifts: 28 m gives 11 lines, at 0 to 28.
        for (int row = 0; row < 2; ++row)
            for (float t = 0.0f; t <= length + 0.01f; t += 2.8f) {
                float across = row == 0 ? 2.5f : -2.5f;
                float x = alongX ? in.minX + t : (row == 0 ? in.minX : in.maxX) + across;
                float z = alongX ? (row == 0 ? in.minZ : in.maxZ) + across : in.minZ + t;
                doc.shape(id("bay"), "BayLine", "block", "Box", x, kKerb + 0.012f, z, alongX ? 0.12f : 5.0f,
                          0.005f, alongX ? 5.0f : 0.12f, material("#E8E8E0"));
            }
        // A wreck left in the aisle near one end, clear of the ramp in the middle.
        prop("ParkedWreck", "Breakable", "Box", alongX ? in.minX + 4.0f : in.centerX(),
             alongX ? in.centerZ() : in.minZ + 4.0f, 1.9f, 1.3f, 4.3f, "#6E5240", alongX ? 90.0f : 0.0f);
        prop("Barrel", "Explosive", "Cylinder", in.maxX - 1.0f, in.maxZ - 1.0f, 0.6f, 0.45f, 0.6f, "#C4461E");
        prop("Barrel", "Explosive", "Cylinder", in.maxX - 1.8f, in.maxZ - 1.0f, 0.6f, 0.45f, 0.6f, "#C4461E");
        ramp(in.centerX(), in.centerZ(), alongX ? 90.0f : 0.0f);
    }

    // A stunt ramp: a tilted slab cars can drive up.
    void ramp(float x, float z, float yaw) {
        Json& e = doc.add(id("ramp"), "Ramp", "block");
        e["position"] = vec(x, kKerb + 0.9f, z);
        e["rotation"] = vec(-12.0f, yaw, 0.0f);
        e["scale"] = vec(4.0f, 0.3f, 8.0f);
        e["components"] = Json::array({renderer("Box", material("#8C7A5A")), {{"type", "BoxCollider"}}});
    }

    // Lights start 14 m from a corner and repeat every 30 m while more than 10 m remains. A 100 m
    // side gets them at 14, 44 and 74.
    void streetLights() {
        const Rect& a = block.area;
        const float in = 0.7f;
        auto light = [&](float x, float z, float dx, float dz) {
            doc.shape(id("pole"), "StreetLight", "buildings", "Box", x, kKerb + 3.5f, z, 0.16f, 7.0f, 0.16f,
                      material(kDark));
            // The arm is 1.4 m long and centred 0.7 m towards the road, so it starts at the pole
            // and ends 0.7 m beyond the block's edge.
            doc.shape(id("lamp"), "Lamp", "buildings", "Box", x + dx * 0.7f, kKerb + 7.0f, z + dz * 0.7f,
                      dx != 0 ? 1.4f : 0.35f, 0.18f, dz != 0 ? 1.4f : 0.35f, material("#F4E9B8"));
            obstacle(x, kKerb + 3.5f, z, 0.3f, 7.0f, 0.3f);
        };
        for (float x = a.minX + 14.0f; x < a.maxX - 10.0f; x += 30.0f) {
            light(x, a.minZ + in, 0, -1);
            light(x, a.maxZ - in, 0, 1);
        }
        for (float z = a.minZ + 14.0f; z < a.maxZ - 10.0f; z += 30.0f) {
            light(a.minX + in, z, -1, 0);
            light(a.maxX - in, z, 1, 0);
        }
    }

    void sidewalkProps() {
        const Rect& a = block.area;
        // A hydrant and a bin near two corners, a bench on one side.
        prop("Hydrant", "Breakable", "Cylinder", a.minX + 2.5f, a.minZ + 0.9f, 0.3f, 0.4f, 0.3f, "#C0282A");
        prop("Bin", "Breakable", "Cylinder", a.maxX - 2.5f, a.maxZ - 0.9f, 0.55f, 0.5f, 0.55f, "#2F4F3F");
        prop("Bench", "Breakable", "Box", a.centerX() + rng.uniform(-10, 10), a.maxZ - 3.3f, 1.8f, 0.5f, 0.6f,
             "#7A5230");
    }

    void tree(float x, float z) {
        float h = rng.uniform(2.5f, 4.0f), r = rng.uniform(3.0f, 4.5f);
        doc.shape(id("trunk"), "Tree", "buildings", "Cylinder", x, kKerb + h * 0.5f, z, 0.4f, h * 0.5f, 0.4f,
                  material("#5A3E2A"));
        doc.shape(id("crown"), "Crown", "buildings", "Sphere", x, kKerb + h + r * 0.35f, z, r, r * 0.9f, r,
                  material("#2F6B30"));
        // Only the trunk gets a collider; the crown can be passed through.
        obstacle(x, kKerb + h * 0.5f, z, 0.5f, h, 0.5f);
    }

    void park() {
        const Rect in = block.area.inset(kSidewalk);
        doc.shape("grass", "Grass", "block", "Box", in.centerX(), kKerb + 0.005f, in.centerZ(), in.width(),
                  0.01f, in.depth(), material(kGrass));
        doc.shape("pathX", "Path", "block", "Box", in.centerX(), kKerb + 0.012f, in.centerZ(), in.width(),
                  0.01f, 3.0f, material(kPaving));
        doc.shape("pathZ", "Path", "block", "Box", in.centerX(), kKerb + 0.012f, in.centerZ(), 3.0f, 0.01f,
                  in.depth(), material(kPaving));
        // Forty tries, not forty trees: points within 5 m of either centre line are dropped, which
        // also keeps trees off the benches and bins beside the paths.
        for (int t = 0; t < 40; ++t) {
            float x = rng.uniform(in.minX + 3, in.maxX - 3), z = rng.uniform(in.minZ + 3, in.maxZ - 3);
            if (std::fabs(x - in.centerX()) < 5.0f || std::fabs(z - in.centerZ()) < 5.0f)
                continue;  // keep paths clear
            tree(x, z);
        }
        for (float d : {-12.0f, 12.0f}) {
            prop("Bench", "Breakable", "Box", in.centerX() + d, in.centerZ() + 2.6f, 1.8f, 0.5f, 0.6f,
                 "#7A5230");
            prop("Bin", "Breakable", "Cylinder", in.centerX() + 2.6f, in.centerZ() + d, 0.55f, 0.5f, 0.55f,
                 "#2F4F3F");
        }
    }

    void plaza() {
        const Rect in = block.area.inset(kSidewalk);
        doc.shape("paving", "Paving", "block", "Box", in.centerX(), kKerb + 0.005f, in.centerZ(), in.width(),
                  0.01f, in.depth(), material(kPaving));
        doc.shape("fountain", "Fountain", "buildings", "Cylinder", in.centerX(), kKerb + 0.4f, in.centerZ(),
                  8.0f, 0.4f, 8.0f, material("#9C9890"));
        // The fountain's rim is at 0.8 m, since its cylinder is twice its y scale in height, and
        // the water fills 0.80 to 0.84 so that it shows above the rim.
        doc.shape("water", "Water", "buildings", "Cylinder", in.centerX(), kKerb + 0.82f, in.centerZ(), 7.2f,
                  0.02f, 7.2f, material("#4C7FA8"));
        obstacle(in.centerX(), kKerb + 0.4f, in.centerZ(), 8.0f, 0.8f, 8.0f);
        for (int k = 0; k < 8; ++k) {
            float a = float(k) * 0.785398f;
            prop("Bench", "Breakable", "Box", in.centerX() + std::sin(a) * 7.5f,
                 in.centerZ() + std::cos(a) * 7.5f, 1.8f, 0.5f, 0.6f, "#7A5230", float(k) * 45.0f + 90.0f);
        }
        prop("Barrel", "Explosive", "Cylinder", in.minX + 2.0f, in.minZ + 2.0f, 0.6f, 0.45f, 0.6f, "#C4461E");
        prop("ParkedWreck", "Breakable", "Box", in.maxX - 3.0f, in.minZ + 5.0f, 1.9f, 1.3f, 4.3f, "#6E5240");
        ramp(in.minX + 8.0f, in.maxZ - 10.0f, 0.0f);
        ramp(in.maxX - 8.0f, in.maxZ - 10.0f, 180.0f);
        for (float x = in.minX + 6.0f; x < in.maxX - 4.0f; x += 14.0f) tree(x, in.minZ + 3.0f);
    }

    Json file() {
        const Rect& a = block.area;
        Json& root = doc.add("block", "Block");
        root["layer"] = "Ground";
        // One box collider for the whole block, from road level up to the kerb. It carries the
        // walkable navigation source, and the visible sidewalk has no collider of its own.
        root["components"] = Json::array(
            {box(a.centerX(), kKerb * 0.5f, a.centerZ(), a.width(), kKerb, a.depth()), navSource(0)});
        doc.shape("sidewalk", "Sidewalk", "block", "Box", a.centerX(), kKerb * 0.5f, a.centerZ(), a.width(),
                  kKerb, a.depth(), material(kSidewalkColor));
        Json& props = doc.add("props", "Props", "block");
        props["components"] = Json::array({navSource(0, true)});
        // Remembered as an index because the colliders are known only after the later methods have
        // run, and by then a reference could be stale.
        size_t buildingsAt = doc.entities.size();
        doc.add("buildings", "Buildings", "block");
        if (block.kind == BlockKind::Park)
            park();
        else if (block.kind == BlockKind::Plaza)
            plaza();
        // A lot with no floors is a car park.
        for (const Lot& lot : block.lots) lot.floors > 0 ? building(lot) : carPark(lot);
        streetLights();
        sidewalkProps();
        // The fixed colliders are gathered on the single "buildings" entity, with one navigation
        // obstacle source beside them, instead of each wall and pole having its own.
        Json comps = obstacles;
        comps.push_back(navSource(0, true));
        doc.entities[buildingsAt]["components"] = comps;
        return doc.file();
    }
};

// ---- roads -------------------------------------------------------------------------------------

struct RoadWriter {
    explicit RoadWriter(const CityLayout& c) : city(c) {}
    const CityLayout& city;
    Doc doc;
    int next = 0;

    std::string id(const char* what) { return std::string(what) + std::to_string(next++); }

    void segment(const Segment& s) {
        const Node &a = city.nodes[size_t(s.a)], &b = city.nodes[size_t(s.b)];
        // The half width is taken off at both ends because the junction squares cover them. Node a
        // must be the end with the lower coordinate, or the length turns negative.
        float length = (s.alongX ? b.x - a.x : b.z - a.z) - 2.0f * kRoadHalfWidth;
        Json& e =
            doc.shape(id("road"), "Road", "roads", "Box", (a.x + b.x) * 0.5f, -0.1f, (a.z + b.z) * 0.5f,
                      2.0f * kRoadHalfWidth, 0.2f, length,
                      material("#FFFFFF", "city/road.png", 1.0f, length / 12.0f), s.alongX ? 90.0f : 0.0f);
        e["layer"] = "Ground";
        // The road has no collider, so the source gets an explicit unit box that the entity's
        // scale stretches over the slab.
        e["components"].push_back(navSource(vb::kRoadArea, false, true));
    }

    void junction(int n, const std::vector<std::array<bool, 4>>& arms, const Json& crossings) {
        const Node& node = city.nodes[size_t(n)];
        Json& box = doc.shape(id("junction"), "Junction", "roads", "Box", node.x, -0.1f, node.z,
                              2.0f * kRoadHalfWidth, 0.2f, 2.0f * kRoadHalfWidth, material(kAsphalt));
        box["layer"] = "Ground";
        box["components"].push_back(navSource(vb::kRoadArea, false, true));
        // Stop lines, lights and drawn crossings exist only at signalled junctions.
        if (!node.signalled()) return;
        static const float dx[] = {1, 0, -1, 0}, dz[] = {0, 1, 0, -1};
        for (int d = 0; d < 4; ++d) {
            if (!arms[size_t(n)][size_t(d)]) continue;
            const float ax = dx[d], az = dz[d];
            // For arm 0, outwards is (1, 0) and r is (0, -1), so the stop line and the light are
            // placed towards +z from the centre line.
            const float rx = az, rz = -ax;  // right of travelling outwards; arriving cars keep to -r
            const bool alongX = d % 2 == 0;
            // Stop line across the arriving half of the road.
            float stop = kJunctionReach + 0.2f;
            doc.shape(id("stop"), "StopLine", "roads", "Box", node.x + ax * stop - rx * kRoadHalfWidth * 0.5f,
                      0.006f, node.z + az * stop - rz * kRoadHalfWidth * 0.5f, kRoadHalfWidth, 0.01f, 0.4f,
                      material("#F0F0EA"), alongX ? 90.0f : 0.0f);
            signal(n, d, node.x + ax * (kJunctionReach + 0.6f) - rx * (kRoadHalfWidth + 1.2f),
                   node.z + az * (kJunctionReach + 0.6f) - rz * (kRoadHalfWidth + 1.2f), alongX);
        }
        for (const Json& c : crossings) {
            if (c["junction"] != n) continue;
            float ax = c["a"][0].get<float>(), az = c["a"][2].get<float>();
            float bx = c["b"][0].get<float>(), bz = c["b"][2].get<float>();
            // The two ends of a crossing differ mainly along the axis people walk. The slab is
            // built with its long side on x and turned by 90 degrees when they walk along z.
            bool acrossX = std::fabs(bx - ax) > std::fabs(bz - az);  // the zebra spans the road along x
            Json& z = doc.shape(id("crossing"), "Crossing", "roads", "Box", (ax + bx) * 0.5f, 0.0f,
                                (az + bz) * 0.5f, 2.0f * kRoadHalfWidth, 0.02f, 3.0f,
                                material("#FFFFFF", "city/crossing.png"), acrossX ? 0.0f : 90.0f);
            z["components"].push_back(navSource(vb::kCrossingArea, false, true));
        }
    }

    // A light on the kerb, facing the cars that arrive along arm d.
    void signal(int n, int d, float x, float z, bool alongX) {
        const std::string root = "light" + std::to_string(n) + "_" + std::to_string(d);
        // Turns the light's local +z, the side with the lamps, outwards along the arm: arm 0 needs
        // 90 degrees to face +x.
        static const float yaws[] = {90.0f, 0.0f, 270.0f, 180.0f};
        Json& e = doc.add(root, "TrafficLight", "roads");
        e["position"] = vec(x, 0.0f, z);
        e["rotation"] = vec(0, yaws[d], 0);
        Json lamps;
        const char* names[] = {"red", "amber", "green"};
        // The light refers to each lamp's renderer by id, and the names built here must match the
        // lamp shapes added below.
        for (int k = 0; k < 3; ++k)
            lamps[names[k]] = {{"entity", "#" + root + names[k]}, {"component", "MeshRenderer"}};
        e["components"] = Json::array({{{"type", "TrafficLight"},
                                        {"graph", "city/lanes.json"},
                                        {"junction", n},
                                        {"group", alongX ? 0 : 1},
                                        {"red", lamps["red"]},
                                        {"amber", lamps["amber"]},
                                        {"green", lamps["green"]}},
                                       box(0, 1.8f, 0, 0.25f, 3.6f, 0.25f)});
        doc.shape(root + "pole", "Pole", root, "Box", 0, 1.8f, 0, 0.18f, 3.6f, 0.18f, material(kDark));
        doc.shape(root + "housing", "Housing", root, "Box", 0, 3.9f, 0, 0.45f, 1.35f, 0.35f,
                  material("#1E1F21"));
        const float ys[] = {4.3f, 3.9f, 3.5f};
        // Lamps lose the static mark because their look changes. At z 0.19 they stick out of the
        // housing, whose front is at 0.175.
        for (int k = 0; k < 3; ++k)
            notStatic(doc.shape(root + names[k], "Lamp", root, "Box", 0, ys[k], 0.19f, 0.28f, 0.28f, 0.06f,
                                material("#1F1F1F")));
    }

    Json file(const Json& lanes) {
        Json& root = doc.add("roads", "Roads");
        root["layer"] = "Ground";
        // The arms are filled in along with the segments, so this loop must finish before any
        // junction is written. A segment leaves its a node on arm 0 or 1 and reaches its b node on
        // arm 2 or 3.
        std::vector<std::array<bool, 4>> arms(city.nodes.size(), {false, false, false, false});
        for (const Segment& s : city.segments) {
            arms[size_t(s.a)][s.alongX ? 0 : 1] = true;
            arms[size_t(s.b)][s.alongX ? 2 : 3] = true;
            segment(s);
        }
        for (size_t n = 0; n < city.nodes.size(); ++n) junction(int(n), arms, lanes["crossings"]);
        return doc.file();
    }
};

// ---- the city and its map ----------------------------------------------------------------------

std::string blockPath(size_t k) {
    char name[64];
    std::snprintf(name, sizeof name, "templates/city_block%02zu.json", k);
    return name;
}

Json cityTemplate(const CityLayout& c) {
    Doc doc;
    const Rect b = c.bounds();
    Json& root = doc.add("city", "City");
    root["components"] = Json::array();
    // The visible ground reaches 200 m past the city on each side, and its top is at -0.02, just
    // under the roads so the two do not flicker. The collider is raised by those 2 cm to be level
    // with the road surface.
    Json& ground = doc.shape("ground", "Ground", "city", "Box", b.centerX(), -0.52f, b.centerZ(),
                             b.width() + 400.0f, 1.0f, b.depth() + 400.0f, material("#5E6E4C"));
    ground["layer"] = "Ground";
    ground["components"].push_back({{"type", "BoxCollider"}, {"center", vec(0, 0.02f, 0)}});  // top at y = 0
    Json& roads = doc.add("roads", "Roads", "city");
    roads["template"] = "templates/city_roads.json";
    for (size_t k = 0; k < c.blocks.size(); ++k) {
        Json& e = doc.add("block" + std::to_string(k), "Block" + std::to_string(k), "city");
        e["template"] = blockPath(k);
    }
    return doc.file();
}

// Describes the city in plan, with a 20 m border around the bounds. Car parks are left out of the
// buildings, and heights are measured from the kerb.
Json mapFile(const CityLayout& c) {
    const Rect b = c.bounds();
    Json m;
    m["bounds"] = Json::array({cm(b.minX - 20), cm(b.minZ - 20), cm(b.maxX + 20), cm(b.maxZ + 20)});
    Json roads = Json::array();
    for (const Segment& s : c.segments) {
        const Node &a = c.nodes[size_t(s.a)], &e = c.nodes[size_t(s.b)];
        roads.push_back(
            {{"a", {cm(a.x), cm(a.z)}}, {"b", {cm(e.x), cm(e.z)}}, {"width", cm(2 * kRoadHalfWidth)}});
    }
    Json blocks = Json::array(), buildings = Json::array();
    // Indexed by the numeric value of BlockKind, so the names must follow the order of that enum.
    const char* kinds[] = {"buildings", "park", "plaza"};
    for (const Block& k : c.blocks) {
        blocks.push_back({{"min", {cm(k.area.minX), cm(k.area.minZ)}},
                          {"max", {cm(k.area.maxX), cm(k.area.maxZ)}},
                          {"kind", kinds[int(k.kind)]}});
        for (const Lot& lot : k.lots)
            if (lot.floors > 0)
                buildings.push_back({{"min", {cm(lot.footprint.minX), cm(lot.footprint.minZ)}},
                                     {"max", {cm(lot.footprint.maxX), cm(lot.footprint.maxZ)}},
                                     {"height", cm(float(lot.floors) * kFloorHeight)}});
    }
    m["roads"] = roads;
    m["blocks"] = blocks;
    m["buildings"] = buildings;
    return m;
}

}  // namespace

CityFiles makeCity(const CityLayout& layout) {
    CityFiles files;
    Json lanes = makeLanes(layout);
    files.json["templates/city_roads.json"] = RoadWriter(layout).file(lanes);
    // Each block gets its own seed: layout seed 1907 and block 4 give 1907004. Seeds of different
    // layouts stay apart while a city has fewer than 1000 blocks.
    for (size_t k = 0; k < layout.blocks.size(); ++k)
        files.json[blockPath(k)] = BlockWriter(layout.blocks[k], layout.seed * 1000 + k).file();
    files.json["templates/city.json"] = cityTemplate(layout);
    files.json["city/map.json"] = mapFile(layout);
    // The lanes are moved only here, after the road writer has read the crossings.
    files.json["city/lanes.json"] = std::move(lanes);
    addTextures(files.images);
    return files;
}

// Gives the exact content of one generated file, as indented JSON or as PNG data. An unknown path
// gives an empty string rather than an error.
std::string fileBytes(const CityFiles& files, const std::string& path) {
    if (auto j = files.json.find(path); j != files.json.end()) return j->second.dump(1) + "\n";
    if (auto i = files.images.find(path); i != files.images.end()) return pngBytes(i->second);
    return {};
}

bool writeFiles(const CityFiles& files, const std::string& root, std::string& error) {
    std::vector<std::string> paths;
    for (const auto& [path, _] : files.json) paths.push_back(path);
    for (const auto& [path, _] : files.images) paths.push_back(path);
    for (const std::string& path : paths) {
        std::filesystem::path file = std::filesystem::path(root) / path;
        std::error_code ec;
        // An error here is not reported directly: if the folder is missing, opening the file
        // fails, the write does nothing and the stream check below catches it.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary);
        const std::string bytes = fileBytes(files, path);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Stops at the first file that fails and names it in error; files written earlier stay on
        // disk.
        if (!out) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace city
