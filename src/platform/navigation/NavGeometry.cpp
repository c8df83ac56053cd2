/*
 * Builds up flat vertex and index arrays from boxes, meshes and other geometries. Indices of an
 * added piece count from zero, so each is shifted by the vertices already there.
 */
#include "platform/navigation/NavGeometry.h"

namespace vb {

void NavGeometry::addVertex(const Vec3& v) {
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
}

void NavGeometry::addTriangle(int a, int b, int c) {
    triangles.insert(triangles.end(), {a, b, c});
}

void NavGeometry::addBox(const glm::mat4& toWorld, const Vec3& center, const Vec3& size) {
    // Read before the corners are added, or the indices would point past them.
    const int base = static_cast<int>(vertexCount());
    const Vec3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Corner 5 has bits 0 and 2 set: +x, -y, +z.
        Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        addVertex(Vec3(toWorld * glm::vec4(center + corner, 1.0f)));
    }
    // Two triangles per face; corner index bits are x, y, z.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // The faces wind alike: the cross product of the first two edges points into the box, -y for
    // the top face 2, 3, 7.
    for (const auto& f : kFaces) {
        addTriangle(base + f[0], base + f[1], base + f[2]);
        addTriangle(base + f[0], base + f[2], base + f[3]);
    }
}

void NavGeometry::addMesh(const glm::mat4& toWorld, const std::vector<Vec3>& points,
                          const std::vector<int>& triangleIndices) {
    const int base = static_cast<int>(vertexCount());
    for (const Vec3& p : points) addVertex(Vec3(toWorld * glm::vec4(p, 1.0f)));
    // An incomplete triple at the end is dropped.
    for (size_t i = 0; i + 2 < triangleIndices.size(); i += 3)
        addTriangle(base + triangleIndices[i], base + triangleIndices[i + 1], base + triangleIndices[i + 2]);
}

void NavGeometry::append(const NavGeometry& other) {
    const int base = static_cast<int>(vertexCount());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int index : other.triangles) triangles.push_back(base + index);
}

}  // namespace vb
