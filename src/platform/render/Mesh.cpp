/*
 * Stores geometry with its bounds and an id that changes whenever the contents are replaced, so a
 * cache keyed by id cannot serve stale data. Copies take the bounds over but get a new id.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace vb {

// Atomic, so meshes made on different threads still get different ids. Counting starts at 1.
static uint64_t nextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Mesh::Mesh() : id_(nextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextMeshId()) {
    computeBounds();
}

Mesh::Mesh(const Mesh& other)
    : vertices_(other.vertices_),
      indices_(other.indices_),
      boundsCenter_(other.boundsCenter_),
      boundsRadius_(other.boundsRadius_),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_),
      id_(nextMeshId()) {}

// Self-assignment keeps the id, because the contents stay the same.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    boundsCenter_ = other.boundsCenter_;
    boundsRadius_ = other.boundsRadius_;
    boundsMin_ = other.boundsMin_;
    boundsMax_ = other.boundsMax_;
    id_ = nextMeshId();
    return *this;
}

// The sphere is centred on the box, so it encloses every vertex but need not be the smallest.
// Vertices at x = 0 and x = 4 give centre 2 and radius 2. Without vertices the bounds stay zero.
void Mesh::computeBounds() {
    if (vertices_.empty()) return;
    Vec3 lo = vertices_[0].position, hi = lo;
    for (const Vertex& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsMin_ = lo;
    boundsMax_ = hi;
    boundsCenter_ = (lo + hi) * 0.5f;
    boundsRadius_ = 0.0f;
    for (const Vertex& v : vertices_)
        boundsRadius_ = std::max(boundsRadius_, glm::length(v.position - boundsCenter_));
}

}  // namespace vb
