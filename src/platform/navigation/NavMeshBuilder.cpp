/*
 * Turns input triangles into packed Detour tiles. build() lowers a copy of the input, and
 * buildLowered() lays a tile grid over it, sorts the triangles into the tiles they touch and lets
 * worker threads take tiles from a shared counter. Each worker has its own TileBuilder, which runs
 * the Recast steps from height field to polygons for one tile and packs the result. Workers write
 * to separate result slots, so only the error text needs a lock. The grid origin, tile width and
 * limits go out with the tiles, since NavMesh::create sets up its mesh from them.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace vb {

namespace {

constexpr int kMaxTileBits = 14;  // of the 22 a 32-bit polygon reference leaves next to its salt
// Tile and polygon numbers share these bits: a grid that needs all 14 tile bits leaves 8, so 256
// polygons a tile.
constexpr int kPolyRefBits = 22;
constexpr int kMaxTileSize = 1024;

// Recast objects come from its own allocator, so each kind needs its matching free function
// instead of delete.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The fewest bits that can number count things: 1 needs 0, 4 needs 2, 5 needs 3.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

// tileSize is in cells and tileWorld in world units. Tiles are numbered row by row, so tile (x, z)
// has index z * tilesX + x.
struct Grid {
    float bmin[3], bmax[3];
    int tileSize = 0;
    float tileWorld = 0.0f;
    int tilesX = 0, tilesZ = 0;
    int count() const { return tilesX * tilesZ; }
};

// Converts world units to whole cells, rounding height and radius up and climb down so the agent
// is never given more room than it has. With cells 0.3 wide and 0.2 high, a height of 1.9 becomes
// 10, a climb of 0.5 becomes 2 and a radius of 0.5 becomes 2.
rcConfig baseConfig(const NavMeshBuildSettings& s, int tileSize) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are in cells: islands under 64 are dropped, and regions under 400 are merged
    // into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour refuses tiles with more than six vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = tileSize;
    // Erosion eats in from the edge of the height field, so the margin must be wider than the
    // radius to leave the tile itself untouched. A radius of 2 gives a border of 5, and a tile of
    // 64 cells a field of 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

// Builds one tile at a time; one per worker thread, each with its own Recast context.
class TileBuilder {
public:
    TileBuilder(const NavMeshInput& in, const NavMeshBuildSettings& s, const Grid& grid, int maxPolys)
        : in_(in),
          settings_(s),
          grid_(grid),
          maxPolys_(maxPolys),
          base_(baseConfig(s, grid.tileSize)),
          ctx_(false) {}

    // Empty data and true for a tile with nothing walkable.
    bool build(int tx, int tz, const std::vector<int>& triangles, std::vector<unsigned char>& out,
               std::string& error) {
        out.clear();
        if (triangles.empty()) return true;
        rcConfig cfg = base_;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        // Tile 1, with 64 cells of 0.3 and a border of 5, runs from 17.7 to 39.9 past the grid's
        // origin instead of 19.2 to 38.4. Height always spans the whole scene.
        cfg.bmin[0] = grid_.bmin[0] + static_cast<float>(tx) * grid_.tileWorld - border;
        cfg.bmin[1] = grid_.bmin[1];
        cfg.bmin[2] = grid_.bmin[2] + static_cast<float>(tz) * grid_.tileWorld - border;
        cfg.bmax[0] = grid_.bmin[0] + static_cast<float>(tx + 1) * grid_.tileWorld + border;
        cfg.bmax[1] = grid_.bmax[1];
        cfg.bmax[2] = grid_.bmin[2] + static_cast<float>(tz + 1) * grid_.tileWorld + border;

        std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
        if (!solid ||
            !rcCreateHeightfield(&ctx_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return fail(error, "cannot make a height field");
        tris_.clear();
        areas_.clear();
        for (int t : triangles) {
            tris_.insert(tris_.end(),
                         {in_.triangles[t * 3], in_.triangles[t * 3 + 1], in_.triangles[t * 3 + 2]});
            // Areas here are one above Detour's, which keeps 0 free for Recast's unwalkable area.
            areas_.push_back(in_.areas[t]);
        }
        if (!rcRasterizeTriangles(&ctx_, in_.vertices.data(), static_cast<int>(in_.vertices.size() / 3),
                                  tris_.data(), areas_.data(), static_cast<int>(areas_.size()), *solid,
                                  cfg.walkableClimb))
            return fail(error, "cannot rasterise triangles");
        // This filter can make spans walkable again, so it runs before the two that take
        // walkability away.
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
            return fail(error, "cannot compact the height field");
        // No longer needed once compacted; freeing it now lowers the peak memory of each worker.
        solid.reset();
        // The order matters: erosion decides what is still walkable, the distance field measures
        // that, and the regions grow from the distances.
        if (!rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx_, *chf) ||
            !rcBuildRegions(&ctx_, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return fail(error, "cannot find walkable regions");

        std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
        if (!contours || !rcBuildContours(&ctx_, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
            return fail(error, "cannot trace region contours");
        // Nothing walkable is left. out is still empty, and buildLowered skips such tiles.
        if (contours->nconts == 0) return true;
        std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
        if (!polys || !rcBuildPolyMesh(&ctx_, *contours, cfg.maxVertsPerPoly, *polys))
            return fail(error, "cannot make polygons");
        std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
        if (!detail || !rcBuildPolyMeshDetail(&ctx_, *polys, *chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *detail))
            return fail(error, "cannot make the detail mesh");
        if (polys->npolys == 0) return true;
        // Vertex indices are 16 bits with 0xffff reserved, and a polygon number must fit the bits
        // the tile number leaves.
        if (polys->nverts >= 0xffff || polys->npolys > maxPolys_)
            return fail(error,
                        "tile " + std::to_string(tx) + "," + std::to_string(tz) + " has too many polygons");
        // Recast area a + 1 becomes area a, found through the mask bit 1 << a.
        for (int i = 0; i < polys->npolys; ++i) {
            // The area is lowered before the flag is made from it: Recast area 3 becomes
            // kRoadArea, 2, with flag 4.
            polys->areas[i] = static_cast<unsigned char>(polys->areas[i] - 1);
            polys->flags[i] = static_cast<unsigned short>(1u << polys->areas[i]);
        }
        return pack(tx, tz, cfg, *polys, *detail, out, error);
    }

private:
    static bool fail(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }

    bool pack(int tx, int tz, const rcConfig& cfg, const rcPolyMesh& polys, const rcPolyMeshDetail& detail,
              std::vector<unsigned char>& out, std::string& error) {
        dtNavMeshCreateParams p{};
        p.verts = polys.verts;
        p.vertCount = polys.nverts;
        p.polys = polys.polys;
        p.polyAreas = polys.areas;
        p.polyFlags = polys.flags;
        p.polyCount = polys.npolys;
        p.nvp = polys.nvp;
        p.detailMeshes = detail.meshes;
        p.detailVerts = detail.verts;
        p.detailVertsCount = detail.nverts;
        p.detailTris = detail.tris;
        p.detailTriCount = detail.ntris;
        // Detour wants these three in world units, not in the cells cfg holds.
        p.walkableHeight = settings_.agentHeight;
        p.walkableRadius = settings_.agentRadius;
        p.walkableClimb = settings_.agentMaxClimb;
        p.tileX = tx;
        // Detour calls the second ground axis y; here it is z.
        p.tileY = tz;
        p.tileLayer = 0;
        // Recast has already taken the border off these bounds, while cfg's still include it.
        std::memcpy(p.bmin, polys.bmin, sizeof(p.bmin));
        std::memcpy(p.bmax, polys.bmax, sizeof(p.bmax));
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&p, &data, &size)) return fail(error, "cannot pack a navigation tile");
        out.assign(data, data + size);
        dtFree(data);
        return true;
    }

    // Held by reference, so the input, settings and grid must outlive the builder; buildLowered
    // joins its workers before they go.
    const NavMeshInput& in_;
    const NavMeshBuildSettings& settings_;
    const Grid& grid_;
    const int maxPolys_;
    const rcConfig base_;
    rcContext ctx_;
    // Refilled for each tile, so the memory is reused.
    std::vector<int> tris_;
    std::vector<unsigned char> areas_;
};

// Needs at least one vertex, as the bounds start from the first.
Grid makeGrid(const NavMeshInput& in, const NavMeshBuildSettings& s) {
    Grid g;
    rcCalcBounds(in.vertices.data(), static_cast<int>(in.vertices.size() / 3), g.bmin, g.bmax);
    g.tileSize = NavMeshBuilder::tileSizeFor(g.bmin, g.bmax, s);
    g.tileWorld = static_cast<float>(g.tileSize) * s.cellSize;
    int gw = 0, gh = 0;
    rcCalcGridSize(g.bmin, g.bmax, s.cellSize, &gw, &gh);
    // Rounds up, so 130 cells in tiles of 64 make 3. Geometry with no extent along an axis still
    // gets one tile.
    g.tilesX = std::max(1, (gw + g.tileSize - 1) / g.tileSize);
    g.tilesZ = std::max(1, (gh + g.tileSize - 1) / g.tileSize);
    return g;
}

// The triangles each tile must rasterise: those whose footprint meets the tile with its border.
std::vector<std::vector<int>> bucketTriangles(const NavMeshInput& in, const Grid& g, float border) {
    std::vector<std::vector<int>> buckets(g.count());
    const float* v = in.vertices.data();
    const int triangleCount = static_cast<int>(in.triangles.size() / 3);
    auto tileOf = [&](float world, float origin, int tiles) {
        // The clamp keeps points on the far edge, or pushed outside by the border, in the
        // outermost tiles.
        return std::clamp(static_cast<int>(std::floor((world - origin) / g.tileWorld)), 0, tiles - 1);
    };
    for (int t = 0; t < triangleCount; ++t) {
        float minX = v[in.triangles[t * 3] * 3], maxX = minX;
        float minZ = v[in.triangles[t * 3] * 3 + 2], maxZ = minZ;
        for (int k = 1; k < 3; ++k) {
            const float* p = v + in.triangles[t * 3 + k] * 3;
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minZ = std::min(minZ, p[2]);
            maxZ = std::max(maxZ, p[2]);
        }
        // Widening by the border puts a triangle near an edge into both tiles. With tiles 19.2
        // wide and a border of 1.5, one from 18 to 19 reaches from 16.5 to 20.5 and lands in tiles
        // 0 and 1.
        const int x0 = tileOf(minX - border, g.bmin[0], g.tilesX),
                  x1 = tileOf(maxX + border, g.bmin[0], g.tilesX);
        const int z0 = tileOf(minZ - border, g.bmin[2], g.tilesZ),
                  z1 = tileOf(maxZ + border, g.bmin[2], g.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[z * g.tilesX + x].push_back(t);
    }
    return buckets;
}

}  // namespace

// Doubles the wanted tile size until the grid fits the tile bits or the size limit is reached. For
// 10000 x 10000 cells, 64 gives 157 x 157 = 24649 tiles, over 16384, so 128 is used with 79 x 79 =
// 6241.
int NavMeshBuilder::tileSizeFor(const float* boundsMin, const float* boundsMax,
                                const NavMeshBuildSettings& s) {
    int gw = 0, gh = 0;
    rcCalcGridSize(boundsMin, boundsMax, s.cellSize, &gw, &gh);
    int size = std::clamp(s.tileSize, 16, kMaxTileSize);
    // Counted in 64 bits, since the product for a huge scene can overflow an int.
    auto tiles = [&](int ts) { return static_cast<int64_t>((gw + ts - 1) / ts) * ((gh + ts - 1) / ts); };
    while (tiles(size) > (int64_t(1) << kMaxTileBits) && size < kMaxTileSize) size *= 2;
    return size;
}

bool NavMeshBuilder::build(const NavMeshInput& input, const NavMeshBuildSettings& settings, NavMeshData& out,
                           std::string& error) {
    out = {};
    if (input.triangles.empty()) {
        error = "no geometry to build a navigation mesh from";
        return false;
    }
    // Recast rounds every surface up to the next cell; lowering the input by half a cell centres
    // that error on the true surface.
    NavMeshInput lowered = input;
    // Starts at 1 in steps of 3, so only y changes: a cell height of 0.2 lowers it by 0.1.
    for (size_t i = 1; i < lowered.vertices.size(); i += 3) lowered.vertices[i] -= settings.cellHeight * 0.5f;
    return buildLowered(lowered, settings, out, error);
}

bool NavMeshBuilder::buildLowered(const NavMeshInput& input, const NavMeshBuildSettings& settings,
                                  NavMeshData& out, std::string& error) {
    const Grid grid = makeGrid(input, settings);
    // Reached when even the largest tile size leaves too many tiles.
    if (grid.count() > (1 << kMaxTileBits)) {
        error = "the scene is too large for one navigation mesh";
        return false;
    }
    const int tileBits = std::max(1, bitsFor(grid.count()));
    // For 100 tiles, 7 bits go to tiles and 15 to polygons, at most 32768 a tile. The other 10 of
    // 32 are the fewest salt bits Detour accepts.
    const int polyBits = kPolyRefBits - tileBits;
    out.origin[0] = grid.bmin[0];
    out.origin[1] = grid.bmin[1];
    out.origin[2] = grid.bmin[2];
    out.tileWidth = grid.tileWorld;
    out.maxTiles = 1 << tileBits;
    out.maxPolys = 1 << polyBits;

    const rcConfig cfg = baseConfig(settings, grid.tileSize);
    const auto buckets = bucketTriangles(input, grid, static_cast<float>(cfg.borderSize) * cfg.cs);
    // Sized before the threads start, so no worker can move another's slot.
    std::vector<std::vector<unsigned char>> results(grid.count());
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto work = [&] {
        TileBuilder builder(input, settings, grid, out.maxPolys);
        std::string why;
        // Each increment hands out a tile number once. After a failure no worker starts another
        // tile.
        for (int i = next++; i < grid.count() && !failed; i = next++) {
            if (builder.build(i % grid.tilesX, i / grid.tilesX, buckets[i], results[i], why)) continue;
            std::lock_guard lock(errorLock);
            // exchange returns the old value, so only the first failure writes its reason.
            if (!failed.exchange(true)) error = why;
        }
    };
    int threads =
        settings.threads > 0 ? settings.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which becomes 1. There is no use for more threads than
    // tiles, and eight is the ceiling.
    threads = std::clamp(threads, 1, std::min(8, grid.count()));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // After the joins, failed, error and results can be read without a lock.
    for (auto& t : pool) t.join();
    if (failed) return false;
    // Collected by tile number, so the order does not depend on which thread finished first.
    for (int i = 0; i < grid.count(); ++i)
        if (!results[i].empty())
            out.tiles.push_back({i % grid.tilesX, i / grid.tilesX, std::move(results[i])});
    if (out.tiles.empty()) {
        error = "nothing in the scene is walkable";
        return false;
    }
    return true;
}

}  // namespace vb
