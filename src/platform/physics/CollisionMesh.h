#pragma once
// A triangle mesh for collision, loaded from a JSON file under assets/:
//   {"vertices": [x0, y0, z0, x1, y1, z1, ...], "triangles": [i0, i1, i2, ...]}
// Its bounding-volume tree is built once at load and shared by every static collider that uses it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace vb {

class CollisionMesh {
public:
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    // Null, with the reason in error, when an index is out of range or the mesh has no triangle.
    static std::shared_ptr<const CollisionMesh> make(std::vector<Vec3> vertices, std::vector<int> triangles,
                                                     std::string& error);
    static std::shared_ptr<const CollisionMesh> loadAsset(const AssetRequest& request, std::string& error);

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    btBvhTriangleMeshShape& tree() const { return *tree_; }

private:
    CollisionMesh() = default;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

}  // namespace vb
