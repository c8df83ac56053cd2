/*
 * Loads built tiles into a Detour mesh and answers nearest-point, path and triangle-list requests
 * on it. create() sets up the mesh, adds the tiles and then binds the query object, and hands out
 * a NavMesh only when all of that worked. The position and path queries build a fresh filter from
 * the stored area costs, so a changed cost counts from the next query on. They share one Detour
 * query object that holds search state, so they must not run on several threads at once.
 */
#include "platform/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace vb {

namespace {
// Nodes a search may use; one that runs out ends with the best path found so far, as a partial
// result.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 512;
// How far off the mesh a path's ends may be and still find it.
const float kPathExtents[3] = {2.0f, 4.0f, 2.0f};
}  // namespace

// On failure error says why and the result is null; the unique_ptr then releases whatever was
// already allocated.
std::unique_ptr<NavMesh> NavMesh::create(const NavMeshData& data, std::string& error) {
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->costs_.fill(1.0f);
    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    dtNavMeshParams params{};
    std::memcpy(params.orig, data.origin, sizeof(params.orig));
    params.tileWidth = params.tileHeight = data.tileWidth;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolys;
    if (!nav->mesh_ || !nav->query_ || dtStatusFailed(nav->mesh_->init(&params))) {
        error = "cannot set up a navigation mesh of " + std::to_string(data.maxTiles) + " tiles";
        return nullptr;
    }
    for (const NavMeshData::Tile& tile : data.tiles) {
        const int size = static_cast<int>(tile.data.size());
        // The mesh links polygons inside the tile's buffer and frees it itself, so it gets its own
        // copy from Detour's allocator and data stays unchanged.
        auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!copy) {
            error = "out of memory for navigation tiles";
            return nullptr;
        }
        std::memcpy(copy, tile.data.data(), tile.data.size());
        if (dtStatusFailed(nav->mesh_->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // The mesh takes ownership only when addTile succeeds, so a refused copy is still ours
            // to free.
            dtFree(copy);
            error =
                "navigation tile " + std::to_string(tile.x) + "," + std::to_string(tile.z) + " is not valid";
            return nullptr;
        }
    }
    if (dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes))) {
        error = "cannot set up navigation queries";
        return nullptr;
    }
    return nav;
}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Areas out of range are ignored. The lower limit turns zero and negative costs into a small
// positive one, which the path search needs.
void NavMesh::setAreaCost(int area, float cost) {
    if (area >= 0 && area < kNavAreaCount) costs_[area] = std::max(cost, 1e-3f);
}

// The builder gives area a the flag 1 << a, so an area mask works directly as the include flags.
// Sixteen bits cover the sixteen areas: kAllAreas becomes 0xffff and kPedestrianAreas 0xfffb.
void NavMesh::setupFilter(dtQueryFilter& filter, int areaMask) const {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    for (int a = 0; a < kNavAreaCount; ++a) filter.setAreaCost(a, costs_[a]);
}

int NavMesh::tileCount() const {
    int count = 0;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // A free tile slot exists too, but has no header.
        if (tile && tile->header) ++count;
    }
    return count;
}

bool NavMesh::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = {};
    hit.position = Vec3(std::numeric_limits<float>::infinity());
    // Written as a negation so that a NaN distance is refused as well.
    if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance) || !std::isfinite(source.x) ||
        !std::isfinite(source.y) || !std::isfinite(source.z))
        return false;
    dtQueryFilter filter;
    setupFilter(filter, areaMask);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    Vec3 nearest;
    // Detour reports success with a zero reference when no polygon lies in the box, so both are
    // checked.
    if (dtStatusFailed(query_->findNearestPoly(&source.x, extents, &filter, &ref, &nearest.x)) || !ref)
        return false;
    // The search box reaches further than the radius along its diagonals.
    float distance = glm::length(nearest - source);
    // With maxDistance 2 a corner of the box is about 3.46 away, so a hit there is refused.
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.distance = distance;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const {
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    dtQueryFilter filter;
    setupFilter(filter, areaMask);
    dtPolyRef start = 0, end = 0;
    Vec3 startPos, endPos;
    query_->findNearestPoly(&from.x, kPathExtents, &filter, &start, &startPos.x);
    query_->findNearestPoly(&to.x, kPathExtents, &filter, &end, &endPos.x);
    // A zero reference means no allowed polygon near that end; the path stays empty and Invalid.
    if (!start || !end) return false;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    dtStatus status =
        query_->findPath(start, end, &startPos.x, &endPos.x, &filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // A partial route stops at another polygon than end. The goal then moves to the point of that
    // last polygon closest to the target, so the corners stay within the route.
    Vec3 goal = endPos;
    if (polys[polyCount - 1] != end)
        query_->closestPointOnPoly(polys[polyCount - 1], &endPos.x, &goal.x, nullptr);

    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    query_->findStraightPath(&startPos.x, &goal.x, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                             kMaxCorners);
    path.corners.reserve(cornerCount);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = polys[polyCount - 1] == end ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return true;
}

// Built on the first call and kept, so the first call writes to the object although the method is
// const.
const NavMeshTriangulation& NavMesh::triangulation() const {
    if (triangulation_) return *triangulation_;
    NavMeshTriangulation out;
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        const int base = static_cast<int>(out.vertices.size());
        for (int v = 0; v < tile->header->vertCount; ++v)
            out.vertices.emplace_back(tile->verts[v * 3], tile->verts[v * 3 + 1], tile->verts[v * 3 + 2]);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are links, not surfaces, and have no triangles.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            // Fans out from the first vertex: a polygon of five gives (0, 1, 2), (0, 2, 3) and (0,
            // 3, 4), with its area repeated for each.
            for (int k = 2; k < poly.vertCount; ++k) {
                out.indices.insert(out.indices.end(),
                                   {base + poly.verts[0], base + poly.verts[k - 1], base + poly.verts[k]});
                out.areas.push_back(poly.getArea());
            }
        }
    }
    triangulation_ = std::move(out);
    return *triangulation_;
}

}  // namespace vb
