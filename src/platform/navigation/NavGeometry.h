#pragma once
// World-space triangles gathered from the scene for building the navigation mesh.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace vb {

class Entity;

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle

    size_t vertexCount() const { return vertices.size() / 3; }
    size_t triangleCount() const { return triangles.size() / 3; }
    bool empty() const { return triangles.empty(); }

    void addVertex(const Vec3& v);
    void addTriangle(int a, int b, int c);
    // An axis-aligned box in the space of toWorld.
    void addBox(const glm::mat4& toWorld, const Vec3& center, const Vec3& size);
    void addMesh(const glm::mat4& toWorld, const std::vector<Vec3>& points,
                 const std::vector<int>& triangleIndices);
    void append(const NavGeometry& other);
};

// Turns an entity's own components (not its children's) into triangles. The navigation service asks
// each provider in turn for every entity under a navigation source.
class NavGeometryProvider {
public:
    virtual ~NavGeometryProvider() = default;
    // Adds the entity's geometry to out; returns whether it added any.
    virtual bool gather(const Entity& entity, NavGeometry& out) const = 0;
};

}  // namespace vb
