#pragma once
// Triangle geometry in the game's left-handed frame. A triangle's corners run so that the cross product
// (b - a) x (c - a) points out of the front face. Meshes are immutable once made and shared.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace vb {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

class Mesh {
public:
    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    Vec3 boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }
    // The box around the vertices, in the mesh's own frame.
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    // Unique per mesh object, so GPU copies never mix up two meshes that shared an address.
    uint64_t id() const { return id_; }

private:
    void computeBounds();
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Vec3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
    Vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    uint64_t id_;
};

}  // namespace vb
