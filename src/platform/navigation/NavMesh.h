#pragma once
// A built navigation mesh (tiled Detour mesh) and the queries game code asks of it. Areas are
// numbered 0..15; area a walks with the mask bit 1 << a, so mask 1 is the first (walkable) area.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace vb {

inline constexpr int kNavAreaCount = 16;
inline constexpr int kWalkableArea = 0;
inline constexpr int kNotWalkableArea = 1;
// Street areas: the city marks its carriageways as road and its zebra crossings as crossing, so
// pedestrians, who walk every area but the road, keep to sidewalks and cross at the lights.
inline constexpr int kRoadArea = 2;
inline constexpr int kCrossingArea = 3;
inline constexpr int kPedestrianAreas = ~(1 << kRoadArea);
inline constexpr int kAllAreas = -1;

struct NavMeshHit {
    Vec3 position{0.0f};  // infinite in every component when nothing was found
    float distance = 0.0f;
    int mask = 0;  // the area bit of the polygon found
    bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

// The mesh's polygons as triangles: shared vertex list, three indices per triangle, an area each.
struct NavMeshTriangulation {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
};

// What a build produces and the cache keeps: the mesh's tiling and each tile's Detour data.
struct NavMeshData {
    struct Tile {
        int x = 0, z = 0;
        std::vector<unsigned char> data;
    };
    float origin[3] = {0, 0, 0};
    float tileWidth = 0.0f;
    int maxTiles = 0;
    int maxPolys = 0;
    std::vector<Tile> tiles;
};

class NavMesh {
public:
    static std::unique_ptr<NavMesh> create(const NavMeshData& data, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The nearest point of the mesh within maxDistance of source on an area in areaMask.
    bool samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    // Corners of the shortest path; Partial when the target cannot be reached, ending nearest to it.
    bool calculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const;
    const NavMeshTriangulation& triangulation() const;

    float areaCost(int area) const { return costs_[area]; }
    void setAreaCost(int area, float cost);
    void setupFilter(dtQueryFilter& filter, int areaMask) const;

    int tileCount() const;
    dtNavMesh& detour() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::array<float, kNavAreaCount> costs_{};
    mutable std::optional<NavMeshTriangulation> triangulation_;
};

}  // namespace vb
