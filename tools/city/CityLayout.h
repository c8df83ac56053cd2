#pragma once
// The city's plan, made from a seed: a grid of roads whose spacing varies, a few interior road
// segments left out so neighbouring blocks merge, blocks of buildings with a park and a plaza among
// them, and the lots that hold buildings or a car park. Pure data: the writers turn it into files.
#include <cstdint>
#include <vector>

namespace city {

// A small deterministic generator, so a seed makes the same city with every compiler and library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next();
    float uniform(float lo, float hi);  // both ends included
    int range(int lo, int hi);          // hi excluded
    bool chance(float p) { return uniform(0.0f, 1.0f) < p; }

private:
    uint64_t state_;
};

struct Rect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    float width() const { return maxX - minX; }
    float depth() const { return maxZ - minZ; }
    float centerX() const { return (minX + maxX) * 0.5f; }
    float centerZ() const { return (minZ + maxZ) * 0.5f; }
    Rect inset(float d) const { return {minX + d, minZ + d, maxX - d, maxZ - d}; }
    bool overlaps(const Rect& o) const {
        return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ;
    }
    bool contains(float x, float z) const { return x > minX && x < maxX && z > minZ && z < maxZ; }
};

// Road sizes shared by every writer.
inline constexpr float kLaneWidth = 3.5f;
inline constexpr int kLanesEachWay = 2;
inline constexpr float kRoadHalfWidth = kLaneWidth * kLanesEachWay;  // 7 m: centre line to kerb
inline constexpr float kSidewalk = 4.0f;
inline constexpr float kKerb = 0.15f;
inline constexpr float kFloorHeight = 3.2f;
inline constexpr float kCarLength = 4.5f;

struct Node {
    float x = 0, z = 0;
    int arms = 0;  // roads meeting here
    bool signalled() const { return arms >= 3; }
};

// A straight road between two neighbouring grid nodes (a < b, along x or along z).
struct Segment {
    int a = 0, b = 0;
    bool alongX = true;
};

enum class BlockKind { Buildings, Park, Plaza };

// Two buildings the game sends the player to: where the police sit and where the hurt are healed.
enum class LotRole { Plain, PoliceStation, Hospital };

struct Lot {
    Rect area;       // the lot
    Rect footprint;  // the building on it (empty for a car park)
    int floors = 0;  // 0: a car park
    int facade = 0;  // which facade texture
    LotRole role = LotRole::Plain;
};

struct Block {
    Rect area;  // kerb to kerb, sidewalk included
    BlockKind kind = BlockKind::Buildings;
    std::vector<Lot> lots;
};

struct CityLayout {
    uint64_t seed = 0;
    int blocksX = 8, blocksZ = 8;
    std::vector<float> roadX, roadZ;  // road centre lines, west to east and south to north
    std::vector<Node> nodes;          // (i, j) at index j * roadX.size() + i
    std::vector<Segment> segments;
    std::vector<Block> blocks;

    int node(int i, int j) const { return j * int(roadX.size()) + i; }
    Rect bounds() const;  // the city's outer kerb
};

CityLayout makeLayout(uint64_t seed, int blocksX = 8, int blocksZ = 8);

}  // namespace city
