#pragma once
// Builds a tiled navigation mesh from world triangles with Recast, tiles in parallel, so a city-sized
// mesh takes seconds. The tile grid covers the bounds of every triangle given.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace vb {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int tileSize = 128;  // cells along a tile's side; grown when a mesh would need too many tiles
    int threads = 0;     // 0: one per core
};

// Triangles with a Recast area each: 0 blocks (obstacles, steep faces), a + 1 is walkable area a.
struct NavMeshInput {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
};

class NavMeshBuilder {
public:
    // Every tile that has walkable polygons ends up in out. False, with the reason, on failure.
    static bool build(const NavMeshInput& input, const NavMeshBuildSettings& settings, NavMeshData& out,
                      std::string& error);
    // The tile side (in cells) a build of these bounds uses.
    static int tileSizeFor(const float* boundsMin, const float* boundsMax,
                           const NavMeshBuildSettings& settings);

private:
    static bool buildLowered(const NavMeshInput& input, const NavMeshBuildSettings& settings,
                             NavMeshData& out, std::string& error);
};

}  // namespace vb
